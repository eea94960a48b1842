#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameDataLoader.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcePool.h"
#include "game/level/LevelManager.h"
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

    void ComeBackAfter(int seconds) {
        Game().GameDataLoader->SaveModelLocally();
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

    // Set back, the next life is due a cooldown from now at the latest, and comes no earlier.
    ComeBackAfter(-86400);
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(3, std::int64_t{900}));
    MoveClock(899);
    RunFrames();
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(3, std::int64_t{1}));
    MoveClock(1);
    RunFrames();
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(4, std::int64_t{900}));

    // Set forwards by a year, it fills the lives, and the next loss at the cap starts a whole cooldown.
    ComeBackAfter(86400 * 365);
    EXPECT_EQ(Lives().LivesAmount(), 5);
    Play("Lose");
    EXPECT_EQ(std::pair(Lives().LivesAmount(), Lives().CooldownNextLife()), std::pair(4, std::int64_t{900}));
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
