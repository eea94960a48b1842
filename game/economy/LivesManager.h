#pragma once

#include "game/core/Forward.h"
#include "game/core/data/BaseConfig.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/Countdown.h"
#include "support/Event.h"

namespace M3Core::Lives {

/// The document's part that holds the clock and the rules of lives. Times are seconds since the epoch.
struct LivesModel {
    std::int64_t TimeStampInfiniteLives = 0;
    /// Below the cap, when the next life is due.
    std::int64_t TimeStampNextLife = 0;
    /// The seconds that each of the two had left when the game last looked.
    std::optional<std::int64_t> InfiniteLivesLeft, NextLifeLeft;
    /// Each of the two ends as the calendar had it then.
    std::optional<std::int64_t> InfiniteLivesLastEnd, NextLifeLastEnd;
    /// Each of the two ends on the machine's boot clock then, and the boot.
    std::optional<double> InfiniteLivesBootEnd, NextLifeBootEnd;
    std::optional<std::string> InfiniteLivesBoot, NextLifeBoot;
    /// What the calendar read at the start of the machine's boot, as the first run of that boot took it, and the boot:
    /// stored here for every timer of the document, and read by the run's clocks (`RunClocks`).
    std::optional<std::int64_t> CalendarAtBoot;
    std::optional<std::string> CalendarBoot;
    int MaxLives = 0;
    std::int64_t CooldownBetweenLives = 0;
    int LivesPrice = 0;

    static constexpr CountdownKeys kInfiniteLivesKeys{"_timeStampInfiniteLives", "_secondsLeftInfiniteLives",
                                                      "_lastEndInfiniteLives", "_bootEndInfiniteLives",
                                                      "_bootInfiniteLives"};
    static constexpr CountdownKeys kNextLifeKeys{"_timeStampNextLive", "_secondsLeftNextLive", "_lastEndNextLive",
                                                 "_bootEndNextLive", "_bootNextLive"};
    static constexpr CountdownKeys kCountdowns[] = {kInfiniteLivesKeys, kNextLifeKeys};

    /// Whether the stored end lies after what the calendar reads now. The game asks `LivesManager::HasInfiniteLives`,
    /// which counts the period with the time lived and so holds under a calendar behind or ahead; this one does not.
    [[nodiscard]] bool HasInfiniteLives() const;
    [[nodiscard]] StoredCountdown InfiniteLives() {
        return {TimeStampInfiniteLives, InfiniteLivesLeft, InfiniteLivesLastEnd, InfiniteLivesBootEnd,
                InfiniteLivesBoot};
    }
    [[nodiscard]] StoredCountdown NextLife() {
        return {TimeStampNextLife, NextLifeLeft, NextLifeLastEnd, NextLifeBootEnd, NextLifeBoot};
    }

    [[nodiscard]] BootCalendar GetBootCalendar() const { return {CalendarAtBoot, CalendarBoot}; }
    void SetBootCalendar(const BootCalendar& calendar) {
        CalendarAtBoot = calendar.start;
        CalendarBoot = calendar.boot;
    }

    void Describe(Host::Fields& fields);
    void OnLoaded();
};

/// Carried for the server: the rules in force are those of the player's document.
class LivesConfig : public GameData::Config::BaseConfig {
public:
    int MaxLives = 0;
    int LivesPrice = 0;
    std::int64_t CooldownBetweenLives = 0;

    /// A cap of no lives, or lives that come back at once, would leave no game to play.
    void Check() const override;
    void Describe(Host::Fields& fields) override;
};

/// Lives come back one by one up to a cap, can be bought, and are not used up during a period of infinite lives.
class LivesManager {
public:
    /// Catches up on the time that the game was closed, and settles a level that was left by killing it: a win once
    /// its goals were met, else a loss, which costs a life unless lives were infinite when it started.
    /// The hub must have its resources, coins and levels by then.
    LivesManager(GameManager& gameManager, std::shared_ptr<LivesModel> model,
                 std::shared_ptr<Player::PlayerModel> player);

    Support::Event<> OnUpdateLives;

    [[nodiscard]] int LivesAmount() const;
    [[nodiscard]] bool HasLives() const { return LivesAmount() >= 1; }
    [[nodiscard]] bool HasMaxLives() const { return LivesAmount() >= m_livesModel->MaxLives; }
    [[nodiscard]] bool HasInfiniteLives() const;
    /// Whether lives were infinite when the current level started.
    [[nodiscard]] bool HadInfiniteLives() const { return m_hadInfiniteLives; }
    [[nodiscard]] int LivesPrice() const { return m_livesModel->LivesPrice; }

    /// Seconds, counted with the machine's clock that counts its sleep. The first two are negative once their time has
    /// passed.
    [[nodiscard]] std::int64_t CooldownNextLife() const;
    [[nodiscard]] std::int64_t CooldownInfiniteLives() const;
    [[nodiscard]] std::int64_t TimeRemainingToFillLives() const;

    void Update();
    void OnLevelStarted();
    void ConsumeLife();
    void AddLife();
    void RecoverAllLives(const ChangeReason& reason);
    /// Extends a running period.
    void AddInfiniteLives(std::int64_t seconds);
    /// Makes the next life due in ten seconds.
    void FastForwardLivesManager();
    /// Writes what the timers have left into the document.
    void KeepTimes();

private:
    [[nodiscard]] int MissingLives() const;
    void UpdateLives();
    void RecoverNecessaryLives();
    [[nodiscard]] std::int64_t LongestInfiniteLives() const;
    void RestartCooldown();
    void AddLives(int count, const ChangeReason& reason);

    Support::Ref<GameManager> m_gameManager;
    std::shared_ptr<GameResources::ResourcesManager> m_resourcesManager;
    std::shared_ptr<LivesModel> m_livesModel;
    std::shared_ptr<Player::PlayerModel> m_playerModel;
    bool m_hadInfiniteLives = false;
    Countdown m_infiniteLives, m_nextLife{Countdown::Kind::Wait};
};

} // namespace M3Core::Lives
