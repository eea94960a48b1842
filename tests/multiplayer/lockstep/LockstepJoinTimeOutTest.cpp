#include "host/Clock.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/lockstep/LockstepNetworkServer.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/Peer.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
namespace Type = LockstepMsgType;

constexpr auto JoinTimeout = std::chrono::milliseconds(250);
/// The host's frames, by which the steady clock moves.
constexpr int FrameMilliseconds = 5;

/// What a connection does before its join time-out has passed, with two seats and two players in them already when
/// `seatsTaken`.
struct JoinRow {
    const char* name;
    bool seatsTaken;
    bool sendsReady;
    bool sendsCommands;
    /// The token of a seated player whose connection has gone, as that player coming back.
    bool returning;
    bool staysConnected;
    /// When the PlayerReady goes: at once; once the server has looked and kept the connection, before it looks again;
    /// or only once the server has looked after the time-out.
    enum class When { AtOnce, JustInTime, TooLate } when = When::AtOnce;
};

/// Each row with a host that drives the server by its own clock (`Update()`) and one that gives it the time elapsed
/// (`Update(int)`).
class LockstepJoinTimeOutTest : public ::Testing::HostTest,
                                public ::testing::WithParamInterface<std::tuple<JoinRow, bool>> {
protected:
    LockstepJoinTimeOutTest() {
        server.JoinTimeout = JoinTimeout;
        SetFrameTime(static_cast<float>(FrameMilliseconds) / 1000);
        transport->Start();
    }
    ~LockstepJoinTimeOutTest() override { server.Dispose(); }

    Peer& Connect() {
        Peer& peer = *peers.emplace_back(std::make_unique<Peer>(transport));
        peer.client->Connect();
        return peer;
    }
    static void Ready(Peer& peer, const std::string& token) {
        peer.Send(Type::PlayerReady, PlayerReadyMessage(token, 0, "v1"));
    }
    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    LockstepNetworkServer server{transport, nullptr, nullptr};
    std::vector<std::unique_ptr<Peer>> peers;

    /// A frame of the host, then the server's update.
    void Step(bool byElapsedTime) {
        RunFrames();
        if (byElapsedTime) {
            server.Update(FrameMilliseconds);
        } else {
            server.Update();
        }
    }
    [[nodiscard]] static std::chrono::milliseconds Now() {
        return std::chrono::milliseconds(static_cast<std::int64_t>(Host::GetClock().RealTime() * 1000));
    }
};

// A connection once held its id for as long as it liked, joined or not; a host that drove the server by the time
// elapsed alone never had such a connection closed.
TEST_P(LockstepJoinTimeOutTest, OnlyAConnectionThatJoinsAsAPlayerKeepsItsId) {
    const auto& [row, byElapsedTime] = GetParam();
    if (row.seatsTaken || row.returning) {
        Ready(Connect(), "first");
        Ready(Connect(), "second");
        ASSERT_TRUE(server.Running());
    }
    if (row.returning) {
        peers.front()->client->Disconnect();
    }
    const auto seats = server.Clients().size();
    Peer& comer = Connect();
    const auto start = Now();
    bool readySent = false;
    bool keptByALook = false;
    bool lookedPastTimeOut = false;
    const auto ready = [&] {
        readySent = true;
        Ready(comer, row.returning ? "first" : "third");
    };
    if (row.sendsReady && row.when == JoinRow::When::AtOnce) {
        ready();
    }
    const auto end = start + JoinTimeout * 3;
    while (Now() < end) {
        // The server closes a connection only when it looks, so a PlayerReady sent between two looks is in time
        // however long the test was kept from running.
        if (row.sendsReady && !readySent &&
            ((row.when == JoinRow::When::JustInTime && keptByALook) ||
             (row.when == JoinRow::When::TooLate && lookedPastTimeOut))) {
            ready();
        }
        if (row.sendsCommands && comer.client->Connected()) {
            comer.Send(Type::Command, ServerCommandData(1, 9, {kPassCode}));
        }
        const bool pastTimeOut = Now() + std::chrono::milliseconds(FrameMilliseconds) >= start + JoinTimeout;
        Step(byElapsedTime);
        keptByALook = keptByALook || comer.client->Connected();
        lookedPastTimeOut = lookedPastTimeOut || pastTimeOut;
    }
    EXPECT_EQ(comer.client->Connected(), row.staysConnected);
    if (row.seatsTaken) {
        EXPECT_TRUE(peers[1]->client->Connected()) << "a seated player keeps its connection";
    }
    const auto connected = std::ranges::count_if(peers, [](const auto& peer) { return peer->client->Connected(); });
    EXPECT_EQ(server.ClientCount(), connected);
    EXPECT_EQ(server.Clients().size(), seats + (row.staysConnected && !row.returning ? 1 : 0))
        << "only a player who joined in time takes a seat";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LockstepJoinTimeOutTest,
    ::testing::Combine(
        ::testing::Values(JoinRow{"Silent", false, false, false, false, false},
                          JoinRow{"CommandsAlone", false, false, true, false, false},
                          JoinRow{"Joins", false, true, false, false, true},
                          JoinRow{"FindsTheSeatsTaken", true, true, false, false, false},
                          JoinRow{"ComesBackToItsSeat", true, true, false, true, true},
                          JoinRow{"JoinsJustInTime", false, true, false, false, true, JoinRow::When::JustInTime},
                          JoinRow{"JoinsTooLate", false, true, false, false, false, JoinRow::When::TooLate},
                          JoinRow{"ComesBackTooLate", true, true, false, true, false, JoinRow::When::TooLate}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "ByElapsedTime" : "ByItsClock");
    });

} // namespace
} // namespace Orvane::Lockstep
