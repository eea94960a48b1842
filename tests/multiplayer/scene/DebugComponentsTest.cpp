/*
 * Drives the multiplayer debug behaviours against an in-process server and client. The first
 * fixture wires two controllers by hand over a local transport, and its tests feed debug
 * behaviours directly to see what they draw, refuse or ignore. The second goes through the
 * installer and the dependency container, so the debug behaviour is started by the client's scene
 * and attaches further behaviours to objects as they arrive. There the order is fixed: Start
 * first, then ServerObject, then Sync, and after that lookups on the client by the id that both
 * sides share.
 */
#include "multiplayer/scene/debug/DebugComponents.h"

#include "framework/core/dependency/DependencyContainer.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/render/DebugDraw.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/physics/PhysicsShapes.h"
#include "multiplayer/scene/MultiplayerInstaller.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/physics/NetworkRigidBody.h"
#include "multiplayer/scene/views/HostViews.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Orvane::Multiplayer {
namespace {

// Holds two controllers with a separate NetworkSceneContext each. No test of this fixture connects
// or updates the client, so client-side objects are built by hand and given an id directly.
class DebugComponentsTest : public ::Testing::HostTest {
protected:
    void SetUp() override {
        transport->Start();
        server = std::make_shared<NetworkServerSceneController>(transport, std::make_shared<NetworkSceneContext>());
        client = std::make_shared<NetworkClientSceneController>(
            std::make_shared<Network::LocalNetworkClient>(transport), std::make_shared<NetworkSceneContext>(), true);
        server->Scene()->AddBehaviour(world);
    }

    // Spawns a server object with a static box body. With wake set, one server update runs after
    // the body is attached; the drawing tests depend on that update, since a body that has not
    // been through one draws no lines.
    std::shared_ptr<NetworkSceneObject> ServerObjectWithBody(bool wake) {
        Transform at;
        const auto go = server->Instantiate(1, &at);
        auto body = std::make_shared<NetworkRigidBody>();
        body->Init(std::make_shared<Physics::PhysicsBoxShape>(), Physics::PhysicsRigidBody::ControlType::Static,
                   world.get());
        go->AddBehaviour(body);
        if (wake) {
            server->Update(0.01f);
        }
        return go;
    }

    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    // Bodies receive this world as a raw pointer, so the fixture must own it for as long as they
    // exist. Members are destroyed in reverse order, which releases both controllers before this
    // reference to the world.
    std::shared_ptr<NetworkPhysicsWorld> world = std::make_shared<NetworkPhysicsWorld>(false);
    std::shared_ptr<NetworkServerSceneController> server;
    std::shared_ptr<NetworkClientSceneController> client;
};

TEST_F(DebugComponentsTest, AClientDebugBodyNeedsBothControllers) {
    HostDebugNetworkClientRigidBody body;
    try {
        // Just one argument is null in each attempt, so the name carried by the exception shows
        // which check fired. If Init returned normally, FAIL would end the test there.
        body.Init(nullptr, client);
        FAIL();
    } catch (const Support::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "server");
    }
    try {
        body.Init(server, nullptr);
        FAIL();
    } catch (const Support::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "client");
    }
}

TEST_F(DebugComponentsTest, TheClientSideDrawsTheServersLiveBodyInGreen) {
    const auto twin = ServerObjectWithBody(true);
    auto go = std::make_shared<NetworkSceneObject>();
    // Reusing the twin's id is what links the two: the debug body finds the server's object
    // through it. This client object gets no rigid body of its own, so lines that appear must come
    // from the server's body.
    go->Init(nullptr, twin->Id, false, nullptr, 1, false, 0);
    auto debug = std::make_shared<HostDebugNetworkClientRigidBody>();
    debug->Init(server, client);
    go->AddBehaviour(debug);

    debug->OnDebugDraw();
    ASSERT_FALSE(Host::GetDebugDraw().Lines().empty());
    EXPECT_EQ(Host::GetDebugDraw().Lines().front().color, Host::Color(0, 1, 0, 1));
}

TEST_F(DebugComponentsTest, ABodyNeverWokenDrawsNothing) {
    // Passing false skips the server update, so the body is attached but has not been woken when
    // the drawing is asked for.
    const auto go = ServerObjectWithBody(false);
    auto debug = std::make_shared<HostDebugNetworkServerRigidBody>();
    go->AddBehaviour(debug);
    debug->OnDebugDraw();
    EXPECT_TRUE(Host::GetDebugDraw().Lines().empty());
}

TEST_F(DebugComponentsTest, TheMarkersStayInactive) {
    auto& view = Host::SceneObject::Create("view");
    auto& markers = view.AddComponent<HostDebugSceneBehaviour>();
    markers.Start();
    ASSERT_NE(markers.ClientMarker(), nullptr);
    EXPECT_FALSE(markers.ClientMarker()->ActiveSelf());
    EXPECT_FALSE(markers.ServerMarker()->ActiveSelf());
    // Start creates both markers, but there is no transform to follow until NetworkBehaviour is
    // set and Update has run.
    EXPECT_EQ(markers.ClientTransform(), nullptr);

    auto debug = std::make_shared<HostNetworkClientDebugBehaviour>();
    debug->Init(client, server);
    Transform at({1, 2, 3});
    auto go = std::make_shared<NetworkSceneObject>();
    go->Init(nullptr, 2, false, &at, 1, false, 0);
    go->AddBehaviour(debug);
    // The markers hold the behaviour weakly, as the lock() call in a later test shows, so debug
    // and go have to stay in scope while Update reads it.
    markers.NetworkBehaviour = debug;
    markers.Update();
    ASSERT_NE(markers.ClientTransform(), nullptr);
    EXPECT_EQ(markers.ClientTransform()->Position(), Host::Vector3(1, 2, 3));
    EXPECT_NE(markers.ServerTransform(), nullptr);
}

TEST_F(DebugComponentsTest, WithoutAServerTheDebugDrawingDoesNothing) {
    const auto drawing = std::make_shared<HostNetworkDebugDrawBehaviour>();
    // Nothing has bound a server for this behaviour to find. OnStart must then leave the world
    // without a "Multiplayer" object, and OnInstantiateObject must add no behaviours, which the
    // count of 0 confirms.
    drawing->OnStart();
    EXPECT_FALSE(drawing->IsServerEnabled());
    EXPECT_EQ(Host::GetWorld().Find("Multiplayer"), nullptr);
    auto go = std::make_shared<NetworkSceneObject>();
    go->Init(nullptr, 2, false, nullptr, 1, false, 0);
    drawing->OnInstantiateObject(*go);
    EXPECT_EQ(go->Behaviours()->Count(), 0);
}

/// The debug behaviours in the run they are made for: a server and a host client of one process, bound by the
/// installer, with the debug behaviour in the client's view scene and views made from a real template.
class DebugWithServerTest : public ::Testing::FrameworkTest {
protected:
    // The types have to be registered before Start loads its content, because the "$type" names in
    // that JSON are resolved through the registry.
    DebugWithServerTest() { RegisterMultiplayerSceneTypes(Host::GetTypes()); }

    /// The debug behaviour starts with the view scene's first update; a test behaviour starts the server itself.
    void Start(const std::shared_ptr<INetworkSceneBehaviour>& debug, bool startServer) {
        WriteContent("Multiplayer", R"({"$type": "Orvane.Multiplayer.MultiplayerInstaller"})");
        WriteContent("Templates/knight", R"({"$type": "Template"})");
        // The client factory is built on this same server factory, so that clients reach the
        // server made here. The tests also count on CreateTyped returning the server that the
        // controllers use.
        const auto servers = std::make_shared<Network::LocalNetworkServerFactory>();
        Container().Bind<Network::INetworkServerFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkServerFactory>(servers));
        Container().Bind<Network::INetworkClientFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkClientFactory>(
                std::make_shared<Network::LocalNetworkClientFactory>(servers)));
        // Bound under "Client" before the controllers are resolved, so that the client controller
        // picks it up for its scene.
        Container().Bind<INetworkSceneBehaviour>("Client").ToInstance(debug);
        Container().Install(Host::GetResources().Require<Dependency::Installer>("Multiplayer"));
        transport = servers->CreateTyped();
        server = Resolve<NetworkServerSceneController>();
        client = Resolve<NetworkClientSceneController>();

        // The client has no scene before Restart, so this must precede the registration and the
        // update below.
        client->Restart(client->Client());
        auto view = std::make_shared<HostViewBehaviour>();
        view->Init("Templates/knight", std::make_shared<HostViewPool>());
        // Registering the view for the template is what gives client objects a HostViewBehaviour,
        // which a test later uses to reach the markers on the view.
        client->RegisterBehaviour(*templateObject, view);
        if (startServer) {
            transport->Start();
        }
        // This update starts the debug behaviour. With startServer the transport is already
        // running by now, so the behaviour finds a live server; without it, the behaviour must
        // start the transport here, before the Connect at the end.
        client->Update(0.07f);
        server->Scene()->AddBehaviour(world);
        client->Client()->Connect();
    }

    void TearDown() override {
        client->Dispose();
        server->Dispose();
    }

    /// A server object at x, with a body or without.
    int ServerObject(float x, bool body) {
        Transform at({x, 0, 0});
        const auto go = server->Instantiate(1, &at);
        if (body) {
            auto rigid = std::make_shared<NetworkRigidBody>();
            rigid->Init(std::make_shared<Physics::PhysicsBoxShape>(), Physics::PhysicsRigidBody::ControlType::Static,
                        world.get());
            go->AddBehaviour(rigid);
            go->AddBehaviour(std::make_shared<HostDebugNetworkServerRigidBody>());
        }
        return go->Id;
    }

    // The server goes first so that its news is waiting when the client updates. One call is
    // enough to bring a freshly spawned object across, and the tests look it up immediately
    // afterwards.
    void Sync() {
        server->Update(0.07f);
        client->Update(0.07f);
    }

    // The found object is dereferenced unchecked, so the id must have reached the client through
    // Sync. An object that lacks the behaviour gives null, which the tests use to prove absence.
    template <class K>
    std::shared_ptr<K> OnClient(int id) const {
        return client->Scene()->FindObject(id)->Behaviours()->Get<K>();
    }

    std::shared_ptr<NetworkSceneObject> templateObject = std::make_shared<NetworkSceneObject>();
    std::shared_ptr<NetworkPhysicsWorld> world = std::make_shared<NetworkPhysicsWorld>(false);
    std::shared_ptr<Network::LocalNetworkServer> transport;
    std::shared_ptr<NetworkServerSceneController> server;
    std::shared_ptr<NetworkClientSceneController> client;
};

TEST_F(DebugWithServerTest, TheDebugDrawingShowsEachClientObjectsServerTwinAndBothBodies) {
    const auto drawing = std::make_shared<HostNetworkDebugDrawBehaviour>();
    Start(drawing, true);
    ASSERT_TRUE(drawing->IsServerEnabled());
    // Starting with a server available creates this object, which carries the marker, navigation
    // mesh and scene inspection components together.
    const Host::SceneObject* multiplayer = Host::GetWorld().Find("Multiplayer");
    ASSERT_NE(multiplayer, nullptr);
    EXPECT_NE(multiplayer->GetComponent<HostDebugSceneBehaviour>(), nullptr);
    EXPECT_NE(multiplayer->GetComponent<Pathfinding::NavMeshDebugDrawer>(), nullptr);
    const auto* inspector = multiplayer->GetComponent<HostDebugSceneSceneBehaviour>();
    ASSERT_NE(inspector, nullptr);
    EXPECT_EQ(inspector->ClientScene(), client->Scene());
    EXPECT_EQ(inspector->ServerScene(), server->Scene());

    // The pair separates two rules: both objects get a link to their server twin, but only the one
    // whose twin has a body gets a client debug body.
    const int solid = ServerObject(1, true);
    const int ghost = ServerObject(2, false);
    Sync();
    EXPECT_NE(client->Scene()->FindObject(solid)->Behaviours()->Get(
                  HostNetworkDebugDrawBehaviour::HostDebugNetworkClientRigidBodyType),
              nullptr);
    EXPECT_EQ(OnClient<HostDebugNetworkClientRigidBody>(ghost), nullptr);
    const auto link = OnClient<HostNetworkClientDebugBehaviour>(ghost);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->ServerObject(), server->FindObject(ghost));

    // The markers on the view follow the object on each side; the server's has moved on since the last sync.
    auto* markers = OnClient<HostViewBehaviour>(solid)->View()->GetComponent<HostDebugSceneBehaviour>();
    ASSERT_NE(markers, nullptr);
    EXPECT_EQ(markers->NetworkBehaviour.lock(), OnClient<HostNetworkClientDebugBehaviour>(solid));
    server->FindObject(solid)->Transform.Position = {4, 0, 0};
    RunFrames();
    EXPECT_EQ(markers->ClientTransform()->Position(), Host::Vector3(1, 0, 0));
    EXPECT_EQ(markers->ServerTransform()->Position(), Host::Vector3(4, 0, 0));

    // Each frame, with no old scenes on the server, green shows its live body; then red shows it from its own side.
    std::vector<Host::DebugDraw::Line> lines;
    // Each late update overwrites the copy, so lines ends up with the last frame's drawing. It is
    // declared before watch and therefore outlives it, which matters because the callback captures
    // it by reference.
    const auto watch = Host::GetWorld().LateUpdated.Subscribe([&] { lines = Host::GetDebugDraw().Lines(); });
    RunFrames();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().color, Host::Color(0, 1, 0, 1));
    EXPECT_EQ(lines.back().color, Host::Color(1, 0, 0, 1));
    // Both sides draw the same body, so green must make up exactly half: 12 green lines would
    // require 24 in total. The cast matches the signed type that count returns.
    const auto green = std::ranges::count(lines, Host::Color(0, 1, 0, 1), &Host::DebugDraw::Line::color);
    EXPECT_EQ(green * 2, static_cast<long>(lines.size()));
}

TEST_F(DebugWithServerTest, TheTestBehaviourStartsTheServerAndConnectsAClientOfItsOwn) {
    const auto starter = std::make_shared<MultiplayerTestSceneBehaviour>();
    Start(starter, false);
    // Start was told not to start the transport, so a running one proves that the behaviour did it
    // during the client's first update.
    EXPECT_TRUE(transport->Running());
    EXPECT_EQ(server->Clients().size(), 2u) << "its own client and the controller's";
    const auto* inspector = Host::GetWorld().FindFirst<HostDebugSceneSceneBehaviour>();
    ASSERT_NE(inspector, nullptr);
    // Here the inspector sits on an object named after its own type instead of on "Multiplayer",
    // hence the search by component.
    EXPECT_EQ(inspector->Owner().Name(), "HostDebugSceneSceneBehaviour");
    EXPECT_EQ(inspector->ServerScene(), server->Scene());
    EXPECT_EQ(inspector->ClientScene(), client->Scene());

    const int solid = ServerObject(1, true);
    const int ghost = ServerObject(2, false);
    Sync();
    EXPECT_NE(OnClient<HostDebugNetworkClientRigidBody>(solid), nullptr);
    EXPECT_EQ(OnClient<HostDebugNetworkClientRigidBody>(ghost), nullptr);
    EXPECT_EQ(OnClient<HostNetworkClientDebugBehaviour>(ghost)->ServerObject(), server->FindObject(ghost));

    // Called directly while starter still holds a reference, so the null below shows that the
    // behaviour took itself out of the client scene and was not merely released.
    starter->OnDestroy();
    EXPECT_EQ(client->Scene()->GetBehaviour<MultiplayerTestSceneBehaviour>(), nullptr);
}

} // namespace
} // namespace Orvane::Multiplayer
