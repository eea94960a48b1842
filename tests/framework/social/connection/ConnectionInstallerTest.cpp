/*
 * Installs the connection module with each value of the native client setting, then checks that
 * the resolved manager carries the settings and sits on the client that the container hands out
 * under the manager's tag.
 */
#include "framework/social/connection/ConnectionInstaller.h"

#include "framework/core/dependency/DependencyContainer.h"
#include "framework/social/connection/ConnectionManager.h"
#include "framework/social/websockets/LibraryWebSocketClient.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gtest/gtest.h>

namespace Orvane::Connection {
namespace {

class ConnectionInstallerTest : public Testing::FrameworkTest {
protected:
    std::shared_ptr<IConnectionManager> Install(bool native) {
        const auto installer = std::make_shared<ConnectionInstaller>();
        // The settings must be filled in before Install, which is when the installer is given to
        // the container.
        installer->Settings.UseNativeWebsocketIfSupported = native;
        installer->Settings.Config.PingInterval = 4;
        Container().Install(installer);
        return Resolve<IConnectionManager>();
    }
};

TEST_F(ConnectionInstallerTest, TheManagerSitsOnTheClientThatTheSettingsChoose) {
    for (const bool native : {true, false}) {
        // Each round needs a fresh container, since the manager resolves to one shared instance.
        Restart();
        const auto manager = Install(native);
        ASSERT_TRUE(manager);
        EXPECT_EQ(manager, Resolve<IConnectionManager>());
        EXPECT_EQ(manager->Config().PingInterval, 4);
        EXPECT_EQ(manager->Urls(), std::vector<std::string>{std::string(ConnectionInstaller::DefaultEndpoint)});
        const auto client =
            Resolve<WebSockets::IWebSocketClient>(std::string(ConnectionInstaller::ConnectionManagerTag));
        // Compares addresses, so a second client of the right class would not pass.
        EXPECT_EQ(&dynamic_cast<ConnectionManager&>(*manager).Client(), client.get());
        EXPECT_EQ(dynamic_cast<WebSockets::LibraryWebSocketClient*>(client.get()) != nullptr, !native);
        EXPECT_FALSE(client->Proxy()) << "the host has no proxy";
    }
}

} // namespace
} // namespace Orvane::Connection
