#pragma once

#include "engine/level/boosters/Booster.h"
#include "support/Event.h"

namespace Vesk::Boosters {

/// The boosters of one board: an instance of every in-game kind, of which one at a time is armed.
class BoostersManager final : public Support::IDisposable {
public:
    using RunBooster = Support::Event<IBooster&, bool /*success*/>;
    RunBooster OnRunBooster;

    explicit BoostersManager(Board& board);

    /// In the order of the resource folder.
    [[nodiscard]] const std::vector<std::shared_ptr<IBooster>>& Boosters() const { return m_boosters; }
    [[nodiscard]] bool IsBoosterActive() const { return m_activeBooster != nullptr; }
    [[nodiscard]] bool IsBoosterRunning() const { return m_activeBooster && m_activeBooster->IsRunning(); }

    /// Does nothing for a kind without an instance, and does not disarm the booster that was armed before.
    void SelectBooster(const Data::Boosters::BoosterTypeData& booster, bool activate, BoosterCallback callback = {},
                       BoosterCallback finishedRunningCallback = {});
    /// Arms the kind with that asset name.
    void SelectBooster(std::string_view boosterName);
    void DeactivateActiveBooster();

    /// True when the gesture went to the armed booster, even if that refused it.
    bool RunActiveBooster(ISlot& slot);
    bool RunActiveBooster(ISlot& origin, ISlot& destination);
    void OnRunBoosterEvent(IBooster& booster, bool success) const { OnRunBooster.Raise(booster, success); }

    /// Sets off one pre-game booster for each entry. The board owns them.
    void InitializeActivatedBoosters(const Data::Boosters::BoosterTypeList& activatedBoosters);
    void Dispose() override;

private:
    template <class... Slots>
    bool RunOn(Slots&... slots);

    Support::Ref<Board> m_board;
    std::vector<std::shared_ptr<IBooster>> m_boosters;
    std::shared_ptr<IBooster> m_activeBooster;
};

} // namespace Vesk::Boosters
