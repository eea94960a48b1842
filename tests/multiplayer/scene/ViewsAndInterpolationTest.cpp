/*
 * Steps scene objects with hand-picked time spans and checks where tweens, smoothing and views
 * leave them. The first two fixtures work on a lone pooled object, while the client fixture joins
 * a server and a client controller through an in-process transport. There, a change made on the
 * server reaches the client's objects in one Sync, and the client's behaviours turn it into a
 * pooled host view. Where a test adds a behaviour by hand, it calls UpdatePendingLogic before
 * relying on it.
 */
#include "framework/core/pooling/HostObjectPool.h"
#include "host/assets/Resources.h"
#include "host/scene/SceneObject.h"
#include "host/scene/Transform.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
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
    // The default argument is a temporary that lives until the caller's full expression ends, so
    // the pointer given to Init must not be followed after that.
    std::shared_ptr<NetworkSceneObject> Object(const Transform& at = {}) {
        auto go = context->Pool().Get<NetworkSceneObject>();
        go->Init(context, 2, false, &at, 0, false, 0);
        return go;
    }

    std::shared_ptr<NetworkSceneContext> context = std::make_shared<NetworkSceneContext>();
};

TEST_F(ViewsAndInterpolationTest, ATweenFollowsItsCurveAndStopsAtTheDestination) {
    // The tween runs from x = 0 to x = 10. Half of a one second tween gives 5, an elapsed time of
    // 2 is held at the end instead of giving 20, and a duration of zero arrives at the first
    // update without a division by zero showing in the result.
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
    // Nothing has been instantiated yet, so no object has this id; the call has to return without
    // throwing.
    TweenNetworkSceneObjectExtensions::Tween(*server, 7, {1, 0, 0}, 1);
    Transform at;
    const auto go = server->Instantiate(1, &at);
    server->Update(0.1f);
    TweenNetworkSceneObjectExtensions::Tween(*server, go->Id, {1, 0, 0}, 1);
    // The extension files its behaviour under its own type key, and finding it there is the proof
    // that the tween was started.
    EXPECT_NE(go->TypedBehaviours()->Get(TweenNetworkSceneObjectExtensions::TweenNetworkBehaviourType), nullptr);
}

class InterpolationTest : public ViewsAndInterpolationTest {
protected:
    void SetUp() override {
        interpolate->Init(nullptr, 2, false, -1);
        go->AddBehaviour(interpolate);
        go->UpdatePendingLogic();
        // A first transform at the origin gives the interpolator something to measure from; the
        // speed in the tests comes from the next one.
        interpolate->OnServerTransform(Transform(), 0.1f);
    }
    // The switch is static and outlives the fixture, so it is put back here even if a test ends
    // while it is off.
    void TearDown() override { InterpolationSettings::Enable = true; }

    // Object() reads the context of the base fixture, which is ready because base classes are
    // constructed before the members of a derived one.
    std::shared_ptr<NetworkSceneObject> go = Object();
    std::shared_ptr<ConstantSpeedNetworkInterpolate> interpolate = std::make_shared<ConstantSpeedNetworkInterpolate>();
};

TEST_F(InterpolationTest, TheObjectMovesAtTheSpeedTheServerShowed) {
    // The server moved 0.5 in 0.1 s, a speed of 5, so an update of 0.05 s takes the object 0.25
    // along.
    interpolate->OnServerTransform(Transform({0.5f, 0, 0}), 0.1f);
    EXPECT_FLOAT_EQ(interpolate->ServerSpeed(), 5);
    go->Update(0.05f);
    EXPECT_FLOAT_EQ(go->Transform.Position.X, 0.25f);

    // Speed is measured between server transforms: from 0.5 to 0.50005 is small enough to count as
    // standing still. Measured from the object, which is at 0.25, it would be about 2.5.
    interpolate->OnServerTransform(Transform({0.50005f, 0, 0}), 0.1f);
    EXPECT_EQ(interpolate->ServerSpeed(), 0);
}

TEST_F(InterpolationTest, AnObjectTooFarAwayJumps) {
    // The position is set at once, without an Update, and the speed stays 0 where 3 units in 0.1 s
    // would have given 30.
    interpolate->OnServerTransform(Transform({3, 0, 0}), 0.1f);
    EXPECT_EQ(go->Transform.Position, RVector(3, 0, 0));
    EXPECT_EQ(interpolate->ServerSpeed(), 0);
}

TEST_F(InterpolationTest, TheGlobalSwitchTurnsSmoothingOffForGood) {
    interpolate->OnServerTransform(Transform({0.5f, 0, 0}), 0.1f);
    InterpolationSettings::Enable = false;
    // This one update with the switch off disables the interpolator itself. Turning the switch on
    // again does not revive it, so the speed of 5 gained above moves nothing.
    go->Update(0.05f);
    InterpolationSettings::Enable = true;
    go->Update(0.05f);
    EXPECT_FALSE(interpolate->Enable());
    EXPECT_EQ(go->Transform.Position.X, 0);
}

TEST_F(ViewsAndInterpolationTest, AViewBehaviourWithoutATemplateMakesNoView) {
    auto view = std::make_shared<HostViewBehaviour>();
    view->Init("Templates/none-such", std::make_shared<HostViewPool>());
    // The type is lowercased and replaces the template name given to Init. No asset exists under
    // the new name either, so asking for a view gives null.
    view->SetHeroViewType("Knight-Red");
    EXPECT_EQ(view->TemplateName(), "Templates/knight-red");
    const auto owner = Object();
    owner->AddBehaviour(view);
    owner->UpdatePendingLogic();
    EXPECT_EQ(view->GetOrInstantiateView(), nullptr);
}

/// A server and a host client in one process, whose client objects get a view from a real template asset.
class ClientViewTest : public ::Testing::HostTest {
protected:
    void SetUp() override {
        WriteContent("Templates/knight", R"({"$type": "Template", "children": {"Model": {}}})");
        parent = &Host::SceneObject::Create("Views");
        // The same tag is given to the view pool below, which is how views come to hang under this
        // object.
        parent->SetTag("MultiplayerParent");
        parent->GetTransform().SetLocalScale(Host::Vector3(3));

        transport->Start();
        // Server and client get a context of their own, so the client's objects are separate from
        // the server's and learn of changes through the link.
        server = std::make_shared<NetworkServerSceneController>(transport, std::make_shared<NetworkSceneContext>());
        client = std::make_shared<HostNetworkClientSceneController>(link, std::make_shared<NetworkSceneContext>());
        client->Restart(link);
        templateObject->SetContext(client->Context());
        auto view = std::make_shared<HostViewBehaviour>();
        view->Init(std::string(), std::make_shared<HostViewPool>("MultiplayerParent"));
        view->SetHeroViewType("Knight");
        // The behaviours are registered on the template object before the link connects, so that
        // client objects arriving later already carry them.
        client->RegisterBehaviour(*templateObject, view);
        auto interpolate = std::make_shared<ConstantSpeedNetworkInterpolate>();
        interpolate->Init(nullptr, 2, true, -1);
        client->RegisterBehaviour(*templateObject, interpolate);
        link->Connect();
    }

    void TearDown() override {
        client->Dispose();
        server->Dispose();
    }

    // The server steps first, so that one call carries a creation or a removal over to the client;
    // the tests look at the client right after it.
    void Sync() {
        server->Update(0.07f);
        client->Update(0.07f);
    }

    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    // Members are initialised in the order of their declaration, so the transport has to stay
    // above the link that takes it.
    std::shared_ptr<Network::LocalNetworkClient> link = std::make_shared<Network::LocalNetworkClient>(transport);
    std::shared_ptr<NetworkServerSceneController> server;
    std::shared_ptr<HostNetworkClientSceneController> client;
    std::shared_ptr<NetworkSceneObject> templateObject = std::make_shared<NetworkSceneObject>();
    Host::SceneObject* parent = nullptr;
};

TEST_F(ClientViewTest, AClientObjectShowsItsTemplateBelowTheTaggedParentAndGivesItBackWhenItGoes) {
    Transform at({1, 0, 0});
    at.Scale = {2, 2, 2};
    const int id = server->Instantiate(1, &at)->Id;
    Sync();

    Host::SceneObject* view = client->FindObjectViewById(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(client->FindObjectViewById(id), view);
    const Host::SceneObject* knight = Host::GetResources().LoadTemplate("Templates/knight");
    // One spawned view after two lookups: the second lookup returned the first one's view.
    EXPECT_EQ(Pooling::HostObjectPool::CountSpawned(knight), 1);
    EXPECT_EQ(view->GetTransform().Parent(), &parent->GetTransform());
    ASSERT_NE(view->GetComponent<NetworkSceneComponent>(), nullptr);
    // Sync steps the controllers alone; the host scene has to run its frames before the placement
    // of the view is read.
    RunFrames();
    // The position is compared in world space, while the scale is the object's own 2 set as local
    // scale. The parent's scale of 3 is not divided out.
    EXPECT_EQ(view->GetTransform().Position(), Host::Vector3(1, 0, 0));
    EXPECT_EQ(view->GetTransform().LocalScale(), Host::Vector3(2));

    // The model stays hidden until two server transforms have given the object a speed.
    const Host::SceneObject& model = view->GetTransform().GetChild(0).Owner();
    std::vector<bool> shown;
    // A sample is taken ahead of the Sync in its round, and one Sync came before the loop, so the
    // samples show the model after one, two and three Syncs.
    for (int i = 0; i < 3; ++i) {
        shown.push_back(model.ActiveSelf());
        Sync();
    }
    EXPECT_EQ(shown, std::vector<bool>({false, false, true}));

    server->DestroyObject(id);
    Sync();
    EXPECT_EQ(client->Scene()->FindObject(id), nullptr);
    EXPECT_EQ(Pooling::HostObjectPool::CountSpawned(knight), 0);
    EXPECT_EQ(Pooling::HostObjectPool::CountInactive(knight), 1);

    const int next = server->Instantiate(1, &at)->Id;
    Sync();
    // Comparing with the old pointer works because recycling made the view inactive and kept it in
    // the pool.
    EXPECT_EQ(client->FindObjectViewById(next), view) << "the recycled view is spawned again";
}

TEST_F(ClientViewTest, AViewBehaviourSpawnsAgainAfterItsViewWasRecycled) {
    Transform at;
    const int id = server->Instantiate(1, &at)->Id;
    Sync();
    const auto behaviour = client->Scene()->FindObject(id)->Behaviours()->Get<HostViewBehaviour>();
    Host::SceneObject* view = behaviour->View();
    ASSERT_NE(view, nullptr);
    // Called directly, this lets go of the view while the network object stays in the scene, so
    // the same behaviour can ask for a view again and get the pooled one back, active.
    behaviour->OnDestroy();
    EXPECT_EQ(behaviour->View(), nullptr);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(behaviour->GetOrInstantiateView(), view);
    EXPECT_TRUE(view->ActiveSelf());
}

TEST_F(ClientViewTest, ANameCallbackChoosesTheTemplateOverTheName) {
    Transform at;
    const int id = server->Instantiate(7, &at)->Id;
    Sync();
    const auto go = client->Scene()->FindObject(id);
    auto named = std::make_shared<HostViewBehaviour>();
    named->Init([](NetworkSceneObject& owner) { return owner.Type == 7 ? "Templates/knight" : ""; },
                std::make_shared<HostViewPool>());
    // By name this would look for a template that does not exist and give no view, so a view can
    // come only from the callback, which answers for type 7.
    named->SetHeroViewType("none-such");
    go->AddBehaviour(named);
    go->UpdatePendingLogic();
    EXPECT_NE(named->View(), nullptr);
}

} // namespace
} // namespace Orvane::Multiplayer
