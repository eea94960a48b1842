/*
 * Checks which endpoints the factories hand out once the installers have bound them, mostly by
 * casting what they create to the type expected. A test installs first, then resolves a factory
 * and creates from it; a null cast means that another implementation, or an extra wrapper, was
 * bound. The last two tests need no container: they build a bridge factory by hand and read the
 * defaults of new configurations.
 */
#include "multiplayer/network/bridge/LocalBridgeNetworkServerFactory.h"
#include "multiplayer/network/installers/LocalNetworkInstaller.h"
#include "multiplayer/network/installers/NetworkStatsInstaller.h"
#include "multiplayer/network/installers/SocketNetworkInstallers.h"
#include "multiplayer/network/local/LocalNetworkFactories.h"
#include "multiplayer/network/simulate/SimulateNetworkClient.h"
#include "multiplayer/network/simulate/SimulateNetworkServer.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "multiplayer/network/stats/NetworkStatsServer.h"
#include "multiplayer/network/tcp/TcpSocketNetworkFactories.h"
#include "support/Exceptions.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

using testing::ElementsAre;

class NetworkInstallersTest : public Testing::FrameworkTest {
protected:
    // Resolves anew at each call instead of keeping the factory, so the installers must have run
    // before the first call.
    std::shared_ptr<INetworkServerFactory> ServerFactory() { return Resolve<INetworkServerFactory>(); }
    std::shared_ptr<INetworkClientFactory> ClientFactory() { return Resolve<INetworkClientFactory>(); }
};

TEST_F(NetworkInstallersTest, TheInProcessNetworkIsReachedThroughTheSimulatedConditions) {
    auto installer = std::make_shared<LocalNetworkInstaller>();
    // The first number delays what the client sends and the second what it receives. Only the
    // client is given settings, yet the server comes out as the simulated type too.
    installer->Settings.Client = LocalNetworkEndpointSettings{LocalNetworkDelaySettings{0.25F, 0}, std::nullopt};
    Container().Install(installer);

    const auto server = ServerFactory()->Create();
    const auto first = ClientFactory()->Create();
    const auto second = ClientFactory()->Create();
    EXPECT_NE(std::dynamic_pointer_cast<SimulateNetworkServer>(server), nullptr);
    const auto simulated = std::dynamic_pointer_cast<SimulateNetworkClient>(first);
    ASSERT_NE(simulated, nullptr);
    EXPECT_EQ(simulated->EmissionDelay, 0.25F);
    EXPECT_EQ(simulated->ReceptionDelay, 0);

    server->Start();
    first->Connect();
    second->Connect();
    EXPECT_TRUE(first->Connected() && second->Connected());
    // The two clients come from separate calls to the factory, yet the second is numbered 2: both
    // have reached the one server created above.
    EXPECT_EQ(second->ClientId(), 2);
}

TEST_F(NetworkInstallersTest, TheStatisticsWrapWhateverTransportIsBound) {
    Container().Install<LocalNetworkInstaller>();
    // Installed after the transport, whose factories it wraps: the statistics server holds the
    // simulated server that the local installer alone would have given.
    Container().Install<NetworkStatsInstaller>();
    const auto server = std::dynamic_pointer_cast<NetworkStatsServer>(ServerFactory()->Create());
    const auto client = std::dynamic_pointer_cast<NetworkStatsClient>(ClientFactory()->Create());
    ASSERT_NE(server, nullptr);
    ASSERT_NE(client, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<SimulateNetworkServer>(server->Server()), nullptr);
    EXPECT_EQ(client->PingInterval, 10);
}

TEST_F(NetworkInstallersTest, WithoutRebindTheStatisticsLeaveTheBindingsAlone) {
    Container().Install<TcpSocketNetworkInstaller>();
    auto stats = std::make_shared<NetworkStatsInstaller>();
    stats->Settings.Rebind = false;
    Container().Install(stats);
    // Had the statistics wrapped the factory after all, this cast would give null.
    EXPECT_NE(std::dynamic_pointer_cast<TcpSocketNetworkServer>(ServerFactory()->Create()), nullptr);
}

TEST_F(NetworkInstallersTest, AFactoryAddsItsDelegatesInOrderToEachEndpoint) {
    // Both recorders write to one log under their own names, so the order between them can be
    // checked as well.
    std::vector<std::string> log;
    const auto first = std::make_shared<ServerRecorder>(log, "first");
    const auto second = std::make_shared<ServerRecorder>(log, "second");
    const auto local = std::make_shared<LocalNetworkServerFactory>();
    // The server is not kept here but goes on running inside its factory, and the bridge made
    // below is given that same server.
    local->Create()->Start();
    const auto factory = std::make_shared<LocalBridgeNetworkServerFactory>(
        std::make_shared<LocalNetworkServerFactory>(), local, ServerDelegates{{first, second}});
    const auto bridge = factory->Create();
    // Nobody starts the bridge. The lines come from adding the delegates, because a server that
    // already runs reports "started" to a newcomer.
    EXPECT_THAT(log, ElementsAre("first: started", "second: started")) << "only the running in-process server tells";
    // One running side is not enough for the bridge to count as running.
    EXPECT_FALSE(bridge->Running());

    // The second factory has to make in-process servers. A TCP one is accepted by the constructor,
    // and the mismatch shows only when a bridge is created.
    const auto wrong = std::make_shared<LocalBridgeNetworkServerFactory>(
        local, std::make_shared<TcpSocketNetworkServerFactory>(TcpSocketNetworkInstaller::SettingsData{}, nullptr));
    EXPECT_THROW((void)wrong->Create(), Support::InvalidCastException);
}

TEST_F(NetworkInstallersTest, NewConfigurationsReadTheDefaults) {
    const TcpSocketNetworkConfig tcp;
    EXPECT_EQ(tcp.ServerAddress, "127.0.0.1");
    EXPECT_EQ(tcp.ServerPort, 8888);
    const UdpSocketNetworkConfig udp;
    EXPECT_EQ(udp.ServerAddress, "127.0.0.1");
    EXPECT_EQ(udp.ServerPort, 8888);
    EXPECT_EQ(udp.PeerLimit, 100);
    EXPECT_EQ(udp.ConnectionKey, UdpSocketNetworkServer::DefaultConnectionKey);
    // The length is checked as a plain number, so a change to the shared constant does not pass
    // unnoticed through the comparison above.
    EXPECT_EQ(udp.ConnectionKey.size(), 17U);
    EXPECT_EQ(udp.UpdateTime, 10);
}

} // namespace
} // namespace Orvane::Network
