/*
 * Loads the installer from JSON content, runs it on the container and inspects the controllers
 * that come out. Install must be called first in each test, since it writes the content, binds the
 * local network factories and the two scene behaviours, and then lets the installer add its own
 * bindings. The tests then cover default and explicit settings and the moment at which each
 * controller has a scene.
 */
#include "multiplayer/scene/MultiplayerInstaller.h"

#include "framework/core/dependency/DependencyContainer.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "multiplayer/scene/controllers/NetworkServerSceneController.h"
#include "multiplayer/scene/views/HostViews.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gtest/gtest.h>

namespace Orvane::Multiplayer {
namespace {

class MultiplayerInstallerTest : public ::Testing::FrameworkTest {
protected:
    MultiplayerInstallerTest() { RegisterMultiplayerSceneTypes(Host::GetTypes()); }

    // The settings text is spliced into the JSON unquoted, so it has to be a complete JSON object,
    // "{}" at the least.
    void Install(const std::string& settings) {
        WriteContent("Multiplayer",
                     R"({"$type": "Orvane.Multiplayer.MultiplayerInstaller", "settings": )" + settings + "}");
        const auto servers = std::make_shared<Network::LocalNetworkServerFactory>();
        Container().Bind<Network::INetworkServerFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkServerFactory>(servers));
        Container().Bind<Network::INetworkClientFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkClientFactory>(
                std::make_shared<Network::LocalNetworkClientFactory>(servers)));
        Container().Bind<INetworkSceneBehaviour>("Server").ToInstance(
            std::static_pointer_cast<INetworkSceneBehaviour>(serverBehaviour));
        Container().Bind<INetworkSceneBehaviour>("Client").ToInstance(
            std::static_pointer_cast<INetworkSceneBehaviour>(clientBehaviour));
        Container().Install(Host::GetResources().Require<Dependency::Installer>("Multiplayer"));
    }

    // Two distinct instances of one type, so that comparing pointers shows whether the "Server"
    // and "Client" bindings went to the right controller.
    std::shared_ptr<NetworkSceneBehaviour> serverBehaviour = std::make_shared<NetworkSceneBehaviour>();
    std::shared_ptr<NetworkSceneBehaviour> clientBehaviour = std::make_shared<NetworkSceneBehaviour>();
};

TEST_F(MultiplayerInstallerTest, TheControllersAreBoundWithTheirSceneBehaviours) {
    Install("{}");
    const auto server = Resolve<NetworkServerSceneController>();
    const auto client = Resolve<NetworkClientSceneController>();
    ASSERT_NE(server, nullptr);
    // The client is resolved by its base type, yet the installer must have supplied the host's
    // subclass.
    ASSERT_NE(std::dynamic_pointer_cast<HostNetworkClientSceneController>(client), nullptr);
    EXPECT_EQ(server->BufferSize, 0);
    EXPECT_EQ(client->Context(), server->Context());
    EXPECT_EQ(Container().ResolveList<Utils::IDeltaUpdateable>().size(), 2u);

    EXPECT_EQ(server->Scene()->GetBehaviour<NetworkSceneBehaviour>(), serverBehaviour);
    // The server has its scene as soon as it is resolved, but the client's stays null until
    // Restart, which also brings in the "Client" behaviour.
    EXPECT_EQ(client->Scene(), nullptr);
    client->Restart(client->Client());
    EXPECT_EQ(client->Scene()->GetBehaviour<NetworkSceneBehaviour>(), clientBehaviour);
}

TEST_F(MultiplayerInstallerTest, TheSettingsReachTheServer) {
    Install(R"({"serverBufferSize": 3, "syncGroupsSettings": [{"syncInterval": 0.2}]})");
    EXPECT_EQ(Resolve<NetworkServerSceneController>()->BufferSize, 3);
}

} // namespace
} // namespace Orvane::Multiplayer
