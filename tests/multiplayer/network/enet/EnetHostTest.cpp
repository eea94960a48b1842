#include "multiplayer/network/enet/EnetHost.h"

#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <enet/enet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace Orvane::Network {
namespace {

// A socket that failed at every pass told each failure as a bare number, dozens of times a second.
TEST(EnetHostTest, AFailureThatComesAgainIsToldOnceInAWhileWithItsText) {
    ErrorRate rate(std::chrono::seconds(1));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> told;
    for (int ms = 0; ms < 2500; ms += 10) {
        if (auto text = rate.Take(EAGAIN, start + std::chrono::milliseconds(ms))) {
            told.push_back(std::move(*text));
        }
    }
    ASSERT_EQ(told.size(), 3U);
    EXPECT_THAT(told, testing::Each(testing::HasSubstr(std::strerror(EAGAIN))));
    EXPECT_THAT(told[0], testing::Not(testing::HasSubstr("more")));
    EXPECT_THAT(told[1], testing::HasSubstr("(99 more since the last one told)"));
}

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

/// A peer of the library itself that shows the key and then stops answering, as a hostile peer may once it is told to
/// go: it once kept its slot, which a player could have had, for the library's whole time-out of 5 s or more.
TEST(EnetHostTest, APeerToldToGoThatNeverAnswersGivesBackItsSlotSoon) {
    auto host = EnetHost::Listen("127.0.0.1", 0, {"Key", 0, 1});
    ASSERT_NE(host, nullptr);
    ENetHost* mute = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(host->Port());
    ASSERT_NE(enet_host_connect(mute, &address, 2, 0), nullptr);

    TransportRig rig;
    std::optional<EnetPeerId> peer;
    ASSERT_TRUE(rig.PumpUntil([&] {
        for (const EnetEvent& event : host->Poll()) {
            if (event.Type == EnetEvent::Kind::Connected) {
                peer = event.Peer;
            }
        }
        ENetEvent event;
        while (enet_host_service(mute, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                enet_peer_send(event.peer, EnetHost::ReliableChannel,
                               enet_packet_create("Key", 3, ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
            }
        }
        return peer.has_value();
    }));

    // From here the peer is never serviced again, so it acknowledges nothing.
    host->Disconnect(*peer);
    const auto start = std::chrono::steady_clock::now();
    bool gone = false;
    while (!gone && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        for (const EnetEvent& event : host->Poll()) {
            gone |= event.Type == EnetEvent::Kind::Disconnected && event.Peer == *peer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(gone);
    // The library itself would wait at least 5 s; the bound leaves room for a loaded machine.
    EXPECT_LT(took, std::chrono::milliseconds(4000))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";

    auto player = EnetHost::Client({"Key", 0, 1});
    ASSERT_NE(player->Connect("127.0.0.1", host->Port()), std::nullopt);
    bool joined = false;
    EXPECT_TRUE(rig.PumpUntil([&] {
        for (const EnetEvent& event : host->Poll()) {
            joined |= event.Type == EnetEvent::Kind::Connected;
        }
        (void)player->Poll();
        return joined;
    })) << "the slot is free for a player";
    host.reset();
    enet_host_destroy(mute);
}

// A stopped server waits for its peers' acknowledgements on a thread of its own, and a server that listens on its port
// again must not find the port taken meanwhile by a peer that never answers.
TEST(EnetHostTest, AServerThatListensAgainOnThePortHasItAtOnce) {
    auto host = EnetHost::Listen("127.0.0.1", 0, {"Key", 2, 1});
    ASSERT_NE(host, nullptr);
    const int port = host->Port();
    auto mute = EnetHost::Client({"Key", 0, 1});
    ASSERT_NE(mute->Connect("127.0.0.1", port), std::nullopt);
    TransportRig rig;
    std::optional<EnetPeerId> peer;
    ASSERT_TRUE(rig.PumpUntil([&] {
        for (const EnetEvent& event : host->Poll()) {
            if (event.Type == EnetEvent::Kind::Connected) {
                peer = event.Peer;
            }
        }
        (void)mute->Poll();
        return peer.has_value();
    }));

    // From here the peer is never serviced again, so it acknowledges nothing.
    host->Send(*peer, IO::Bytes{1}, true);
    host.reset();
    host = EnetHost::Listen("127.0.0.1", port, {"Key", 2, 1});
    EXPECT_NE(host, nullptr);
}

} // namespace
} // namespace Orvane::Network
