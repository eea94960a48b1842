#include "game/core/data/GameModel.h"
#include "game/meta/MetaManagers.h"
#include "game/meta/UnlockFeatures.h"
#include "game/widgets/Popup.h"
#include "host/assets/Resources.h"
#include "host/scene/World.h"
#include "tests/fixtures/game/GameTest.h"

namespace Testing {
namespace {

class MetaSceneTest : public GameTest {
protected:
    static Meta::BaseMetaManager& Meta() { return *Game().MetaManager; }

    void LoadMainScene() {
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }

    static bool HUDShown() { return TryFindUI("GUI_HUD") != nullptr; }
};

TEST_F(MetaSceneTest, EveryMainSceneGetsItsMapOnceAndTheHUDHidesUnderAFullScreen) {
    LoadPlayer();
    int loads = 0;
    const auto counter = Meta().OnMetaSceneLoaded.Subscribe([&] { ++loads; });
    LoadMainScene();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Meta().IsMetaSceneActive());
    EXPECT_TRUE(HUDShown());

    Meta().SetHideHud(true);
    EXPECT_FALSE(HUDShown());
    (void)M3Core::PushPopup<M3Core::Popup>("GUI_Settings", M3Core::Screens());
    RunSeconds(1);
    EXPECT_TRUE(HUDShown());
    M3Core::Screens().PopImmediate();

    auto& screen =
        Host::Instantiate(*Host::GetResources().LoadTemplate("GUI_Settings")).RequireComponent<M3Core::Popup>();
    screen.IsFullScreen = true;
    M3Core::Screens().Push(screen);
    RunSeconds(1);
    EXPECT_FALSE(HUDShown());
    M3Core::Screens().PopImmediate();
    RunFrames();
    EXPECT_TRUE(HUDShown());

    LoadMainScene();
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(HUDShown());
}

TEST(UnlockFeaturesTest, AFeatureIsAnnouncedOnceAtTheFirstLevelReachedAndAgainAfterAReset) {
    using namespace M3Core::UnlockFeatures;
    const auto player = std::make_shared<M3Core::Player::PlayerModel>();
    const auto config = std::make_shared<UnlockFeaturesConfig>();
    config->FeatureUnlockLevelValues = {{FeatureUnlockType::NEWS, 5}, {FeatureUnlockType::NEWS, 3}};
    UnlockFeaturesManager features(player, config);
    std::vector<int> announced;
    const auto listener = features.OnUnlockFeature.Subscribe(
        [&](FeatureUnlockType type) { announced.push_back(player->Level * 10 + static_cast<int>(type)); });
    for (const int level : {2, 3, 4, 5}) {
        player->Level = level;
        features.UnlockFeaturesIfNeeded();
    }
    EXPECT_EQ(announced, std::vector<int>{31});
    EXPECT_TRUE(features.IsFeatureUnlocked(FeatureUnlockType::NEWS));
    features.Reset();
    EXPECT_FALSE(features.IsFeatureUnlocked(FeatureUnlockType::NEWS));
    features.UnlockFeaturesIfNeeded();
    EXPECT_EQ(announced, (std::vector<int>{31, 51}));
}

class MetaVariantTest : public MetaSceneTest,
                        public testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(MetaVariantTest, TheMapNeedsTheGlobalSetToAtLeastOne) {
    const auto& [value, scene] = GetParam();
    const std::string global =
        value != nullptr ? std::string(R"(, {"Key": "SAGA_MAP_ENABLED", "Value": ")") + value + R"("})" : "";
    WriteContent("Config/GlobalsConfig", R"({"$type": "GlobalsConfig", "Identifier": "GlobalsConfig", "_version": 1,
        "_globals": [{"Key": "LEGAL_VERSION", "Value": "1"})" +
                                             global + "]}");
    LoadPlayer();
    EXPECT_EQ(Meta().SceneName(), scene);
    LoadMainScene();
    EXPECT_TRUE(Meta().IsMetaSceneActive());
}

INSTANTIATE_TEST_SUITE_P(, MetaVariantTest,
                         testing::Values(std::pair<const char*, const char*>{nullptr, "LandingScene"},
                                         std::pair{"0", "LandingScene"}, std::pair{"-1", "LandingScene"},
                                         std::pair{"map", "LandingScene"}, std::pair{"1", "SagaMap"},
                                         std::pair{"7", "SagaMap"}));

} // namespace
} // namespace Testing
