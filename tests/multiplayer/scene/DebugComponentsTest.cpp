#include "multiplayer/scene/debug/DebugComponents.h"

#include "host/render/DebugDraw.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"
#include "multiplayer/physics/PhysicsShapes.h"
#include "multiplayer/scene/controllers/NetworkClientSceneController.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/model/NetworkSceneContext.h"
#include "multiplayer/scene/physics/NetworkRigidBody.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

class DebugComponentsTest : public ::Testing::HostTest {
protected:
    void SetUp() override {
        transport->Start();
        server = std::make_shared<NetworkServerSceneController>(transport, std::make_shared<NetworkSceneContext>());
        client = std::make_shared<NetworkClientSceneController>(
            std::make_shared<Network::LocalNetworkClient>(transport), std::make_shared<NetworkSceneContext>(), true);
        server->Scene()->AddBehaviour(world);
    }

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
    std::shared_ptr<NetworkPhysicsWorld> world = std::make_shared<NetworkPhysicsWorld>(false);
    std::shared_ptr<NetworkServerSceneController> server;
    std::shared_ptr<NetworkClientSceneController> client;
};

TEST_F(DebugComponentsTest, AClientDebugBodyNeedsBothControllers) {
    HostDebugNetworkClientRigidBody body;
    try {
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
    go->Init(nullptr, twin->Id, false, nullptr, 1, false, 0);
    auto debug = std::make_shared<HostDebugNetworkClientRigidBody>();
    debug->Init(server, client);
    go->AddBehaviour(debug);

    debug->OnDebugDraw();
    ASSERT_FALSE(Host::GetDebugDraw().Lines().empty());
    EXPECT_EQ(Host::GetDebugDraw().Lines().front().color, Host::Color(0, 1, 0, 1));
}

TEST_F(DebugComponentsTest, ABodyNeverWokenDrawsNothing) {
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
    EXPECT_EQ(markers.ClientTransform(), nullptr);

    auto debug = std::make_shared<HostNetworkClientDebugBehaviour>();
    debug->Init(client, server);
    Transform at({1, 2, 3});
    auto go = std::make_shared<NetworkSceneObject>();
    go->Init(nullptr, 2, false, &at, 1, false, 0);
    go->AddBehaviour(debug);
    markers.NetworkBehaviour = debug;
    markers.Update();
    ASSERT_NE(markers.ClientTransform(), nullptr);
    EXPECT_EQ(markers.ClientTransform()->Position(), Host::Vector3(1, 2, 3));
    EXPECT_NE(markers.ServerTransform(), nullptr);
}

TEST_F(DebugComponentsTest, WithoutAServerTheDebugDrawingDoesNothing) {
    const auto drawing = std::make_shared<HostNetworkDebugDrawBehaviour>();
    drawing->OnStart();
    EXPECT_FALSE(drawing->IsServerEnabled());
    EXPECT_EQ(Host::GetWorld().Find("Multiplayer"), nullptr);
    auto go = std::make_shared<NetworkSceneObject>();
    go->Init(nullptr, 2, false, nullptr, 1, false, 0);
    drawing->OnInstantiateObject(*go);
    EXPECT_EQ(go->Behaviours()->Count(), 0);
}

} // namespace
} // namespace Orvane::Multiplayer
