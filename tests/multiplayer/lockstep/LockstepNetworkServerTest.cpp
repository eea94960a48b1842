#include "multiplayer/lockstep/LockstepNetworkServer.h"

#include "host/Clock.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/LaterMatchmaking.h"
#include "tests/fixtures/multiplayer_lockstep/Peer.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using Attributes::AttrDic;
using Network::ServerEvents::LogLevel;
namespace Type = LockstepMsgType;

class LockstepNetworkServerTest : public ::Testing::HostTest {
protected:
    // The parameter is moved into link, and the server is then built from link. This relies on
    // link and transport being declared before server, since members are initialised in
    // declaration order. With the default null the server has no matchmaking.
    explicit LockstepNetworkServerTest(std::shared_ptr<Matchmaking::IMatchmakingServer> matchmaking = nullptr)
        : link(std::move(matchmaking)), server(transport, link, nullptr) {
        server.SendLog = [this](const Network::ServerEvents::Log& log, bool) {
            // Errors go into both lists, so Logged finds a message of either kind while a test can
            // still compare the complete list of errors.
            logs.push_back(log.Message);
            if (log.Level == LogLevel::Error) {
                errors.push_back(log.Message);
            }
        };
        server.SendMetric = [this](const Network::ServerEvents::Metric& metric) { metrics.push_back(metric.Stat); };
        server.SendTrack = [this](const std::string& name, const AttrDic& data, Base::ErrorDelegate) {
            tracks.emplace_back(name, data);
        };
        // The transport starts after the hooks are set, so whatever the server reports from then
        // on is collected.
        transport->Start();
    }
    // Disposing in the destructor body, before members are destroyed, keeps the vectors that the
    // hooks write to alive while the server shuts down.
    ~LockstepNetworkServerTest() override { server.Dispose(); }

    // Opens a new connection on each call, even for a token that already has one, which is how
    // tests bring a player back on a second connection. With ready false the peer is connected but
    // holds no seat. The Peer lives on the heap, so the returned reference stays valid when the
    // vector grows.
    Peer& Join(const std::string& token, bool ready = true) {
        Peer& peer = *peers.emplace_back(std::make_unique<Peer>(transport));
        peer.client->Connect();
        if (ready) {
            Ready(peer, token);
        }
        return peer;
    }
    // The turn is where a returning player says it stands: the server resends from there, and 0
    // asks for the match from its beginning.
    static void Ready(Peer& peer, const std::string& token, int turn = 0) {
        peer.Send(Type::PlayerReady, PlayerReadyMessage(token, turn, "v1"));
    }
    static void Finish(Peer& peer, int score) { peer.Send(Type::PlayerFinish, AttrMessage(AttrDic{{"score", score}})); }
    /// What the end told each player, where player i finished with the score 10 + i: 'r' its result, 'n' an end
    /// without data, '?' other data, '-' no end.
    static std::string Told(const std::vector<Peer*>& players) {
        // The index is the position in the given vector, not the server's player number. Two
        // players of whom only the second was told, with the score 11, give "-r".
        std::string told;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i]->Count(Type::ClientEnd) == 0) {
                told += '-';
            } else if (const auto data = players[i]->Last<AttrMessage>(Type::ClientEnd).Data) {
                // Last is reached only after Count has found an end, so it has a message to read.
                told += *data == Attributes::Attr(AttrDic{{"score", 10 + static_cast<int>(i)}}) ? 'r' : '?';
            } else {
                told += 'n';
            }
        }
        return told;
    }
    // The 9 is a false player number on purpose: the server must put the sender's own number in
    // its place.
    static void Move(Peer& peer, std::uint32_t id) { peer.Send(Type::Command, ServerCommandData(id, 9, {kPassCode})); }
    /// In frames, as a host drives it: the local client runs before the producer's clock moves on.
    void RunMatch(int milliseconds) {
        // Whole frames of 10 ms are run, so 1200 gives 120 updates and a value that is no multiple
        // of 10 is rounded up.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
            server.Update(10);
        }
    }
    [[nodiscard]] bool Logged(const std::string& text) const {
        // The whole message must match, prefix included; part of a message is not found.
        return std::ranges::find(logs, "Lockstep: " + text) != logs.end();
    }

    std::shared_ptr<Network::LocalNetworkServer> transport = std::make_shared<Network::LocalNetworkServer>();
    std::shared_ptr<Matchmaking::IMatchmakingServer> link;
    LockstepNetworkServer server;
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<std::string> logs, errors, metrics;
    std::vector<std::pair<std::string, AttrDic>> tracks;
};

TEST_F(LockstepNetworkServerTest, TwoReadyPlayersStartTheMatch) {
    Peer& a = Join("a");
    // One ready player is not enough by default; the track checked at the end shows a maximum of
    // two.
    EXPECT_FALSE(server.Running());
    Peer& b = Join("b");
    ASSERT_TRUE(server.Running());
    // The server's clock begins at -2000 while the clients are told -3000, so clients run 1000 ms
    // behind it. Later expectations build on both numbers.
    EXPECT_EQ(server.UpdateTime(), -2000);
    for (const Peer* peer : {&a, &b}) {
        EXPECT_EQ(peer->Types(), (std::vector<std::uint8_t>{Type::ClientSetup, Type::ClientStart}));
        const auto start = peer->Last<ClientStartMessage>(Type::ClientStart);
        EXPECT_EQ(start.StartTime, -3000);
        EXPECT_EQ(start.PlayerIds, (std::vector<std::string>{"a", "b"}));
    }
    EXPECT_EQ(metrics, std::vector<std::string>{"multiplayer.lockstep.match_start"});
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].second.Get("lockstep_server_config")["max_players"].ToInt(), 2);
}

TEST_F(LockstepNetworkServerTest, AMatchAfterAnEndedOneStartsOnlyOnAServerStartedAgainAndIsLogged) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    Finish(a, 10);
    Finish(b, 11);
    ASSERT_FALSE(server.Running());
    // No error so far, so the one expected below must come from the second match.
    EXPECT_TRUE(errors.empty());
    // Restarting the transport frees the seats of the ended match; c and d then get a match of
    // their own, which starts in spite of the logged error.
    transport->Stop();
    transport->Start();
    Join("c");
    Join("d");
    EXPECT_TRUE(server.Running());
    EXPECT_EQ(errors, std::vector<std::string>{"Lockstep: Trying to Start a match that has already ended!"});
}

TEST_F(LockstepNetworkServerTest, OnePlayerMayStartWhenAllowed) {
    // Must be set before the join, because the ready message inside Join already decides whether
    // the match starts.
    server.ServerConfig->AllowMatchStartWithOnePlayerReady = true;
    Join("a");
    EXPECT_TRUE(server.Running());
}

TEST_F(LockstepNetworkServerTest, CommandsOfReadyPlayersGoOutAsTurnsWithTheSendersNumber) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    // Connected but never ready: its command must not enter a turn, and no turn may be sent to it.
    Peer& idle = Join("idle", false);
    // From -2000 the clock reaches 300, which completes three turns of 100 ms, all empty. The
    // moves sent next fall into the fourth.
    server.Update(2300);
    Move(b, 5);
    Move(idle, 6);
    server.Update(100);
    for (const Peer* peer : {&a, &b}) {
        ASSERT_EQ(peer->Count(Type::Turn), 1);
        const IO::Bytes& turn = std::ranges::find(peer->received, Type::Turn, &Peer::Received::type)->body;
        // Both players get the same bytes: one command with b's id 5 and b's number 1 instead of
        // the 9 that Move wrote. The idle peer's id 6 is absent.
        EXPECT_EQ(turn, (IO::Bytes{1, 5, 0, 0, 0, 1, 1, 0, 0, 0, kPassCode}));
    }
    EXPECT_EQ(a.Count(Type::EmptyTurns), 3);
    EXPECT_EQ(idle.Count(Type::Turn), 0);
}

// A seat is taken by a new token only while there is room and the match has not begun, and one connection holds one.
TEST_F(LockstepNetworkServerTest, SeatsAreNotGivenAwayBeyondTheMatch) {
    server.ServerConfig->MaxPlayers = 3;
    Peer& a = Join("a");
    // A second token on the same connection must not take a second seat. If it did, a, a2 and b
    // would fill the three seats and the match would already run after b joins.
    Ready(a, "a2");
    Peer& b = Join("b");
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(server.Clients().size(), 2u);
    Join("c");
    ASSERT_TRUE(server.Running());
    Peer& late = Join("d");
    // The late connection leaves the list of clients at three and is not sent a start.
    EXPECT_EQ(server.Clients().size(), 3u);
    EXPECT_EQ(late.Count(Type::ClientStart), 0);
    EXPECT_EQ(b.Last<ClientStartMessage>(Type::ClientStart).PlayerIds, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LockstepNetworkServerTest, AReturningPlayerCatchesUpAndTheOthersHearOfIt) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    // This brings the clock to 0, so the move that follows lands in the first turn and the
    // remaining 400 ms give four empty turns.
    server.Update(2000);
    Move(a, 1);
    server.Update(500);
    a.client->Disconnect();
    EXPECT_EQ(b.Last<ClientChangedConnectionStatusMessage>(Type::ClientConnectionStatus).Connected, false);
    server.Update(300);

    // Cleared so that the types read below are only those of the return.
    a.received.clear();
    a.client->Connect();
    Ready(a, "a", 0);
    const auto types = a.Types();
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], Type::ClientSetup);
    EXPECT_EQ(types[1], Type::ClientStart);
    // A returning player is given the clients' present time, not the -3000 of the original start.
    EXPECT_EQ(a.Last<ClientStartMessage>(Type::ClientStart).StartTime, server.ClientUpdateTime());
    EXPECT_EQ(types[2], Type::Turn);
    // Seven is the four empty turns before the drop and the three in the 300 ms after it.
    EXPECT_EQ(a.Last<EmptyTurnsMessage>(Type::EmptyTurns).EmptyTurns, 7) << "the empty turns after it, in one message";

    // Listed by its own word, the player counts its first return as its first connection, and its second as a return.
    EXPECT_EQ(b.Count(Type::ClientConnectionStatus), 1);
    a.client->Disconnect();
    a.client->Connect();
    // Eight turns have passed in the 800 ms of play, so this report says that none is missing.
    Ready(a, "a", 8);
    EXPECT_TRUE(b.Last<ClientChangedConnectionStatusMessage>(Type::ClientConnectionStatus).Connected);

    // A report from beyond the match asks for nothing that does not exist.
    a.client->Disconnect();
    a.received.clear();
    a.client->Connect();
    Ready(a, "a", -2000000000);
    // A negative report is treated like 0: the one turn with a command is sent, once.
    EXPECT_EQ(a.Count(Type::Turn), 1);
    a.client->Disconnect();
    a.received.clear();
    a.client->Connect();
    Ready(a, "a", 2000000000);
    // A report far ahead of the match gets the setup and the start but no turns.
    EXPECT_EQ(a.Types(), (std::vector<std::uint8_t>{Type::ClientSetup, Type::ClientStart}));
}

// A player who comes back before its old connection is seen to close is caught up on the new one; the old one is told
// why it has lost the seat, and closed.
TEST_F(LockstepNetworkServerTest, AReturnOnANewConnectionCatchesUpAtOnce) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    server.Update(2300);
    // The first connection is still open here, so the server has two connections with one token
    // and must move the seat.
    Peer& again = Join("a");
    ASSERT_EQ(a.Count(Type::ClientEnd), 1);
    EXPECT_EQ(a.Last<AttrMessage>(Type::ClientEnd).Data,
              Attributes::Attr(AttrDic{{std::string(LockstepNetworkServer::EndReasonKey),
                                        std::string(LockstepNetworkServer::SeatTakenReason)}}));
    EXPECT_FALSE(a.client->Connected());
    // The seat moved rather than doubled: a and b are still two clients.
    EXPECT_EQ(server.ClientCount(), 2);
    EXPECT_EQ(again.Count(Type::ClientStart), 1);
    // Three turns were completed in 2300 ms from -2000, and they arrive as one message.
    EXPECT_EQ(again.Last<EmptyTurnsMessage>(Type::EmptyTurns).EmptyTurns, 3);
    const int before = a.Count(Type::EmptyTurns);
    server.Update(100);
    EXPECT_EQ(a.Count(Type::EmptyTurns), before);
    // One message for the catch-up and one for the live turn. The other player, never away,
    // received its four turns singly.
    EXPECT_EQ(again.Count(Type::EmptyTurns), 2);
    EXPECT_EQ(b.Count(Type::EmptyTurns), 4);
}

// The id of a player who left goes to the next connection; that one must not act for the player.
TEST_F(LockstepNetworkServerTest, ANewcomerWithADepartedPlayersIdCannotActForIt) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    // Read while a is still connected, to be compared with the id the newcomer receives.
    const std::uint8_t id = a.client->ClientId();
    server.Update(2000);
    a.client->Disconnect();
    Peer& stranger = Join("s", false);
    // Without the reused id the remaining checks would prove nothing, so the test stops here if it
    // differs.
    ASSERT_EQ(stranger.client->ClientId(), id);
    Move(stranger, 1);
    Finish(stranger, 3);
    // The clock passes from 0 to 100 and completes one turn, which would carry the stranger's
    // command had it been accepted.
    server.Update(100);
    EXPECT_EQ(b.Count(Type::Turn), 0);
    EXPECT_TRUE(server.PlayerResults().empty());
}

TEST_F(LockstepNetworkServerTest, EveryFinishEndsTheMatchAndEachPlayerGetsItsOwnResult) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    Finish(a, 10);
    EXPECT_TRUE(server.Running());
    // A second finish from the same player must not replace the first: the end below still carries
    // 10.
    Finish(a, 99);
    Finish(b, 20);
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(a.Last<AttrMessage>(Type::ClientEnd).Data, Attributes::Attr(AttrDic{{"score", 10}}));
    EXPECT_EQ(b.Last<AttrMessage>(Type::ClientEnd).Data, Attributes::Attr(AttrDic{{"score", 20}}));
    EXPECT_EQ(metrics.back(), "multiplayer.lockstep.match_end");
    EXPECT_EQ(tracks.back().second.Get("match_result").AsDic().Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Logged("Ended"));
}

TEST_F(LockstepNetworkServerTest, AMatchThatTheGameSaysIsOverEndsAtTheFirstFinish) {
    // With the game confirming the end, one finish is enough although b is still playing.
    server.HasMatchEnded = [] { return true; };
    Peer& a = Join("a");
    Peer& b = Join("b");
    Finish(a, 1);
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(a.Last<AttrMessage>(Type::ClientEnd).Data, Attributes::Attr(AttrDic{{"score", 1}}));
    ASSERT_EQ(b.Count(Type::ClientEnd), 1) << "a player without a result is still told that the match is over";
    EXPECT_EQ(b.Last<AttrMessage>(Type::ClientEnd).Data, std::nullopt);
}

TEST_F(LockstepNetworkServerTest, AFinishTheGameDisputesEndsTheMatchAfterTheTimeOut) {
    // The game contradicts the finish, so the server logs the dispute and waits for its time-out
    // instead of ending.
    server.HasMatchEnded = [] { return false; };
    Peer& a = Join("a");
    Join("b");
    Finish(a, 1);
    EXPECT_TRUE(Logged("Player said that match ended but game says it had not."));
    // The time-out must lie between the two checks: still running 9 s after the finish, ended
    // after 10.5 s. The update without an argument takes the time from the host's clock.
    RunSeconds(9);
    server.Update();
    EXPECT_TRUE(server.Running());
    RunSeconds(1.5f);
    server.Update();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(errors, std::vector<std::string>{"Lockstep: Timed Out After Player Said Game Was Over"});
}

TEST_F(LockstepNetworkServerTest, AResultChangedAtTheEndIsReportedAsCorrected) {
    // The listener gets the results by reference and changes player 0's score in place, before
    // they are sent. The subscription is held in a variable because the listener is active only as
    // long as it is kept.
    const auto subscription = server.MatchFinished.Subscribe(
        [](LockstepNetworkServer::Results& results, AttrDic&) { results.Set(0, AttrDic{{"score", 0}}); });
    Peer& a = Join("a");
    Peer& b = Join("b");
    Finish(a, 10);
    Finish(b, 20);
    // The correction is reported under its own metric as the last one, and a receives 0 instead of
    // the 10 it sent.
    EXPECT_EQ(metrics.back(), "multiplayer.lockstep.match_corrected");
    EXPECT_TRUE(tracks.back().second.ContainsKey("match_result_corrected"));
    EXPECT_EQ(a.Last<AttrMessage>(Type::ClientEnd).Data, Attributes::Attr(AttrDic{{"score", 0}}));
}

TEST_F(LockstepNetworkServerTest, ADisconnectionAfterTheOthersFinishedEndsTheMatch) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    Finish(b, 2);
    EXPECT_TRUE(server.Running());
    // This relies on the default of FinishOnClientDisconnection. The table below shows that the
    // same steps leave the match running when it is off.
    a.client->Disconnect();
    EXPECT_FALSE(server.Running());
    EXPECT_EQ(b.Count(Type::ClientEnd), 1);
}

// One row of the end table. A step is a letter and a single digit, and the digit indexes the
// players in the order they joined.
struct EndCase {
    std::string name;
    int players;
    bool finishOnDisconnection;
    /// "f1" is player 1's finish, "d1" its disconnection.
    std::vector<std::string> steps;
    bool ended;
    /// What each player got from the match: 'r' a ClientEnd with its result, 'n' one without data, '-' none.
    std::string told;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure.
    friend void PrintTo(const EndCase& row, std::ostream* out) { *out << row.name; }
};

class LockstepEndTest : public LockstepNetworkServerTest, public ::testing::WithParamInterface<EndCase> {};

// Who finished, who left and who still plays decide whether the match ends, and when it does, every player still
// connected hears it.
TEST_P(LockstepEndTest, TheMatchEndsOnceEveryPlayerLeftHasFinishedAndTellsEveryoneConnected) {
    const EndCase& row = GetParam();
    // The limits are set before the joins because the last join starts the match.
    server.ServerConfig->MaxPlayers = static_cast<std::uint8_t>(row.players);
    server.ServerConfig->FinishOnClientDisconnection = row.finishOnDisconnection;
    std::vector<Peer*> players;
    for (int i = 0; i < row.players; ++i) {
        players.push_back(&Join(std::string(1, static_cast<char>('a' + i))));
    }
    ASSERT_TRUE(server.Running());
    // Takes the clock past the start to 500, so the steps happen during play.
    server.Update(2500);
    for (const std::string& step : row.steps) {
        // Reads one digit only, so a row can address players 0 to 9.
        const int player = step[1] - '0';
        if (step[0] == 'f') {
            // The score must follow the 10 + i rule that Told uses to recognise a player's own
            // result.
            Finish(*players[player], 10 + player);
        } else {
            players[player]->client->Disconnect();
        }
        server.Update(100);
    }
    EXPECT_EQ(!server.Running(), row.ended);
    for (int i = 0; i < row.players; ++i) {
        // Told looks at the last end only and would not notice a second one, so the count is
        // checked separately.
        EXPECT_LE(players[i]->Count(Type::ClientEnd), 1) << "player " << i;
    }
    EXPECT_EQ(Told(players), row.told);
}

// A match ends once nobody who still counts is left to finish. A player who finished and then left
// never holds it up, whatever the switch says. The switch decides about a player who leaves
// unfinished: the steps f1, d0 end the match and give "-r" with it on, and leave it running with
// "--" with it off. A leaver alone ends nothing while another player has yet to finish.
INSTANTIATE_TEST_SUITE_P(
    , LockstepEndTest,
    ::testing::Values(
        EndCase{"BothFinish", 2, true, {"f0", "f1"}, true, "rr"},
        EndCase{"OneLeavesUnfinished", 2, true, {"d0"}, false, "--"},
        EndCase{"FinishedThenLeft", 2, true, {"f0", "d0"}, false, "--"},
        EndCase{"FinishedThenLeftAndTheOtherFinishes", 2, true, {"f0", "d0", "f1"}, true, "-r"},
        EndCase{"FinishedThenLeftAndTheOtherFinishesWithoutDropEnd", 2, false, {"f0", "d0", "f1"}, true, "-r"},
        EndCase{"TheOtherLeavesAfterAFinish", 2, true, {"f1", "d0"}, true, "-r"},
        EndCase{"TheOtherLeavesAfterAFinishWithoutDropEnd", 2, false, {"f1", "d0"}, false, "--"},
        EndCase{"OfThreeOneFinishedThenLeftAndOneFinishes", 3, true, {"f0", "d0", "f1"}, false, "---"},
        EndCase{"OfThreeOneFinishedThenLeftAndTheRestFinish", 3, true, {"f0", "d0", "f1", "f2"}, true, "-rr"},
        EndCase{"OfThreeTheRestFinishWithoutDropEnd", 3, false, {"f0", "d0", "f1", "f2"}, true, "-rr"},
        EndCase{"OfThreeOneFinishedAndTwoLeft", 3, true, {"f0", "d0", "d1"}, false, "---"},
        EndCase{"OfThreeOneFinishedTwoLeftAndTheLastFinishes", 3, true, {"f0", "d0", "d1", "f2"}, true, "--r"},
        EndCase{"OfThreeTwoFinishAndTheLastLeaves", 3, true, {"f0", "f1", "d2"}, true, "rr-"},
        EndCase{"OfThreeTwoFinishAndTheLastLeavesWithoutDropEnd", 3, false, {"f0", "f1", "d2"}, false, "---"},
        EndCase{"OfThreeOneFinishesAndOneLeaves", 3, true, {"f0", "d1"}, false, "---"}),
    [](const auto& info) { return info.param.name; });

// A malformed body from a peer is dropped without harm to the match or the other players.
TEST_F(LockstepNetworkServerTest, GarbageFromAPeerLeavesTheMatchRunning) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    server.Update(2000);
    // The fixed seed gives the same messages on each run, so a failure can be repeated.
    Utils::XRandom random(5);
    for (int i = 0; i < 3000; ++i) {
        IO::Bytes body(random.Range(0, 24));
        for (std::uint8_t& byte : body) {
            byte = static_cast<std::uint8_t>(random.Range(0, 256));
        }
        // The sender holds a seat, so its garbage is not turned away merely for coming from a
        // stranger.
        a.SendRaw(static_cast<std::uint8_t>(random.Range(2, 11)), body);
        // One update per 30 messages makes 100 updates, or 1000 ms, so commands that happen to
        // decode also pass through the turns.
        if (i % 30 == 0) {
            server.Update(10);
        }
    }
    EXPECT_TRUE(server.Running());
    // Both kinds are added up because the garbage may or may not have put a command into a given
    // turn; only the number of turns is certain.
    const int turns = b.Count(Type::Turn) + b.Count(Type::EmptyTurns);
    Move(b, 1);
    server.Update(100);
    EXPECT_EQ(b.Count(Type::Turn) + b.Count(Type::EmptyTurns), turns + 1);
}

// One row of the flood table: length, count and everyFrames set the load, so 5, 50 and 1 mean
// fifty commands of 5 bytes in each 10 ms frame, or 5000 a second.
struct FloodCase {
    std::string name;
    /// The length of each command the first player sends, and how many it sends every so many frames of 10 ms.
    std::size_t length;
    int count;
    int everyFrames;
    /// What its ClientEnd says, or empty when it plays on.
    std::string reason;

    friend void PrintTo(const FloodCase& row, std::ostream* out) { *out << row.name; }
};

class LockstepSendBoundTest : public LockstepNetworkServerTest, public ::testing::WithParamInterface<FloodCase> {
protected:
    // Measures what the server holds for a rejoin, from both players' commands.
    [[nodiscard]] std::size_t KeptBytes() const {
        std::size_t bytes = 0;
        for (const auto& turn : server.GetLockstepTurnsEnumerator()) {
            for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
                // The 9 is what a record takes besides its command: the turn with a single
                // one-byte command checked earlier is 11 bytes long, of which one is the count of
                // commands.
                bytes += 9 + command.Command().size();
            }
        }
        return bytes;
    }
};

// A seated player's well-formed commands were bounded in count alone: records of 4 KiB, or thousands of small moves a
// second, grew what the server kept for a rejoin without end, and were relayed to every player.
TEST_P(LockstepSendBoundTest, APlayerWhoSendsTooMuchIsToldAndClosedAndTheOtherPlaysOn) {
    const FloodCase& row = GetParam();
    Peer& flooder = Join("flooder");
    Peer& other = Join("other");
    ASSERT_TRUE(server.Running());
    // Brings the clock to 0, so the 300 frames that follow cover exactly 30 turns.
    RunMatch(2000);
    const int before = other.Count(Type::Turn) + other.Count(Type::EmptyTurns);
    std::uint32_t id = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // The frame test is part of the loop condition, so nothing is sent on the other frames.
        // With 200 commands every 100 frames, bursts come at frames 0, 100 and 200.
        for (int i = 0; frame % row.everyFrames == 0 && i < row.count; ++i) {
            flooder.Send(Type::Command, ServerCommandData(++id, 0, IO::Bytes(row.length, kPassCode)));
        }
        if (frame % 10 == 0) {
            // The ids start at 100000, above the at most 15000 that the flooder reaches, so the
            // two players' commands stay apart.
            Move(other, 100000 + frame);
        }
        server.Update(10);
    }
    // The 3 s of the match and the players' allowance, twice over.
    const std::size_t bound = 2 * (LockstepServer::MatchBytesAllowance + 3 * LockstepServer::MatchBytesPerSecond);
    // The bound depends on the length of play and not on the load, so the same limit has to hold
    // for each row.
    EXPECT_LE(KeptBytes(), bound);
    if (row.reason.empty()) {
        EXPECT_EQ(flooder.Count(Type::ClientEnd), 0);
        EXPECT_TRUE(flooder.client->Connected());
    } else {
        ASSERT_EQ(flooder.Count(Type::ClientEnd), 1);
        EXPECT_EQ(flooder.Last<AttrMessage>(Type::ClientEnd).Data,
                  Attributes::Attr(AttrDic{{"reason", Attributes::AttrString(row.reason)}}));
        EXPECT_FALSE(flooder.client->Connected());
        // Only the other player is still counted as ready once the flooder has been closed.
        EXPECT_EQ(server.ReadyPlayerCount(), 1);
    }
    EXPECT_TRUE(server.Running());
    EXPECT_EQ(other.Count(Type::ClientEnd), 0);
    EXPECT_EQ(other.Count(Type::Turn) + other.Count(Type::EmptyTurns), before + 30) << "a turn every 100 ms";
    // A set of ids is used so that a move relayed twice cannot hide one that was lost. Player
    // number 1 is the other player, who joined second.
    std::set<std::uint32_t> moves;
    for (const auto& turn : server.GetLockstepTurnsEnumerator()) {
        for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
            if (command.PlayerNumber == 1) {
                moves.insert(command.Id());
            }
        }
    }
    EXPECT_EQ(moves.size(), 30U) << "every move of the other player is in the turns";
}

// The first two rows tell the limits apart: 4096 bytes is refused for the length of one command,
// while 1024 is allowed singly but five in each frame are too much together. The last two must
// pass: 200 moves at once come to 2800 bytes by the measure of KeptBytes, and then there is a
// second's pause.
INSTANTIATE_TEST_SUITE_P(, LockstepSendBoundTest,
                         ::testing::Values(FloodCase{"RecordsOf4KiB", 4096, 5, 1, "command_too_long"},
                                           FloodCase{"RecordsOfTheLongestCommand", 1024, 5, 1, "sent_too_much"},
                                           FloodCase{"FiveThousandSmallMovesASecond", 5, 50, 1, "sent_too_much"},
                                           FloodCase{"AMoveEveryTurn", 5, 1, 10, ""},
                                           FloodCase{"ABurstOfMoves", 5, 200, 100, ""}),
                         [](const auto& info) { return info.param.name; });

class LockstepMatchmakingServerTest : public LockstepNetworkServerTest {
protected:
    LockstepMatchmakingServerTest() : LockstepNetworkServerTest(std::make_shared<LaterMatchmaking>()) {}

    // Borrowed from link, which owns it. The cast works here because the base fixture, and link
    // with it, is complete before this member is initialised.
    LaterMatchmaking* matchmaking = dynamic_cast<LaterMatchmaking*>(link.get());
};

// While the players are being loaded a player may come and go; the match starts once, when they arrive.
TEST_F(LockstepMatchmakingServerTest, TheMatchStartsOnceWhenThePlayersArrive) {
    int starts = 0;
    const auto counting = server.BeforeMatchStarts.Subscribe([&] { ++starts; });
    Peer& a = Join("a");
    Join("b");
    ASSERT_EQ(matchmaking->loads.size(), 1u);
    // The load is asked for once the seats are full, with the tokens in seat order.
    EXPECT_EQ(matchmaking->loads[0], (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(matchmaking->versions->Get("a").ToString(), "v1");
    EXPECT_FALSE(server.Running());

    // Leaving and coming back while the load is pending must not ask for a second one.
    a.client->Disconnect();
    a.client->Connect();
    Ready(a, "a");
    EXPECT_EQ(matchmaking->loads.size(), 1u);

    // The answer names a and c but not b. The match starts at once, c gets a third seat without
    // having connected, and b keeps its own.
    matchmaking->Answer(R"({"player1_token": "a", "player_1": {"id": 12}, "player2_token": "c"})");
    EXPECT_TRUE(server.Running());
    // A second answer must change nothing; the count of starts below would show a restart.
    matchmaking->Answer(R"({"player1_token": "a"})");
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(a.Count(Type::ClientStart), 1);
    ASSERT_EQ(server.Clients().size(), 3u);
    EXPECT_EQ(server.Clients()[0].PlayerId, 12);
    EXPECT_EQ(server.Clients()[2].PlayerToken, "c");
}

// The backend's results go to the players it names, and the others still hear that the match is over.
TEST_F(LockstepMatchmakingServerTest, ThePlayersTheBackendLeavesOutGetAnEndWithoutResult) {
    // The custom data is needed here: without it the server does not notify the backend, as the
    // next test shows.
    const auto custom =
        server.MatchFinished.Subscribe([](LockstepNetworkServer::Results&, AttrDic& data) { data.Set("mode", 1); });
    Peer& a = Join("a");
    Peer& b = Join("b");
    matchmaking->Answer(R"({"player1_token": "a", "player2_token": "b"})");
    Finish(a, 1);
    Finish(b, 2);
    ASSERT_TRUE(matchmaking->notified);
    EXPECT_EQ(a.Count(Type::ClientEnd) + b.Count(Type::ClientEnd), 0) << "the results come from the backend";
    // Plays the backend's reply by hand. The results are keyed by token, and leaving out b is the
    // point of the test.
    server.OnResultsReceived(AttrDic{{"a", AttrDic{{"score", 5}}}});
    EXPECT_EQ(a.Last<AttrMessage>(Type::ClientEnd).Data, Attributes::Attr(AttrDic{{"score", 5}}));
    ASSERT_EQ(b.Count(Type::ClientEnd), 1);
    EXPECT_EQ(b.Last<AttrMessage>(Type::ClientEnd).Data, std::nullopt);
}

// A match whose results cannot go to the backend once left its players waiting for an end that never came.
TEST_F(LockstepMatchmakingServerTest, AnEndTheBackendIsNotToldOfStillReachesThePlayers) {
    Peer& a = Join("a");
    Peer& b = Join("b");
    matchmaking->Answer(R"({"player1_token": "a", "player2_token": "b"})");
    Finish(a, 1);
    Finish(b, 2);
    EXPECT_FALSE(matchmaking->notified);
    // No listener adds custom data here, so the backend is not told. The players then get an end
    // without data, although both had sent a result.
    EXPECT_EQ(errors, std::vector<std::string>{"Lockstep: Player Result or Custom Data is Empty!"});
    for (const Peer* peer : {&a, &b}) {
        ASSERT_EQ(peer->Count(Type::ClientEnd), 1);
        EXPECT_EQ(peer->Last<AttrMessage>(Type::ClientEnd).Data, std::nullopt);
    }
}

struct EndWayCase {
    std::string name;
    int players;
    /// "local": a local player takes part besides the remote ones, and is ready first; "backend": with matchmaking;
    /// "over" or "disputed": the game's `HasMatchEnded` answers true or false (without either, the game sets none).
    std::string setup;
    /// "f1" is player 1's finish, "d1" its drop and "r1" its return on a new connection (the old one, if still open,
    /// is closed); "F" the local player's finish; "S" the match server's `Stop` and "X" its `Dispose`; "T" the
    /// time-out after a finish that the game disputes. From the backend: "ok" the results it was told, "first" only
    /// the first player's, "err" an error, and "wait" its time-out passing without an answer.
    std::vector<std::string> steps;
    bool ended;
    /// What each remote player got on its latest connection: 'r' a ClientEnd with its result, 'n' one without data,
    /// '-' none.
    std::string told;

    // A plain substring search, which lets a setup combine words such as "local over". A new word
    // must therefore not contain one already in use.
    [[nodiscard]] bool Has(const std::string& word) const { return setup.find(word) != std::string::npos; }
    friend void PrintTo(const EndWayCase& row, std::ostream* out) { *out << row.name; }
};

class LockstepEndWayTest : public LockstepNetworkServerTest, public ::testing::WithParamInterface<EndWayCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the row can already
    // choose the matchmaking here.
    LockstepEndWayTest()
        : LockstepNetworkServerTest(GetParam().Has("backend") ? std::make_shared<LaterMatchmaking>() : nullptr) {
        RegisterTestCommands(factory);
        // Short enough for the "wait" step, which lets 2.5 s pass.
        server.ResultsTimeout = std::chrono::seconds(2);
        // Null in rows without "backend", since casting a null link gives null.
        if (matchmaking) {
            // With the players answered at once, the match runs as soon as the last one is ready,
            // which the test asserts after the joins.
            matchmaking->AnswerAtOnce = true;
        }
    }

    LaterMatchmaking* matchmaking = dynamic_cast<LaterMatchmaking*>(link.get());
    LockstepClient local;
    LockstepCommandFactory factory;
};

// However a match ends, every player still connected hears it once, with its result or without one, and so does one
// who comes back after the end; the match does not start again.
TEST_P(LockstepEndWayTest, EveryWayAMatchEndsTellsEveryPlayerStillConnected) {
    const EndWayCase& row = GetParam();
    // The local player takes a seat too, so the limit grows by one; otherwise the match would
    // start before the last remote player joined.
    server.ServerConfig->MaxPlayers = static_cast<std::uint8_t>(row.players + (row.Has("local") ? 1 : 0));
    if (row.Has("over") || row.Has("disputed")) {
        server.HasMatchEnded = [over = row.Has("over")] { return over; };
    }
    // Gives the backend rows the custom data without which the server would not notify the
    // backend.
    const auto custom =
        server.MatchFinished.Subscribe([](LockstepNetworkServer::Results&, AttrDic& data) { data.Set("mode", 1); });
    if (row.Has("local")) {
        server.RegisterLocalClient(&local, &factory);
        // Ready before the remote players join, so the local player has number 0 and the remote
        // ones follow.
        server.LocalPlayerReady("me");
    }
    const auto token = [](int player) { return std::string(1, static_cast<char>('a' + player)); };
    std::vector<Peer*> players;
    for (int i = 0; i < row.players; ++i) {
        players.push_back(&Join(token(i)));
    }
    ASSERT_TRUE(server.Running());
    server.Update(2500);
    for (const std::string& step : row.steps) {
        // Only a letter with a digit names a player. "f1" gives 1, while "ok" also has two
        // characters but gives -1.
        const int player = step.size() == 2 && std::isdigit(step[1]) ? step[1] - '0' : -1;
        // Whole words are compared before first letters. "first" begins with an f and would
        // otherwise be taken as a finish of player -1.
        if (step == "F") {
            server.LocalPlayerFinish(AttrDic{{"score", 9}});
        } else if (step == "S") {
            server.Stop();
        } else if (step == "X") {
            server.Dispose();
            // Skips the update below, as the server has just been disposed.
            continue;
        } else if (step == "T") {
            // One second beyond the configured time-out; the update that follows is what notices
            // it.
            RunSeconds(static_cast<float>(server.ServerConfig->MatchEndedWithoutConfirmationTimeout) + 1);
            server.Update();
        } else if (step == "ok") {
            // Hands back exactly what the server reported. The call to value throws if the backend
            // was never notified, so a wrong row fails here.
            matchmaking->delegate->OnResultsReceived(matchmaking->notified.value());
        } else if (step == "first") {
            matchmaking->delegate->OnResultsReceived(AttrDic{{"a", matchmaking->notified.value().Get("a")}});
        } else if (step == "err") {
            matchmaking->delegate->OnError(Base::Error(7, "unavailable"));
        } else if (step == "wait") {
            RunSeconds(2.5f);
            server.Update();
        } else if (step[0] == 'f') {
            Finish(*players[player], 10 + player);
        } else if (step[0] == 'd') {
            players[player]->client->Disconnect();
        } else if (step[0] == 'r') {
            // Replaces the pointer only: the old Peer stays in peers, so Told sees the latest
            // connection while the loop below checks the old one as well.
            players[player] = &Join(token(player));
        }
        server.Update(100);
    }
    EXPECT_EQ(!server.Running(), row.ended);
    for (const auto& peer : peers) {
        // Goes over the connections, not the players, so an end sent to both the old and the new
        // connection of one player is allowed.
        EXPECT_LE(peer->Count(Type::ClientEnd), 1) << "a connection is told the end once";
    }
    EXPECT_EQ(Told(players), row.told);
    if (row.Has("local")) {
        EXPECT_EQ(local.Running(), !row.ended) << "the local player's clock stops with the match";
    }
    // The message is compared whole, so this counts starts and nothing that merely begins with the
    // word.
    EXPECT_EQ(std::ranges::count(logs, "Lockstep: Start"), 1) << "the match does not start again";
}

// The steps d1, f0, ok, r1 show how a row reads: b drops, a's finish ends the match, the backend
// returns a's result, and b comes back to an end without data, giving "rn". An answer that comes
// after the time-out changes nothing: wait followed by ok stays "nn", since the players were
// already told.
INSTANTIATE_TEST_SUITE_P(
    , LockstepEndWayTest,
    ::testing::Values(
        EndWayCase{"TheGameCallsTheEndAtAFinish", 2, "over", {"f0"}, true, "rn"},
        EndWayCase{"TheGameDisputesAFinishUntilTheTimeOut", 2, "disputed", {"f0", "T"}, true, "rn"},
        EndWayCase{"TheGameDisputesAFinishAndTheFinisherLeaves", 2, "disputed", {"f0", "d0", "T"}, true, "-n"},
        EndWayCase{"StoppedMidMatch", 2, "", {"f0", "S"}, true, "rn"},
        EndWayCase{"StoppedBeforeAnyFinish", 2, "", {"S"}, true, "nn"},
        EndWayCase{"ALocalPlayerPlaysOnWhenTheOtherFinishesAndLeaves", 1, "local", {"f0", "d0"}, false, "-"},
        EndWayCase{"ALocalPlayerFinishesLast", 1, "local", {"f0", "F"}, true, "r"},
        EndWayCase{"ALocalPlayerFinishesAndTheGameCallsTheEnd", 1, "local over", {"F"}, true, "n"},
        EndWayCase{"ALocalPlayerFinishesAndTheGameDisputesIt", 1, "local disputed", {"F", "T"}, true, "n"},
        EndWayCase{"TheBackendAnswers", 2, "backend", {"f0", "f1", "ok"}, true, "rr"},
        EndWayCase{"TheBackendNamesOnlyOne", 2, "backend", {"f0", "f1", "first"}, true, "rn"},
        EndWayCase{"TheBackendFails", 2, "backend", {"f0", "f1", "err"}, true, "nn"},
        EndWayCase{"TheBackendNeverAnswers", 2, "backend", {"f0", "f1", "wait"}, true, "nn"},
        EndWayCase{"TheBackendAnswersAfterThePlayersWereTold", 2, "backend", {"f0", "f1", "wait", "ok"}, true, "nn"},
        EndWayCase{"TheBackendFailsAfterItsAnswer", 2, "backend", {"f0", "f1", "ok", "err"}, true, "rr"},
        EndWayCase{"TheServerIsDisposedWhileTheBackendIsAwaited", 2, "backend", {"f0", "f1", "X"}, true, "nn"},
        EndWayCase{"StoppedMidMatchAndTheBackendAnswers", 2, "backend", {"f0", "S", "ok"}, true, "rn"},
        EndWayCase{"StoppedMidMatchAndTheBackendFails", 2, "backend", {"f0", "S", "err"}, true, "nn"},
        EndWayCase{"APlayerComesBackAfterTheEnd", 2, "", {"d1", "f0", "r1"}, true, "rn"},
        EndWayCase{"AFinishedPlayerComesBackAfterTheEnd", 2, "", {"f0", "f1", "d0", "r0"}, true, "rr"},
        EndWayCase{"APlayerComesBackOnASecondConnectionAfterTheEnd", 2, "", {"f0", "f1", "r0"}, true, "rr"},
        EndWayCase{"APlayerComesBackWhileTheBackendIsAwaited", 2, "backend", {"d1", "f0", "r1", "ok"}, true, "rn"},
        EndWayCase{"APlayerComesBackAfterTheBackendAnswered", 2, "backend", {"d1", "f0", "ok", "r1"}, true, "rn"},
        EndWayCase{
            "OfThreeTheBackendFailsAndOneComesBack", 3, "backend", {"f0", "d2", "f1", "err", "r2"}, true, "nnn"}),
    [](const auto& info) { return info.param.name; });

class LockstepLocalPlayerTest : public LockstepNetworkServerTest {
protected:
    LockstepLocalPlayerTest() {
        RegisterTestCommands(factory);
        // Registering connects the local client to the server but takes no seat; that happens at
        // LocalPlayerReady.
        server.RegisterLocalClient(&local, &factory);
    }

    LockstepClient local;
    LockstepCommandFactory factory;
};

TEST_F(LockstepLocalPlayerTest, ALocalPlayerTakesASeatAndPlaysWithoutTheNetwork) {
    server.LocalPlayerReady("me");
    Peer& a = Join("a");
    ASSERT_TRUE(server.Running());
    // The local player was ready first, so it heads the list and has number 0.
    EXPECT_EQ(a.Last<ClientStartMessage>(Type::ClientStart).PlayerIds, (std::vector<std::string>{"me", "a"}));
    EXPECT_EQ(local.PlayerNumber, 0);
    EXPECT_TRUE(local.Running());
    server.Update(3000);
    ASSERT_TRUE(local.AddPendingCommand(std::make_shared<PassCommand>()));
    // The local command reaches the remote player in the next turn, without a message from a
    // connection.
    server.Update(100);
    EXPECT_EQ(a.Count(Type::Turn), 1);
    server.LocalPlayerFinish(AttrDic{{"score", 1}});
    // The remote player has not finished, so the local finish alone does not end the match.
    EXPECT_TRUE(server.Running());
}

// A local player who becomes ready during the match gets a number of its own and each turn once.
TEST_F(LockstepLocalPlayerTest, ALateLocalPlayerIsNumberedAndHearsEachTurnOnce) {
    Join("a");
    Join("b");
    ASSERT_TRUE(server.Running());
    server.Update(4000);
    server.LocalPlayerReady("me");
    // Numbers 0 and 1 belong to a and b, so the late player gets 2, although the two seats of the
    // default match were filled.
    EXPECT_EQ(local.PlayerNumber, 2);
    EXPECT_EQ(server.LocalPlayerNumber(), 2);
    server.Update(50);
    // Clients run 1000 ms behind the server, which is ten turns of 100 ms.
    EXPECT_EQ(local.CurrentTurnNumber(), server.CurrentTurnNumber() - 10);
    // If the turns of the catch-up were also delivered live, the buffer would hold more than those
    // ten.
    EXPECT_LE(local.TurnBuffer(), 10);
}

TEST_F(LockstepLocalPlayerTest, AFailedLocalCommandFailsTheServerUnlessSomeoneListens) {
    // The local client runs the remote players' commands too, even without a seat, so this logic
    // fails when a's command comes up.
    local.RegisterCommandLogic<PassCommand>([] { throw Support::InvalidOperationException("no"); });
    std::vector<std::pair<int, int>> failures;
    auto listener = server.CommandFailed.Subscribe(
        [&](const Base::Error& error, std::uint8_t player) { failures.emplace_back(error.Code(), player); });
    Peer& a = Join("a");
    Join("b");
    server.Update(2000);
    a.Send(Type::Command, ClientCommandData(std::make_shared<PassCommand>(), nullptr, 0).ToServer(factory));
    // The command goes out in the turn that ends at 100, and the local client runs it 1000 ms
    // later, at about 1100 of the server's time. 1200 ms therefore cover it.
    RunMatch(1200);
    EXPECT_EQ(failures, (std::vector<std::pair<int, int>>{{300, 0}}));
    EXPECT_TRUE(server.Running());

    // From here nobody listens, and the same failure must stop the transport instead of being
    // reported.
    listener.Reset();
    a.Send(Type::Command, ClientCommandData(std::make_shared<PassCommand>(), nullptr, 0).ToServer(factory));
    RunMatch(1200);
    EXPECT_FALSE(transport->Running());
}

// One row of the time-out table: which wait is running, which update the host calls, which clock
// moves, and whether the wait should end.
struct TimeOutCase {
    std::string name;
    /// "join": a connection that never joins; "results": the backend's results awaited at the end; "end": a finish
    /// that the game disputes.
    std::string timeOut;
    /// The host calls `Update(int)` alone, else `Update()` alone.
    bool byElapsedTime;
    /// "lived": 11 s of the host's frames pass while its calendar stands still; "calendar": the calendar steps an hour
    /// on while no time is lived.
    std::string clock;
    bool ends;

    friend void PrintTo(const TimeOutCase& row, std::ostream* out) { *out << row.name; }
};

class LockstepTimeOutTest : public LockstepNetworkServerTest, public ::testing::WithParamInterface<TimeOutCase> {
protected:
    LockstepTimeOutTest() : LockstepNetworkServerTest(std::make_shared<LaterMatchmaking>()) {
        matchmaking->AnswerAtOnce = true;
        server.ResultsTimeout = std::chrono::seconds(2);
    }

    LaterMatchmaking* matchmaking = dynamic_cast<LaterMatchmaking*>(link.get());
};

// The results and end-confirmation time-outs once read the calendar, so that one that stood still never ended them
// and one that stepped ended them at once; the join time-out ran only at `Update()`. The producer's turns went by the
// calendar too.
TEST_P(LockstepTimeOutTest, EveryTimeOutGoesByTheLivedTimeAtEitherUpdate) {
    const TimeOutCase& row = GetParam();
    const auto custom =
        server.MatchFinished.Subscribe([](LockstepNetworkServer::Results&, AttrDic& data) { data.Set("mode", 1); });
    // Makes a single finish a disputed one, which starts the wait that the "end" rows check.
    server.HasMatchEnded = [] { return false; };
    Peer& a = Join("a");
    Peer& b = Join("b");
    ASSERT_TRUE(server.Running());
    server.Update(2500);
    Peer* idle = nullptr;
    if (row.timeOut == "join") {
        // Joined after the match has started and never ready, so only the join time-out applies to
        // it.
        idle = &Join("idle", false);
    } else {
        Finish(a, 10);
        if (row.timeOut == "results") {
            // With both finished the match is over and the backend is told; it gives no answer, so
            // the server keeps waiting for the results.
            Finish(b, 11);
            ASSERT_TRUE(matchmaking->notified);
        }
    }
    const auto calendar = Host::GetClock().WallTime();
    const int turn = server.CurrentTurnNumber();
    // Each row uses one overload throughout, so a time-out that ran in only the other would show
    // up.
    const auto update = [&](int elapsed) {
        if (row.byElapsedTime) {
            server.Update(elapsed);
        } else {
            server.Update();
        }
    };
    if (row.clock == "lived") {
        SetFrameTime(0.1f);
        // 110 frames of 0.1 s are 11 s, longer than the waits that these rows expect to end.
        for (int frame = 0; frame < 110; ++frame) {
            RunFrames();
            // Puts the calendar back after each frame, before the update, so the server sees time
            // pass only on the other clock.
            Host::GetClock().SetWallTime(calendar);
            update(100);
        }
    } else {
        Host::GetClock().SetWallTime(calendar + std::chrono::hours(1));
        update(0);
        // The producer of turns must ignore the calendar as well: an hour's jump would otherwise
        // release a flood of turns.
        EXPECT_EQ(server.CurrentTurnNumber(), turn) << "no turn passes in no time";
    }
    bool ended = false;
    if (row.timeOut == "join") {
        ended = !idle->client->Connected();
    } else if (row.timeOut == "results") {
        // Both players must be told, since an awaited result holds back the end for both.
        ended = a.Count(Type::ClientEnd) == 1 && b.Count(Type::ClientEnd) == 1;
    } else {
        ended = !server.Running();
    }
    EXPECT_EQ(ended, row.ends);
}

// The calendar rows use only the update without an argument, because the other one is handed its
// elapsed time by the caller.
INSTANTIATE_TEST_SUITE_P(, LockstepTimeOutTest,
                         ::testing::Values(TimeOutCase{"JoinAtItsOwnUpdate", "join", false, "lived", true},
                                           TimeOutCase{"JoinAtTheElapsedUpdate", "join", true, "lived", true},
                                           TimeOutCase{"ResultsAtItsOwnUpdate", "results", false, "lived", true},
                                           TimeOutCase{"ResultsAtTheElapsedUpdate", "results", true, "lived", true},
                                           TimeOutCase{"EndAtItsOwnUpdate", "end", false, "lived", true},
                                           TimeOutCase{"EndAtTheElapsedUpdate", "end", true, "lived", true},
                                           TimeOutCase{"JoinNotByTheCalendar", "join", false, "calendar", false},
                                           TimeOutCase{"ResultsNotByTheCalendar", "results", false, "calendar", false},
                                           TimeOutCase{"EndNotByTheCalendar", "end", false, "calendar", false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Orvane::Lockstep
