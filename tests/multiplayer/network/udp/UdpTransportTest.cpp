#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/HeldLookup.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Orvane::Network {
namespace {

using IO::Bytes;
using NetworkMessageSenderExtensions::SendMessage;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* Key = "TestConnectionKey";

/// A UDP server on a free loopback port, and raw hosts of the library that speak to it packet by packet.
class UdpTransportTest : public Testing::HostTest, public TransportRig {
protected:
    UdpTransportTest() {
        server->Port = 0;
        server->AddDelegate(&serverLog);
        server->RegisterReceiver(&inbox);
        server->Start();
        serverLog.Take();
    }
    ~UdpTransportTest() override { server->Dispose(); }

    /// A raw peer that has shown the given key, with the packets it has received so far.
    struct RawPeer {
        std::unique_ptr<EnetHost> host;
        EnetPeerId peer;
        std::vector<Bytes> received;
        bool connected = false;
        bool disconnected = false;

        void Poll() {
            for (EnetEvent& event : host->Poll()) {
                connected |= event.Type == EnetEvent::Kind::Connected;
                disconnected |= event.Type == EnetEvent::Kind::Disconnected;
                if (event.Type == EnetEvent::Kind::Received) {
                    received.push_back(std::move(event.Data));
                }
            }
        }
    };

    RawPeer Dial(const std::string& key = Key) {
        RawPeer raw{EnetHost::Client({key, 0, 1})};
        raw.peer = *raw.host->Connect("127.0.0.1", server->Port);
        EXPECT_TRUE(PumpUntil([&] {
            raw.Poll();
            return raw.connected || raw.disconnected;
        }));
        return raw;
    }

    std::shared_ptr<UdpSocketNetworkServer> server = std::make_shared<UdpSocketNetworkServer>(Scheduler, 8, Key, 2);
    ServerRecorder serverLog;
    RecordingReceiver inbox;
};

TEST_F(UdpTransportTest, AMessageIsOneDatagramOfTypeAndPayload) {
    RawPeer first = Dial();
    RawPeer second = Dial();
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() == 2; }));
    SendMessage(*server, {7}, Bytes{1, 2, 3});
    SendMessage(*server, {8}, Bytes{4});
    ASSERT_TRUE(PumpUntil([&] {
        first.Poll();
        second.Poll();
        return first.received.size() == 2 && second.received.size() == 2;
    }));
    EXPECT_THAT(first.received, ElementsAre(Bytes{7, 1, 2, 3}, Bytes{8, 4}));
    EXPECT_THAT(second.received, ElementsAre(Bytes{7, 1, 2, 3}, Bytes{8, 4}));

    first.host->Send(first.peer, Bytes{9, 5, 6}, true);
    first.host->Send(first.peer, Bytes{2}, true);
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 2; }));
    EXPECT_EQ(inbox.Messages[0].Body, (Bytes{5, 6}));
    EXPECT_THAT(inbox.Messages[1].Body, IsEmpty()) << "a short datagram after a longer one shows none of it";
    EXPECT_EQ(inbox.Messages[1].Data.ClientIds, Bytes{1});
}

TEST_F(UdpTransportTest, APeerWithAnotherKeyIsNeverAnnounced) {
    RawPeer stranger = Dial("SomeOtherKey");
    EXPECT_TRUE(stranger.disconnected);
    EXPECT_FALSE(stranger.connected);

    UdpSocketNetworkClient client(Scheduler, "WrongKeyForThis", 2);
    client.ServerPort = server->Port;
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return log.Log.size() == 2; }));
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
    EXPECT_THAT(serverLog.Log, IsEmpty());
}

TEST_F(UdpTransportTest, AnAddressThatCannotBeResolvedIsAnnouncedAsADisconnection) {
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerAddress = "";
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    EXPECT_THAT(log.Log, ElementsAre("registered"));
    Pump();
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
    EXPECT_FALSE(client.Connected());

    client.ServerAddress = "127.0.0.1";
    client.ServerPort = server->Port;
    client.Connect();
    EXPECT_TRUE(PumpUntil([&] { return client.Connected(); })) << "a refused client may try again";
}

// The library looked a host name up inside `Connect`, on the game thread, for as long as the system's resolver took.
TEST_F(UdpTransportTest, ANameIsLookedUpOffTheGameThreadWithinItsTimeOut) {
    HeldLookup hung(SOCK_DGRAM);
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerAddress = "server.test";
    client.ServerPort = server->Port;
    client.Resolver = hung.Resolver();
    client.LookupTimeout = std::chrono::milliseconds(300);
    ClientRecorder log;
    client.AddDelegate(&log);
    const auto start = std::chrono::steady_clock::now();
    client.Connect();
    auto slowest = std::chrono::steady_clock::duration::zero();
    while (log.Log.size() < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        const auto before = std::chrono::steady_clock::now();
        Pump();
        slowest = std::max(slowest, std::chrono::steady_clock::now() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(slowest, std::chrono::milliseconds(50)) << "no pass waits on the look-up";
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    hung.Release();

    // Another name, since one asked for while the first is still at work would take its answer.
    HeldLookup slow(SOCK_DGRAM);
    client.ServerAddress = "other.test";
    client.Resolver = slow.Resolver();
    client.LookupTimeout = std::chrono::seconds(5);
    client.Connect();
    PumpFor(50);
    EXPECT_FALSE(client.Connected());
    slow.Release();
    EXPECT_TRUE(PumpUntil([&] { return client.Connected(); }));
    EXPECT_EQ(hung.Calls(), 1);
    EXPECT_EQ(slow.Calls(), 1) << "looked up once the first had ended";
    client.Dispose();
}

// Each attempt once started a look-up of its own, so that a resolver slower than the time-out gathered threads.
TEST_F(UdpTransportTest, AClientLooksNamesUpOneAtATime) {
    HeldLookup hung(SOCK_DGRAM);
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerAddress = "server.test";
    client.ServerPort = server->Port;
    client.Resolver = hung.Resolver();
    client.LookupTimeout = std::chrono::milliseconds(100);
    ClientRecorder log;
    client.AddDelegate(&log);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        client.Connect();
        ASSERT_TRUE(PumpUntil([&] { return std::ranges::count(log.Log, "disconnected") == attempt; }));
    }
    EXPECT_EQ(hung.Calls(), 1) << "the later attempts waited for the look-up under way";
    client.LookupTimeout = std::chrono::seconds(5);
    client.Connect();
    hung.Release();
    EXPECT_TRUE(PumpUntil([&] { return client.Connected(); })) << "and the last one took its answer";
    EXPECT_EQ(hung.Calls(), 1);
    client.Dispose();
}

TEST_F(UdpTransportTest, AnEmptyDatagramDropsOnlyItsPeerAndWhatItSentAfter) {
    RawPeer bad = Dial();
    RawPeer good = Dial();
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() == 2; }));
    bad.host->Send(bad.peer, Bytes{}, true);
    bad.host->Send(bad.peer, Bytes{4, 1}, true);
    good.host->Send(good.peer, Bytes{3, 1}, true);
    // The server's library takes all three in before a pass hands them on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() >= 4; }));
    PumpFor(50);
    EXPECT_THAT(serverLog.Take(),
                testing::UnorderedElementsAre("connected 1", "connected 2", "disconnected 1", "message 3 from 2"));
    EXPECT_EQ(server->Dropped().Count(), 1U);
}

TEST_F(UdpTransportTest, AClientHearsNothingMoreOfAServerAfterAnEmptyDatagram) {
    const auto raw = EnetHost::Listen("127.0.0.1", 0, {Key, 0, 1});
    ASSERT_TRUE(raw);
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerPort = raw->Port();
    ClientRecorder log;
    RecordingReceiver received;
    client.AddDelegate(&log);
    client.RegisterReceiver(&received);
    client.Connect();
    std::optional<EnetPeerId> peer;
    ASSERT_TRUE(PumpUntil([&] {
        for (const EnetEvent& event : raw->Poll()) {
            if (event.Type == EnetEvent::Kind::Connected) {
                peer = event.Peer;
            }
        }
        return peer && client.Connected();
    }));

    raw->Send(*peer, Bytes{}, true);
    raw->Send(*peer, Bytes{4, 1}, true);
    (void)raw->Poll();
    // The client's library takes both in before a pass hands them on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    PumpFor(50);
    EXPECT_THAT(received.Messages, IsEmpty());
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected"));
    EXPECT_EQ(client.Dropped().Count(), 1U);
}

TEST_F(UdpTransportTest, AnUnreliableMessageLargerThanAPacketStillArrivesOnLoopback) {
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerPort = server->Port;
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected(); }));
    const Bytes large(5000, 42);
    SendMessage(client, {4, true}, large);
    ASSERT_TRUE(PumpUntil([&] { return inbox.Messages.size() == 1; }));
    EXPECT_EQ(inbox.Messages[0].Body, large);
    EXPECT_FALSE(inbox.Messages[0].Data.Unreliable);

    ClientRecorder log;
    client.AddDelegate(&log);
    client.Disconnect();
    EXPECT_TRUE(client.Connected()) << "the library reports the disconnection later";
    ASSERT_TRUE(PumpUntil([&] { return !client.Connected(); }));
    EXPECT_THAT(log.Log, ElementsAre("registered", "disconnected"));
}

TEST_F(UdpTransportTest, ConnectingAgainBeforeTheGoodbyeIsAnsweredEndsTheOldConnectionAndMakesANewOne) {
    UdpSocketNetworkClient client(Scheduler, Key, 2);
    client.ServerPort = server->Port;
    ClientRecorder log;
    client.AddDelegate(&log);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return client.Connected(); }));
    client.Disconnect();
    client.Connect();
    EXPECT_FALSE(client.Connected());
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected"));
    ASSERT_TRUE(PumpUntil([&] { return client.Connected(); }));
    PumpFor(50);
    EXPECT_TRUE(client.Connected()) << "the old connection's end does not end the new one";
    EXPECT_THAT(log.Log, ElementsAre("registered", "connected", "disconnected", "connected"));
    ASSERT_TRUE(PumpUntil([&] { return serverLog.Log.size() == 3; }));
    EXPECT_THAT(serverLog.Log, ElementsAre("connected 1", "disconnected 1", "connected 2"));
}

TEST_F(UdpTransportTest, APortInUseLeavesTheServerStopped) {
    UdpSocketNetworkServer taken(Scheduler, 8, Key, 2);
    taken.Port = server->Port;
    ServerRecorder log;
    taken.AddDelegate(&log);
    EXPECT_THROW(taken.Start(), SocketException);
    EXPECT_FALSE(taken.Running());
    EXPECT_THAT(log.Log, IsEmpty());
}

} // namespace
} // namespace Orvane::Network
