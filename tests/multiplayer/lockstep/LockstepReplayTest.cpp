/*
 * Checks that a replay attached to a lockstep client records confirmed turns, serializes them and
 * plays them back at the same times. The fixture drives one client through a fixed five-turn
 * match, and the tests then inspect the recording or feed it to a second client. Recording has to
 * be switched on before the match is played, and a replay has to be handed to the player before
 * that player starts.
 */
#include "multiplayer/lockstep/LockstepReplay.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;

std::shared_ptr<ClientTurnData> TurnOf(std::initializer_list<int> steps) {
    auto turn = std::make_shared<ClientTurnData>();
    for (const int step : steps) {
        turn->AddCommand(ClientCommandData(std::make_shared<MoveCommand>(step), nullptr, 0));
    }
    return turn;
}

class LockstepReplayTest : public ::Testing::HostTest {
protected:
    LockstepReplayTest() { RegisterTestCommands(factory); }

    /// Plays client turns 1 to 5 with moves in turns 3 and 5.
    void PlayRecordedMatch() {
        // The stream and the playing client are later checked for this seed.
        client.GameParams->RandomSeed = 77;
        client.Start(0);
        client.AddConfirmedEmptyTurns(EmptyTurnsMessage(2));
        client.AddConfirmedTurn(TurnOf({1, 2}));
        // A null turn still takes a turn number: it becomes turn 4 and is recorded as the shared
        // empty turn.
        client.AddConfirmedTurn(nullptr);
        client.AddConfirmedTurn(TurnOf({3}));
        // At 100 per turn, this single update runs all five turns.
        client.Update(500);
        client.Stop();
    }
    // Returns each executed move as a pair of the player's update time and the move's step.
    std::vector<std::pair<int, int>> PlayBack(LockstepClient& player, LockstepReplay& from) {
        std::vector<std::pair<int, int>> moves;
        player.RegisterCommandLogic<MoveCommand>(
            [&](const MoveCommand& move) { moves.emplace_back(player.UpdateTime(), move.Step); });
        from.Replay();
        player.Start(0);
        // Sixty updates of 10 reach 600, past the last recorded move at 500.
        for (int i = 0; i < 60; ++i) {
            player.Update(10);
        }
        return moves;
    }

    // The replay is built from the client and the factory, so both must be declared before it.
    LockstepCommandFactory factory;
    LockstepClient client;
    LockstepReplay replay{client, factory};
};

TEST_F(LockstepReplayTest, RecordsTheTurnsWithCommandsUnderTheTurnBefore) {
    replay.Record();
    PlayRecordedMatch();
    EXPECT_EQ(replay.CommandCount(), 3);
    const auto turns = replay.GetTurnsEnumerator();
    ASSERT_EQ(turns.size(), 5u);
    EXPECT_EQ(turns[0], ClientTurnData::Empty());
    EXPECT_EQ(turns[2]->CommandCount(), 2);
    EXPECT_EQ(turns[3], ClientTurnData::Empty());
    EXPECT_EQ(turns[4]->CommandCount(), 1);

    const IO::Bytes stream = IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); });
    // Turns without commands add no bytes: 16 for the header, 33 for the turn with two moves and
    // 19 for the turn with one give 68.
    const std::size_t entry = 4 + 1 + 2 * 14;
    EXPECT_EQ(stream.size(), 16 + entry + (4 + 1 + 14));
}

TEST_F(LockstepReplayTest, AStreamPlaysBackAsTheMatchRan) {
    replay.Record();
    PlayRecordedMatch();
    const IO::Bytes stream = IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); });

    LockstepClient player;
    LockstepReplay read(player, factory);
    IO::SystemBinaryReader reader(stream);
    read.Deserialize(reader);
    EXPECT_EQ(PlayBack(player, read), (std::vector<std::pair<int, int>>{{300, 1}, {300, 2}, {500, 3}}));
    EXPECT_EQ(player.GameParams->RandomSeed, 77u);
}

TEST_F(LockstepReplayTest, ClearForgetsEverythingAndResetKeepsTheSeed) {
    replay.Record();
    PlayRecordedMatch();
    // Reset drops the commands but leaves recording on, so the next match is captured without
    // another Record call.
    replay.Reset();
    EXPECT_EQ(replay.CommandCount(), 0);
    EXPECT_TRUE(IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); }).empty());

    client.Config = std::make_shared<LockstepConfig>();
    client.Config->CommandStepDuration = 50;
    client.GameParams = std::make_shared<LockstepGameParams>(5u);
    client.Start(0);
    client.AddConfirmedTurn(TurnOf({9}));
    client.Update(50);
    const IO::Bytes stream = IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); });
    // Stops the test before the indexed reads below if the header is too short.
    ASSERT_GE(stream.size(), 12u);
    EXPECT_EQ(stream[0], 50);
    // The new match ran with seed 5, while the step duration at offset 0 did follow the new
    // config.
    EXPECT_EQ(stream[8], 77) << "the seed of the first recording stays";

    replay.Clear();
    EXPECT_TRUE(IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); }).empty());
}

TEST_F(LockstepReplayTest, ARecordingWithoutSettingsPlaysOnTheDefaultClock) {
    replay.AddCommand(1, ClientCommandData(std::make_shared<MoveCommand>(4), nullptr, 0));
    LockstepClient player;
    LockstepReplay other(player, factory);
    // Turn 1 is the key of the turn before, so the move runs in client turn 2, at 2 * 100 = 200.
    other.AddTurn(1, TurnOf({4}));
    EXPECT_EQ(PlayBack(player, other), (std::vector<std::pair<int, int>>{{200, 4}}));
    EXPECT_EQ(player.Config->CommandStepDuration, 100);
}

} // namespace
} // namespace Orvane::Lockstep
