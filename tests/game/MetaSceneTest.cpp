/*
 * Drives the game through its menu scenes and checks which home screen comes up, when the HUD can
 * be seen and when a feature is announced. The scene tests share one running game: content is
 * written first, then the player is loaded or the boot scene run, and only then is anything looked
 * up on screen. The unlock test needs no scene and builds its manager from a bare player and
 * config. The landing test goes the whole way, from the first boot through a won level to the
 * start of the second.
 */
#include "engine/board/Board.h"
#include "game/core/data/GameModel.h"
#include "game/level/LevelManager.h"
#include "game/meta/MetaManagers.h"
#include "game/meta/UnlockFeatures.h"
#include "game/widgets/Popup.h"
#include "host/assets/Resources.h"
#include "host/scene/World.h"
#include "support/Files.h"
#include "tests/fixtures/game/LevelSceneTest.h"

namespace Testing {
namespace {

class MetaSceneTest : public GameTest {
protected:
    static Meta::BaseMetaManager& Meta() { return *Game().MetaManager; }

    // Runs two seconds of frames after asking for the scene, so that callers can check the result
    // without waiting themselves.
    void LoadMainScene() {
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }

    static bool HUDShown() { return TryFindUI("GUI_HUD") != nullptr; }
};

TEST_F(MetaSceneTest, EveryMainSceneGetsItsMapOnceAndTheHUDHidesUnderAFullScreen) {
    LoadPlayer();
    int loads = 0;
    // Subscribed before the first load so that this load counts too. The listener writes to loads
    // by reference, which is why loads is declared first and outlives it.
    const auto counter = Meta().OnMetaSceneLoaded.Subscribe([&] { ++loads; });
    LoadMainScene();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Meta().IsMetaSceneActive());
    EXPECT_TRUE(HUDShown());

    Meta().SetHideHud(true);
    // Checked without running a frame: hiding has to take effect at once.
    EXPECT_FALSE(HUDShown());
    (void)M3Core::PushPopup<M3Core::Popup>("GUI_Settings", M3Core::Screens());
    RunSeconds(1);
    // SetHideHud(false) is never called, so opening a popup that leaves the full-screen flag alone
    // must bring the HUD back by itself.
    EXPECT_TRUE(HUDShown());
    M3Core::Screens().PopImmediate();

    auto& screen =
        Host::Instantiate(*Host::GetResources().LoadTemplate("GUI_Settings")).RequireComponent<M3Core::Popup>();
    // Set before the push, so that the flag already holds when the screen stack takes the popup.
    // The template is the one used above, which leaves the flag to make the difference.
    screen.IsFullScreen = true;
    M3Core::Screens().Push(screen);
    RunSeconds(1);
    EXPECT_FALSE(HUDShown());
    M3Core::Screens().PopImmediate();
    RunFrames();
    EXPECT_TRUE(HUDShown());

    // A second load must raise the count from 1 to 2: one event for each load, not one for each
    // run of the game.
    LoadMainScene();
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(HUDShown());
}

TEST(UnlockFeaturesTest, AFeatureIsAnnouncedOnceAtTheFirstLevelReachedAndAgainAfterAReset) {
    using namespace M3Core::UnlockFeatures;
    const auto player = std::make_shared<M3Core::Player::PlayerModel>();
    const auto config = std::make_shared<UnlockFeaturesConfig>();
    // The same feature is listed twice, the higher level first, so neither the order of the rows
    // nor the second row may cause another announcement.
    config->FeatureUnlockLevelValues = {{FeatureUnlockType::NEWS, 5}, {FeatureUnlockType::NEWS, 3}};
    UnlockFeaturesManager features(player, config);
    std::vector<int> announced;
    // Packs level and type into one number: NEWS, whose value is 1, announced at level 3 gives 3 *
    // 10 + 1 = 31.
    const auto listener = features.OnUnlockFeature.Subscribe(
        [&](FeatureUnlockType type) { announced.push_back(player->Level * 10 + static_cast<int>(type)); });
    for (const int level : {2, 3, 4, 5}) {
        player->Level = level;
        features.UnlockFeaturesIfNeeded();
    }
    // Level 2 is below both rows, level 3 announces, and levels 4 and 5 stay silent although the
    // row for 5 is reached as well.
    EXPECT_EQ(announced, std::vector<int>{31});
    EXPECT_TRUE(features.IsFeatureUnlocked(FeatureUnlockType::NEWS));
    features.Reset();
    EXPECT_FALSE(features.IsFeatureUnlocked(FeatureUnlockType::NEWS));
    // The player is still at level 5, so the reset feature is announced again as 51, and once only
    // although both rows are now met.
    features.UnlockFeaturesIfNeeded();
    EXPECT_EQ(announced, (std::vector<int>{31, 51}));
}

class MetaVariantTest : public MetaSceneTest,
                        public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(MetaVariantTest, TheMapNeedsTheGlobalSetToAtLeastOne) {
    const auto& [value, scene] = GetParam();
    // Starts with a comma because it follows the LEGAL_VERSION entry in the array. A null value
    // adds nothing, which tests a config that lacks the key altogether.
    const std::string global =
        value != nullptr ? std::string(R"(, {"Key": "SAGA_MAP_ENABLED", "Value": ")") + value + R"("})" : "";
    // Has to be written before LoadPlayer, so that the game starts with these globals.
    WriteContent("Config/GlobalsConfig", R"({"$type": "GlobalsConfig", "Identifier": "GlobalsConfig", "_version": 1,
        "_globals": [{"Key": "LEGAL_VERSION", "Value": "1"})" +
                                             global + "]}");
    LoadPlayer();
    EXPECT_EQ(Meta().SceneName(), scene);
    LoadMainScene();
    EXPECT_TRUE(Meta().IsMetaSceneActive());
}

// The value is read as a number with a threshold: "-1" shows that being nonzero is not enough, "7"
// that it need not equal 1, and "map" that text which is no number counts as off.
INSTANTIATE_TEST_SUITE_P(, MetaVariantTest,
                         testing::Values(std::pair<const char*, const char*>{nullptr, "LandingScene"},
                                         std::pair{"0", "LandingScene"}, std::pair{"-1", "LandingScene"},
                                         std::pair{"map", "LandingScene"}, std::pair{"1", "SagaMap"},
                                         std::pair{"7", "SagaMap"}));

/// A first start on a configuration without the map, which makes the landing screen the home.
class LandingTest : public LevelSceneTest {
protected:
    static constexpr char kPlay[] = "Landing/LevelButtonCurrent";

    // Takes the project's own globals and swaps the one entry for "0", leaving all others as they
    // are. The search is for the exact text, spaces included, so reformatting that entry in the
    // content fails here.
    LandingTest() {
        SetFrameTime(1.0f / 30);
        const std::string globals =
            Support::ReadFile(std::filesystem::path(MATCH3_SOURCE_DIR) / "content/Config/GlobalsConfig.json").value();
        const std::string map = R"({"Key": "SAGA_MAP_ENABLED", "Value": "1"})";
        EXPECT_NE(globals.find(map), std::string::npos) << "the content no longer chooses the map as this test expects";
        WriteContent("Config/GlobalsConfig",
                     std::string(globals).replace(globals.find(map), map.size(),
                                                  R"({"Key": "SAGA_MAP_ENABLED", "Value": "0"})"));
    }

    /// Taps what the tutorial points at, through its blocker, once it has been up for a while.
    void TapThroughBlocker(std::string_view path) {
        ASSERT_TRUE(RunUntil([path] { return TryFindUI(path) != nullptr; }, 900)) << path;
        RunSeconds(1);
        Click(ScreenPointOf(FindUI(path)));
    }

    /// Plays on with moves to spare until the win popup, which a tap closes.
    void WinLevel() {
        Level().SetRemainingMoves(60);
        for (int move = 0; move < 60 && TryFindUI("WinPopup") == nullptr; ++move) {
            // False means that the board took no input in the time given. That uses up one turn of
            // the loop, which then looks for the popup again, so the loop ends even if the board
            // never answers.
            if (!RunUntil([] { return Level().ListenToInput() && Level().CurrentBoard()->IsIdling(); }, 150)) {
                continue; // the goals are met and the level ends on its own
            }
            // A fatal assertion leaves only the function it stands in; the wrapper makes a failed
            // move end this method too.
            ASSERT_NO_FATAL_FAILURE(MakeMove());
        }
        ASSERT_TRUE(RunUntil([] { return TryFindUI("WinPopup") != nullptr; }, 6000));
        Press("WinPopup/Frame");
    }
};

TEST_F(LandingTest, TheFirstTutorialLeadsThroughItsPlayButtonAndAWinBringsItBackForTheNextLevel) {
    Host::GetWorld().LoadScene("Boot");
    Press("AgeSlider");
    Press("Accept");
    Await("ScreenTutorialNarrative(Clone)/Frame/Next");
    EXPECT_EQ(Game().MetaManager->SceneName(), "LandingScene");
    EXPECT_EQ(TextOf(std::string(kPlay) + "/Label"), "Level 1");
    // Taps until the button is gone rather than a fixed number of times, so the welcome may gain
    // or lose pages.
    while (TryFindUI("ScreenTutorialNarrative(Clone)/Frame/Next") != nullptr) {
        ClickUI(*this, "ScreenTutorialNarrative(Clone)/Frame/Next");
        RunSeconds(1);
    }
    TapThroughBlocker(kPlay);
    Screenshot("landing-tutorial");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("PreLevelStart/Title") != nullptr; }, 900));
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "Level 1");
    TapThroughBlocker("PlayButton");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("TutorialHighlightPiece(Clone)") != nullptr; }, 1800));
    RunSeconds(1);
    Drag(ScreenPointOfCell({3, 4}), ScreenPointOfCell({3, 3}));
    ASSERT_NO_FATAL_FAILURE(WinLevel());

    Await(kPlay, 1800);
    Screenshot("landing");
    // Level indexes count from zero while titles count from one: index 1 is "Level 2".
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), 1);
    EXPECT_EQ(TextOf(std::string(kPlay) + "/Label"), "Level 2");
    // A plain press this time, without the tutorial's blocker to tap through.
    Press(kPlay);
    Await("PlayButton");
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "Level 2");
    Press("PlayButton");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("HUD/Pause") != nullptr; }, 1800));
    EXPECT_EQ(Game().LevelManager->CurrentLevelIndex, 1);
}

} // namespace
} // namespace Testing
