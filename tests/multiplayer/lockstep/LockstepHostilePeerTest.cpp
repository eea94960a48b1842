#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/lockstep/LockstepNetworkClient.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "multiplayer/network/enet/EnetHost.h"
#include "multiplayer/network/tcp/TcpSocket.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"
#include "multiplayer/network/udp/UdpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestGame.h"
#include "tests/fixtures/multiplayer_network/TcpAttacker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using Network::Testing::Attack;
using Network::Testing::TcpAttacker;
using namespace std::chrono_literals;

enum class Transport { Tcp, Udp };

/// How long a player may take to get in past the peers: the server's time-out for joining, 3 s, then room for a loaded
/// machine.
constexpr auto JoinBound = 15s;

/// A real player, on a scheduler of its own, that connects again whenever its transport says it has gone.
struct Player : Network::INetworkClientDelegate {
    Player(Transport transport, const std::shared_ptr<LockstepCommandFactory>& factory, int port)
        : network(MakeNetwork(transport, port)), client(network, lockstep, factory) {
        client.PlayerId = "player";
        network->AddDelegate(this);
    }
    ~Player() override {
        client.Dispose();
        network->Dispose();
    }

    void Join() {
        network->Connect();
        client.SendPlayerReady();
    }
    void Step(int elapsed) {
        if (gone) {
            gone = false;
            Join();
        }
        const float seconds = static_cast<float>(elapsed) / 1000.0F;
        scheduler->Update(seconds, seconds);
        lockstep->Update(elapsed);
    }
    /// Its start has come: it has joined, and the match runs for it.
    [[nodiscard]] bool Joined() const { return lockstep->Running(); }

    void OnClientRegistered(Network::INetworkClient&) override {}
    void OnClientConnected() override {}
    void OnClientDisconnected() override { gone = true; }
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error&) override {}

    std::shared_ptr<Network::INetworkClient> MakeNetwork(Transport transport, int port) {
        if (transport == Transport::Tcp) {
            return std::make_shared<Network::TcpSocketNetworkClient>(scheduler, "127.0.0.1", port);
        }
        auto udp = std::make_shared<Network::UdpSocketNetworkClient>(
            scheduler, Network::UdpSocketNetworkServer::DefaultConnectionKey, 2);
        udp->ServerPort = port;
        return udp;
    }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::INetworkClient> network;
    std::shared_ptr<LockstepClient> lockstep = std::make_shared<LockstepClient>();
    LockstepNetworkClient client;
    TestGame game{*lockstep};
    bool gone = false;
};

/// A real match, a player of which comes while hostile peers by the hundred are at the server.
class LockstepHostilePeerTest : public ::Testing::HostTest {
protected:
    void StartServer(Transport transport) {
        RegisterTestCommands(*factory);
        if (transport == Transport::Tcp) {
            tcp = std::make_shared<Network::TcpSocketNetworkServer>(scheduler, "127.0.0.1", 0);
            tcp->Start();
            port = tcp->Port();
            network = tcp;
        } else {
            auto udp = std::make_shared<Network::UdpSocketNetworkServer>(
                scheduler, Network::UdpSocketNetworkServer::DefaultPeerLimit);
            udp->Port = 0;
            udp->Start();
            port = udp->Port;
            network = udp;
        }
        server = std::make_unique<LockstepNetworkServer>(network, nullptr, nullptr);
        server->ServerConfig->AllowMatchStartWithOnePlayerReady = true;
    }
    void TearDown() override {
        player.reset();
        if (server) {
            server->Dispose();
        }
        if (network) {
            network->Dispose();
        }
    }

    /// A frame of the server, of the attackers and of the player, with a little real time for the bytes. The match
    /// goes by the real time, so that a slow machine takes as long to start it.
    void Step() {
        std::this_thread::sleep_for(1ms);
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = static_cast<int>(std::clamp<std::int64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count(), 1, 100));
        last = now;
        for (auto& attacker : tcpAttackers) {
            attacker->Step(now);
        }
        for (auto& attacker : udpAttackers) {
            static_cast<void>(attacker->Poll());
        }
        const float seconds = static_cast<float>(elapsed) / 1000.0F;
        // The host's clock, by which the server's time-outs go, moves as the real time does.
        SetFrameTime(seconds);
        RunFrames();
        scheduler->Update(seconds, seconds);
        server->Update(elapsed);
        if (player) {
            player->Step(elapsed);
        }
    }
    bool StepUntil(std::chrono::steady_clock::duration bound, const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (!condition() && std::chrono::steady_clock::now() < end) {
            Step();
        }
        return condition();
    }
    [[nodiscard]] std::size_t Held() const {
        std::size_t held = 0;
        for (const auto& client : tcp->Clients()) {
            held += client.TcpClient->Reader().Held();
        }
        return held;
    }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::TcpSocketNetworkServer> tcp;
    std::shared_ptr<Network::INetworkServer> network;
    std::unique_ptr<LockstepNetworkServer> server;
    std::shared_ptr<LockstepCommandFactory> factory = std::make_shared<LockstepCommandFactory>();
    std::unique_ptr<Player> player;
    std::vector<std::unique_ptr<TcpAttacker>> tcpAttackers;
    std::vector<std::unique_ptr<Network::EnetHost>> udpAttackers;
    int port = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

struct AttackRow {
    const char* name;
    Attack attack;
    int peers;
};

class LockstepTcpAttackTest : public LockstepHostilePeerTest, public ::testing::WithParamInterface<AttackRow> {};

// Keep-alives alone, or a trickle of bytes that made whole keep-alives now and then, once held an id for as long as
// they went on, and 255 such peers kept every player out; frames begun and never finished held memory that the
// server did not count, and kept it after they had gone.
TEST_P(LockstepTcpAttackTest, APlayerGetsInAndPlaysWhileTheServerHoldsNoMoreThanItsBound) {
    const AttackRow& row = GetParam();
    StartServer(Transport::Tcp);
    for (int i = 0; i < row.peers; ++i) {
        tcpAttackers.push_back(std::make_unique<TcpAttacker>(row.attack, port));
    }
    ASSERT_TRUE(StepUntil(10s, [&] { return tcp->Clients().size() >= std::min<std::size_t>(row.peers, 255); }));

    player = std::make_unique<Player>(Transport::Tcp, factory, port);
    player->Join();
    std::size_t most = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(StepUntil(JoinBound,
                          [&] {
                              most = std::max(most, Held());
                              return player->Joined();
                          }))
        << "still out after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
        << " ms";
    // The attack goes on a while with the player in.
    StepUntil(3s, [&] {
        most = std::max(most, Held());
        return false;
    });
    EXPECT_LE(most, Network::TcpSocketNetworkServer::MaxUnfinishedBytes);
    EXPECT_TRUE(player->Joined());

    tcpAttackers.clear();
    ASSERT_TRUE(StepUntil(5s, [&] { return tcp->Clients().size() == 1; }));
    EXPECT_LE(Held(), std::size_t{1} << 16) << "those who have gone hold nothing";
    const int turn = player->lockstep->CurrentTurnNumber();
    EXPECT_TRUE(StepUntil(15s, [&] { return player->lockstep->CurrentTurnNumber() > turn + 10; }));
}

INSTANTIATE_TEST_SUITE_P(Peers, LockstepTcpAttackTest,
                         ::testing::Values(AttackRow{"KeepAlives", Attack::KeepAlives, 255},
                                           AttackRow{"Tricklers", Attack::Trickle, 300},
                                           AttackRow{"LargeFrames", Attack::LargeFrame, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A peer of the library that shows the key, from a loopback address of its own: the server bounds what one address
/// may hold.
std::unique_ptr<Network::EnetHost> UdpAttacker(int number) {
    return Network::EnetHost::Client({Network::UdpSocketNetworkServer::DefaultConnectionKey, 0, 1,
                                      Network::EnetHost::DefaultHandshakeTimeout, 0,
                                      "127.0.2." + std::to_string(number + 1)});
}

// Over UDP the library's own pings kept a peer that had only shown the key, and as many as the server had room for
// kept every player out.
TEST_F(LockstepHostilePeerTest, OverUdpPeersThatOnlyKeepAliveHoldNoRoomFromAPlayer) {
    StartServer(Transport::Udp);
    for (int i = 0; i < Network::UdpSocketNetworkServer::DefaultPeerLimit; ++i) {
        auto attacker = UdpAttacker(i);
        ASSERT_TRUE(attacker);
        ASSERT_TRUE(attacker->Connect("127.0.0.1", port));
        udpAttackers.push_back(std::move(attacker));
    }
    ASSERT_TRUE(
        StepUntil(10s, [&] { return server->ClientCount() == Network::UdpSocketNetworkServer::DefaultPeerLimit; }));

    player = std::make_unique<Player>(Transport::Udp, factory, port);
    player->Join();
    EXPECT_TRUE(StepUntil(JoinBound, [&] { return player->Joined(); }));
    EXPECT_EQ(server->ReadyPlayerCount(), 1);
    // The others are closed as their time to join runs out, which a loaded machine may bring after the player's join.
    EXPECT_TRUE(StepUntil(JoinBound, [&] { return server->ClientCount() == 1; }))
        << "every peer that did not join was closed: " << server->ClientCount() << " connections";
    EXPECT_TRUE(StepUntil(15s, [&] { return player->lockstep->CurrentTurnNumber() > 10; }));
}

class LockstepRejoinUnderAttackTest : public LockstepHostilePeerTest,
                                      public ::testing::WithParamInterface<Transport> {};

// A player whose connection drops while peers that never join hold every id, or every slot, comes back to its seat
// once the server has closed them, and plays on.
TEST_P(LockstepRejoinUnderAttackTest, APlayerWhoDropsComesBackPastThePeers) {
    const Transport transport = GetParam();
    StartServer(transport);
    player = std::make_unique<Player>(transport, factory, port);
    player->Join();
    ASSERT_TRUE(StepUntil(JoinBound, [&] { return player->Joined() && server->ReadyPlayerCount() == 1; }));

    if (transport == Transport::Tcp) {
        for (int i = 0; i < 300; ++i) {
            tcpAttackers.push_back(std::make_unique<TcpAttacker>(Attack::KeepAlives, port));
        }
        ASSERT_TRUE(StepUntil(10s, [&] { return tcp->Clients().size() == 255; }));
    } else {
        for (int i = 0; i < Network::UdpSocketNetworkServer::DefaultPeerLimit - 1; ++i) {
            auto attacker = UdpAttacker(i);
            ASSERT_TRUE(attacker);
            ASSERT_TRUE(attacker->Connect("127.0.0.1", port));
            udpAttackers.push_back(std::move(attacker));
        }
        ASSERT_TRUE(
            StepUntil(10s, [&] { return server->ClientCount() == Network::UdpSocketNetworkServer::DefaultPeerLimit; }));
    }

    // The player's own end lets go; it connects again on its next step.
    player->network->Disconnect();
    ASSERT_TRUE(StepUntil(5s, [&] { return server->ReadyPlayerCount() == 0; }));
    EXPECT_TRUE(StepUntil(JoinBound, [&] { return server->ReadyPlayerCount() == 1; })) << "the player is back";
    EXPECT_EQ(server->Clients().size(), 1U) << "in its own seat";
    const int turn = player->lockstep->CurrentTurnNumber();
    EXPECT_TRUE(StepUntil(15s, [&] { return player->lockstep->CurrentTurnNumber() > turn + 10; }));
}

INSTANTIATE_TEST_SUITE_P(Transports, LockstepRejoinUnderAttackTest, ::testing::Values(Transport::Tcp, Transport::Udp),
                         [](const auto& info) { return info.param == Transport::Tcp ? "Tcp" : "Udp"; });

} // namespace
} // namespace Orvane::Lockstep
