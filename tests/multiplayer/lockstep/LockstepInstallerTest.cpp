/*
 * Writes an installer with JSON settings as content, installs it into the fixture's container over
 * a local network, and checks what the container then resolves. Each test calls Install before it
 * resolves anything. The checks cover defaults, settings that reach their consumers, and consumers
 * that hold the same objects.
 */
#include "multiplayer/lockstep/LockstepInstaller.h"

#include "framework/core/dependency/DependencyContainer.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepNetworkClient.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "multiplayer/lockstep/LockstepReplay.h"
#include "multiplayer/lockstep/Types.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

class LockstepInstallerTest : public ::Testing::FrameworkTest {
protected:
    // Runs before Install, whose content names the installer by its type string. A test that calls
    // Restart registers the types again before it installs.
    LockstepInstallerTest() { RegisterLockstepTypes(Host::GetTypes()); }

    // The settings text is spliced unescaped into the content, so it must be a complete JSON
    // value: "{}" gives an object whose "settings" is empty.
    void Install(const std::string& settings) {
        WriteContent("Lockstep", R"({"$type": "Orvane.Lockstep.LockstepInstaller", "settings": )" + settings + "}");
        // The client factory is built on this same server factory, so both bindings meet on one
        // local network.
        const auto servers = std::make_shared<Network::LocalNetworkServerFactory>();
        Container().Bind<Network::INetworkServerFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkServerFactory>(servers));
        Container().Bind<Network::INetworkClientFactory>().ToInstance(
            std::static_pointer_cast<Network::INetworkClientFactory>(
                std::make_shared<Network::LocalNetworkClientFactory>(servers)));
        Container().Install(Host::GetResources().Require<Dependency::Installer>("Lockstep"));
    }
};

TEST_F(LockstepInstallerTest, EmptySettingsBindTheDefaults) {
    Install("{}");
    const auto client = Resolve<LockstepClient>();
    EXPECT_EQ(client->Config->CommandStepDuration, LockstepConfig::DefaultCommandStepDuration);
    EXPECT_EQ(Resolve<LockstepServerConfig>()->MaxPlayers, LockstepServerConfig::DefaultMaxPlayers);
    EXPECT_EQ(client->ClientConfig->LocalSimulationDelay, LockstepClientConfig::DefaultLocalSimulationDelay);
}

TEST_F(LockstepInstallerTest, TheConsumersShareOneClockOneRegistryAndTheSettings) {
    Install(R"({"config": {"commandStepDuration": 50}, "serverConfig": {"maxPlayers": 4},
                "clientConfig": {"speedFactor": 2, "realTimeUpdate": false}})");
    const auto network = Resolve<LockstepNetworkClient>();
    const auto replay = Resolve<LockstepReplay>();
    const auto server = Resolve<LockstepNetworkServer>();
    const auto client = Resolve<LockstepClient>();
    // Compares the resolved handles themselves, so a second client built for the network client
    // would fail here even with equal settings.
    EXPECT_EQ(network->Lockstep, client);
    EXPECT_EQ(network->CommandFactory, Resolve<LockstepCommandFactory>());
    EXPECT_EQ(server->Config(), client->Config);
    EXPECT_EQ(server->Config()->CommandStepDuration, 50);
    EXPECT_EQ(server->MaxPlayers(), 4);
    // The client paces itself by the bound settings.
    EXPECT_EQ(client->ClientConfig->SpeedFactor, 2.0f);
    EXPECT_FALSE(client->ClientConfig->RealTimeUpdate);

    // From 0, an update of 100 at a speed factor of 2 brings the clock to 200; at a factor of 1 it
    // would stand at 100.
    client->Start(0);
    client->Update(100);
    EXPECT_EQ(client->UpdateTime(), 200);
}

TEST_F(LockstepInstallerTest, TheServerDrivesTheBoundClientOnlyWhenAsked) {
    // The true pass leaves the setting out, so it also pins the default: the server drives the
    // client unless told otherwise.
    for (const bool local : {true, false}) {
        Restart();
        RegisterLockstepTypes(Host::GetTypes());
        Install(local ? "{}" : R"({"runLocalServerClient": false})");
        const auto server = Resolve<LockstepNetworkServer>();
        // The flag is read only after the server's lockstep has started, on the client the
        // container hands out.
        server->ServerLockstep().Start(0);
        EXPECT_EQ(Resolve<LockstepClient>()->ExternalUpdate(), local);
    }
}

} // namespace
} // namespace Orvane::Lockstep
