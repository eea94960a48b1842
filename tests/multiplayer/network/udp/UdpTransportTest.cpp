#include "multiplayer/network/NetworkMessageSenderExtensions.h"
#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_network/NetworkRecorders.h"
#include "tests/fixtures/multiplayer_network/TransportRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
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

    /// A host of the library that connects out, each from a loopback address of its own, since the server bounds
    /// what one address may hold.
    std::unique_ptr<EnetHost> RawHost(const std::string& key = Key) {
        const std::string address = "127.0.1." + std::to_string(++m_hosts);
        return EnetHost::Client({key, 0, 1, EnetHost::DefaultHandshakeTimeout, 0, address});
    }

    RawPeer Dial(const std::string& key = Key) {
        RawPeer raw{RawHost(key)};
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

private:
    int m_hosts = 0;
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

/// Sends away, as a match server does, an id that has not answered the greeting sent on its arrival within the
/// time-out.
class Gatekeeper : public INetworkServerDelegate {
public:
    static constexpr std::uint8_t Greeting = 1;
    static constexpr std::uint8_t Answer = 2;
    static constexpr std::chrono::milliseconds JoinTimeout{300};

    explicit Gatekeeper(INetworkServer& server) : m_server(server) {}

    void Step() {
        const auto now = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> late;
        for (const auto& [id, deadline] : m_deadlines) {
            if (now >= deadline) {
                late.push_back(id);
            }
        }
        for (const std::uint8_t id : late) {
            m_server.DisconnectClient(id);
        }
    }

    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t clientId) override {
        m_deadlines[clientId] = std::chrono::steady_clock::now() + JoinTimeout;
        SendMessage(m_server, {Greeting, false, std::vector<std::uint8_t>{clientId}}, Bytes{});
    }
    void OnClientDisconnected(std::uint8_t clientId) override {
        m_deadlines.erase(clientId);
        Joined.erase(clientId);
    }
    void OnMessageReceived(const NetworkMessageData& data) override {
        if (data.MessageType == Answer && m_deadlines.erase(data.ClientIds->front()) == 1) {
            Joined.insert(data.ClientIds->front());
        }
    }
    void OnNetworkError(const Base::Error&) override {}

    std::set<std::uint8_t> Joined;

private:
    INetworkServer& m_server;
    std::map<std::uint8_t, std::chrono::steady_clock::time_point> m_deadlines;
};

// While every slot of the library was taken it ignored a connect, which a client sends again only at growing
// intervals, so as many peers as there were ids, back the moment they were sent away, kept a player out for as long as
// they went on.
TEST_F(UdpTransportTest, PeersSentAwayAndBackAtOnceComeBackBehindAPlayerWhoWaits) {
    Gatekeeper gate(*server);
    server->AddDelegate(&gate);
    std::vector<std::unique_ptr<EnetHost>> peers;
    for (int i = 0; i < server->IdLimit(); ++i) {
        peers.push_back(RawHost());
        ASSERT_TRUE(peers.back()->Connect("127.0.0.1", server->Port));
    }
    std::size_t mostWaiting = 0;
    const auto step = [&] {
        Pump();
        for (auto& peer : peers) {
            for (const EnetEvent& event : peer->Poll()) {
                if (event.Type == EnetEvent::Kind::Disconnected) {
                    ASSERT_TRUE(peer->Connect("127.0.0.1", server->Port));
                }
            }
        }
        gate.Step();
        mostWaiting = std::max(mostWaiting, server->WaitingCount());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const auto stepUntil = [&](std::chrono::milliseconds bound, const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (!condition() && std::chrono::steady_clock::now() < end) {
            step();
        }
        return condition();
    };
    ASSERT_TRUE(stepUntil(std::chrono::seconds(5), [&] { return std::ssize(server->Clients()) == server->IdLimit(); }));

    UdpSocketNetworkClient player(Scheduler, Key, 2);
    player.ServerPort = server->Port;
    RecordingReceiver greeted;
    player.RegisterReceiver(&greeted);
    player.Connect();
    bool answered = false;
    bool wasConnected = false;
    const auto answer = [&] {
        // Sent away itself on a slow machine, it comes back as a player does.
        if (wasConnected && !player.Connected()) {
            answered = false;
            greeted.Messages.clear();
            player.Connect();
        }
        wasConnected = player.Connected();
        if (!answered && !greeted.Messages.empty()) {
            answered = true;
            SendMessage(player, {Gatekeeper::Answer}, Bytes{});
        }
        return !gate.Joined.empty();
    };
    const auto start = std::chrono::steady_clock::now();
    // A time-out and a greeting's round trip, then room for a loaded machine.
    EXPECT_TRUE(stepUntil(std::chrono::seconds(5), answer))
        << "still out after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
        << " ms";
    EXPECT_TRUE(player.Connected());

    // The peers go on being sent away and coming back; the player keeps its id.
    const auto joined = gate.Joined;
    mostWaiting = 0;
    static_cast<void>(stepUntil(Gatekeeper::JoinTimeout * 3, [] { return false; }));
    EXPECT_EQ(gate.Joined, joined);
    EXPECT_GT(mostWaiting, 0U) << "one peer more than the ids left waits in the line";
    EXPECT_LE(mostWaiting, static_cast<std::size_t>(server->WaitingRoom()));
    server->RemoveDelegate(&gate);
    player.Dispose();
}

// A peer that finds every id taken waits in a line that holds as many as there are ids, and is neither announced nor
// heard until it has an id; one that goes while it waits leaves the line.
TEST_F(UdpTransportTest, APeerThatFindsEveryIdTakenWaitsUnheardForTheFirstToComeFree) {
    std::vector<RawPeer> held;
    for (int i = 0; i < server->IdLimit(); ++i) {
        held.push_back(Dial());
    }
    ASSERT_TRUE(PumpUntil([&] { return std::ssize(server->Clients()) == server->IdLimit(); }));
    serverLog.Take();

    std::vector<RawPeer> waiting;
    for (int i = 0; i < server->WaitingRoom(); ++i) {
        waiting.push_back(Dial());
        ASSERT_TRUE(waiting.back().connected) << "its library is let in";
    }
    const auto pollAll = [&] {
        for (auto* group : {&held, &waiting}) {
            for (RawPeer& peer : *group) {
                if (peer.host) {
                    peer.Poll();
                }
            }
        }
    };
    ASSERT_TRUE(PumpUntil([&] {
        pollAll();
        return std::ssize(server->Clients()) == server->IdLimit() &&
               server->WaitingCount() == static_cast<std::size_t>(server->WaitingRoom());
    }));
    // Beyond the line the library ignores a connect.
    RawPeer beyond{RawHost()};
    beyond.peer = *beyond.host->Connect("127.0.0.1", server->Port);
    for (int i = 0; i < 300; ++i) {
        pollAll();
        beyond.Poll();
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(beyond.connected);
    waiting[0].host->Send(waiting[0].peer, Bytes{5, 1}, true);
    PumpFor(50);
    EXPECT_THAT(serverLog.Take(), IsEmpty()) << "those waiting are not announced";
    EXPECT_THAT(inbox.Messages, IsEmpty()) << "nor heard";

    waiting[1].host.reset();
    ASSERT_TRUE(PumpUntil([&] {
        pollAll();
        return server->WaitingCount() == static_cast<std::size_t>(server->WaitingRoom() - 1);
    })) << "one that goes leaves the line";

    // Two ids come free: the first and the third of the line take them, in the order they came.
    server->DisconnectClient(server->Clients()[2].Id);
    server->DisconnectClient(server->Clients()[4].Id);
    ASSERT_TRUE(PumpUntil([&] {
        pollAll();
        return std::ranges::count_if(serverLog.Log,
                                     [](const std::string& line) { return line.starts_with("connected "); }) == 2;
    }));
    EXPECT_EQ(server->WaitingCount(), static_cast<std::size_t>(server->WaitingRoom() - 3));
    waiting[0].host->Send(waiting[0].peer, Bytes{6}, true);
    waiting[2].host->Send(waiting[2].peer, Bytes{7}, true);
    waiting[3].host->Send(waiting[3].peer, Bytes{8}, true);
    ASSERT_TRUE(PumpUntil([&] {
        pollAll();
        return inbox.Messages.size() >= 2;
    }));
    PumpFor(50);
    ASSERT_EQ(inbox.Messages.size(), 2U) << "the fourth still waits";
    EXPECT_THAT((std::vector{inbox.Messages[0].Data.MessageType, inbox.Messages[1].Data.MessageType}),
                testing::UnorderedElementsAre(6, 7));
    EXPECT_NE(inbox.Messages[0].Data.ClientIds, inbox.Messages[1].Data.ClientIds);

    // The peer beyond the line gets in once there is room, as its library sends its connect again.
    EXPECT_TRUE(PumpUntil([&] {
        pollAll();
        beyond.Poll();
        return beyond.connected;
    }));
}

// More peers from one address than ids and line together held every slot of the library, so that a player from
// another address got in only if its connect landed when one came free.
TEST_F(UdpTransportTest, ACrowdFromOneAddressLeavesRoomForThePlayersOfOthers) {
    server->Dispose();
    server = std::make_shared<UdpSocketNetworkServer>(Scheduler, 8, Key, 2);
    server->Port = 0;
    server->PeersPerAddress = 3;
    server->AddDelegate(&serverLog);
    server->Start();
    std::vector<std::unique_ptr<EnetHost>> crowd;
    for (int i = 0; i < 3 * (server->IdLimit() + server->WaitingRoom()); ++i) {
        crowd.push_back(EnetHost::Client({Key, 0, 1}));
        ASSERT_TRUE(crowd.back()->Connect("127.0.0.1", server->Port));
    }
    // The crowd connects again whenever it is sent away, or its library gives up.
    const auto step = [&] {
        for (auto& peer : crowd) {
            for (const EnetEvent& event : peer->Poll()) {
                if (event.Type == EnetEvent::Kind::Disconnected) {
                    ASSERT_TRUE(peer->Connect("127.0.0.1", server->Port));
                }
            }
        }
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const auto stepUntil = [&](const std::function<bool()>& condition) {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             !condition() && std::chrono::steady_clock::now() < end;) {
            step();
        }
        return condition();
    };
    ASSERT_TRUE(stepUntil([&] { return server->Clients().size() + server->WaitingCount() == 3; }));

    // A home of three players behind one router, and a player from a third address.
    std::vector<RawPeer> others;
    for (const char* address : {"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.3"}) {
        RawPeer& peer =
            others.emplace_back(RawPeer{EnetHost::Client({Key, 0, 1, EnetHost::DefaultHandshakeTimeout, 0, address})});
        ASSERT_TRUE(peer.host);
        peer.peer = *peer.host->Connect("127.0.0.1", server->Port);
    }
    EXPECT_TRUE(stepUntil([&] {
        for (RawPeer& peer : others) {
            peer.Poll();
        }
        return server->Clients().size() == 7;
    })) << server->Clients().size()
        << " ids taken, " << server->WaitingCount() << " waiting";
    EXPECT_TRUE(std::ranges::all_of(others, &RawPeer::connected));
    EXPECT_LE(server->WaitingCount(), 3U);
}

// An id that comes free between two passes goes to the head of the line, even when a newcomer's arrival is handed on
// in the same pass, before the line is served.
TEST_F(UdpTransportTest, AnIdThatComesFreeGoesToTheLineAheadOfANewcomerInTheSamePass) {
    std::vector<RawPeer> held;
    for (int i = 0; i < server->IdLimit(); ++i) {
        held.push_back(Dial());
    }
    RawPeer waiting = Dial();
    ASSERT_TRUE(PumpUntil([&] {
        for (RawPeer& peer : held) {
            peer.Poll();
        }
        waiting.Poll();
        return server->WaitingCount() == 1;
    }));
    server->DisconnectClient(server->Clients()[0].Id);

    // The newcomer is let in by the server's library, with no pass of the server to hand that on.
    RawPeer newcomer{RawHost()};
    newcomer.peer = *newcomer.host->Connect("127.0.0.1", server->Port);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !newcomer.connected && std::chrono::steady_clock::now() < end;) {
        newcomer.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(newcomer.connected);
    serverLog.Take();
    Pump();
    EXPECT_EQ(server->WaitingCount(), 1U);

    waiting.host->Send(waiting.peer, Bytes{6}, true);
    newcomer.host->Send(newcomer.peer, Bytes{7}, true);
    ASSERT_TRUE(PumpUntil([&] {
        waiting.Poll();
        newcomer.Poll();
        return !inbox.Messages.empty();
    }));
    PumpFor(50);
    ASSERT_EQ(inbox.Messages.size(), 1U);
    EXPECT_EQ(inbox.Messages[0].Data.MessageType, 6) << "the one who waited has the id; the newcomer waits";
}

// With a peer limit of 1 one peer holds the id and one waits; `Stop` sends the waiting one away unannounced.
TEST_F(UdpTransportTest, StopSendsAWaitingPeerAwayUnannounced) {
    server->Dispose();
    server = std::make_shared<UdpSocketNetworkServer>(Scheduler, 1, Key, 2);
    server->Port = 0;
    server->AddDelegate(&serverLog);
    server->Start();
    ASSERT_EQ(server->IdLimit(), 1);
    RawPeer held = Dial();
    RawPeer waiting = Dial();
    ASSERT_TRUE(waiting.connected);
    ASSERT_TRUE(PumpUntil([&] {
        held.Poll();
        waiting.Poll();
        return server->Clients().size() == 1 && server->WaitingCount() == 1;
    }));
    serverLog.Take();

    server->Stop();
    EXPECT_THAT(serverLog.Take(), ElementsAre("disconnected 1", "stopped"));
    EXPECT_EQ(server->WaitingCount(), 0U);
    EXPECT_TRUE(PumpUntil([&] {
        waiting.Poll();
        return waiting.disconnected;
    })) << "the waiting peer is told to go";
}

/// Throws from every announcement of a peer that comes or goes, as a faulty handler may.
class ThrowingDelegate : public INetworkServerDelegate {
public:
    void OnServerStarted() override {}
    void OnServerStopped() override {}
    void OnClientConnected(std::uint8_t) override { throw std::runtime_error("connected"); }
    void OnClientDisconnected(std::uint8_t) override { throw std::runtime_error("disconnected"); }
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error&) override {}
};

// A handler that threw in a pass cost the line that pass: the ids that came free in it, or after the first peer
// let in, went to no one until a later pass.
TEST_F(UdpTransportTest, AHandlerThatThrowsDoesNotKeepTheLineWaiting) {
    std::vector<RawPeer> held;
    for (int i = 0; i < server->IdLimit(); ++i) {
        held.push_back(Dial());
    }
    std::vector<RawPeer> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(Dial());
    }
    const auto pollAll = [&] {
        for (auto* group : {&held, &waiting}) {
            for (RawPeer& peer : *group) {
                if (peer.host) {
                    peer.Poll();
                }
            }
        }
    };
    ASSERT_TRUE(PumpUntil([&] {
        pollAll();
        return server->WaitingCount() == 3;
    }));
    ThrowingDelegate thrower;
    server->AddDelegate(&thrower);
    serverLog.Take();

    // Its going is announced in a pass, whose handler throws.
    held[0].host.reset();
    bool threw = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !threw && std::chrono::steady_clock::now() < end;) {
        pollAll();
        try {
            server->Update();
        } catch (const std::runtime_error&) {
            threw = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(threw);
    EXPECT_EQ(server->WaitingCount(), 2U) << "the head of the line has the id within the same pass";
    EXPECT_EQ(std::ssize(server->Clients()), server->IdLimit());

    // Two ids come free between passes; the first newcomer's handler throws, and the second is let in all the same.
    EXPECT_ANY_THROW(server->DisconnectClient(server->Clients()[0].Id));
    EXPECT_ANY_THROW(server->DisconnectClient(server->Clients()[0].Id));
    EXPECT_ANY_THROW(server->Update());
    EXPECT_EQ(server->WaitingCount(), 0U);
    EXPECT_EQ(std::ssize(server->Clients()), server->IdLimit());
    server->RemoveDelegate(&thrower);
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
