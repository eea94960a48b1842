#include "multiplayer/network/enet/EnetHost.h"

#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

/// A peer of the library itself that connects and then says nothing: half open, as far as the host is concerned.
TEST(EnetHostTest, APeerThatNeverShowsTheKeyIsDroppedUnannounced) {
    auto host = EnetHost::Listen("127.0.0.1", 0, {"Key", 0, 4, std::chrono::milliseconds(100)});
    ASSERT_NE(host, nullptr);
    ENetHost* silent = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(host->Port());
    ASSERT_NE(enet_host_connect(silent, &address, 2, 0), nullptr);

    TransportRig rig;
    bool connected = false;
    bool dropped = false;
    std::vector<EnetEvent> announced;
    EXPECT_TRUE(rig.PumpUntil([&] {
        for (EnetEvent& event : host->Poll()) {
            announced.push_back(std::move(event));
        }
        ENetEvent event;
        while (enet_host_service(silent, &event, 0) > 0) {
            connected |= event.type == ENET_EVENT_TYPE_CONNECT;
            dropped |= event.type == ENET_EVENT_TYPE_DISCONNECT;
        }
        return dropped;
    }));
    EXPECT_TRUE(connected);
    EXPECT_TRUE(announced.empty());
    enet_host_destroy(silent);
}

} // namespace
} // namespace Orvane::Network
