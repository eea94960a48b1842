#include "framework/core/utils/TimeUtils.h"
#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcePool.h"
#include "game/level/LevelManager.h"
#include "game/store/StoreData.h"
#include "host/Clock.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

struct EconomyTest : Testing::GameTest {
    EconomyTest() { LoadPlayer(); }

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

    void ComeBackAfter(int seconds) {
        Game().GameDataLoader->SaveModelLocally();
        SettleSaves();
        MoveClock(seconds);
        RestartGame();
        LoadPlayer();
    }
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
    };
    const Stored rows[] = {
        {"saved before the seconds left were kept", now + 3600, std::nullopt, std::nullopt, 3600},
        {"saved before the last end was kept, time away", now + 3600, 7200, std::nullopt, 3600},
        {"saved before the last end was kept, the calendar early now", now + day, 7200, std::nullopt, 7200},
        {"the end stored under a calendar ahead", now + 365 * day, 7200, now + 3600, 3600},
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
    };
    Lives::LivesModel& model = *Game().GameDataLoader->GetGameModel()->Lives;
    for (const Stored& row : rows) {
        model.TimeStampInfiniteLives = row.end;
        model.InfiniteLivesLeft = row.left;
        model.InfiniteLivesLastEnd = row.lastEnd;
        EXPECT_EQ(Lives().CooldownInfiniteLives(), row.shown) << row.what;
    }
}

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
