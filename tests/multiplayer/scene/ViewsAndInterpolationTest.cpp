#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/interpolation/ConstantSpeedNetworkInterpolate.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/views/HostViews.h"
#include "multiplayer/scene/views/TweenNetworkBehaviour.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

class ViewsAndInterpolationTest : public ::Testing::HostTest {
protected:
    std::shared_ptr<NetworkSceneObject> Object(const Transform& at = {}) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        go->Init(context, 2, false, &at, 0, false, 0);
        return go;
    }

    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
};

TEST_F(ViewsAndInterpolationTest, ATweenFollowsItsCurveAndStopsAtTheDestination) {
    const struct {
        float duration;
        float elapsed;
        float x;
    } rows[] = {{1, 0.5f, 5}, {1, 2, 10}, {0, 0.1f, 10}};
    for (const auto& row : rows) {
        const auto go = Object();
        auto tween = std::make_shared<TweenNetworkBehaviour>();
        tween->Init({10, 0, 0}, row.duration, Utils::Easing::LinearEase);
        go->AddBehaviour(tween);
        go->UpdatePendingLogic();
        go->Update(row.elapsed);
        EXPECT_EQ(go->Transform.Position, RVector(row.x, 0, 0)) << row.duration << " " << row.elapsed;
    }
}

TEST_F(ViewsAndInterpolationTest, TweeningAnObjectThatIsNotThereDoesNothing) {
    const auto transport = std::make_shared<Network::LocalNetworkServer>();
    transport->Start();
    const auto server = std::make_shared<NetworkServerSceneController>(transport, context);
    TweenNetworkSceneObjectExtensions::Tween(*server, 7, {1, 0, 0}, 1);
    Transform at;
    const auto go = server->Instantiate(1, &at);
    server->Update(0.1f);
    TweenNetworkSceneObjectExtensions::Tween(*server, go->Id, {1, 0, 0}, 1);
    EXPECT_NE(go->TypedBehaviours()->Get(TweenNetworkSceneObjectExtensions::TweenNetworkBehaviourType), nullptr);
}

class InterpolationTest : public ViewsAndInterpolationTest {
protected:
    void SetUp() override {
        interpolate->Init(nullptr, 2, false, -1);
        go->AddBehaviour(interpolate);
        go->UpdatePendingLogic();
        interpolate->OnServerTransform(Transform(), 0.1f);
    }
    void TearDown() override { InterpolationSettings::Enable = true; }

    std::shared_ptr<NetworkSceneObject> go = Object();
    std::shared_ptr<ConstantSpeedNetworkInterpolate> interpolate = std::make_shared<ConstantSpeedNetworkInterpolate>();
};

TEST_F(InterpolationTest, TheObjectMovesAtTheSpeedTheServerShowed) {
    interpolate->OnServerTransform(Transform({0.5f, 0, 0}), 0.1f);
    EXPECT_FLOAT_EQ(interpolate->ServerSpeed(), 5);
    go->Update(0.05f);
    EXPECT_FLOAT_EQ(go->Transform.Position.X, 0.25f);

    interpolate->OnServerTransform(Transform({0.50005f, 0, 0}), 0.1f);
    EXPECT_EQ(interpolate->ServerSpeed(), 0);
}

TEST_F(InterpolationTest, AnObjectTooFarAwayJumps) {
    interpolate->OnServerTransform(Transform({3, 0, 0}), 0.1f);
    EXPECT_EQ(go->Transform.Position, RVector(3, 0, 0));
    EXPECT_EQ(interpolate->ServerSpeed(), 0);
}

TEST_F(InterpolationTest, TheGlobalSwitchTurnsSmoothingOffForGood) {
    interpolate->OnServerTransform(Transform({0.5f, 0, 0}), 0.1f);
    InterpolationSettings::Enable = false;
    go->Update(0.05f);
    InterpolationSettings::Enable = true;
    go->Update(0.05f);
    EXPECT_FALSE(interpolate->Enable());
    EXPECT_EQ(go->Transform.Position.X, 0);
}

TEST_F(ViewsAndInterpolationTest, AViewBehaviourWithoutATemplateMakesNoView) {
    auto view = std::make_shared<HostViewBehaviour>();
    view->Init("Templates/none-such", std::make_shared<HostViewPool>());
    view->SetHeroViewType("Knight-Red");
    EXPECT_EQ(view->TemplateName(), "Templates/knight-red");
    const auto owner = Object();
    owner->AddBehaviour(view);
    owner->UpdatePendingLogic();
    EXPECT_EQ(view->GetOrInstantiateView(), nullptr);
}

} // namespace
} // namespace Orvane::Multiplayer
