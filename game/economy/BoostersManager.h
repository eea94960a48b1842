#pragma once

#include "game/core/Forward.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/BoosterModels.h"
#include "support/Event.h"

#include <map>

namespace M3Core {

/// The player's boosters, and those chosen for the next level. A booster's id is the name of its kind.
class BoostersManager {
public:
    /// Falls back to the baseline variant when the configuration lacks the named one.
    BoostersManager(GameManager& gameManager, std::string_view nameTest,
                    std::shared_ptr<Boosters::BoosterListModel> model, const BoostersListConfig& config);
    BoostersManager(const BoostersManager&) = delete;

    Support::Event<> OnBoosterSelected, OnBoosterDeselected, OnBoosterConsumed, OnBoosterPurchased;

    [[nodiscard]] BoosterConfigs GetBoosters() const { return m_boostersConfig.GetAllBoosters(); }
    [[nodiscard]] const std::vector<BoosterConfig>& GetInGameBoosters() const {
        return m_boostersConfig.InGameBoosters;
    }
    [[nodiscard]] const std::vector<BoosterConfig>& GetPreGameBoosters() const {
        return m_boostersConfig.PreGameBoosters;
    }
    [[nodiscard]] const std::vector<BoosterConfig>& GetRewardBoosters() const {
        return m_boostersConfig.RewardBoosters;
    }
    /// Of the pre-game ones.
    [[nodiscard]] BoosterConfigs GetSemidurableBoosters() const;
    [[nodiscard]] std::vector<BoosterKind> GetBoostersData() const;
    /// These are null when nothing matches.
    [[nodiscard]] const BoosterConfig* GetBooster(std::string_view id) const { return m_boostersConfig.GetBooster(id); }
    [[nodiscard]] BoosterKind GetBoosterData(std::string_view id) const;
    /// Of several kinds, the last is never drawn.
    [[nodiscard]] static BoosterKind GetRandomSpawnBooster();
    [[nodiscard]] BoosterKind GetRandomUnlockedBooster() const;

    [[nodiscard]] int GetBoosterAmount(std::string_view id) const;
    [[nodiscard]] bool HasEnoughBoosters(std::string_view id, int amount) const {
        return GetBoosterAmount(id) >= amount;
    }
    bool ConsumeBooster(const std::string& id, int amount);
    /// Spends boosters on the level about to be played or being played, and keeps count of them, so that a level
    /// left before its first move can give them back.
    bool ConsumeForLevel(const std::string& id, int amount);
    /// What the level has spent stays spent: once it has had its first move, or has ended.
    void KeepLevelSpending() { m_spentOnLevel.clear(); }
    /// Gives back what the level has spent, for a level left before its first move.
    void RefundLevelSpending();
    void AddBooster(const std::string& id, int amount, const ChangeReason& reason);
    /// False, without opening the store, when the coins are short.
    bool BuyBooster(const std::string& id, int amount, int price, const ChangeReason& reason);
    void RemoveBoosters(std::string_view id);
    void UnlockBoosterByStore(std::string_view id);
    [[nodiscard]] bool IsBoosterUnlocked(std::string_view id) const;
    /// Whether the current level or a purchase has unlocked it.
    [[nodiscard]] bool IsAvailable(const BoosterConfig& booster) const;

    /// Writes what each period has left into the document.
    void KeepTimes();
    /// Extends a running period.
    void AddSemiDurableTime(const std::string& id, int seconds);
    void AddRandomSemiDurableTime(int seconds);
    /// Negative once it is over; 0 for a booster that cannot have a period. Counted with the machine's clock that
    /// counts its sleep, and at a start never more than purchases can have given.
    [[nodiscard]] int GetSemidurableRemainingTime(std::string_view id) const;
    [[nodiscard]] bool IsSemidurableActive(std::string_view id) const { return GetSemidurableRemainingTime(id) > 0; }

    void SelectBooster(bool selected) const { (selected ? OnBoosterSelected : OnBoosterDeselected).Raise(); }
    void ActivateBooster(const BoosterConfig& booster, bool active);
    void DeactivateBoosters() { m_activeBoosters.clear(); }
    [[nodiscard]] const BoosterConfigs& ActiveBoosters() const { return m_activeBoosters; }

private:
    [[nodiscard]] const BoosterConfig* DrawAvailable(BoosterConfigs candidates) const;
    [[nodiscard]] std::int64_t PeriodLeft(Boosters::BoosterModel& entry) const;
    [[nodiscard]] std::int64_t LongestPeriod() const;
    void ChangeAmount(const std::string& id, int change, const ChangeReason& reason);
    /// Tells analytics of a change that the entry has taken, with the amount owned now.
    void Report(const std::string& id, int change, const ChangeReason& reason);

    Support::Ref<GameManager> m_gameManager;
    BoostersContainer m_boostersConfig;
    std::shared_ptr<Boosters::BoosterListModel> m_boostersModel;
    BoosterConfigs m_activeBoosters;
    /// By booster.
    mutable std::map<std::string, Countdown, std::less<>> m_periods;
    /// By booster, what the level being played has spent.
    std::map<std::string, int, std::less<>> m_spentOnLevel;
};

} // namespace M3Core
