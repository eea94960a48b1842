/*
 * Runs a lockstep client by calling Update with elapsed milliseconds, and checks which steps and
 * turns come out. With the default settings a step falls due every 10 ms and a turn every 100 ms.
 * Without a CommandAdded listener the client supplies its own turns; with one it depends on turns
 * confirmed from outside, which the tests build by hand. Commands pass from AddPendingCommand into
 * such a turn, then to the registered logic and their completion callback. Several tests also pin
 * what happens on stops, failures and zero durations.
 */
#include "multiplayer/lockstep/LockstepClient.h"

#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/lockstep/LockstepServer.h"
#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using State = LockstepClient::State;

/// A client without a scheduler, whose events are written down as they come.
class LockstepClientTest : public ::Testing::HostTest {
protected:
    LockstepClientTest() {
        m_subscriptions.push_back(
            client.Simulate.Subscribe([this](int ms) { log.push_back("step " + std::to_string(ms)); }));
        m_subscriptions.push_back(client.TurnApplied.Subscribe([this](const ClientTurnData& turn, int) {
            // The event comes before the turn number moves on, so the turn being applied is the
            // current number plus one.
            log.push_back("turn " + std::to_string(client.CurrentTurnNumber() + 1) + "/" +
                          std::to_string(turn.CommandCount()));
        }));
        m_subscriptions.push_back(client.StateChanged.Subscribe([this] { ++stateChanges; }));
    }

    /// Commands then go to the listener, as they do to a server.
    void Network() {
        m_subscriptions.push_back(
            client.CommandAdded.Subscribe([this](const ClientCommandData& c) { sent.push_back(c); }));
    }
    [[nodiscard]] int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::ranges::count_if(log, [&](const std::string& line) { return line.starts_with(prefix); }));
    }

    LockstepClient client;
    std::vector<std::string> log;
    std::vector<ClientCommandData> sent;
    int stateChanges = 0;

private:
    // Declared last and so destroyed first, while the client and the records that the handlers
    // write to still exist.
    std::vector<Support::Subscription> m_subscriptions;
};

TEST_F(LockstepClientTest, LocalPlayRunsTenStepsThenTheTurn) {
    client.Start(0);
    client.Update(100);
    // Ten steps of 10 ms fill the 100 ms, and the turn closes them as the eleventh line.
    ASSERT_EQ(log.size(), 11u);
    EXPECT_EQ(log[9], "step 10");
    EXPECT_EQ(log[10], "turn 1/0");
    EXPECT_EQ(client.CurrentTurnNumber(), 1);
    EXPECT_EQ(client.CurrentSimulationStep(), 10);
}

TEST_F(LockstepClientTest, TheSpeedFactorScalesAndRoundsEachUpdate) {
    const struct {
        float factor;
        // The products 7.5, 1.5 and 0.5 become 8, 2 and 1, so a half goes up and a single
        // millisecond at half speed is not lost.
        int elapsed, advance;
    } cases[] = {{1.5f, 5, 8}, {0.5f, 3, 2}, {1.0f, 7, 7}, {0.5f, 1, 1}};
    for (const auto& c : cases) {
        client.Stop();
        client.ClientConfig->SpeedFactor = c.factor;
        // A start far below zero keeps the clock ahead of the match, so only the time changes.
        client.Start(-1000);
        client.Update(c.elapsed);
        EXPECT_EQ(client.UpdateTime(), -1000 + c.advance) << c.factor << " x " << c.elapsed;
    }
}

TEST_F(LockstepClientTest, AMissingTurnMakesANetworkedClientWaitUnlessEmptyTurnsMayBeHeldBack) {
    Network();
    client.Start(0);
    // The first turn is due at 100 ms, so one millisecond earlier nothing is missing yet.
    client.Update(99);
    EXPECT_EQ(client.GetState(), State::Normal);
    client.Update(1);
    EXPECT_EQ(client.GetState(), State::Waiting);
    for (int i = 0; i < 29; ++i) {
        client.Update(10);
    }
    // Each update spent waiting counts once, the one that began the wait included: 1 + 29 updates,
    // and 1 + 290 ms.
    EXPECT_EQ(client.Disconnects(), 30);
    EXPECT_EQ(client.DisconnectTime(), 1 + 29 * 10);

    // The clock reached 390 ms during the wait, which makes three turns due. Two are confirmed
    // here, and Update(0) applies them without adding time.
    client.AddConfirmedEmptyTurns(EmptyTurnsMessage(2));
    client.Update(0);
    EXPECT_EQ(client.GetState(), State::Waiting) << "turn 3 is due and missing";
    EXPECT_EQ(client.CurrentTurnNumber(), 2);

    LockstepClient patient;
    const auto listener = patient.CommandAdded.Subscribe([](const ClientCommandData&) {});
    // With this allowance a missing turn may be an empty one held back. The client therefore stays
    // Normal and reports no disconnect, although its turn number does not move either.
    patient.Config->MaxSkippedEmptyTurns = 2;
    patient.Start(0);
    for (int i = 0; i < 30; ++i) {
        patient.Update(100);
    }
    EXPECT_EQ(patient.GetState(), State::Normal);
    EXPECT_EQ(patient.Disconnects(), 0);
    EXPECT_EQ(patient.CurrentTurnNumber(), 0);
}

TEST_F(LockstepClientTest, AStepLimitCutsTheUpdateAndLetsTheClientRecover) {
    client.ClientConfig->MaxSimulationStepsPerFrame = 3;
    client.Start(0);
    // Drops the changes made by Start, so that only those of the update are counted.
    stateChanges = 0;
    client.Update(100);
    // The update stops once the count has passed the limit, so a limit of 3 lets four steps run.
    // The ten steps due take three updates: 4, 4 and 2.
    EXPECT_EQ(Count("step"), 4);
    EXPECT_EQ(client.GetState(), State::Recovering);
    EXPECT_EQ(stateChanges, 2);
    client.Update(0);
    client.Update(0);
    EXPECT_EQ(Count("step"), 10);
    EXPECT_EQ(Count("turn"), 1);
}

TEST_F(LockstepClientTest, StartingBehindTheMatchRecovers) {
    std::vector<bool> scheduled;
    const auto listener = client.StartScheduled.Subscribe([&](bool recovering) { scheduled.push_back(recovering); });
    client.Start(0);
    EXPECT_EQ(client.GetState(), State::Normal);
    client.Stop();
    // At 500 ms the match is already several turns old, and the client has to catch up.
    // StartScheduled passes the same fact on as its flag.
    client.Start(500);
    EXPECT_EQ(client.GetState(), State::Recovering);
    EXPECT_EQ(scheduled, (std::vector<bool>{false, true}));
}

TEST_F(LockstepClientTest, ACommandOutsideTheMatchOnlyFinishes) {
    int finished = 0;
    // A refused command still runs its completion, at once and only once, so a caller waiting for
    // it is not left hanging.
    EXPECT_FALSE(client.AddPendingCommand(std::make_shared<MoveCommand>(1), [&] { ++finished; }));
    EXPECT_EQ(finished, 1);
    // A negative time means that the match is started but has not begun, and commands are refused
    // just the same.
    client.Start(-10);
    EXPECT_FALSE(client.AddPendingCommand(std::make_shared<MoveCommand>(1), [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
}

TEST_F(LockstepClientTest, ALocalCommandRunsAFixedDelayAheadAndThenFinishes) {
    std::vector<int> applied;
    client.RegisterCommandLogic<MoveCommand>([&](const MoveCommand& move) { applied.push_back(move.Step); });
    int finishedAtTurn = 0;
    client.Start(0);
    // At 250 ms two turns have been applied. The command is planned for turn 13, which leaves 13 -
    // 2 = 11 turns in the buffer.
    client.Update(250);
    ASSERT_TRUE(client.AddPendingCommand(std::make_shared<MoveCommand>(4),
                                         [&] { finishedAtTurn = client.CurrentTurnNumber() + 1; }));
    EXPECT_EQ(client.TurnBuffer(), 13 - 2);
    // This brings the clock to 1299 ms. Turn 13 is due at 1300, so the single millisecond below
    // decides.
    client.Update(1049);
    EXPECT_TRUE(applied.empty());
    client.Update(1);
    EXPECT_EQ(applied, std::vector<int>{4});
    EXPECT_EQ(finishedAtTurn, 13);
}

TEST_F(LockstepClientTest, ConfirmedTurnsRunInArrivalOrder) {
    Network();
    // Turns confirmed before the start are kept, and the one added later lines up behind them as
    // the fifth.
    client.AddConfirmedEmptyTurns(EmptyTurnsMessage(4));
    EXPECT_EQ(client.TurnBuffer(), 4);
    client.Start(0);
    auto turn = std::make_shared<ClientTurnData>();
    turn->AddCommand(ClientCommandData(std::make_shared<MoveCommand>(2), nullptr, 1));
    client.AddConfirmedTurn(turn);
    client.Update(500);
    EXPECT_EQ(log.back(), "turn 5/1");
    // The buffer is measured before a turn is taken from it: 5, 4, 3, 2 and then 1, never 0.
    EXPECT_EQ(client.LowestTurnBuffer(), 1);
    EXPECT_EQ(client.HighestTurnBuffer(), 5);
}

TEST_F(LockstepClientTest, AFailedCommandIsReportedAndItsTurnRunsAgainEmpty) {
    Network();
    client.RegisterCommandLogic<MoveCommand>([](const MoveCommand& move) {
        if (move.Step < 0) {
            throw Support::InvalidOperationException("bad move");
        }
    });
    std::vector<int> finished;
    std::vector<std::string> failures;
    const auto listener = client.CommandFailed.Subscribe(
        [&](const Base::Error& error, const ClientCommandData&) { failures.push_back(error.Msg()); });
    client.Start(0);
    const auto bad = client.AddPendingCommand(std::make_shared<MoveCommand>(-1), [&] { finished.push_back(-1); });
    const auto good = client.AddPendingCommand(std::make_shared<MoveCommand>(1), [&] { finished.push_back(1); });
    // One turn carries both commands, the failing one first, to show what its failure does to the
    // other.
    client.AddConfirmedTurn(std::make_shared<ClientTurnData>(std::vector{*bad, *good}));
    client.Update(100);
    EXPECT_EQ(failures, std::vector<std::string>{"bad move"});
    // Both completions run even though the turn failed, so a completion is no proof that the
    // command took effect.
    EXPECT_EQ(finished, (std::vector<int>{-1, 1}));
    EXPECT_EQ(client.CurrentTurnNumber(), 0);
    // The turn is still due, so no time has to pass. It comes back without its commands, which
    // keeps the bad one from failing again.
    client.Update(0);
    EXPECT_EQ(client.CurrentTurnNumber(), 1);
    EXPECT_EQ(log.back(), "turn 1/0");
}

// The server numbers the players: a command comes back with the number that every peer applies it for, which the
// issuer must use too, even where its own idea of its number differs.
TEST_F(LockstepClientTest, AnOwnCommandRunsForThePlayerThatItsTurnNames) {
    Network();
    std::vector<int> players;
    client.RegisterCommandLogic<MoveCommand>(
        [&](const MoveCommand&, std::uint8_t player) { players.push_back(player); });
    client.PlayerNumber = 1;
    client.Start(0);
    bool finished = false;
    const auto own = client.AddPendingCommand(std::make_shared<MoveCommand>(1), [&] { finished = true; });
    ASSERT_TRUE(own);
    LockstepCommandFactory factory;
    RegisterTestCommands(factory);
    ServerCommandData stamped = own->ToServer(factory);
    // Only the number changes. The id stays, and the client can still tell that the command is its
    // own and run its completion.
    stamped.PlayerNumber = 2;
    auto turn = std::make_shared<ClientTurnData>();
    turn->AddCommand(stamped.ToClient(factory));
    client.AddConfirmedTurn(turn);
    client.Update(100);
    EXPECT_EQ(players, std::vector<int>{2});
    EXPECT_TRUE(finished);
}

// A player's commands that the server dropped, as it does beyond a player's share, never come back: their records
// were once kept for the whole match, more with every command a flooding player issued.
TEST_F(LockstepClientTest, OwnCommandsDroppedOnTheWayAreGivenUpOnceALaterOneComesBack) {
    Network();
    int moves = 0;
    client.RegisterCommandLogic<MoveCommand>([&](const MoveCommand&, std::uint8_t) { ++moves; });
    client.PlayerNumber = 1;
    client.Start(0);
    std::vector<int> finished;
    std::vector<ClientCommandData> issued;
    for (int i = 0; i < 4; ++i) {
        // The copies are kept because the turns below are made from them; the result may be
        // dereferenced since the match is running.
        issued.push_back(
            *client.AddPendingCommand(std::make_shared<MoveCommand>(i), [&, i] { finished.push_back(i); }));
    }
    LockstepCommandFactory factory;
    RegisterTestCommands(factory);
    const auto comeBack = [&](std::initializer_list<int> which) {
        auto turn = std::make_shared<ClientTurnData>();
        for (const int i : which) {
            // The trip through the server's form and back yields a command without the local
            // callback, as a peer would receive it.
            turn->AddCommand(issued[i].ToServer(factory).ToClient(factory));
        }
        client.AddConfirmedTurn(turn);
        // Each call confirms one turn and advances the clock by exactly the time of one.
        client.Update(100);
    };
    comeBack({2}); // 0 and 1 were dropped on the way
    EXPECT_EQ(finished, std::vector<int>{2});
    // Command 0 arrives after 2 has already come back. It is still applied, making the third move,
    // but its completion went with its record.
    comeBack({3, 0});
    EXPECT_EQ(moves, 3) << "a record given up is applied as it comes, should it come";
    EXPECT_EQ(finished, (std::vector<int>{2, 3})) << "given up with its record";
}

// Ids are drawn by each player alone: another player's command of the same id once took this player's pending
// record, and was applied with this player's command in place of its own.
TEST_F(LockstepClientTest, AnotherPlayersCommandOfTheSameIdIsNotTakenForOwn) {
    Network();
    std::vector<std::pair<int, int>> moves;
    client.RegisterCommandLogic<MoveCommand>(
        [&](const MoveCommand& move, std::uint8_t player) { moves.emplace_back(move.Step, player); });
    client.PlayerNumber = 1;
    client.Start(0);
    int finishedAt = 0;
    const auto own = client.AddPendingCommand(std::make_shared<MoveCommand>(1),
                                              [&] { finishedAt = static_cast<int>(moves.size()); });
    ASSERT_TRUE(own);
    LockstepCommandFactory factory;
    RegisterTestCommands(factory);
    // Same id as the own command, but player 2 and a different step. It goes into the turn first,
    // so a match by id alone would pick it up.
    const ServerCommandData other(
        own->Id(), 2, ClientCommandData(std::make_shared<MoveCommand>(5), nullptr, 2).ToServer(factory).Command());
    auto turn = std::make_shared<ClientTurnData>();
    turn->AddCommand(other.ToClient(factory));
    turn->AddCommand(own->ToServer(factory).ToClient(factory));
    client.AddConfirmedTurn(turn);
    client.Update(100);
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{5, 2}, {1, 1}}));
    EXPECT_EQ(finishedAt, 2) << "the completion runs with its own command";
}

// A game that stops or finishes the match inside a step: the stop holds, and no step runs twice.
TEST_F(LockstepClientTest, StopAndFinishInsideAStepAreFinal) {
    client.Start(0);
    auto stop = client.Simulate.Subscribe([this](int) {
        // Stops from within the handler, while Update still has seven of its ten steps to run.
        if (client.CurrentSimulationStep() == 3) {
            client.Stop();
        }
    });
    client.Update(100);
    EXPECT_FALSE(client.Running());
    EXPECT_EQ(Count("step"), 3);
    EXPECT_EQ(client.CurrentSimulationStep(), 0);
    EXPECT_EQ(client.SimulationDeltaTime(), 100);
    // Without this the handler would stay subscribed and stop the second match at its third step
    // too.
    stop.Reset();

    log.clear();
    client.Start(0);
    auto finish = client.Simulate.Subscribe([this](int) {
        // Finish runs due steps itself and so enters this handler again. The state check keeps it
        // from being called again while the client is recovering.
        if (client.CurrentSimulationStep() == 5 && client.GetState() != State::Recovering) {
            client.Finish();
        }
    });
    client.Update(100);
    EXPECT_FALSE(client.Running());
    EXPECT_EQ(Count("step"), 10) << "the finish runs the steps already due, each once";
}

TEST_F(LockstepClientTest, AZeroDurationIsRefused) {
    client.Config->SimulationStepDuration = 0;
    client.Start(0);
    // Update checks the step duration and names the problem itself, while the getter below simply
    // divides by it.
    EXPECT_THROW(client.Update(10), Support::InvalidOperationException);
    EXPECT_THROW(static_cast<void>(client.CurrentSimulationStep()), Support::DivideByZeroException);

    // Every other count of turns fails as arithmetic, in the client and in the producer alike.
    client.Config->CommandStepDuration = 0;
    EXPECT_THROW(static_cast<void>(client.TurnBuffer()), Support::DivideByZeroException);
    // The exception takes the place of the usual refusal, so here the caller gets no empty result.
    EXPECT_THROW(client.AddPendingCommand(std::make_shared<MoveCommand>(1)), Support::DivideByZeroException);
    LockstepServer producer;
    producer.Config->CommandStepDuration = 0;
    producer.Start(0);
    EXPECT_THROW(producer.Update(10), Support::DivideByZeroException);
}

TEST_F(LockstepClientTest, AMatchAfterAStopDrawsTheSameGenerators) {
    client.GameParams->RandomSeed = 1234;
    client.Start(0);
    const std::uint32_t first = client.CreateRandomGenerator().Next();
    const std::uint32_t second = client.CreateRandomGenerator().Next();
    // Starting again goes back to the beginning of the seed's sequence. Within one match each call
    // moves on, which is why first and second differ and why the order of the calls matters.
    client.Stop();
    client.Start(0);
    EXPECT_EQ(client.CreateRandomGenerator().Next(), first);
    EXPECT_EQ(client.CreateRandomGenerator().Next(), second);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace Orvane::Lockstep
