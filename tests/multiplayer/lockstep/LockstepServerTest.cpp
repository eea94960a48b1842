/*
 * Checks how a lockstep server cuts its clock into turns of 100 ms and which commands each turn
 * takes. A test starts the producer at some clock time, adds commands and moves the clock by hand
 * with Update, so the results follow from the numbers given. Closed turns come back through
 * TurnReady and EmptyTurnsReady, and the fixture writes them down as short strings to compare.
 * Some tests subscribe themselves to count commands and bytes per player, and the last two attach
 * a client and read the metrics sent.
 */
#include "multiplayer/lockstep/LockstepServer.h"

#include "multiplayer/lockstep/LockstepClient.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;

ServerCommandData Command(std::uint32_t id) {
    return ServerCommandData(id, 0, {kPassCode});
}

/// A producer without a scheduler whose announcements are written down: "T<commands>" or "E<count>".
class LockstepServerTest : public ::Testing::HostTest {
protected:
    // Listening to both events changes what the producer raises: with a listener on
    // EmptyTurnsReady an empty turn arrives there as a count, without one it reaches TurnReady as
    // a null pointer, written here as "T-".
    void ListenToBoth() {
        m_subscriptions.push_back(
            producer.TurnReady.Subscribe([this](const std::shared_ptr<const ServerTurnData>& turn) {
                announced.push_back(turn ? "T" + std::to_string(turn->CommandCount()) : "T-");
            }));
        m_subscriptions.push_back(producer.EmptyTurnsReady.Subscribe(
            [this](int count) { announced.push_back("E" + std::to_string(count)); }));
    }
    // Follows each pointer without a check, so the history must hold a real turn with zero
    // commands even where TurnReady would hand out null.
    static std::vector<int> Counts(const std::vector<std::shared_ptr<const ServerTurnData>>& turns) {
        std::vector<int> counts;
        for (const auto& turn : turns) {
            counts.push_back(turn->CommandCount());
        }
        return counts;
    }

    LockstepServer producer;
    std::vector<std::string> announced;

private:
    // Declared last so that the subscriptions are destroyed first, before the list their callbacks
    // write to and the producer they listen to.
    std::vector<Support::Subscription> m_subscriptions;
};

TEST_F(LockstepServerTest, CommandsBeforeTheClocksZeroAreDropped) {
    ListenToBoth();
    // 1,999 ms bring the clock to -1, where command 1 is refused, and one more to 0, where command
    // 2 is taken. The first turn then closes at 100, not at 99.
    producer.Start(-2000);
    producer.Update(1999);
    producer.AddCommand(Command(1));
    producer.Update(1);
    producer.AddCommand(Command(2));
    producer.Update(99);
    EXPECT_TRUE(announced.empty());
    producer.Update(1);
    EXPECT_EQ(announced, std::vector<std::string>{"T1"});
}

TEST_F(LockstepServerTest, EmptyTurnsGoOutOneByOneOrInBatches) {
    producer.Start(0);
    ListenToBoth();
    producer.Update(100);
    EXPECT_EQ(announced, std::vector<std::string>{"E1"});

    LockstepServer turnsOnly;
    std::vector<bool> turns;
    const auto listener = turnsOnly.TurnReady.Subscribe(
        [&](const std::shared_ptr<const ServerTurnData>& turn) { turns.push_back(turn != nullptr); });
    turnsOnly.Start(0);
    turnsOnly.Update(200);
    EXPECT_EQ(turns, (std::vector<bool>{false, false}));

    announced.clear();
    // Empty turns are now collected until three are held. The first 300 ms fill a batch, E3; the
    // next 200 ms leave two held, and the turn with the command pushes those out ahead of itself,
    // so that the order of turns is kept.
    producer.Config->MaxSkippedEmptyTurns = 3;
    producer.Start(0);
    producer.Update(300);
    producer.Update(200);
    producer.AddCommand(Command(1));
    producer.Update(100);
    EXPECT_EQ(announced, (std::vector<std::string>{"E3", "E2", "T1"}));
}

TEST_F(LockstepServerTest, OneUpdateClosesEveryDueTurnInOrder) {
    ListenToBoth();
    producer.Start(0);
    producer.AddCommand(Command(1));
    // 350 ms cover three whole turns, closed at 100, 200 and 300; the last 50 ms belong to a turn
    // still open.
    producer.Update(350);
    EXPECT_EQ(announced, (std::vector<std::string>{"T1", "E1", "E1"}));
}

TEST_F(LockstepServerTest, TheHistoryHoldsEveryAnnouncedTurn) {
    producer.Start(0);
    producer.Update(200);
    producer.AddCommand(Command(1));
    // The command arrived at 200 ms, so it lands in turn 2 of the five numbered 0 to 4. Asking
    // from 3 gives turns 3 and 4, the start number included.
    producer.Update(300);
    EXPECT_EQ(Counts(producer.GetTurnsEnumerator(0)), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(Counts(producer.GetTurnsEnumerator(3)), (std::vector<int>{0, 0}));
    // A turn number reported by a peer cannot make the history longer than the match.
    EXPECT_EQ(Counts(producer.GetTurnsEnumerator(-2000000000)), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_TRUE(producer.GetTurnsEnumerator(2000000000).empty());
}

// Empty turns held back for a batch have not been announced: a history given meanwhile must leave them to the batch,
// or its reader hears them twice.
TEST_F(LockstepServerTest, TheHistoryLeavesOutEmptyTurnsThatAreHeldBack) {
    producer.Config->MaxSkippedEmptyTurns = 5;
    ListenToBoth();
    producer.Start(0);
    producer.AddCommand(Command(1));
    // Four turns close, the first with the command; the three empty ones after it are fewer than
    // five and stay held.
    producer.Update(400);
    EXPECT_EQ(announced, std::vector<std::string>{"T1"});
    EXPECT_EQ(Counts(producer.GetTurnsEnumerator(0)), std::vector<int>{1});
}

// A match that stops with empty turns held back must not hand them to the next one, whose turns count from 0 again.
TEST_F(LockstepServerTest, ANewStartForgetsTheEmptyTurnsHeldBack) {
    producer.Config->MaxSkippedEmptyTurns = 3;
    ListenToBoth();
    producer.Start(0);
    producer.Update(200);
    producer.Stop();
    producer.Start(0);
    // Two turns left over from the first match and two from this one would pass three, so silence
    // here shows that the count began again at 0.
    producer.Update(200);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(producer.GetTurnsEnumerator(0).empty());
    producer.Update(100);
    EXPECT_EQ(announced, std::vector<std::string>{"E3"});
    EXPECT_EQ(Counts(producer.GetTurnsEnumerator(0)), (std::vector<int>{0, 0, 0}));
}

TEST_F(LockstepServerTest, AFullTurnPassesItsOverflowToTheNext) {
    ListenToBoth();
    producer.Start(0);
    // One player sends them all: the first turn takes 255, its limit, the second the other 45, and
    // the third closes empty.
    for (std::uint32_t id = 0; id < 300; ++id) {
        producer.AddCommand(Command(id));
    }
    producer.Update(300);
    EXPECT_EQ(announced, (std::vector<std::string>{"T255", "T45", "E1"}));
}

// A player who issues far more than a turn holds once took every turn for a while, and the others' commands waited
// behind its whole backlog.
TEST_F(LockstepServerTest, AFloodingPlayerDelaysOnlyItsOwnCommandsAndItsBacklogIsBounded) {
    std::vector<std::vector<int>> players;
    const auto subscription = producer.TurnReady.Subscribe([&](const std::shared_ptr<const ServerTurnData>& turn) {
        if (turn == nullptr) {
            return; // an empty turn
        }
        std::vector<int> count(3);
        for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
            ++count.at(command.PlayerNumber);
        }
        players.push_back(count);
    });
    producer.Start(0);
    // The first 510 of these wait and 490 are dropped, yet the drops give a single warning.
    for (std::uint32_t id = 0; id < 1000; ++id) {
        producer.AddCommand(ServerCommandData(id, 1, {kPassCode}));
    }
    EXPECT_EQ(producer.DroppedCommands().Count(), 1000 - LockstepServer::MaxBackloggedCommands);
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Player 1 has 510 commands waiting")));
    // The first turn has only player 1 to serve and takes 255 of its 510. The second gives players
    // 0 and 2 a place each and takes 253 of player 1's, whose last 2 go out in the third beside
    // player 2's second command.
    producer.Update(100);
    producer.AddCommand(ServerCommandData(2000, 0, {kPassCode}));
    producer.AddCommand(ServerCommandData(2001, 2, {kPassCode}));
    producer.Update(100);
    producer.AddCommand(ServerCommandData(2002, 2, {kPassCode}));
    producer.Update(300);
    EXPECT_EQ(players, (std::vector<std::vector<int>>{{0, 255, 0}, {1, 253, 1}, {0, 2, 1}}))
        << "each player's commands land in the turn they were issued in";
}

// The share once counted commands alone, so that a turn and a backlog of commands of any length held any number of
// bytes.
TEST_F(LockstepServerTest, ATurnAndABacklogAreBoundedInBytesAsInCommands) {
    std::vector<std::vector<int>> players;
    // There is no check for null here, so each turn this test closes must hold a command; an empty
    // one would arrive as a null pointer.
    const auto subscription = producer.TurnReady.Subscribe([&](const std::shared_ptr<const ServerTurnData>& turn) {
        std::vector<int> count(2);
        std::size_t bytes = 0;
        for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
            ++count.at(command.PlayerNumber);
            bytes += LockstepServer::RecordBytes(command);
        }
        EXPECT_LE(bytes, LockstepServer::MaxTurnBytes);
        players.push_back(count);
    });
    producer.Start(0);
    const IO::Bytes long_(1000, kPassCode);
    int queued = 0;
    // A record is 1,000 bytes of body and 9 of head. The backlog takes 32 of them, 32,288 bytes,
    // and refuses the other eight.
    for (std::uint32_t id = 0; id < 40; ++id) {
        queued += producer.AddCommand(ServerCommandData(id, 1, long_)) == LockstepServer::Intake::Queued ? 1 : 0;
    }
    // 1,009 bytes a record.
    EXPECT_EQ(queued, 32) << "a backlog holds two turns of bytes";
    EXPECT_EQ(producer.DroppedCommands().Count(), 8U);
    static_cast<void>(TakeWarnings());
    for (std::uint32_t id = 100; id < 103; ++id) {
        producer.AddCommand(ServerCommandData(id, 0, {kPassCode}));
    }
    EXPECT_EQ(producer.AddCommand(ServerCommandData(200, 0, IO::Bytes(LockstepServer::MaxCommandBytes + 1))),
              LockstepServer::Intake::TooLong);
    EXPECT_EQ(producer.AddCommand(ServerCommandData(201, 0, IO::Bytes(LockstepServer::MaxCommandBytes))),
              LockstepServer::Intake::Queued);
    // The first turn holds player 0's three records of 10 bytes and its one of 1,033 beside 15 of
    // player 1's: 30 + 1,033 + 15,135 = 16,198 bytes, where one more would make 17,207. The second
    // holds 16 records and the third the last one.
    producer.Update(300);
    EXPECT_EQ(players, (std::vector<std::vector<int>>{{4, 15}, {0, 16}, {0, 1}}))
        << "the other player's commands go in the turn they were issued in";
    EXPECT_EQ(producer.KeptBytes(), 32 * 1009U + 3 * 10U + 1033U);
}

// Over a match a player once could send without end, and the turns kept every byte of it for a rejoin.
TEST_F(LockstepServerTest, APlayerMaySendNoMoreThanTheMatchAllowsSoFar) {
    producer.Start(-2000);
    const auto send = [&](std::uint8_t player) {
        return producer.AddCommand(ServerCommandData(1, player, IO::Bytes(LockstepServer::MaxCommandBytes)));
    };
    const std::size_t record = LockstepServer::MaxCommandBytes + LockstepServer::RecordHeadBytes;
    // The total in sent includes the command about to go, so the loop ends just before the first
    // one that no longer fits the allowance.
    for (std::size_t sent = record; sent <= LockstepServer::MatchBytesAllowance; sent += record) {
        ASSERT_EQ(send(1), LockstepServer::Intake::Dropped) << "before the clock's 0, yet counted";
    }
    EXPECT_EQ(send(1), LockstepServer::Intake::OverBudget);
    EXPECT_EQ(send(0), LockstepServer::Intake::Dropped) << "each player has its own";

    // The clock goes from -2,000 to 60,000 and the budget grows by 60 seconds' worth, not 62: time
    // before 0 earns nothing.
    producer.Update(2000 + 60000);
    EXPECT_EQ(producer.MatchBytesBudget(),
              LockstepServer::MatchBytesAllowance + 60 * LockstepServer::MatchBytesPerSecond);
    // Its own earlier command counts too.
    std::size_t queued = 0;
    LockstepServer::Intake intake{};
    while ((intake = send(0)) == LockstepServer::Intake::Queued) {
        // Closing a turn after every ten commands keeps the backlog short; a refusal for a full
        // backlog would end the loop before the budget is reached.
        if (++queued % 10 == 0) {
            producer.Update(100);
        }
    }
    EXPECT_EQ(intake, LockstepServer::Intake::OverBudget);
    // The extra 1 is the command player 0 sent before the clock's 0. No Update follows the
    // refusal, so this is the budget that refused: what was counted fits, one record more does
    // not.
    EXPECT_LE((queued + 1) * record, producer.MatchBytesBudget());
    EXPECT_GT((queued + 2) * record, producer.MatchBytesBudget());
    EXPECT_LE(producer.KeptBytes(), producer.MatchBytesBudget());
}

// The fair share once also put the commands of every turn in the order of player numbers, so that a lower number came
// first in a turn where it had come later; the order is the one of arrival, over a full turn's share too.
TEST_F(LockstepServerTest, CommandsOfATurnKeepTheirOrderOfArrival) {
    std::vector<std::vector<std::uint32_t>> turns;
    const auto subscription = producer.TurnReady.Subscribe([&](const std::shared_ptr<const ServerTurnData>& turn) {
        auto& ids = turns.emplace_back();
        for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
            ids.push_back(command.Id());
        }
    });
    producer.Start(0);
    const std::vector<std::pair<std::uint32_t, std::uint8_t>> arrivals{{1, 2}, {2, 1}, {3, 2}, {4, 0}, {5, 1}};
    for (const auto& [id, player] : arrivals) {
        producer.AddCommand(ServerCommandData(id, player, {kPassCode}));
    }
    producer.Update(100);
    // Player 2 fills most of a turn first; player 0's one command, come last, still gets in, after the others.
    for (std::uint32_t id = 100; id < 400; ++id) {
        producer.AddCommand(ServerCommandData(id, 2, {kPassCode}));
    }
    producer.AddCommand(ServerCommandData(999, 0, {kPassCode}));
    // Player 0's command takes one of the 255 places, which leaves 254 for player 2: ids 100 to
    // 353 at indexes 0 to 253, then 999. Ids 354 to 399 stay waiting.
    producer.Update(100);
    ASSERT_EQ(turns.size(), 2U);
    EXPECT_EQ(turns[0], (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    ASSERT_EQ(turns[1].size(), ClientCommandData::MaxCommandsPerTurn);
    EXPECT_EQ(turns[1].front(), 100U);
    EXPECT_EQ(turns[1][253], 353U);
    EXPECT_EQ(turns[1].back(), 999U);
}

TEST_F(LockstepServerTest, ALocalClientIsDrivenAndReportsItsProcessingTime) {
    LockstepClient client;
    LockstepCommandFactory factory;
    RegisterTestCommands(factory);
    std::vector<int> moves;
    client.RegisterCommandLogic<MoveCommand>([&](const MoveCommand& move) { moves.push_back(move.Step); });
    std::vector<std::pair<std::string, int>> metrics;
    producer.SendMetric = [&](const Network::ServerEvents::Metric& metric) {
        metrics.emplace_back(metric.Stat, metric.Value);
    };
    producer.RegisterLocalClient(&client, &factory);
    EXPECT_EQ(client.Config, producer.Config);

    // Starting the producer puts the client under its control, which is why only the producer is
    // updated below. The client starts at -1,000 and so trails by ten turns.
    producer.Start(0);
    EXPECT_TRUE(client.ExternalUpdate());
    client.Start(-1000);
    producer.Update(1000);
    // Issued with the producer at 1,000 ms, the move falls in turn 10, which closes at 1,100. The
    // client's clock reads 100 then and needs another second to get there.
    client.AddPendingCommand(std::make_shared<MoveCommand>(6));
    producer.Update(100);
    EXPECT_TRUE(moves.empty()) << "the client runs a second behind";
    producer.Update(1000);
    EXPECT_EQ(moves, std::vector<int>{6});
    EXPECT_EQ(client.CurrentTurnNumber(), producer.CurrentTurnNumber() - 10);

    producer.MetricSendInterval = 100;
    producer.Update(101);
    ASSERT_FALSE(metrics.empty());
    EXPECT_EQ(metrics.back().first, "multiplayer.lockstep.turn_processing_time");

    producer.Stop();
    EXPECT_FALSE(client.Running());
    EXPECT_FALSE(client.ExternalUpdate());
}

TEST_F(LockstepServerTest, SlowTurnsAreCountedAndTheirAverageReported) {
    LockstepClient client;
    LockstepCommandFactory factory;
    std::vector<std::pair<std::string, int>> metrics;
    producer.SendMetric = [&](const Network::ServerEvents::Metric& metric) {
        metrics.emplace_back(metric.Stat, metric.Value);
    };
    producer.RegisterLocalClient(&client, &factory);
    producer.Start(0);
    // Raising the client's event by hand gives a turn a chosen processing time. 120 ms counts as
    // too long and is reported at once, ahead of the average; the 80 ms further down does not.
    client.TurnApplied.Raise(ClientTurnData(), 120);
    EXPECT_EQ(metrics,
              (std::vector<std::pair<std::string, int>>{{"multiplayer.lockstep.turn_processing_time_exceed", 1}}));
    producer.Update(10001);
    EXPECT_EQ(metrics.back(), (std::pair<std::string, int>{"multiplayer.lockstep.turn_processing_time", 120}));

    metrics.clear();
    for (const int ms : {40, 60, 80}) {
        client.TurnApplied.Raise(ClientTurnData(), ms);
    }
    // The average covers the turns since the last report: (40 + 60 + 80) / 3 = 60, with the
    // earlier 120 left out. Nothing goes out after 9,999 ms, and one more brings the report.
    producer.Update(9999);
    EXPECT_TRUE(metrics.empty());
    producer.Update(1);
    EXPECT_EQ(metrics, (std::vector<std::pair<std::string, int>>{{"multiplayer.lockstep.turn_processing_time", 60}}));
}

} // namespace
} // namespace Orvane::Lockstep
