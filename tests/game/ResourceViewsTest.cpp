/*
 * Drives the views that show coins, lives and rewards, mostly in small scenes written as JSON, and
 * judges them by what can be observed: child counts, screen positions, shown texts, and whether an
 * object still exists. A typical test builds its scene, starts one view, lets a set time pass with
 * RunSeconds or RunFrames and looks again, so an expected value belongs to the total time run
 * before it. Views that remove themselves are held through a Ref, which turns false once they have
 * gone.
 */
#include "game/economy/views/ResourceViews.h"

#include "framework/services/purchases/MockStores.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/EconomyInstaller.h"
#include "game/economy/LivesManager.h"
#include "game/economy/views/NotEnoughLivesPopup.h"
#include "game/economy/views/ResourceBars.h"
#include "game/economy/views/ResourceParticles.h"
#include "game/widgets/Popup.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

using Host::Vector3;
using namespace Testing;

struct ResourceViewsTest : GameTest {
    ResourceViewsTest() { LoadPlayer(); }

    /// Returns the animation, which is on "Target".
    Host::Ref<ResourceParticleAnimation> ShowIconAndTarget() {
        // Source and Target lie far apart, so a position near one cannot be mistaken for a
        // position near the other.
        ShowUI(*this, R"("components": {"Canvas": {}}, "children": {
            "Source": {"children": {"Icon": {"size": 50, "position": [-300, -500]}}},
            "Target": {"size": 50, "position": [300, 700], "components": {"ResourceParticleAnimation": {}}}})");
        return FindUI<ResourceParticleAnimation>("Target");
    }
};

TEST_F(ResourceViewsTest, TheArcBendsToEitherSide) {
    for (const bool left : {false, true}) {
        const auto points =
            ResourceBarComponentUtils::GetPointsResourceParticleAnimation({}, {10, 0, 0}, {0, 6, 0}, left);
        // Ten steps from start to end give eleven points. Point 5 is the middle, where the whole
        // bend of 6 applies, and the flag only turns its sign.
        ASSERT_EQ(points.size(), 11u);
        EXPECT_EQ(points[5], Vector3(5, left ? -6 : 6, 0));
        EXPECT_EQ(points[10], Vector3(10, 0, 0));
    }
}

TEST_F(ResourceViewsTest, ABarWithoutItsButtonIsNarrower) {
    auto& top = ResourceBarComponentUtils::CreateResourceTopBar();
    auto& bar = ResourceBarComponentUtils::CreateResourceBar(top.GetTransform());
    bar.Init(false);
    EXPECT_EQ(bar.Owner().RequireComponent<Host::RectTransform>().Size().x, 180);
}

TEST_F(ResourceViewsTest, ACoinStreamLeavesNothingBehind) {
    const auto animation = ShowIconAndTarget();
    const Host::Transform& source = FindUI("Source").GetTransform();
    animation->Init(FindUI("Target"), Vector3(0), FindUI("Icon"), 5, 1);
    RunSeconds(0.55f);
    // One child is the icon that was there from the start, and the other three belong to the
    // stream at this moment.
    EXPECT_EQ(source.ChildCount(), 1 + 3);
    RunSeconds(0.9f);
    // At 1.45 seconds in all the animation must still live, and at 2.45 it must have removed
    // itself and its extra children.
    EXPECT_TRUE(animation);
    RunSeconds(1);
    EXPECT_FALSE(animation);
    EXPECT_EQ(source.ChildCount(), 1);
}

TEST_F(ResourceViewsTest, BoostersFlyFromWhereTheyAreToTheirSlot) {
    const auto animation = ShowIconAndTarget();
    Host::SceneObject& target = FindUI("Target");
    // Taken before the flight starts, because the icon itself is moved: from here on it is found
    // under Target, no longer under Source.
    const Host::Vector2 start = ScreenPointOf(FindUI("Icon"));
    animation->InitParticlesBoosters({&FindUI("Icon")}, target, 1);
    RunFrames(2);
    EXPECT_LT(glm::distance(ScreenPointOf(FindUI("Target/Icon")), start), 30);
    RunSeconds(0.95f);
    EXPECT_LT(glm::distance(ScreenPointOf(FindUI("Target/Icon")), ScreenPointOf(target)), 30);
    RunSeconds(0.2f);
    EXPECT_FALSE(animation);
    EXPECT_EQ(target.GetTransform().ChildCount(), 0);
}

TEST_F(ResourceViewsTest, ARewardShowsOnlyWhatItHolds) {
    Host::SceneObject& screen = ShowUI(*this, R"("components": {"Canvas": {}}, "children": {"Reward": {
        "components": {"ResourceChangeParticleView": {"text": "#Label", "icon": "#Icon", "container": "#Icon", "resourceTextFormat": "+{0}"}},
        "children": {"Icon": {"components": {"Image": {}}}, "Label": {"components": {"Text": {}}}}}})");
    const Host::Ref<ResourceChangeParticleView> view =
        screen.FindDescendant("Reward")->RequireComponent<ResourceChangeParticleView>();
    // The entry of zero comes first, so a view that merely took the first entry would show "+0"
    // and fail.
    const ResourcePool reward{{"Coins", 0}, {"Lives", 2}};
    view->ShowParticles(&reward);
    RunSeconds(1.9f);
    EXPECT_EQ(TextOf("Reward"), "+2");
    EXPECT_TRUE(FindUI<Host::Image>("Icon").GetSprite());
    RunSeconds(0.2f);
    EXPECT_FALSE(view);
}

TEST_F(ResourceViewsTest, AParticleStreamPaysItsDebtInShares) {
    struct Counter : IParticlesReceiver {
        // Additions and payments go into one list, payments as negative numbers, so that their
        // order is checked along with their amounts.
        void AddVisualDebt(std::int64_t debt) override { changes.push_back(debt); }
        void SubstractVisualDebt(std::int64_t debt) override { changes.push_back(-debt); }
        Host::Transform& ParticlesTarget() override { return FindUI("Counter").GetTransform(); }
        std::vector<std::int64_t> changes;
    } counter;
    // A lifetime of 60 seconds is far beyond the 2 seconds run, so no particle can end by age
    // before the stream is over.
    ShowUI(*this, R"("children": {"Counter": {}, "Stream": {"components": {
        "ParticleSystem": {"loop": true, "rate": 30, "startLifetime": 60},
        "MoveParticlesTowardsTarget": {"particles": "#", "gravityModifier": 0},
        "ParticleStreamView": {"moveParticlesTowardsTarget": "#", "particleSystem": "#"}}}})");
    FindUI<ParticleStreamView>("Stream").ShowStream("RES_Coins", 3, {5, 5}, counter, 100, 10);
    RunSeconds(2);
    // The whole debt is added first and then paid by three particles. 100 / 3 gives 33, and the
    // last one also pays the remainder, 34, so the sum returns to zero.
    EXPECT_EQ(counter.changes, (std::vector<std::int64_t>{100, -33, -33, -34}));
    EXPECT_FALSE(TryFindUI("Stream"));
}

TEST_F(ResourceViewsTest, CountersFollowAPool) {
    struct Counter : IResourceView {
        std::int64_t Amount() const override { return wanted; }
        void SetAmount(std::int64_t amount) override { wanted = amount; }
        void SetAmountImmediate(std::int64_t amount) override { shown = wanted = amount; }
        // Starting at -1 tells a counter that was never set from one that was set to 0.
        std::int64_t shown = -1, wanted = -1;
    } coins, lives;
    const IResourceViewExtensions::Views views{{"Coins", coins}, {"Lives", lives}};
    IResourceViewExtensions::InitPlayerResources(views, {{"Coins", 7}, {"Hammer", 1}});
    IResourceViewExtensions::UpdatePlayerResources(views, {{"Coins", 9}});
    // Coins jump to 7 and are then only asked to move on to 9. Lives, which neither pool names,
    // get 0 through SetAmount and never through SetAmountImmediate, so shown stays -1. Hammer has
    // no view and is passed over.
    EXPECT_EQ((std::array{coins.shown, coins.wanted, lives.shown, lives.wanted}),
              (std::array<std::int64_t, 4>{7, 9, -1, 0}));
}

TEST_F(ResourceViewsTest, TheHUDShowsTheLivesTheirClockAndTheirPeriodAndHidesOnRequest) {
    InstantiateTemplate("GUI_HUD");
    Lives::LivesManager& lives = *Game().LivesManager;
    const auto shown = [this] {
        RunFrames();
        return std::tuple(TextOf("Safe/Lives/LivesAmount"), TextOf("Safe/Lives/NextLife"),
                          TryFindUI("Safe/Lives/Infinite") != nullptr);
    };
    EXPECT_EQ(shown(), std::tuple("5", "Full", false));
    lives.ConsumeLife();
    EXPECT_EQ(shown(), std::tuple("4", "15:00", false));
    // 3909 seconds are 3600 + 5 * 60 + 9, hence 1:05:09. The amount stays at 4 meanwhile.
    lives.AddInfiniteLives(3909);
    EXPECT_EQ(shown(), std::tuple("4", "1:05:09", true));

    // The order matters: ending with true brings the HUD back, and the view looked up below is
    // part of it.
    for (const bool enabled : {false, true}) {
        Game().CoinsManager->EnableHUD(enabled);
        EXPECT_EQ(TryFindUI("Safe/Coins") != nullptr, enabled);
        EXPECT_EQ(TryFindUI("Safe/Lives") != nullptr, enabled);
    }

    auto& view = FindUI<LivesPlayerView>("Safe/Lives");
    view.OnOpenBuyLives();
    // The second request must not stack a second popup on the first.
    view.OnOpenBuyLives();
    EXPECT_EQ(Popups().Count(), 1);
    EXPECT_TRUE(Popups().IsStacked<NotEnoughLivesPopup>());
}

TEST_F(ResourceViewsTest, ARefusedPurchaseEndsWithAnError) {
    Orvane::Purchase::EmptyGamePurchaseStore store;
    Orvane::Base::Error result;
    EconomyInstaller::Purchase("coins", [&](const Orvane::Base::Error& error) { result = error; }, store);
    // No frames are run in between, so the callback must have been called before Purchase
    // returned.
    EXPECT_EQ(result, Orvane::Base::Error("Purchase error: Error"));
}

} // namespace
} // namespace M3Core
