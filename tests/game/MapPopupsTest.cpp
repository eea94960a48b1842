#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/device/locale/Localization.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/BoosterItemCell.h"
#include "game/level/popups/BoosterPopups.h"
#include "host/Clock.h"
#include "host/input/Input.h"
#include "host/scene/World.h"
#include "tests/fixtures/game/GameTest.h"

namespace Testing {
namespace {

/// A player who has come as far as level 13, on the map.
class MapPopupsTest : public GameTest {
protected:
    /// With the boosters configuration given, else the game's.
    explicit MapPopupsTest(std::string_view boosters = {}) {
        if (!boosters.empty()) {
            WriteContent("Config/BoostersListConfig", boosters);
        }
        SetFrameTime(1.0f / 30);
        LoadPlayer();
        Game().LevelManager->SetLastLevelIndex(12);
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }

    void Press(std::string_view path, const std::string& screenshot) {
        RunSeconds(1);
        Screenshot(screenshot);
        ClickUI(*this, path);
    }
};

TEST_F(MapPopupsTest, ABoosterThatIsBoughtIsSelectedAndSpentWhenTheLevelStarts) {
    Screenshot("map-13");
    auto& boosters = *Game().BoostersManager;
    boosters.RemoveBoosters("DoubleTargeted");
    const int coins = Game().CoinsManager->CoinsAmount();
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("Booster_0", "boosters");
    Press("BuyBoostersPopup/Buy", "buy-booster");
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins - 300);
    Press("BuyBoostersPopup/Continue", "booster-bought");
    Press("PlayButton", "booster-selected");
    RunSeconds(10);
    Screenshot("level-13");
    EXPECT_TRUE(Game().LevelManager->PlayingLevel);
    EXPECT_EQ(boosters.GetBoosterAmount("DoubleTargeted"), 2);
    EXPECT_EQ(boosters.GetBoosterAmount("SwapMulticolor"), 3);

    Game().CoinsManager->AddCoins(300, {});
    Press("Hammer", "level-13");
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    Press("BuyInGameBoosterPopup/Buy", "buy-hammer");
    Press("BuyInGameBoosterPopup/Continue", "hammer-bought");
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 3);
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

TEST_F(MapPopupsTest, EscapeClosesThePreLevelPopupAndThenAsksToCloseTheGame) {
    const auto escape = [this] {
        Host::GetInput().SetKey(Host::Key::Escape, true);
        RunFrames();
        Host::GetInput().SetKey(Host::Key::Escape, false);
        RunSeconds(1);
    };
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    ASSERT_TRUE(TryFindUI("PreLevelStart"));
    escape();
    EXPECT_FALSE(TryFindUI("PreLevelStart"));
    EXPECT_FALSE(TryFindUI("AlertView"));
    escape();
    Screenshot("map-close-app");
    EXPECT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
}

TEST_F(MapPopupsTest, AHeaderIsFormattedOnceSoThatBracesInItsTextStay) {
    Resolve<Orvane::Locale::Localization>()->Set("LID_MATCH3_LEVEL", "{{{0}}}");
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "{13}");
}

TEST_F(MapPopupsTest, ABoosterWithoutOffersCannotBeBought) {
    M3Core::BoosterConfig booster = *Game().BoostersManager->GetBooster("DoubleTargeted");
    booster.BuyOffers.clear();
    const int coins = Game().CoinsManager->CoinsAmount();
    const int owned = Game().BoostersManager->GetBoosterAmount("DoubleTargeted");
    bool bought = false;
    M3Core::PopupBuyBoosters::Open(booster, [&] { bought = true; });
    Press("BuyBoostersPopup/Buy", "buy-booster-without-offers");
    RunSeconds(1);
    EXPECT_TRUE(Reachable("BuyBoostersPopup/Continue"));
    EXPECT_FALSE(bought);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins);
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("DoubleTargeted"), owned);
}

TEST_F(MapPopupsTest, WithoutLivesALevelOffersARefill) {
    while (Game().LivesManager->HasLives()) {
        Game().LivesManager->ConsumeLife();
    }
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    Press("Refill", "lives");
    EXPECT_TRUE(Game().LivesManager->HasMaxLives());
    EXPECT_EQ(TryFindUI("PreLevelStart"), nullptr);
}

TEST_F(MapPopupsTest, TheMaintenanceNoticeShowsOverTheMapAndAnswers) {
    bool finished = false;
    Resolve<Orvane::GameLoading::IGameErrorHandler>()->ShowMaintenance(std::nullopt, [&] { finished = true; });
    Press("Retry", "maintenance");
    RunSeconds(1);
    EXPECT_TRUE(finished);
}

/// Pre-level boosters listed with unlock levels 9, 9 and 7.
struct TiedBoostersTest : MapPopupsTest {
    TiedBoostersTest()
        : MapPopupsTest(R"({"$type": "BoostersListConfig", "Identifier": "BoostersListConfig", "_version": 1,
            "_boostersContainer": [{"_idCondig": "baseline", "_inGameBoosters": [], "_preGameBoosters": [
              {"_boosterTypeData": "Boosters/DoubleTargeted", "_unlockLevel": 9, "_offers": [{"quantity": 3, "price": 300}]},
              {"_boosterTypeData": "Boosters/SwapLinearRadius", "_unlockLevel": 9, "_offers": [{"quantity": 3, "price": 400}]},
              {"_boosterTypeData": "Boosters/SwapMulticolor", "_unlockLevel": 7, "_offers": [{"quantity": 3, "price": 500}]}
            ]}]})") {}
};

TEST_F(TiedBoostersTest, ThePreLevelCellsPutLowerUnlockLevelsFirstByExchanges) {
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    // Bringing the last one forward sends the first of the tied pair to the back.
    const std::vector<std::string> expected{"SwapMulticolor", "SwapLinearRadius", "DoubleTargeted"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(FindUI<M3Core::BoosterItemCell>("BoosterItemCell_" + std::to_string(i)).Booster().Id(), expected[i]);
    }
}

} // namespace
} // namespace Testing
