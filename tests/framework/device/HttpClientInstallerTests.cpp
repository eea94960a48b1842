/*
 * Installs the HTTP client in a container whose network description names a loopback server as the
 * proxy, then sends one request and expects it to be sent again after a 503.
 */
#include "framework/device/HttpClientInstaller.h"
#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "framework/http/IHttpClient.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_http/LoopbackServer.h"

namespace Orvane::Network {
namespace {

using HttpClientInstallerTest = Testing::FrameworkTest;

TEST_F(HttpClientInstallerTest, TheBoundClientRetriesThroughTheDevicesProxy) {
    Testing::LoopbackServer proxy;
    // The first request meets the one 503 queued here, and the next gets the standing default
    // reply, so the caller sees only 200.
    proxy.Next("", {.status = 503});
    proxy.On("", Testing::Reply{});
    const auto network = std::make_shared<Hardware::EmptyNetworkInfo>();
    network->SetProxy(proxy.Url());
    const auto installer = std::make_shared<HttpClientInstaller>();
    installer->Settings.EnableRetryHttpClient = true;
    Container().Bind<Hardware::INetworkInfo>().ToInstance(network);
    Container().Install(installer);
    Initialize();

    int status = 0;
    Resolve<IHttpClient>()->Send(HttpRequest("http://game.test/a"),
                                 [&](const HttpResponse& response) { status = response.StatusCode(); });
    ASSERT_TRUE(WaitUntil([&] { return status != 0; }));

    EXPECT_EQ(status, 200);
    // Index 1 is the resend. A proxy is handed the full address rather than a bare path, so this
    // also shows that the resend did not go direct.
    EXPECT_EQ(proxy.Requests().at(1).path, "http://game.test/a");
    EXPECT_EQ(proxy.Requests().at(1).headers.GetHeader("User-Agent"), "basegame");
}

} // namespace
} // namespace Orvane::Network
