#include "multiplayer/network/enet/EnetHost.h"

#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <enet/enet.h>
#include <gmock/gmock.h>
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

/// A server of the library itself that sends an unreliable packet before it accepts the key, as happens when its
/// acceptance is lost once and sent again.
TEST(EnetHostTest, AnUnreliablePacketAheadOfTheAcceptanceIsNotTakenForIt) {
    ENetAddress local{};
    enet_address_set_host_ip(&local, "127.0.0.1");
    ENetHost* server = enet_host_create(&local, 1, 2, 0, 0);
    ASSERT_NE(server, nullptr);
    auto client = EnetHost::Client({"Key", 0, 1});
    ASSERT_NE(client->Connect("127.0.0.1", server->address.port), std::nullopt);

    const auto send = [](ENetPeer* peer, std::uint8_t channel, std::string_view text, enet_uint32 flags) {
        enet_peer_send(peer, channel, enet_packet_create(text.data(), text.size(), flags));
    };
    TransportRig rig;
    std::vector<std::string> heard;
    EXPECT_TRUE(rig.PumpUntil([&] {
        ENetEvent event;
        while (enet_host_service(server, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                send(event.peer, EnetHost::UnreliableChannel, "early", 0);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                send(event.peer, EnetHost::ReliableChannel, "OK", ENET_PACKET_FLAG_RELIABLE);
                send(event.peer, EnetHost::ReliableChannel, "after", ENET_PACKET_FLAG_RELIABLE);
            }
        }
        enet_host_flush(server);
        for (const EnetEvent& event : client->Poll()) {
            heard.push_back(event.Type == EnetEvent::Kind::Connected
                                ? "connected"
                                : std::string(event.Data.begin(), event.Data.end()));
        }
        return heard.size() >= 2;
    }));
    EXPECT_THAT(heard, testing::ElementsAre("connected", "after"));
    client.reset();
    enet_host_destroy(server);
}

/// Just short of a packet: the library cuts it into fragments all the same, which it sends reliably unless told not to.
TEST(EnetHostTest, AnUnreliablePacketThatNeedsFragmentsStaysUnreliable) {
    auto host = EnetHost::Listen("127.0.0.1", 0, {"Key", 0, 4});
    ASSERT_NE(host, nullptr);
    ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(host->Port());
    ASSERT_NE(enet_host_connect(client, &address, 2, 0), nullptr);

    const std::size_t size = ENET_HOST_DEFAULT_MTU - 8;
    TransportRig rig;
    std::vector<enet_uint32> flags;
    EXPECT_TRUE(rig.PumpUntil([&] {
        for (const EnetEvent& event : host->Poll()) {
            if (event.Type == EnetEvent::Kind::Connected) {
                host->Send(event.Peer, IO::Bytes(size, 7), false);
            }
        }
        ENetEvent event;
        while (enet_host_service(client, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                enet_peer_send(event.peer, EnetHost::ReliableChannel,
                               enet_packet_create("Key", 3, ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                if (event.packet->dataLength == size) {
                    flags.push_back(event.packet->flags);
                }
                enet_packet_destroy(event.packet);
            }
        }
        return !flags.empty();
    }));
    ASSERT_EQ(flags.size(), 1U);
    EXPECT_EQ(flags[0] & ENET_PACKET_FLAG_RELIABLE, 0U);
    host.reset();
    enet_host_destroy(client);
}

} // namespace
} // namespace Orvane::Network
