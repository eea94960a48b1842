#pragma once

#include "engine/board/BoardStrategies.h"
#include "engine/matching/ColorGroupDatabase.h"

namespace Vesk::Matches {

/// What the resolvers of both variants do alike: own the colour groups of the current board and keep them up.
class ColorGroupResolver : public IMatchResolver {
public:
    void Initialize(Board& board, Events::MatchEvents& events) override;
    void SuscribeSlotEvents() override;
    void UnsuscribeEvents() override;

    [[nodiscard]] IColorGroupDatabase& GetColorGroupDatabase() const { return *m_colorGroupDatabase; }

protected:
    [[nodiscard]] Board& GetBoard() const { return *m_board; }
    virtual void OnSlotStabilized(ISlot& slot);
    virtual void OnSlotDestabilized(ISlot& slot);

private:
    void UnsuscribeSlotEvents();

    Support::Ref<Board> m_board;
    Events::MatchEvents* m_events = nullptr;
    std::shared_ptr<IColorGroupDatabase> m_colorGroupDatabase;
};

} // namespace Vesk::Matches
