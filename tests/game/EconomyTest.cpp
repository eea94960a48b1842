#include "framework/core/attributes/Json.h"
#include "framework/core/utils/TimeUtils.h"
#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/Countdown.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcePool.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "host/Clock.h"
#include "host/Random.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace M3Core {
namespace {

struct EconomyTest : Testing::GameTest {
    EconomyTest() {
        Host::GetClock().SetBoot("boot 0", 60);
        LoadPlayer();
    }

    static Lives::LivesManager& Lives() { return *Game().LivesManager; }

    static void Play(const std::string& result, int level = 0) {
        Game().StartPlaying(level, TrackStrings::kNormal);
        Game().FinishPlaying({result});
    }

    static void MoveClock(int seconds) {
        Host::GetClock().SetWallTime(Host::GetClock().WallTime() + std::chrono::seconds(seconds));
    }

    /// Time that passes while the game runs, in one frame.
    void Wait(float seconds) {
        SetFrameTime(seconds);
        RunFrames();
        SetFrameTime(1.0f / 60);
    }

    /// Closes the game for that long by the calendar. The machine stays on meanwhile for `awake` seconds of its boot
    /// clock, if given, and else starts anew, so that only the calendar tells the time away. A run that cannot read the
    /// name of the boot knows its clock all the same.
    void ComeBackAfter(int seconds, std::optional<int> awake = std::nullopt, bool bootIdReadable = true) {
        // As the ending's save does, which holds what the timers have left then.
        Game().GameDataLoader->KeepTimesAtNextSave();
        (void)Game().GameDataLoader->OnAutoSync();
        SettleSaves();
        MoveClock(seconds);
        const double bootTime = Host::GetClock().BootTime();
        RestartGame();
        if (!awake) {
            m_boot = "boot " + std::to_string(++m_boots);
        }
        Host::GetClock().SetBoot(bootIdReadable ? m_boot : std::string(), awake ? bootTime + *awake : 60);
        LoadPlayer();
    }

private:
    int m_boots = 0;
    std::string m_boot = "boot 0";
};

TEST_F(EconomyTest, ResultsMoveTheLevelTheStreakAndTheLives) {
    const Player::PlayerModel& player = *Game().PlayerModel;
    const std::tuple<const char*, int, int, int> rows[] = {{"Success", 1, 1, 5}, {"Success", 1, 2, 5},
                                                           {"Lose", 1, -1, 4},   {"LevelNotStarted", 1, -2, 4},
                                                           {"Quit", 1, -3, 3},   {"Success", 1, 1, 3}};
    for (const auto& [result, level, streak, lives] : rows) {
        Play(result);
        EXPECT_EQ(std::tuple(player.Level, player.StreakCount, Lives().LivesAmount()), std::tuple(level, streak, lives))
            << result;
    }
    Lives().AddInfiniteLives(60);
    Lives().AddInfiniteLives(60);
    EXPECT_EQ(Lives().CooldownInfiniteLives(), 120);
    Play("Lose");
    EXPECT_EQ(Lives().LivesAmount(), 3);
}

// A level of the player's list that the game lacks keeps its place: where the game's own list lacks it too, as the
// lists of a later version do, winning the level before it leads past it.
TEST_F(EconomyTest, AWinBeforeALevelThatTheGameLacksLeadsPastIt) {
    auto& levels = Game().GameDataLoader->GetGameModel()->Levels->LevelsList.List;
    auto& own = Game().GameDataLoader->GetGameConfig()->LevelListConfig->LevelLists.front().List;
    ASSERT_GE(levels.size(), 2U);
    Levels::LevelDataReference gone;
    gone.Path = "Levels/of/a/later/version";
    levels.insert(levels.begin() + 1, gone);
    own.insert(own.begin() + 1, gone);
    Game().InitManagers();
    (void)TakeWarnings();
    Play("Success");
    EXPECT_EQ(Game().PlayerModel->Level, 2);
    EXPECT_EQ(levels[1].Path, gone.Path);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("passes over level 2,")));
}

TEST_F(EconomyTest, LivesComeBackAcrossRestartsAndClockChanges) {
    for (int i = 0; i < 4; ++i) {
        Play("Lose");
    }
    EXPECT_EQ(Lives().TimeRemainingToFillLives(), 4 * 900);
    ComeBackAfter(2 * 900 + 450);
    EXPECT_EQ(Lives().LivesAmount(), 3);
    EXPECT_EQ(Lives().CooldownNextLife(), 450);

    // Set back while closed, the next life keeps what it had left; the calendar put right while the game runs gives
    // nothing, and the time that passes brings the life.
    ComeBackAfter(-86400);
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(3, std::int64_t{450}));
    MoveClock(86400);
    RunFrames();
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(3, std::int64_t{450}));
    Wait(449);
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(3, std::int64_t{1}));
    Wait(1);
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(4, std::int64_t{900}));

    // Set forwards by a year, it fills the lives, and the next loss at the cap starts a whole cooldown.
    ComeBackAfter(86400 * 365);
    EXPECT_EQ(Lives().LivesAmount(), 5);
    Play("Lose");
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(4, std::int64_t{900}));
}

TEST_F(EconomyTest, ALongTimeAwayBringsBackEveryLifeDueUpToTheCap) {
    for (int i = 0; i < 3; ++i) {
        Play("Lose");
    }
    ASSERT_EQ(Lives().LivesAmount(), 2);
    ComeBackAfter(2 * 3600);
    EXPECT_EQ(Lives().LivesAmount(), 5);
    // At the cap the next loss starts a whole cooldown, whatever had run up while away.
    Play("Lose");
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(4, std::int64_t{900}));
}

TEST_F(EconomyTest, InfiniteLivesNeverBoughtStayOverAtEveryStartAndAPurchaseGivesWhatWasBought) {
    // A player who never bought any keeps a period that ended long ago, whichever way the calendar moves between runs.
    for (const int away : {60, -86400, 86400, 365 * 86400}) {
        ComeBackAfter(away);
        EXPECT_FALSE(Lives().HasInfiniteLives()) << away;
        EXPECT_LT(Lives().CooldownInfiniteLives(), 0) << away;
    }
    Lives().AddInfiniteLives(3600);
    EXPECT_EQ(Lives().CooldownInfiniteLives(), 3600);
    // Bought again while it runs, it runs on from where it was.
    Wait(600);
    Lives().AddInfiniteLives(3600);
    EXPECT_EQ(Lives().CooldownInfiniteLives(), 6600);
    ComeBackAfter(600);
    EXPECT_EQ(Lives().CooldownInfiniteLives(), 6000);
}

TEST_F(EconomyTest, ACalendarPutRightWhileTheGameRunsGivesBackNoTimeAwayThatAStartCounted) {
    const auto period = [] { return Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"); };
    Lives().AddInfiniteLives(3600);
    Game().BoostersManager->AddSemiDurableTime("SwapMulticolor", 3600);
    ComeBackAfter(600);
    ASSERT_EQ(std::pair(Lives().CooldownInfiniteLives(), period()), std::pair(std::int64_t{3000}, 3000));
    // Started with the calendar a day behind, as before the network sets it, and then put right.
    ComeBackAfter(-86400);
    MoveClock(86400);
    RunFrames();
    EXPECT_EQ(std::pair(Lives().CooldownInfiniteLives(), period()), std::pair(std::int64_t{3000}, 3000));
    ComeBackAfter(0);
    EXPECT_EQ(std::pair(Lives().CooldownInfiniteLives(), period()), std::pair(std::int64_t{3000}, 3000));
}

TEST_F(EconomyTest, ADocumentReadAnewResumesFromTheLaterEndThatTheSecondsLeftAllow) {
    const std::int64_t now = Orvane::Utils::TimeUtils::Timestamp();
    constexpr std::int64_t day = 86400;
    const std::int64_t longest = Game().LongestPeriod(&Store::PurchaseGrant::InfiniteLives);
    ASSERT_GT(longest, 0);
    ASSERT_LT(longest, 365 * day);
    struct Stored {
        const char* what;
        std::int64_t end;
        std::optional<std::int64_t> left, lastEnd;
        std::int64_t shown;
        std::optional<double> bootEnd;
        std::optional<std::string> boot;
    };
    const double bootNow = Host::GetClock().BootTime();
    const std::string thisBoot = Host::GetClock().BootId();
    const Stored rows[] = {
        {"saved before the seconds left were kept", now + 3600, std::nullopt, std::nullopt, 3600},
        {"saved before the last end was kept, time away", now + 3600, 7200, std::nullopt, 3600},
        // Seconds left without the last end that they were kept with go by the end alone.
        {"saved before the last end was kept, the calendar early now", now + day, 7200, std::nullopt, longest},
        {"the last end later than the end, which the game never stores", now + 600, 7200, now + 7200, 600},
        // An end beyond the seconds left was stored under a calendar ahead, or the calendar is behind now; a last end
        // more than the tolerance below them may have been stored under a calendar behind, and the seconds left are
        // kept. Within it, the last end tells the time away.
        {"the end stored under a calendar ahead, the last end an hour before the seconds left", now + 365 * day, 7200,
         now + 3600, 7200},
        {"the end stored under a calendar ahead, the last end a little before the seconds left", now + 365 * day, 7200,
         now + 7200 - 600, 6600},
        {"the last end stored under a calendar behind", now + 3600, 7200, now + 3600 - day, 3600},
        {"the calendar early now", now + day + 7200, 7200, now + day + 7200, 7200},
        // Seconds left far beyond any purchase give no more than the purchases can have given, and seconds left
        // below zero end the period whatever the ends say.
        {"the seconds left huge", now + 3600, std::int64_t{1} << 62, now + 3600, 3600},
        {"the seconds left huge, both ends far ahead", now + 100 * 365 * day, std::int64_t{1} << 62,
         now + 100 * 365 * day, longest},
        {"the seconds left below zero", now + 3600, -100, now + 3600, -100},
        // The end a second beyond the seconds left is the clocks' rounding, not a calendar that read late.
        {"the end rounded up, the last end stored under a calendar behind", now + 7201, 7200, now + 7201 - day, 7200},
        // The end on the machine's clock, kept in this boot with the other three, tells exactly what is left; one kept
        // in another boot, or without the others, tells nothing.
        {"kept in this boot, the calendar early now", now + day + 7200, 7200, now + day + 7200, 3000, bootNow + 3000,
         thisBoot},
        {"kept in another boot, the calendar early now", now + day + 7200, 7200, now + day + 7200, 7200, bootNow + 3000,
         "another boot"},
        {"kept in this boot without the last end", now + day, 7200, std::nullopt, longest, bootNow + 3000, thisBoot},
        // One that cannot have been kept with the seconds left is read from the calendar, as if it were not there.
        {"kept in this boot, the end on the machine's clock beyond the seconds left", now + 600, 7200, now + 600, 600,
         bootNow + 9000, thisBoot},
        {"kept in this boot, the end on the machine's clock huge", now + 600, 7200, now + 600, 600, 1e300, thisBoot},
        {"kept in this boot, the end on the machine's clock hugely negative", now + 600, 7200, now + 600, 600, -1e300,
         thisBoot},
        {"kept in this boot, the end on the machine's clock not a number", now + 600, 7200, now + 600, 600,
         std::numeric_limits<double>::quiet_NaN(), thisBoot},
    };
    Lives::LivesModel& model = *Game().GameDataLoader->GetGameModel()->Lives;
    for (const Stored& row : rows) {
        model.TimeStampInfiniteLives = row.end;
        model.InfiniteLivesLeft = row.left;
        model.InfiniteLivesLastEnd = row.lastEnd;
        model.InfiniteLivesBootEnd = row.bootEnd;
        model.InfiniteLivesBoot = row.boot;
        EXPECT_EQ(Lives().CooldownInfiniteLives(), row.shown) << row.what;
    }
}

/// One step of a story of the timers, as the player lives it. The calendar is set as an offset from the right time,
/// which goes on with the time that passes, asleep or awake, running or closed.
struct TimeStep {
    enum Kind {
        /// Infinite lives and a booster's period, bought for that many seconds.
        Buy,
        /// The game runs on for that many seconds.
        Run,
        /// The machine sleeps for that many seconds with the game running: the calendar goes on, and the window
        /// gives the game one frame as long as the sleep, which here is all that tells it from `Run`. That the window
        /// reads a sleep at all, with the clock that counts one, only a run of the game shows (tests/app/asleep.sh).
        Sleep,
        /// The calendar is set that far from the right time while the game runs.
        Calendar,
        /// The game is closed for that many seconds, and starts again with the calendar `then` from the right time.
        Close,
        /// The same, with the machine started anew meanwhile, so that only the calendar tells the time away.
        Reboot,
        /// A level lost, which costs a life.
        Lose,
        /// A life taken, given or all of them refilled, outside a level.
        LifeLost,
        LifeGiven,
        Refill,
        /// A login reply whose player is further on, with the lives part given as text, and the booster part if
        /// given: "{now}" stands for the time of the reply.
        Server,
    } kind;
    std::int64_t seconds = 0, then = 0;
    const char* lives = nullptr;
    const char* boosters = nullptr;
    /// Whether the run that a close or a restart starts can read the name of the machine's boot.
    bool bootIdReadable = true;
};

struct TimeStory {
    const char* name;
    std::vector<TimeStep> steps;
    /// What the player has at the end: the seconds of infinite lives and of the period, or `kOver` for one that is
    /// over, the lives, and the seconds until the next one, for lives below the cap.
    std::int64_t infiniteLives, period;
    int lives = 5;
    std::int64_t nextLife = 0;
};

void PrintTo(const TimeStory& story, std::ostream* out) {
    *out << story.name;
}

constexpr std::int64_t kOver = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMinute = 60, kDay = 86400, kYear = 365 * kDay, kEightHours = 8 * 3600;
constexpr std::int64_t kHour = 3600;

TimeStep Buy(std::int64_t seconds = kHour) {
    return {TimeStep::Buy, seconds};
}
TimeStep Run(std::int64_t seconds) {
    return {TimeStep::Run, seconds};
}
TimeStep Sleep(std::int64_t seconds) {
    return {TimeStep::Sleep, seconds};
}
TimeStep Calendar(std::int64_t offset) {
    return {TimeStep::Calendar, offset};
}
TimeStep Close(std::int64_t away, std::int64_t then = 0) {
    return {TimeStep::Close, away, then};
}
TimeStep Reboot(std::int64_t away, std::int64_t then = 0) {
    return {TimeStep::Reboot, away, then};
}
TimeStep Server(const char* lives, const char* boosters = nullptr) {
    return {TimeStep::Server, 0, 0, lives, boosters};
}
const TimeStep kLose{TimeStep::Lose};
/// A close or a restart after which the run cannot read the name of the boot.
TimeStep WithoutBootId(TimeStep step) {
    step.bootIdReadable = false;
    return step;
}

// Each story runs 10 s between its moves, so that a move has time gone by to give back or take.
const TimeStory kTimeStories[] = {
    // The calendar moved while the game runs changes nothing: only the time that passes counts.
    {"BackAMinuteWhileRunningForGood", {Buy(), Run(10), Calendar(-kMinute), Run(10), Close(600, -kMinute)}, 2980, 2980},
    {"BackADayWhileRunningForAMoment",
     {Buy(), Run(10), Calendar(-kDay), Run(10), Calendar(0), Run(10), Close(600)},
     2970,
     2970},
    {"BackADayWhileRunningThenRightAtTheNextStart", {Buy(), Run(10), Calendar(-kDay), Run(10), Close(600)}, 2980, 2980},
    {"BackAYearWhileRunningForGood", {Buy(), Run(10), Calendar(-kYear), Run(10), Close(600, -kYear)}, 2980, 2980},
    {"ForwardADayWhileRunningForAMoment",
     {Buy(), Run(10), Calendar(kDay), Run(10), Calendar(0), Run(10), Close(600)},
     2970,
     2970},
    {"ForwardAYearWhileRunningForGood", {Buy(), Run(10), Calendar(kYear), Run(10), Close(600, kYear)}, 2980, 2980},
    {"ForwardADayWhileRunningThenRightAtTheNextStart",
     {Buy(), Run(10), Calendar(kDay), Run(10), Close(600)},
     2980,
     2980},
    // Between runs while the machine stays on, its clock tells the time away, whatever the calendar reads.
    {"BackADayBetweenRunsForGood", {Buy(), Run(10), Close(600, -kDay), Run(10), Close(600, -kDay)}, 2380, 2380},
    {"ForwardAYearBetweenRuns", {Buy(), Run(10), Close(600, kYear)}, 2990, 2990},
    {"ForwardADayBetweenRunsWithALifeDue", {kLose, Run(10), Close(600, kDay)}, kOver, kOver, 4, 290},
    // Asleep is time away, running or not.
    {"AsleepAMinuteWhileRunning", {Buy(), Run(10), Sleep(kMinute), Run(10)}, 3520, 3520},
    {"AsleepEightHoursWhileRunningThenClosed",
     {kLose, kLose, Buy(40000), Run(10), Sleep(kEightHours), Run(10), Close(600)},
     40000 - 20 - kEightHours - 600,
     40000 - 20 - kEightHours - 600},
    {"AsleepEightHoursWithLivesDue", {kLose, kLose, Run(300), Sleep(kEightHours)}, kOver, kOver},
    // What was paid keeps its seconds, whenever it was bought and whatever the calendar did.
    {"BoughtBeforeDuringAndAfterACalendarSetBack",
     {Buy(), Run(10), Calendar(-kDay), Buy(), Run(10), Calendar(0), Buy(), Run(10), Close(600)},
     3 * kHour - 630,
     3 * kHour - 630},
    {"BoughtAtAStartADayBehindThenRightAtTheNextStart", {Close(600, -kDay), Buy(), Run(10), Close(600)}, 2990, 2990},
    {"BoughtAfterOneRanOutAtAStartADayBehindAfterAWhileAwayThenRightAtTheNextStart",
     {Buy(kMinute), Run(120), Close(600, -kDay), Buy(), Run(10), Close(600)},
     2990,
     2990},
    {"BoughtAtAStartADayAheadThenRightAtTheNextStart", {Close(600, kDay), Buy(), Run(10), Close(600)}, 2990, 2990},
    // Through a restart of the machine only the calendar tells the time away. Set back for good by less than the time
    // away, a start cannot tell a calendar behind now from one that was behind at the save, and takes the reading
    // that gives: the lesser of the two comes back. A start with it behind cannot count the time away until it is
    // right, in the run or at a later start; one with it ahead cannot be told from that much more time away.
    {"BackAMinuteWhileRunningForGoodThroughARestart",
     {Buy(), Run(10), Calendar(-kMinute), Run(10), Reboot(600, -kMinute)},
     3040,
     3040},
    {"ForwardADayWhileRunningThenRightAtTheNextStartThroughARestart",
     {Buy(), Run(10), Calendar(kDay), Run(10), Reboot(600)},
     2980,
     2980},
    {"BackADayBetweenRunsForGoodThroughARestart",
     {Buy(), Run(10), Reboot(600, -kDay), Run(10), Reboot(600, -kDay)},
     2980,
     2980},
    {"BackADayBetweenRunsThenRightWhileRunningThroughARestart",
     {Buy(), Run(10), Reboot(600, -kDay), Run(10), Calendar(0), Run(10)},
     2970,
     2970},
    {"BackADayBetweenRunsThenRightAtTheNextStartThroughARestart",
     {Buy(), Run(10), Reboot(600, -kDay), Run(10), Reboot(600)},
     2380,
     2380},
    {"ForwardAMinuteBetweenRunsForAMomentThroughARestart",
     {Buy(), Run(10), Reboot(600, kMinute), Run(10), Reboot(600)},
     2380,
     2380},
    {"ForwardAYearBetweenRunsThroughARestart", {Buy(), Run(10), Reboot(600, kYear)}, kOver, kOver},
    // What such a start could not tell is not kept on the machine's clock: the next start in the same boot with the
    // calendar right counts the time away before it. One ahead that reads the period as over ends it for good.
    {"BackADayAtAStartThroughARestartThenRightAtTheNextStart",
     {Buy(), Run(10), Reboot(600, -kDay), Run(10), Close(600)},
     2380,
     2380},
    {"ForwardADayAtAStartThroughARestartThenRightAtTheNextStart",
     {Buy(), Run(10), Reboot(600, kDay), Run(10), Close(600)},
     kOver,
     kOver},
    {"ForwardADayBetweenRunsWithALifeDueThroughARestart", {kLose, Run(10), Reboot(600, kDay)}, kOver, kOver},
    {"BoughtDuringAPeriodAtAStartADayBehindThenRightWhileRunningThroughARestart",
     {Buy(), Run(10), Reboot(600, -kDay), Buy(), Run(10), Calendar(0), Run(10)},
     2 * kHour - 630,
     2 * kHour - 630},
    {"BoughtAfterOneRanOutAtAStartADayBehindThenRightWhileRunningThroughARestart",
     {Buy(kMinute), Run(120), Reboot(600, -kDay), Buy(), Run(10), Calendar(0), Run(10)},
     3580,
     3580},
    {"BoughtAfterOneRanOutAtAStartADayBehindThenRightAtTheNextStartThroughARestart",
     {Buy(kMinute), Run(120), Reboot(0, -kDay), Buy(), Run(10), Reboot(600)},
     2990,
     2990},
    // The time away before such a start, which it could not count, is counted at the next start with the calendar
    // right, and comes out of the purchase: one reading cannot tell it from the time away after.
    {"BoughtAfterOneRanOutAtAStartADayBehindAfterAWhileAwayThenRightAtTheNextStartThroughARestart",
     {Buy(kMinute), Run(120), Reboot(600, -kDay), Buy(), Run(10), Reboot(600)},
     2390,
     2390},
    {"BoughtAtAStartADayBehindThenRightAtTheNextStartThroughARestart",
     {Reboot(600, -kDay), Buy(), Run(10), Reboot(600)},
     2390,
     2390},
    {"BoughtWithTheCalendarRightThenBackADayWhileRunningThenRightThroughARestart",
     {Buy(kMinute), Run(120), Buy(), Run(10), Calendar(-kDay), Run(10), Reboot(600), Run(10)},
     2970,
     2970},
    {"BoughtAtAStartADayAheadThenRightWhileRunningThroughARestart",
     {Reboot(600, kDay), Buy(), Run(10), Calendar(0), Run(10), Reboot(600)},
     2980,
     2980},
    {"BoughtAtAStartADayAheadThenRightAtTheNextStartThroughARestart",
     {Reboot(600, kDay), Buy(), Run(10), Reboot(600)},
     3590,
     3590},
    // Ahead in one run and behind in a later run of the same boot, and right after a restart: the end that the run
    // ahead stored is the later, and the seconds left keep what a calendar behind at the save would hide.
    {"AheadInOneRunBehindInTheNextThenRightThroughARestart",
     {Buy(), Run(600), Close(10, 10 * kMinute), Run(10), Close(10, -30 * kMinute), Run(10), Reboot(0)},
     2960,
     2960},
    {"ADayAheadInOneRunADayBehindInTheNextThenRightThroughARestart",
     {Buy(), Run(600), Close(10, kDay), Run(10), Close(10, -kDay), Run(10), Reboot(0)},
     2960,
     2960},
    {"AYearAheadInOneRunAYearBehindInTheNextThenRightThroughARestart",
     {Buy(), Run(600), Close(10, kYear), Run(10), Close(10, -kYear), Run(10), Reboot(0)},
     2960,
     2960},
    // An hour ahead at a start in the boot of the save puts no end ahead: the restarts after it, with the calendar
    // right, count all of the time away.
    {"AnHourAheadOnceInTheBootOfTheSaveGivesNothingOverTheRestartsAfterIt",
     {Buy(3 * kHour), Run(10), Close(10, kHour), Run(10), Close(10), Run(10), Reboot(40 * kMinute), Run(10),
      Reboot(40 * kMinute), Run(10), Reboot(20 * kMinute)},
     3 * kHour - 6070,
     3 * kHour - 6070},
    // A calendar set ahead in a run whose reading counted time away after a restart puts no end ahead of what is due:
    // the next start with the calendar right gives back none of that time away.
    {"ADayAheadWhileRunningAfterATimeAwayThroughARestartThenRightThroughARestart",
     {Buy(), Run(10), Reboot(600), Run(10), Calendar(kDay), Run(10), Reboot(0)},
     2970,
     2970},
    // A period that a start reads as over is over for good: no calendar of a later start, behind or ahead, nor one
    // set ahead in the run, gives back the seconds that it had left.
    {"OverAtARestartThenADayAheadWhileRunningThroughARestart",
     {Buy(2 * kHour), Run(10), Reboot(2 * kHour + 590), Run(3), Calendar(kDay), Run(10), Reboot(600)},
     kOver,
     kOver},
    {"OverAtARestartThenAnHourAheadWhileRunningThroughARestart",
     {Buy(2 * kHour), Run(10), Reboot(2 * kHour + 590), Run(3), Calendar(kHour), Run(10), Reboot(600)},
     kOver,
     kOver},
    {"OverAtARestartThenADayBehindAtTheNextStartThroughARestart",
     {Buy(2 * kHour), Run(10), Reboot(2 * kHour + 590), Run(10), Reboot(600, -kDay)},
     kOver,
     kOver},
    // A run in the boot of the save a day ahead counts on the machine's clock, and puts no end ahead for the starts
    // after a restart.
    {"ADayAheadInTheBootOfTheSaveThenRightThreeHoursLaterThroughARestart",
     {Buy(2 * kHour), Run(10), Close(30, kDay), Run(10), Reboot(3 * kHour)},
     kOver,
     kOver},
    // A start that reads a day ahead after a restart cannot tell that from a day away, and reads the period as over:
    // a purchase then starts from now, and the next start with the calendar right shows it alone.
    {"BoughtDuringAPeriodAtAStartADayAheadThroughARestartThenRightAtTheNextStart",
     {Buy(), Run(600), Reboot(0, kDay), Buy(2 * kHour), Run(10), Close(0)},
     2 * kHour - 10,
     2 * kHour - 10},
    // Bought after a restart, once the period was over by the calendar but not by the time lived: the end that the
    // purchase set stays, though the calendar reads behind at the save, for the next start in the same boot, which
    // reads the calendar since the start before it had to.
    {"BoughtAfterARestartADayAwayThenBehindAtTheSaveThenRightAtTheNextStart",
     {Buy(), Run(300), Close(600), Reboot(kDay), Buy(5280), Calendar(-kHour), Run(10), Close(60)},
     5280 - 70,
     5280 - 70},
    // A run in the boot of the save that it reads tells how far its calendar is off from that save's, and stores what
    // it begins as the right calendar would read it: bought a day or a year behind, on a period never bought or over
    // by the calendar while its seconds last, the purchase is whole after a restart with the calendar right.
    {"BoughtADayBehindInTheBootOfTheSaveThenRightAfterARestart",
     {Close(kDay, -kDay), Buy(2 * kHour), Run(10), Reboot(kMinute)},
     2 * kHour - 70,
     2 * kHour - 70},
    {"BoughtAYearBehindInTheBootOfTheSaveThenRightAfterARestart",
     {Close(kDay, -kYear), Buy(2 * kHour), Run(10), Reboot(kMinute)},
     2 * kHour - 70,
     2 * kHour - 70},
    {"BoughtADayBehindAnHourAfterTheSaveThenRightAfterARestart",
     {Close(kHour, -kDay), Buy(2 * kHour), Run(10), Reboot(kMinute)},
     2 * kHour - 70,
     2 * kHour - 70},
    {"BoughtADayBehindAQuarterOfAnHourAfterTheSaveThenRightAfterARestart",
     {Close(15 * kMinute, -kDay), Buy(2 * kHour), Run(10), Reboot(kMinute)},
     2 * kHour - 70,
     2 * kHour - 70},
    {"BoughtFiveHoursBehindOnAPeriodOverByTheCalendarWithSecondsLeftThenRightAfterARestart",
     {Buy(), Run(300), Reboot(10 * kHour), Close(10, -5 * kHour), Buy(2 * kHour), Run(10), Reboot(kMinute), Buy(),
      Run(10)},
     3 * kHour - 80,
     3 * kHour - 80},
    // The first run of a boot has no save of its boot to tell by, and takes the calendar as right: bought there five
    // hours behind, on a period over by that calendar, the purchase comes out five hours short after a restart with
    // the calendar right.
    {"BoughtFiveHoursBehindAtTheFirstStartOfABootThenRightAfterARestart",
     {Buy(), Run(300), Reboot(10 * kHour, -5 * kHour), Buy(7 * kHour), Run(10), Reboot(kMinute)},
     2 * kHour - 70,
     2 * kHour - 70},
    // A life's wait begun in the boot of the save, with the calendar behind or ahead, ends when it is due after a
    // restart with the calendar right, or after a run that cannot read the boot's name.
    {"ALifesWaitBegunAYearBehindInTheBootOfTheSaveThenRightAfterARestart",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, -kYear), Reboot(kMinute)},
     kOver,
     kOver,
     1,
     740},
    {"ALifesWaitBegunADayBehindInTheBootOfTheSaveThenRightAfterARestart",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, -kDay), Reboot(kMinute)},
     kOver,
     kOver,
     1,
     740},
    {"ALifesWaitBegunTenMinutesBehindInTheBootOfTheSaveThenRightAfterARestart",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, -10 * kMinute), Reboot(kMinute)},
     kOver,
     kOver,
     1,
     740},
    {"ALifesWaitBegunAYearBehindInTheBootOfTheSaveThenRightWithoutTheBootId",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, -kYear), WithoutBootId(Close(kMinute))},
     kOver,
     kOver,
     1,
     740},
    {"ALifesWaitBegunFiveHoursAheadInTheBootOfTheSaveThenRightAfterARestartTwoHoursAway",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, 5 * kHour), Reboot(2 * kHour)},
     kOver,
     kOver},
    {"ALifesWaitBegunAYearAheadInTheBootOfTheSaveThenRightAfterARestartTwoHoursAway",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, kYear), Reboot(2 * kHour)},
     kOver,
     kOver},
    {"ALifesWaitBegunFiveHoursAheadInTheBootOfTheSaveThenRightAfterARestartAMinuteAway",
     {kLose, kLose, kLose, kLose, kLose, Close(1000, 5 * kHour), Reboot(kMinute)},
     kOver,
     kOver,
     1,
     740},
    // A run that cannot read the name of the boot leaves the end on its clock for a later run in the same boot.
    {"ARunWithoutTheBootIdThenADayAheadAtTheNextStart",
     {Buy(), Run(10), WithoutBootId(Close(600)), Run(10), Close(600, kDay)},
     2380,
     2380},
    {"BoughtInARunWithoutTheBootIdThenADayAheadAtTheNextStart",
     {Buy(), Run(10), WithoutBootId(Close(600)), Buy(), Run(10), Close(600, kDay)},
     2 * kHour - 1220,
     2 * kHour - 1220},
    // A server's document further on: its ends with their seconds left, or its ends alone, which are read from the
    // calendar; members that were not kept together are read from the end as well.
    {"AServersDocumentWithTheEndsOnly",
     {Buy(), Server(R"({"_timeStampNextLive": {now-1125}, "_timeStampInfiniteLives": {now+20000}})")},
     20000,
     3600,
     3,
     675},
    {"AServersDocumentWithAllFourMembers",
     {Buy(), Server(R"({"_timeStampNextLive": {now-1125}, "_secondsLeftNextLive": -1125,
        "_lastEndNextLive": {now-1125}, "_timeStampInfiniteLives": {now+20000},
        "_secondsLeftInfiniteLives": 20000, "_lastEndInfiniteLives": {now+20000}})")},
     20000,
     3600,
     3,
     675},
    {"AServersDocumentWhoseMembersDisagree",
     {Buy(), Server(R"({"_timeStampNextLive": {now-1125}, "_secondsLeftNextLive": 500,
        "_lastEndNextLive": {now+500}, "_timeStampInfiniteLives": {now-100},
        "_secondsLeftInfiniteLives": 20000, "_lastEndInfiniteLives": {now+20000}})")},
     kOver,
     3600,
     3,
     675},
    // The same for a booster's period.
    {"AServersDocumentWithAPeriodsEndOnly",
     {Buy(), Server(R"({"_timeStampNextLive": {now-1125}, "_timeStampInfiniteLives": {now+20000}})",
                    R"({"_boosterId": "SwapMulticolor", "_amount": 0, "_timestampSemidurable": {now+20000}})")},
     20000,
     20000,
     3,
     675},
    {"AServersDocumentWithAPeriodsThreeMembers",
     {Buy(), Server(R"({"_timeStampNextLive": {now-1125}, "_timeStampInfiniteLives": {now-100}})",
                    R"({"_boosterId": "SwapMulticolor", "_amount": 0, "_timestampSemidurable": {now+20000},
                        "_secondsLeftSemidurable": 20000, "_lastEndSemidurable": {now+20000}})")},
     kOver,
     20000,
     3,
     675},
    {"AServersDocumentWhosePeriodsMembersDisagree",
     {Buy(),
      Server(
          R"({"_timeStampNextLive": {now-1125}, "_timeStampInfiniteLives": {now+500}, "_secondsLeftInfiniteLives": 20000})",
          R"({"_boosterId": "SwapMulticolor", "_amount": 0, "_timestampSemidurable": {now-100},
                        "_secondsLeftSemidurable": 20000, "_lastEndSemidurable": {now+20000}})")},
     500,
     kOver,
     3,
     675},
};

class TimeStories : public EconomyTest {
protected:
    void Take(const TimeStep& step) {
        switch (step.kind) {
        case TimeStep::Buy:
            Lives().AddInfiniteLives(step.seconds);
            Game().BoostersManager->AddSemiDurableTime("SwapMulticolor", static_cast<int>(step.seconds));
            break;
        case TimeStep::Run:
        case TimeStep::Sleep: Wait(static_cast<float>(step.seconds)); break;
        case TimeStep::Calendar:
            MoveClock(static_cast<int>(step.seconds - std::exchange(m_offset, step.seconds)));
            RunFrames();
            break;
        case TimeStep::Close:
        case TimeStep::Reboot: {
            const auto calendar = static_cast<int>(step.seconds + step.then - std::exchange(m_offset, step.then));
            ComeBackAfter(calendar,
                          step.kind == TimeStep::Close ? std::optional(static_cast<int>(step.seconds)) : std::nullopt,
                          step.bootIdReadable);
            break;
        }
        case TimeStep::Lose: Play("Lose"); break;
        case TimeStep::LifeLost: Lives().ConsumeLife(); break;
        case TimeStep::LifeGiven: Lives().AddLife(); break;
        case TimeStep::Refill: Lives().RecoverAllLives({TrackStrings::kTime}); break;
        case TimeStep::Server: Reply(step.lives, step.boosters); break;
        }
    }

    /// A login reply from a server whose player is further on, with one life, that lives part and, if given, that
    /// booster part.
    void Reply(const char* livesPart, const char* boosters) {
        const std::int64_t now = Orvane::Utils::TimeUtils::Timestamp();
        std::string lives = livesPart;
        if (boosters != nullptr) {
            lives += std::string(R"(, "_boosters": {"_boosters": [)") + boosters + "]}";
        }
        for (const auto& [mark, plus] :
             {std::pair("{now-1125}", -1125), {"{now+20000}", 20000}, {"{now+500}", 500}, {"{now-100}", -100}}) {
            for (std::size_t at = lives.find(mark); at != std::string::npos; at = lives.find(mark)) {
                lives.replace(at, std::string_view(mark).size(), std::to_string(now + plus));
            }
        }
        const std::string user = R"({"_player": {"_level": )" + std::to_string(Game().PlayerModel->Level + 5) +
                                 R"(}, "_resources": {"_resources": [{"_name": "Lives", "_amount": 1}]}, "_lives": )" +
                                 lives + "}";
        const auto parsed = Orvane::Attributes::JsonAttrParser().ParseString(user);
        ASSERT_TRUE(parsed) << user;
        // What the server left out is the device's, as its file holds it.
        (void)Game().GameDataLoader->OnAutoSync();
        SettleSaves();
        Game().LoadGameData(Orvane::Attributes::AttrDic{{"user", *parsed}});
        RunFrames();
    }

    std::int64_t m_offset = 0;
};

class TimeStoryTest : public TimeStories, public testing::WithParamInterface<TimeStory> {};

TEST_P(TimeStoryTest, LeavesThePlayerWhatTheTimeThatPassedLeft) {
    const TimeStory& story = GetParam();
    for (const TimeStep& step : story.steps) {
        ASSERT_NO_FATAL_FAILURE(Take(step));
    }
    // The frames of 1/60 s in between, and the whole seconds of a restart, are each worth a second or two.
    const auto expect = [](std::int64_t left, std::int64_t expected, const char* what) {
        if (expected == kOver) {
            EXPECT_LE(left, 0) << what;
        } else {
            EXPECT_NEAR(static_cast<double>(left), static_cast<double>(expected), 3) << what;
        }
    };
    expect(Lives().CooldownInfiniteLives(), story.infiniteLives, "infinite lives");
    expect(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor"), story.period, "the period");
    EXPECT_EQ(Lives().LivesAmount(), story.lives);
    if (story.lives < 5) {
        expect(Lives().CooldownNextLife(), story.nextLife, "the next life");
    }
}

INSTANTIATE_TEST_SUITE_P(, TimeStoryTest, testing::ValuesIn(kTimeStories),
                         [](const testing::TestParamInfo<TimeStory>& info) { return std::string(info.param.name); });

/// Stories drawn from a seed, of the steps that the table's stories are made of, and what each story itself counts of
/// the time lived. What a timer gives after every step is checked against that count: never more than was paid less
/// the time lived with the game running, and, in a run that started with the calendar right and in which it has not
/// read ahead since, never less than was paid less all the time lived, less the tolerance. At a start with the
/// calendar right, never more than that plus the time away that the seconds left still hold (a start that reads the
/// calendar does not take it from them, one that counts on the boot clock does), nor more than that plus how far the
/// ends may lie past the true end: how far the calendar read ahead of the one that a reading came from, added up over
/// the runs that put an end from that reading, the tolerance more for a purchase that started the time anew where a
/// reading took the last end, and as far as the calendar that a run puts its ends from now by (the boot's calendar,
/// which the first run of the boot that could read its name read, or else its own) read ahead where it put one, or
/// where a start ahead read the time as over before a purchase. Two runs ahead one after the other add up, since the
/// second puts its ends from what the first left. Only a purchase made with that calendar behind, once the time had run
/// out by the calendar, may lose time, as much as it was behind and no more than the time away that its start could not
/// count, and a start ahead that may read the time as over loses what was left; the story counts both. The lives are
/// counted as the time when they will all be back: at a start with the calendar right, the time the game shows until
/// then is what is due, less the tolerance at most, wherever every wait was begun and read with the calendar or the
/// boot's calendar right since the lives were last full.
class TimeStoryDraw {
public:
    explicit TimeStoryDraw(std::uint64_t seed) : m_random(seed) {}

    static constexpr int kSteps = 24;

    /// The next step, of a story whose purchases never hold more than `longest` seconds, counted as it is drawn.
    TimeStep Next(std::int64_t longest) {
        const TimeStep step = DrawStep(longest);
        m_last = step;
        m_story += std::to_string(step.kind) + ":" + std::to_string(step.seconds) + ":" + std::to_string(step.then) +
                   (step.bootIdReadable ? " " : "? ");
        Count(step);
        return step;
    }

    [[nodiscard]] const std::string& Story() const { return m_story; }
    [[nodiscard]] int Starts() const { return m_lived.starts; }

    /// Checks what a timer shows after the steps drawn so far, `rounding` seconds either way.
    void Check(const char* what, double shown, std::int64_t rounding) const {
        const double given = std::max(shown, 0.0);
        EXPECT_LE(given, static_cast<double>(std::max<std::int64_t>(m_lived.counted, 0) + rounding))
            << what << " after " << m_story;
        if (m_lived.right) {
            EXPECT_GE(given, static_cast<double>(std::max<std::int64_t>(m_lived.due, 0) - m_lived.lost -
                                                 kTimerTolerance - rounding))
                << what << " after " << m_story;
        }
        if (StartedRight()) {
            EXPECT_LE(given, static_cast<double>(std::max<std::int64_t>(m_lived.due + m_lived.unseen, 0) + rounding))
                << what << ", beyond the time away that the seconds left hold, after " << m_story;
            EXPECT_LE(given, static_cast<double>(std::max<std::int64_t>(m_lived.due + m_lived.ahead, 0) + rounding))
                << what << ", beyond how far the calendar read ahead, after " << m_story;
        }
    }

    /// Counts what the step just taken did to the lives, from the lives before and after it, which the game alone
    /// tells: whether a level lost takes a life depends on infinite lives.
    void CountLives(int before, int after) {
        Lived& lived = m_lived;
        // Only those steps move the lives by more than the time does, which the story counts by itself.
        if (!m_last || (m_last->kind != TimeStep::Lose && m_last->kind != TimeStep::LifeLost &&
                        m_last->kind != TimeStep::LifeGiven && m_last->kind != TimeStep::Refill)) {
            before = after;
        }
        if (after < before) {
            lived.fullAt = std::max(lived.fullAt, lived.time) + kCooldown * (before - after);
        } else if (after > before) {
            lived.fullAt = std::max(lived.time, lived.fullAt - kCooldown * (after - before));
        }
        if (after >= kMostLives && lived.fullAt <= lived.time && NowOffset() == 0) {
            lived.livesClean = true;
        }
    }

    /// Checks, after a start with the calendar right, the seconds that the game shows until the lives are all back.
    void CheckLives(std::int64_t untilFull, std::int64_t rounding) const {
        if (!StartedRight() || !m_lived.livesClean) {
            return;
        }
        const std::int64_t due = std::max<std::int64_t>(m_lived.fullAt - m_lived.time, 0);
        EXPECT_GE(untilFull, due - kTimerTolerance - rounding) << "the lives after " << m_story;
        EXPECT_LE(untilFull, due + rounding) << "the lives after " << m_story;
    }

    static constexpr std::int64_t kCooldown = 900;
    static constexpr int kMostLives = 5;

private:
    /// What the story counts, in seconds, the way a timer shows it: negative once it has run out.
    struct Lived {
        /// Paid, less all the time lived.
        std::int64_t due = 0;
        /// Paid, less the time lived with the game running.
        std::int64_t counted = 0;
        std::int64_t lost = 0;
        bool right = true;
        std::int64_t calendar = 0;
        int starts = 0;
        /// How far past the true end the ends that the runs put may lie: added up over the runs that put one from a
        /// reading of the calendar, each by how far its calendar read ahead of the one that the reading came from,
        /// and at least as far as the calendar read ahead where a run put one from now.
        std::int64_t ahead = 0;
        /// The time away that the seconds left still hold: how far they are beyond what is due.
        std::int64_t unseen = 0;
        /// How far ahead the calendar read at a start that may have read the paid time as over, until a purchase.
        std::int64_t overAhead = 0;
        /// The machine's boot, and the boot whose clock holds the end of the paid time, if one does: only a run that
        /// counted on that clock keeps an end there, and one that cannot read the boot's name leaves it as it was.
        int boot = 0;
        std::optional<int> bootEnd;
        /// What the run since the last start has done: whether it counted on the boot clock (from its start, or from a
        /// purchase once the time lived had used up the seconds left) and whether it bought, the calendar that its
        /// start read, and the furthest ahead that its calendar and the one that its ends from now go by have read.
        struct Run {
            bool fromCalendar = true, onBootClock = false, bought = false;
            /// Whether a reading of the run may have come from the last end, within the tolerance of the seconds left
            /// where the end lies beyond them, and a purchase once the time lived had used them up came after it.
            bool mayReadLastEnd = false, boughtAfterLastEnd = false;
            std::int64_t read = 0, furthest = 0, furthestNow = 0;
        } run;
        /// The boot's calendar, as an offset from the right time, once a run of the boot could read its name, and
        /// whether the run can.
        std::optional<std::int64_t> bootCalendar = 0;
        bool bootIdReadable = true;
        bool startedRight = false;
        /// The time lived since the story began, and the time when the lives will all be back.
        std::int64_t time = 0, fullAt = 0;
        bool livesClean = true;
    };

    /// How far the calendar that the run puts the ends that it counts from now by is off: the boot's calendar where
    /// the run can read the boot's name, else its own.
    [[nodiscard]] std::int64_t NowOffset() const {
        return m_lived.bootIdReadable && m_lived.bootCalendar ? *m_lived.bootCalendar : m_lived.calendar;
    }

    [[nodiscard]] bool StartedRight() const { return m_lived.startedRight; }

    std::uint64_t Draw(std::uint64_t below) { return m_random.Next() % below; }

    /// A calendar's offset from the right time: right half of the time, else `Wrong`.
    std::int64_t Offset() { return Draw(2) == 0 ? 0 : Wrong(); }

    /// A wrong calendar's offset: a minute to a year either way.
    std::int64_t Wrong() {
        constexpr std::int64_t offsets[] = {kMinute, 10 * kMinute, kHour, kDay, 30 * kDay, kYear};
        return (Draw(2) == 0 ? -1 : 1) * offsets[Draw(std::size(offsets))];
    }

    std::int64_t Away() {
        constexpr std::int64_t aways[] = {0, 10, kMinute, 10 * kMinute, kHour, 6 * kHour, kDay};
        return aways[Draw(std::size(aways))];
    }

    /// A start: the game closed, or the machine started anew, and the run after it with the boot's name or without.
    /// After a run that began or moved a wait with its calendar wrong, the start most often reads the calendar right,
    /// soon, and mostly after a restart or without the boot's name, where only what the run stored tells the time.
    TimeStep DrawStart() {
        if (!std::exchange(m_begunWrong, false)) {
            const TimeStep start = Draw(2) == 0 ? Close(Away(), Offset()) : Reboot(Away(), Offset());
            return Draw(5) == 0 ? WithoutBootId(start) : start;
        }
        constexpr std::int64_t soon[] = {0, 10, kMinute, 10 * kMinute};
        const std::int64_t away = Draw(4) != 0 ? soon[Draw(std::size(soon))] : Away();
        const std::int64_t then = Draw(4) != 0 ? 0 : Offset();
        switch (Draw(4)) {
        case 0:
        case 1: return Reboot(away, then);
        case 2: return WithoutBootId(Draw(2) == 0 ? Close(away, then) : Reboot(away, then));
        default: return Close(away, then);
        }
    }

    /// The game's steps. A calendar set wrong, while the game runs or at a start, is followed by what begins or moves
    /// a wait under it, and that most often by a start, so that what a run began under a wrong calendar is read after
    /// a restart or without the boot's name, mostly with the calendar right.
    TimeStep DrawStep(std::int64_t longest) {
        TimeStep step;
        if (!m_queued.empty()) {
            step = m_queued.front();
            m_queued.erase(m_queued.begin());
        } else if (m_begunWrong && Draw(4) != 0) {
            step = DrawStart();
        } else if (m_lived.calendar == 0 && (m_story.empty() ? Draw(4) != 0 : Draw(4) == 0)) {
            // Most stories open with it, as a player whose calendar is wrong when the game starts.
            step = DrawWrongCalendar();
        } else {
            step = DrawAction();
        }
        // A purchase never holds more than the longest that the purchases can give.
        if (step.kind == TimeStep::Buy && std::max<std::int64_t>(m_lived.counted, 0) + step.seconds > longest) {
            step = M3Core::Run(10);
        }
        const bool start = step.kind == TimeStep::Close || step.kind == TimeStep::Reboot;
        const std::int64_t calendar = start ? step.then : step.kind == TimeStep::Calendar ? step.seconds : 0;
        if (m_queued.empty() && calendar != 0) {
            for (std::uint64_t i = 0, n = 1 + Draw(2); i < n; ++i) {
                DrawBeginning();
            }
        }
        m_begunWrong = m_begunWrong || (Begins(step) && (start ? step.then : m_lived.calendar) != 0);
        return step;
    }

    /// The calendar set wrong, mostly at a start in the boot of the save, which reads the timers under it, and after
    /// long enough away that a calendar behind may read the time of the save.
    TimeStep DrawWrongCalendar() {
        constexpr std::int64_t longAway[] = {kHour, 6 * kHour, kDay};
        // Behind more often than ahead, since only a calendar behind at the start can hide the time away.
        const std::int64_t wrong = Draw(3) == 0 ? std::abs(Wrong()) : -std::abs(Wrong());
        if (Draw(4) == 0) {
            return Calendar(wrong);
        }
        return Close(Draw(3) != 0 ? longAway[Draw(std::size(longAway))] : Away(), wrong);
    }

    /// Queues what begins or moves a wait: a purchase, a few levels or lives lost (a wait begun at the cap, and lives
    /// enough missing that one given early shows beyond the tolerance), a life given or all refilled.
    void DrawBeginning() {
        switch (Draw(6)) {
        case 0:
        case 1:
        case 2: m_queued.push_back(Buy(kMinute * (1 + static_cast<std::int64_t>(Draw(120))))); break;
        case 3:
        case 4:
            for (std::uint64_t i = 0, n = 2 + Draw(4); i < n; ++i) {
                m_queued.push_back(Draw(2) == 0 ? kLose : TimeStep{TimeStep::LifeLost});
            }
            break;
        default: m_queued.push_back(Draw(2) == 0 ? TimeStep{TimeStep::LifeGiven} : TimeStep{TimeStep::Refill}); break;
        }
    }

    TimeStep DrawAction() {
        TimeStep step;
        switch (Draw(17)) {
        case 0:
        case 1: step = M3Core::Run(1 + static_cast<std::int64_t>(Draw(30))); break;
        case 2:
        case 3:
        case 4: step = Buy(kMinute * (1 + static_cast<std::int64_t>(Draw(120)))); break;
        case 5:
        case 6: step = Calendar(Offset()); break;
        case 7: step = Sleep(kMinute + static_cast<std::int64_t>(Draw(kEightHours))); break;
        case 8:
        case 9: step = DrawStart(); break;
        case 10:
        case 11: step = kLose; break;
        case 12: step = M3Core::Run(300); break;
        case 13:
        case 14: step = {TimeStep::LifeLost}; break;
        case 15: step = {TimeStep::LifeGiven}; break;
        default: step = {TimeStep::Refill}; break;
        }
        return step;
    }

    /// Whether the step can begin or move a wait, which a start does when it brings lives.
    static bool Begins(const TimeStep& step) {
        return step.kind == TimeStep::Buy || step.kind == TimeStep::Lose || step.kind == TimeStep::LifeLost ||
               step.kind == TimeStep::LifeGiven || step.kind == TimeStep::Refill || step.kind == TimeStep::Close ||
               step.kind == TimeStep::Reboot;
    }

    void Count(const TimeStep& step) {
        Lived& lived = m_lived;
        lived.startedRight = false;
        switch (step.kind) {
        case TimeStep::Buy:
            lived.run.bought = true;
            lived.run.furthestNow = std::max(lived.run.furthestNow, std::exchange(lived.overAhead, 0));
            // What a purchase adds to seconds left that the time lived has used up counts from now, on the boot clock.
            lived.run.boughtAfterLastEnd =
                lived.run.boughtAfterLastEnd || (lived.run.mayReadLastEnd && lived.due + lived.unseen <= 0);
            lived.run.onBootClock = lived.run.onBootClock || lived.due + lived.unseen <= 0;
            lived.unseen = std::max<std::int64_t>(lived.due + lived.unseen, 0) - std::max<std::int64_t>(lived.due, 0);
            if (const std::int64_t unseen =
                    std::max<std::int64_t>(-lived.due, 0) - std::max<std::int64_t>(-lived.counted, 0);
                lived.counted > 0 && (!lived.right || lived.calendar != 0)) {
                // Added to what a reading of the calendar left, which the time away may have used up.
                lived.lost += unseen;
            } else if (NowOffset() < 0) {
                lived.lost += std::min(-NowOffset(), unseen);
            }
            lived.due = std::max<std::int64_t>(lived.due, 0) + step.seconds;
            lived.counted = std::max<std::int64_t>(lived.counted, 0) + step.seconds;
            break;
        case TimeStep::Run:
        case TimeStep::Sleep:
            lived.due -= step.seconds;
            lived.counted -= step.seconds;
            lived.time += step.seconds;
            break;
        case TimeStep::Calendar:
            lived.calendar = step.seconds;
            lived.right = lived.right && step.seconds <= 0;
            lived.run.furthest = std::max(lived.run.furthest, step.seconds);
            lived.run.furthestNow = std::max(lived.run.furthestNow, NowOffset());
            lived.run.mayReadLastEnd = lived.run.mayReadLastEnd || MayReadLastEnd();
            break;
        case TimeStep::Close:
        case TimeStep::Reboot: {
            EndRun();
            lived.due -= step.seconds;
            lived.time += step.seconds;
            lived.calendar = step.then;
            lived.right = step.then == 0;
            lived.startedRight = step.then == 0;
            ++lived.starts;
            if (step.kind == TimeStep::Reboot) {
                ++lived.boot;
                lived.bootCalendar.reset();
            }
            lived.bootIdReadable = step.bootIdReadable;
            if (step.bootIdReadable && !lived.bootCalendar) {
                lived.bootCalendar = step.then;
            }
            // A start that counts on the boot clock takes the time away from the seconds left; one that reads the
            // calendar keeps it in them, whatever it shows.
            const bool onBootClock = step.bootIdReadable && lived.bootEnd == lived.boot;
            // One that reads it ahead may read the paid time as over, which then keeps none of it, and the time over
            // as long as the calendar reads ahead: a purchase after it may start that much later.
            if (!onBootClock && step.then > 0 && lived.due - lived.lost - step.then <= 2 * kTimerTolerance) {
                lived.lost += std::max<std::int64_t>(lived.due, 0);
                lived.overAhead = std::max(lived.overAhead, step.then);
            }
            lived.unseen = onBootClock ? 0 : lived.unseen + step.seconds;
            lived.run = {.fromCalendar = !onBootClock,
                         .onBootClock = onBootClock,
                         .read = step.then,
                         .furthest = step.then,
                         .furthestNow = NowOffset()};
            lived.run.mayReadLastEnd = MayReadLastEnd();
            break;
        }
        default: break;
        }
        if (NowOffset() != 0) {
            lived.livesClean = false;
        }
    }

    /// Counts what the run that a start ends has left: how far its ends may lie past the true end, and whether its
    /// boot's clock holds the end of the paid time. A run that reads the calendar puts each end from the calendar it
    /// reads then, plus what it shows, which already carries how far the ends before were ahead; one that counts from
    /// now puts it from the calendar or the boot's, the later, plus what is due.
    void EndRun() {
        Lived& lived = m_lived;
        if (lived.run.fromCalendar) {
            lived.ahead += std::max<std::int64_t>(lived.run.furthest - lived.run.read, 0);
            // Such a purchase starts from the end as long after it as the time was over by the last end, which tells
            // that within the tolerance.
            if (lived.run.boughtAfterLastEnd) {
                lived.ahead += kTimerTolerance;
            }
        }
        if (!lived.run.fromCalendar || lived.run.bought) {
            lived.ahead = std::max(lived.ahead, lived.run.furthestNow);
        }
        if (lived.bootIdReadable) {
            lived.bootEnd = lived.run.onBootClock ? std::optional(lived.boot) : std::nullopt;
        }
    }

    /// Whether the end may lie beyond the seconds left by more than the tolerance, as the calendar reads now, so that
    /// a reading takes the last end.
    [[nodiscard]] bool MayReadLastEnd() const {
        const Lived& lived = m_lived;
        const std::int64_t ahead = lived.ahead + std::max<std::int64_t>(lived.run.furthest - lived.run.read, 0);
        return lived.run.fromCalendar && ahead - lived.calendar > lived.unseen + kTimerTolerance;
    }

    Host::Random m_random;
    Lived m_lived;
    std::optional<TimeStep> m_last;
    std::string m_story;
    /// A wait begun or moved with the calendar wrong in this run, and the steps drawn to come.
    bool m_begunWrong = false;
    std::vector<TimeStep> m_queued;
};

/// The first sixteen seeds, or as many as MATCH3_TIME_STORY_SEEDS asks for, to look further. None is kept for a fault
/// that it found under an earlier way of drawing, since it draws another story now.
std::vector<std::uint64_t> TimeStorySeeds() {
    std::vector<std::uint64_t> seeds;
    if (const char* count = std::getenv("MATCH3_TIME_STORY_SEEDS")) {
        for (std::uint64_t seed = 1; seed <= std::strtoull(count, nullptr, 10); ++seed) {
            seeds.push_back(seed);
        }
        return seeds;
    }
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        seeds.push_back(seed);
    }
    return seeds;
}

/// The drawn stories told to the game, whose infinite lives and booster period are bought, counted and kept by its
/// managers, its saves and its starts.
class DrawnTimeStoryTest : public TimeStories, public testing::WithParamInterface<std::uint64_t> {};

TEST_P(DrawnTimeStoryTest, NeverGivesMoreThanWasPaidNorLessThanIsDueLessTheTolerance) {
    const std::int64_t longest = Game().LongestPeriod(&Store::PurchaseGrant::InfiniteLives);
    TimeStoryDraw story(GetParam());
    for (int i = 0; i < TimeStoryDraw::kSteps; ++i) {
        const int lives = Lives().LivesAmount();
        ASSERT_NO_FATAL_FAILURE(Take(story.Next(longest)));
        story.CountLives(lives, Lives().LivesAmount());
        // The frames of 1/60 s, and the whole seconds of each start, are each worth a second.
        const std::int64_t rounding = 3 + story.Starts();
        story.Check("infinite lives", static_cast<double>(Lives().CooldownInfiniteLives()), rounding);
        story.Check("the period",
                    static_cast<double>(Game().BoostersManager->GetSemidurableRemainingTime("SwapMulticolor")),
                    rounding);
        story.CheckLives(Lives().TimeRemainingToFillLives(), rounding);
    }
}

INSTANTIATE_TEST_SUITE_P(, DrawnTimeStoryTest, testing::ValuesIn(TimeStorySeeds()));

/// The same stories, from the same seeds, told to one timer with the story's own clocks and nothing of the game
/// between: at each start `ReadTimer` reads what the timer stored, and in each run a `Countdown` counts it, adds the
/// purchases and keeps it, as the game's saves do after a purchase and at the ending. A second one waits for the one
/// life that a loss at the cap costs, as the game's next life does.
class DrawnTimerStoryTest : public testing::TestWithParam<std::uint64_t> {
protected:
    static constexpr std::int64_t kLongest = kDay;

    [[nodiscard]] TimerClocks Clocks() const {
        TimerClocks clocks{m_calendar + m_offset, m_bootClock,
                           m_bootIdReadable ? std::string_view(m_boot) : std::string_view()};
        clocks.right = RightCalendar(m_bootCalendar, clocks);
        return clocks;
    }

    [[nodiscard]] std::int64_t Left() const { return m_run->Left(m_stored, kLongest, Clocks()); }

    [[nodiscard]] std::int64_t WaitLeft() const { return m_waitRun->Left(m_waiting, kCooldown, Clocks()); }
    /// The lives, which the wait gives back once it is over, as the game stores them.
    [[nodiscard]] int Lives() {
        if (m_lives < TimeStoryDraw::kMostLives && WaitLeft() <= 0) {
            m_lives = TimeStoryDraw::kMostLives;
        }
        return m_lives;
    }

    void BeginRun() {
        m_bootCalendar = TakeBootCalendar(m_bootCalendar, Clocks());
        m_run.emplace();
        m_waitRun.emplace(Countdown::Kind::Wait);
        (void)Left();
        (void)WaitLeft();
    }

    /// Takes the step; a start gives what `ReadTimer` made of the stored timer.
    std::optional<double> Take(const TimeStep& step) {
        switch (step.kind) {
        case TimeStep::Buy:
            m_run->Extend(m_stored, step.seconds, kLongest, Clocks());
            m_run->Keep(m_stored, kLongest, Clocks());
            break;
        case TimeStep::Run:
        case TimeStep::Sleep: Pass(step.seconds, true); break;
        case TimeStep::Calendar: m_offset = step.seconds; break;
        case TimeStep::Lose:
        case TimeStep::LifeLost:
            if (Lives() == TimeStoryDraw::kMostLives) {
                m_waitRun->Restart(m_waiting, kCooldown, Clocks());
                m_lives = TimeStoryDraw::kMostLives - 1;
            }
            break;
        case TimeStep::Close:
        case TimeStep::Reboot:
            m_run->Keep(m_stored, kLongest, Clocks());
            m_waitRun->Keep(m_waiting, kCooldown, Clocks());
            Pass(step.seconds, step.kind == TimeStep::Close);
            if (step.kind == TimeStep::Reboot) {
                m_boot = "boot " + std::to_string(++m_boots);
                m_bootClock = 60;
            }
            m_bootIdReadable = step.bootIdReadable;
            m_offset = step.then;
            BeginRun();
            return ReadTimer(m_value, kLongest, Clocks()).shown;
        default: break;
        }
        return std::nullopt;
    }

private:
    void Pass(std::int64_t seconds, bool awake) {
        m_calendar += seconds;
        if (awake) {
            m_bootClock += static_cast<double>(seconds);
        }
    }

    static constexpr std::int64_t kCooldown = TimeStoryDraw::kCooldown;

    TimerValue m_value, m_wait;
    BootCalendar m_bootCalendar;
    StoredCountdown m_stored{m_value.end, m_value.left, m_value.lastEnd, m_value.bootEnd, m_value.boot};
    StoredCountdown m_waiting{m_wait.end, m_wait.left, m_wait.lastEnd, m_wait.bootEnd, m_wait.boot};
    std::optional<Countdown> m_run{std::in_place}, m_waitRun;
    /// The right time, and how far the calendar reads from it.
    std::int64_t m_calendar = 1'700'000'000, m_offset = 0;
    double m_bootClock = 60;
    std::string m_boot = "boot 0";
    int m_boots = 0;
    bool m_bootIdReadable = true;
    int m_lives = TimeStoryDraw::kMostLives;
};

TEST_P(DrawnTimerStoryTest, NeverGivesMoreThanWasPaidNorLessThanIsDueLessTheTolerance) {
    TimeStoryDraw story(GetParam());
    // As the game does, each run takes the boot's calendar and reads the timer at its start.
    BeginRun();
    for (int i = 0; i < TimeStoryDraw::kSteps; ++i) {
        const int lives = Lives();
        const std::optional<double> read = Take(story.Next(kLongest));
        story.CountLives(lives, Lives());
        // Each start counts in whole seconds.
        const std::int64_t rounding = 1 + story.Starts();
        if (read) {
            story.Check("the stored timer as read", *read, rounding);
        }
        story.Check("the timer", static_cast<double>(Left()), rounding);
        story.CheckLives(Lives() < TimeStoryDraw::kMostLives ? std::max<std::int64_t>(WaitLeft(), 0) : 0, rounding);
    }
}

INSTANTIATE_TEST_SUITE_P(, DrawnTimerStoryTest, testing::ValuesIn(TimeStorySeeds()));

/// A stored timer read against fixed clocks, one row of the rule's table each, with the members as a player, a server
/// or an older build may leave them.
struct TimerRow {
    const char* name;
    TimerValue value;
    std::int64_t longest;
    std::string_view bootId;
    double shown;
    bool counted;
    bool waiting;
    /// The seconds left that the time lived alone takes from, where they are not what is shown.
    std::optional<double> left = std::nullopt;
};

constexpr std::int64_t kCalendar = 1'700'000'000;
constexpr double kBootClock = 5000;
constexpr std::int64_t kPaid = 100'000;

TimerValue Kept(std::int64_t end, std::int64_t left, std::int64_t lastEnd, std::optional<double> bootEnd = std::nullopt,
                std::optional<std::string> boot = "b") {
    return {.end = kCalendar + end,
            .left = left,
            .lastEnd = kCalendar + lastEnd,
            .bootEnd = bootEnd,
            .boot = bootEnd ? std::move(boot) : std::nullopt};
}

const TimerRow kTimerRows[] = {
    {"ThisBootsEndCountsOnTheBootClock", Kept(3000, 3000, 3000, kBootClock + 2000), kPaid, "b", 2000, true, false},
    {"ThisBootsEndGivesAtMostTheSecondsLeft", Kept(3000, 3000, 3000, kBootClock + 3500), kPaid, "b", 3000, true, false},
    {"ABootEndThatIsNotANumberIsNone", Kept(3000, 3000, 3000, std::nan("")), kPaid, "b", 3000, false, false},
    {"ABootEndBeyondTheSecondsLeftAndTheToleranceIsNone",
     Kept(3000, 3000, 3000, kBootClock + 3000 + kTimerTolerance + 1), kPaid, "b", 3000, false, false},
    {"ABootEndFarBackIsNone", Kept(3000, 3000, 3000, -1e300), kPaid, "b", 3000, false, false},
    {"AnotherBootsEndIsNone", Kept(2000, 3000, 2000, kBootClock + 2500), kPaid, "a", 2000, false, false, 3000},
    {"ABootThatCannotBeReadCountsNoBootEnd", Kept(2000, 3000, 2000, kBootClock + 2500, ""), kPaid, "", 2000, false,
     false, 3000},
    {"AfterARestartTheEndWithinTheSecondsLeft", Kept(2000, 3000, 2000), kPaid, "b", 2000, false, false, 3000},
    // Bought with 3,000 s, the calendar 10 minutes ahead in one run and 30 minutes behind in the next, 1,000 s away.
    {"AnEndMovedOnByACalendarAheadOutweighsALastEndUnderOneBehind", Kept(2600, 3000, 200), kPaid, "b", 2600, false,
     false, 3000},
    {"AnEndFarBeyondTakesALastEndAboutTheSecondsLeft", Kept(kDay, 3000, 2500), kPaid, "b", 2500, false, false, 3000},
    {"AnEndFarBeyondAndALastEndFarBackKeepTheSecondsLeft", Kept(kDay, 3000, 1000), kPaid, "b", 3000, false, true},
    // Read as over, a period keeps no seconds left that a later calendar could give back.
    {"APeriodThatHasEndedReadsAsOverWithNoSecondsLeft", Kept(-50, 3000, -50), kPaid, "b", -50, false, false, 0},
    {"AnEndFarBeyondWithALastEndOverReadsAsOverWithNoSecondsLeft", Kept(kDay, 100, -50), kPaid, "b", -50, false, false,
     0},
    {"APeriodOverByTheTimeLivedKeepsHowLongItHasBeenOver", Kept(-50, -20, -50), kPaid, "b", -50, false, false, -20},
    {"TheCapBoundsTheSecondsLeft", Kept(3000, 3000, 3000), 1000, "b", 1000, false, true},
    {"SecondsLeftBeyondAnyTimeAreBoundedByTheCap", Kept(5000, std::numeric_limits<std::int64_t>::max(), 5000), kPaid,
     "b", 5000, false, false, kPaid},
    {"ALastEndBeyondTheEndIsNotKeptWithIt", Kept(1000, 3000, 1000 + kTimerTolerance + 1), kPaid, "b", 1000, false,
     false},
    {"AnEndAloneIsReadByTheCalendar", {.end = kCalendar + 5000}, kPaid, "b", 5000, false, false},
    {"AnEndAloneBeyondTheCapGivesTheCap", {.end = kCalendar + 2 * kPaid}, kPaid, "b", kPaid, false, true},
    {"APeriodNeverBoughtIsOver", {.end = 0}, kPaid, "b", -kCalendar, false, false},
    // The end less now saturates rather than wrapping round to a time far ahead.
    {"AnEndAtTheFarthestPastIsOver",
     {.end = std::numeric_limits<std::int64_t>::min()},
     kPaid,
     "b",
     -0x1p50,
     false,
     false},
    {"AnEndAtTheFarthestPastKeptWithItsSecondsLeftIsOver",
     {.end = std::numeric_limits<std::int64_t>::min(),
      .left = 3000,
      .lastEnd = std::numeric_limits<std::int64_t>::min()},
     kPaid,
     "b",
     -0x1p50,
     false,
     false,
     0},
    {"AnEndBeyondAnyCalendarGivesNothing",
     {.end = std::numeric_limits<std::int64_t>::max()},
     kPaid,
     "b",
     0,
     false,
     false},
};

void PrintTo(const TimerRow& row, std::ostream* out) {
    *out << row.name;
}

class TimerRuleTest : public testing::TestWithParam<TimerRow> {};

TEST_P(TimerRuleTest, GivesWhatItsTableSays) {
    const TimerRow& row = GetParam();
    const TimerReading reading = ReadTimer(row.value, row.longest, {kCalendar, kBootClock, row.bootId});
    EXPECT_EQ(reading.shown, row.shown);
    EXPECT_EQ(reading.counted, row.counted);
    EXPECT_EQ(reading.waiting.has_value(), row.waiting);
    EXPECT_EQ(reading.left, row.left.value_or(row.shown));
    EXPECT_LE(reading.shown, static_cast<double>(std::min(row.value.left.value_or(row.longest), row.longest)));
}

INSTANTIATE_TEST_SUITE_P(, TimerRuleTest, testing::ValuesIn(kTimerRows),
                         [](const testing::TestParamInfo<TimerRow>& info) { return std::string(info.param.name); });

/// One entry of the document's booster list, as far as the list's own operations change it.
struct BoosterEntry {
    std::string id;
    int amount = 0;
    /// The end of its period in seconds since the epoch, 0 for a period never added.
    std::int64_t end = 0;
    bool unlocked = false;

    friend bool operator==(const BoosterEntry&, const BoosterEntry&) = default;
    friend void PrintTo(const BoosterEntry& entry, std::ostream* out) {
        *out << entry.id << '=' << entry.amount << " end " << entry.end << (entry.unlocked ? " unlocked" : "");
    }
};

struct BoosterListRow {
    const char* name;
    std::vector<BoosterEntry> before;
    void (*change)(Boosters::BoosterListModel& list, Countdown& period);
    std::vector<BoosterEntry> after;
};

constexpr std::int64_t kEnd = kCalendar + 500;
const TimerClocks kListClocks{kCalendar, kBootClock, "b"};

void AddPeriod(Boosters::BoosterListModel& list, Countdown& period) {
    list.AddSemidurableTime("Hammer", 100, period, kPaid, kListClocks);
}

const BoosterListRow kBoosterListRows[] = {
    {"AddingMakesAMissingEntryAfterTheOthers",
     {{"Bomb", 1}},
     [](auto& list, auto&) { list.AddBooster("Hammer", 3); },
     {{"Bomb", 1}, {"Hammer", 3}}},
    {"AddingGoesToTheFirstEntryOfTheId",
     {{"Hammer", 2, kEnd, true}, {"Hammer", 5}},
     [](auto& list, auto&) { list.AddBooster("Hammer", 3); },
     {{"Hammer", 5, kEnd, true}, {"Hammer", 5}}},
    {"AddingStopsAtTheLargestAmount",
     {{"Hammer", std::numeric_limits<int>::max() - 1}},
     [](auto& list, auto&) { list.AddBooster("Hammer", 3); },
     {{"Hammer", std::numeric_limits<int>::max()}}},
    {"ConsumingWithoutEntryMakesNone",
     {{"Bomb", 1}},
     [](auto& list, auto&) { list.ConsumeBooster("Hammer", 1); },
     {{"Bomb", 1}}},
    {"ConsumingLeavesTheRest",
     {{"Hammer", 5}, {"Hammer", 5}},
     [](auto& list, auto&) { list.ConsumeBooster("Hammer", 2); },
     {{"Hammer", 3}, {"Hammer", 5}}},
    {"ConsumingMoreThanOwnedStopsAtZero",
     {{"Hammer", 2}},
     [](auto& list, auto&) { list.ConsumeBooster("Hammer", std::numeric_limits<int>::max()); },
     {{"Hammer", 0}}},
    {"ConsumingNothingChangesNothing",
     {{"Hammer", 2}},
     [](auto& list, auto&) { list.ConsumeBooster("Hammer", 0); },
     {{"Hammer", 2}}},
    {"ConsumingANegativeAmountGivesItAndStopsAtTheLargest",
     {{"Hammer", 2}, {"Bomb", std::numeric_limits<int>::max() - 1}},
     [](auto& list, auto&) {
         list.ConsumeBooster("Hammer", -3);
         list.ConsumeBooster("Bomb", std::numeric_limits<int>::min());
     },
     {{"Hammer", 5}, {"Bomb", std::numeric_limits<int>::max()}}},
    {"RemovingAllEmptiesTheEntryAndKeepsItsPeriod",
     {{"Hammer", 4, kEnd, true}},
     [](auto& list, auto&) {
         list.RemoveAllBooster("Hammer");
         list.RemoveAllBooster("Bomb");
     },
     {{"Hammer", 0, kEnd, true}}},
    {"TheStoreUnlocksOnlyAnEntryThatIsThere",
     {{"Hammer", 0}},
     [](auto& list, auto&) {
         list.UnlockBoosterByStore("Hammer");
         list.UnlockBoosterByStore("Bomb");
     },
     {{"Hammer", 0, 0, true}}},
    {"APeriodWithoutEntryMakesOneWithNoBoosters", {}, AddPeriod, {{"Hammer", 0, kCalendar + 100}}},
    {"APeriodOfAnEntryWithNoBoostersAddsToTheRunningEnd",
     {{"Hammer", 0, kEnd}},
     AddPeriod,
     {{"Hammer", 0, kEnd + 100}}},
    {"APeriodOfAnEntryBelowZeroLeavesItsAmount", {{"Hammer", -2, kEnd}}, AddPeriod, {{"Hammer", -2, kEnd + 100}}},
    {"APeriodThatRanOutStartsFromNow", {{"Hammer", 3, kCalendar - 50}}, AddPeriod, {{"Hammer", 3, kCalendar + 100}}},
};

void PrintTo(const BoosterListRow& row, std::ostream* out) {
    *out << row.name;
}

class BoosterListModelTest : public testing::TestWithParam<BoosterListRow> {};

TEST_P(BoosterListModelTest, ChangesTheEntriesAsItsTableSays) {
    const BoosterListRow& row = GetParam();
    Boosters::BoosterListModel list;
    for (const BoosterEntry& entry : row.before) {
        list.Boosters.push_back({.BoosterId = entry.id,
                                 .Amount = entry.amount,
                                 .TimestampSemidurable = entry.end,
                                 .UnlockedOnStore = entry.unlocked});
    }
    Countdown period;
    row.change(list, period);

    std::vector<BoosterEntry> after;
    for (const Boosters::BoosterModel& entry : list.Boosters) {
        after.push_back({entry.BoosterId, entry.Amount, entry.TimestampSemidurable, entry.UnlockedOnStore});
    }
    EXPECT_EQ(after, row.after);
    // The queries read the first entry of an id, and an id without one has no unlock and no period.
    for (const char* id : {"Hammer", "Bomb"}) {
        const auto first = std::ranges::find(row.after, id, &BoosterEntry::id);
        const bool found = first != row.after.end();
        EXPECT_EQ(list.IsBoosterUnlocked(id), found && first->unlocked) << id;
        EXPECT_EQ(list.GetSemidurableRemainingTime(id), found ? first->end : 0) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(, BoosterListModelTest, testing::ValuesIn(kBoosterListRows),
                         [](const testing::TestParamInfo<BoosterListRow>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EconomyTest, KillingTheGameInALevelCostsALifeUnlessItWouldBeBack) {
    // Started at the cap, the life is lost only while it would not be back; started below it, always.
    for (const auto& [away, lives] : {std::pair(900, 5), std::pair(10, 4), std::pair(910, 4)}) {
        Game().StartPlaying(0, TrackStrings::kNormal);
        ComeBackAfter(away);
        EXPECT_EQ(Lives().LivesAmount(), lives);
        EXPECT_FALSE(Game().PlayerModel->WasOnMatch3);
    }
}

TEST_F(EconomyTest, ACooldownOfZeroRefillsAtOnce) {
    Game().GameDataLoader->GetGameModel()->Lives->CooldownBetweenLives = 0;
    Play("Lose");
    RunFrames();
    EXPECT_EQ(Lives().LivesAmount(), 5);
}

TEST_F(EconomyTest, CollectedCoinsArePaidOnlyForAWin) {
    Coins::CoinsManager& coins = *Game().CoinsManager;
    for (const char* result : {"Lose", "Success"}) {
        coins.CollectCoinsFromEndLevel();
        Play(result);
    }
    EXPECT_EQ(coins.CoinsAmount(), 525);
}

TEST_F(EconomyTest, BoostersAreBoughtUsedAndLent) {
    BoostersManager& boosters = *Game().BoostersManager;
    EXPECT_FALSE(boosters.BuyBooster("Hammer", 3, 501, {}));
    EXPECT_TRUE(boosters.BuyBooster("Hammer", 2, 500, {}));
    EXPECT_FALSE(boosters.ConsumeBooster("Hammer", 3));
    EXPECT_TRUE(boosters.ConsumeBooster("Hammer", 1));
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 1);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 0);

    for (const char* id : {"Hammer", "SwapMulticolor", "SwapMulticolor"}) {
        boosters.AddSemiDurableTime(id, 100);
    }
    EXPECT_FALSE(boosters.IsSemidurableActive("Hammer"));
    EXPECT_EQ(boosters.GetSemidurableRemainingTime("SwapMulticolor"), 200);
}

TEST_F(EconomyTest, TheLastExtraMovesOfferRepeats) {
    std::string ids;
    for (int i = 0; i < 5; ++i) {
        ids += Game().ExtraMoveManager->GetNextExtraMove()->Id;
    }
    EXPECT_EQ(ids, "12333");
}

TEST_F(EconomyTest, WaitsArePricedAlongTheCurve) {
    for (const auto& [seconds, gems] : {std::pair(-5, 0), {30, 1}, {1830, 5}, {90000, 100}}) {
        EXPECT_EQ(Game().StepFunctionsManager->TimeToGems(seconds), gems) << seconds;
    }
    EXPECT_EQ(Game().StepFunctionsManager->MaximumFreeTimeToGems(), 60);
}

TEST(ResourcePoolTest, DoesArithmeticThatStopsAtZero) {
    const ResourcePool pool{{"Coins", 5}, {"Lives", 2}};
    EXPECT_EQ((pool - ResourcePool{{"Coins", 8}}).ToString(), "[ResourcePool: Coins=0, Lives=2]");
    EXPECT_EQ((pool * 3 / 2 + 1).ToString(), "[ResourcePool: Coins=8, Lives=4]");
    EXPECT_EQ(ResourcePool::Min(pool, 3).MaxPair(), ResourcePool::Pair("Coins", 3));
    EXPECT_EQ(ResourcePool::Missing(pool, {{"Coins", 8}, {"Lives", 1}}).ToString(), "[ResourcePool: Coins=3]");
    EXPECT_THROW((void)(pool / 0), Support::DivideByZeroException);
    EXPECT_THROW(ResourcePool().Set("Coins", -1), ResourceException);
}

} // namespace
} // namespace M3Core
