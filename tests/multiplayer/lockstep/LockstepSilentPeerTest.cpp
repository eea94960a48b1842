/*
 * Plays a match of two over real TCP sockets on the local machine and then stops running one
 * player, to see that the server drops it and the other can finish. Server and players each have
 * their own scheduler, and a player moves only when the fixture steps it. A stopped player keeps
 * its socket open, so no closed connection gives it away; its silence has to. Frames are 10 ms of
 * game time, while the silence is measured in real time.
 */
#include "framework/core/scheduling/UpdateScheduler.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/lockstep/LockstepNetworkClient.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "multiplayer/network/tcp/TcpSocketNetworkClient.h"
#include "multiplayer/network/tcp/TcpSocketNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using namespace std::chrono_literals;

constexpr auto Silence = 500ms;

/// One player over TCP, on a scheduler of its own, so that its program can stop while its machine still answers for
/// the connection.
struct SocketPlayer : Network::INetworkMessageReceiver {
    SocketPlayer(const std::shared_ptr<LockstepCommandFactory>& factory, int port)
        : transport(std::make_shared<Network::TcpSocketNetworkClient>(scheduler, "127.0.0.1", port)),
          client(transport, lockstep, factory) {
        transport->SilenceTimeout = Silence;
        client.RegisterReceiver(this);
        // Any end counts, whatever results it carries or lacks.
        ending = client.EndReceived.Subscribe([this](const std::optional<Attributes::Attr>&) { ended = true; });
    }
    ~SocketPlayer() override {
        // The lockstep client is disposed first, while the transport it was built on still exists.
        client.Dispose();
        transport->Dispose();
    }

    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader&) override {
        statuses += data.MessageType == LockstepMsgType::ClientConnectionStatus ? 1 : 0;
    }
    void Step() {
        scheduler->Update(0.01F, 0.01F);
        lockstep->Update(10);
    }

    // The order of these members matters: the transport is built from the scheduler, and the
    // client from the transport and the lockstep client.
    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::TcpSocketNetworkClient> transport;
    std::shared_ptr<LockstepClient> lockstep = std::make_shared<LockstepClient>();
    LockstepNetworkClient client;
    TestGame game{*lockstep};
    int statuses = 0;
    bool ended = false;
    Support::Subscription ending;
};

class LockstepSilentPeerTest : public ::Testing::HostTest {
protected:
    LockstepSilentPeerTest() {
        RegisterTestCommands(*factory);
        transport->SilenceTimeout = Silence;
        // The server must listen before the players are made, because port 0 lets the system
        // choose a free port and Port() then tells them which.
        transport->Start();
        for (auto& player : players) {
            player = std::make_unique<SocketPlayer>(factory, transport->Port());
        }
    }
    // Runs before the members are destroyed, so the server is disposed while its transport and the
    // players still exist.
    ~LockstepSilentPeerTest() override { server.Dispose(); }

    /// A frame of the server and of the players whose programs run, with a little real time for the bytes.
    void Step(std::size_t running) {
        std::this_thread::sleep_for(1ms);
        scheduler->Update(0.01F, 0.01F);
        server.Update(10);
        for (std::size_t i = 0; i < running; ++i) {
            players[i]->Step();
        }
    }
    bool StepUntil(std::size_t running, const std::function<bool()>& condition) {
        // Gives up after 3,000 frames, which is at least 3 seconds of real time at 1 ms of sleep
        // each and so leaves room for the 500 ms of silence. The condition is checked once more
        // after the last frame.
        for (int frame = 0; frame < 3000; ++frame) {
            if (condition()) {
                return true;
            }
            Step(running);
        }
        return condition();
    }

    std::shared_ptr<Utils::UpdateScheduler> scheduler = std::make_shared<Utils::UpdateScheduler>();
    std::shared_ptr<Network::TcpSocketNetworkServer> transport =
        std::make_shared<Network::TcpSocketNetworkServer>(scheduler, "127.0.0.1", 0);
    LockstepNetworkServer server{transport, nullptr, nullptr};
    std::shared_ptr<LockstepCommandFactory> factory = std::make_shared<LockstepCommandFactory>();
    std::array<std::unique_ptr<SocketPlayer>, 2> players;
};

TEST_F(LockstepSilentPeerTest, APlayerWhoseProgramStopsIsDroppedAndTheOtherPlaysOnToTheEnd) {
    for (auto& player : players) {
        player->transport->Connect();
        player->client.SendPlayerReady();
    }
    ASSERT_TRUE(StepUntil(2, [&] { return players[1]->lockstep->CurrentTurnNumber() > 10; }));

    // The second player's program stops here.
    const auto stopped = std::chrono::steady_clock::now();
    // From here only player 0 is stepped. Player 1 neither reads nor writes, and the server has to
    // notice within 2 seconds, four times the timeout.
    ASSERT_TRUE(StepUntil(1, [&] { return server.ReadyPlayerCount() == 1; }));
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, Silence * 4);
    EXPECT_EQ(players[0]->statuses, 1) << "the other player hears that it has gone";

    const int turn = players[0]->lockstep->CurrentTurnNumber();
    ASSERT_TRUE(StepUntil(1, [&] { return players[0]->lockstep->CurrentTurnNumber() > turn + 20; }));
    EXPECT_TRUE(players[0]->lockstep->Connected());
    players[0]->client.SendPlayerFinish(Attributes::AttrDic{{"score", 1}});
    EXPECT_TRUE(StepUntil(1, [&] { return players[0]->ended; })) << "nobody waits for the player who has gone";
}

} // namespace
} // namespace Orvane::Lockstep
