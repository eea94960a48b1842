#pragma once

#include "engine/board/Forward.h"

namespace Vesk {

/// Counts the activated pieces of a board, for the debug overlay.
class BoardResourcesInfo final : public Support::IDisposable {
public:
    /// Equal pieces count together, and the first of them stands for all.
    struct Resource {
        std::shared_ptr<const IPiece> piece;
        int count = 0;
    };

    explicit BoardResourcesInfo(Board& board);

    /// In the order of their first activation.
    [[nodiscard]] const std::vector<Resource>& GetResources() const { return m_activated; }
    void Dispose() override;

private:
    void OnPieceActivated(ISlot& slot, IPiece& piece);

    Events::MatchEvents& m_events;
    std::vector<Resource> m_activated;
};

} // namespace Vesk
