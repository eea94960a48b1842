#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/lockstep/LockstepReplay.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/MatchHarness.h"
#include "tests/fixtures/multiplayer_network/FaultTransport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;

class LockstepMatchTest : public ::Testing::HostTest {};

std::size_t CommonTurns(const MatchHarness& match) {
    std::size_t turns = match.players.front().game->HashAfterTurn.size();
    for (const HarnessPlayer& player : match.players) {
        turns = std::min(turns, player.game->HashAfterTurn.size());
    }
    return turns;
}

/// Plays a recording into a fresh client and game, for as long as the recording lasts.
std::vector<std::uint64_t> ReplayedHashes(const IO::Bytes& stream, LockstepCommandFactory& factory) {
    LockstepClient player;
    TestGame game(player);
    LockstepReplay replay(player, factory);
    IO::SystemBinaryReader reader(stream);
    replay.Deserialize(reader);
    replay.Replay();
    player.Start(0);
    const int turns = static_cast<int>(replay.GetTurnsEnumerator().size());
    for (int i = 0; i < turns * 10; ++i) {
        player.Update(10);
    }
    return game.HashAfterTurn;
}

/// Four players with lag, two of whom drop out and come back, one at once and one later, agree on every turn, and a
/// recording of the match plays back to the same states.
void PlayAndCompare(MatchHarness& match) {
    LockstepReplay replay(*match.players[0].lockstep, *match.factory);
    replay.Record();
    match.Begin();
    for (int frame = 0; frame < 6000 && !match.server->Running(); ++frame) {
        match.Step(10);
    }
    ASSERT_TRUE(match.server->Running());

    Utils::XRandom random(99);
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame == 700) {
            match.Drop(2);
        }
        if (frame == 1000) {
            match.Rejoin(2);
        }
        // Back before it has run the turns that it holds, which the server sends again.
        if (frame == 1300) {
            match.Drop(1);
        }
        if (frame == 1320) {
            match.Rejoin(1);
        }
        const int player = static_cast<int>(random.Range(0, 16));
        if (player < 4 && (player != 2 || frame < 690 || frame > 1100) &&
            (player != 1 || frame < 1290 || frame > 1400)) {
            match.Move(player, static_cast<int>(random.Range(1, 100)));
        }
        match.Step(10);
    }
    // Over sockets a rejoin takes real time; the players finish once everyone is back.
    for (int frame = 0; frame < 6000 && match.server->ReadyPlayerCount() < 4; ++frame) {
        match.Step(10);
    }
    ASSERT_EQ(match.server->ReadyPlayerCount(), 4);
    match.FinishAll();
    for (int frame = 0; frame < 6000 && !std::ranges::all_of(match.players, &HarnessPlayer::ended); ++frame) {
        match.Step(10);
    }

    for (const HarnessPlayer& player : match.players) {
        EXPECT_TRUE(player.ended);
        EXPECT_FALSE(player.lockstep->Running());
        ASSERT_TRUE(player.end);
        EXPECT_EQ((*player.end)["player"].ToInt(), static_cast<int>(&player - match.players.data()));
    }
    EXPECT_GT(match.players[2].lockstep->Disconnects(), 0);
    const std::size_t turns = CommonTurns(match);
    ASSERT_GT(turns, 150u);
    const std::vector<std::uint64_t>& reference = match.players[0].game->HashAfterTurn;
    for (const HarnessPlayer& player : match.players) {
        EXPECT_GT(player.game->Moves, 50);
        EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(turns),
                               player.game->HashAfterTurn.begin()))
            << "player " << &player - match.players.data();
    }

    const auto replayed =
        ReplayedHashes(IO::WrittenBytes([&](IO::IWriter& writer) { replay.Serialize(writer); }), *match.factory);
    ASSERT_GT(replayed.size(), turns - 20);
    const std::size_t compared = std::min(replayed.size(), reference.size());
    EXPECT_TRUE(
        std::equal(replayed.begin(), replayed.begin() + static_cast<std::ptrdiff_t>(compared), reference.begin()));
}

TEST_F(LockstepMatchTest, FourLaggedPlayersWithRejoinsEndAsTheirReplayDoes) {
    MatchHarness match(4, 0.06f, 0.04f);
    PlayAndCompare(match);
}

class LockstepSocketMatchTest : public LockstepMatchTest,
                                public ::testing::WithParamInterface<Network::TransportKind> {};

TEST_P(LockstepSocketMatchTest, FourLaggedPlayersWithRejoinsEndAsTheirReplayDoes) {
    const auto rig = GetParam().Make();
    MatchHarness match(4, 0.06f, 0.04f, rig.get());
    PlayAndCompare(match);
}

INSTANTIATE_TEST_SUITE_P(Sockets, LockstepSocketMatchTest, ::testing::ValuesIn([] {
                             auto kinds = Network::AllTransports();
                             std::erase_if(kinds, [](const Network::TransportKind& kind) {
                                 return kind.Name != "Tcp" && kind.Name != "Udp";
                             });
                             return kinds;
                         }()),
                         [](const auto& info) { return info.param.Name; });

class LockstepFaultMatchTest : public LockstepMatchTest,
                               public ::testing::WithParamInterface<Network::FaultyTransport> {};

// Over a link that delays, loses (and so sends again), reorders, doubles and cuts, every transport still brings each
// player the same turns.
TEST_P(LockstepFaultMatchTest, FourLaggedPlayersWithRejoinsEndAsTheirReplayDoes) {
    SCOPED_TRACE(::testing::PrintToString(GetParam().Schedule));
    const auto rig = GetParam().Make();
    MatchHarness match(4, 0.06f, 0.04f, rig.get());
    PlayAndCompare(match);
}

INSTANTIATE_TEST_SUITE_P(, LockstepFaultMatchTest,
                         ::testing::ValuesIn(Network::FaultyTransports(Network::WholeFaultSchedules())),
                         [](const auto& info) { return info.param.Name(); });

class LockstepDamageTest : public LockstepMatchTest, public ::testing::WithParamInterface<Network::FaultyTransport> {};

// Over a link that damages messages, whatever cannot be read is dropped where it lands: nothing leaves an update, the
// match server goes on with the players, and a player that lost a turn so comes back for it, so that everyone still
// plays the same turns.
TEST_P(LockstepDamageTest, BrokenMessagesAreDroppedAndThePlayersStayInStep) {
    SCOPED_TRACE(::testing::PrintToString(GetParam().Schedule));
    const auto rig = GetParam().Make();
    MatchHarness match(4, 0.02f, 0.01f, rig.get());
    match.Begin();
    for (int frame = 0; frame < 6000 && !match.server->Running(); ++frame) {
        match.Step(10);
    }
    const auto dropped = [&] {
        std::uint64_t count = match.server->Dropped().Count();
        for (const HarnessPlayer& player : match.players) {
            count += player.client->Dropped().Count();
        }
        return count;
    };
    // Over sockets on a busy machine little may pass in a given number of frames: play until the link has damaged
    // something and a reader has dropped it, within a bound that still ends a run where that never happens.
    Utils::XRandom random(5);
    for (int frame = 0; frame < 1500 || (frame < 6000 && (rig->Link().Damaged == 0 || dropped() == 0)); ++frame) {
        const int player = static_cast<int>(random.Range(0, 4));
        if (match.players[player].lockstep->Running()) {
            match.Move(player, static_cast<int>(random.Range(1, 100)));
        }
        match.Step(10);
    }
    EXPECT_GT(rig->Link().Damaged, 0);
    EXPECT_GT(dropped(), 0u);
    EXPECT_GT(match.server->ReadyPlayerCount(), 0);

    // Whoever came back for lost turns catches up once the moves stop; the turns sent again may be damaged too, and
    // are then asked for once more.
    std::size_t played = 0;
    for (const HarnessPlayer& player : match.players) {
        played = std::max(played, player.game->HashAfterTurn.size());
    }
    for (int frame = 0; frame < 6000 && CommonTurns(match) < played; ++frame) {
        match.Step(10);
    }
    const std::size_t turns = CommonTurns(match);
    ASSERT_GE(turns, played);
    ASSERT_GT(turns, 100u);
    const std::vector<std::uint64_t>& reference = match.players[0].game->HashAfterTurn;
    for (const HarnessPlayer& player : match.players) {
        EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + static_cast<std::ptrdiff_t>(turns),
                               player.game->HashAfterTurn.begin()))
            << "player " << &player - match.players.data();
    }
}

INSTANTIATE_TEST_SUITE_P(, LockstepDamageTest, ::testing::ValuesIn([] {
                             std::vector<Network::FaultSchedule> damaging;
                             std::ranges::copy_if(Network::FaultSchedules(), std::back_inserter(damaging),
                                                  &Network::FaultSchedule::Damages);
                             // A turn with a byte changed may still read as another turn: nothing in a turn shows it,
                             // so the players can only be held equal over damage that a reader sees.
                             for (Network::FaultSchedule& schedule : damaging) {
                                 schedule.Change = 0;
                             }
                             return Network::FaultyTransports(damaging);
                         }()),
                         [](const auto& info) { return info.param.Name(); });

class LockstepFloodTest : public LockstepMatchTest, public ::testing::WithParamInterface<Network::TransportKind> {};

// One player issuing fifty commands a frame, twice what a turn holds, once took whole turns from the others: their
// moves waited behind its backlog, longer with every second, and many were never applied within the match.
TEST_P(LockstepFloodTest, APlayerFloodingCommandsDelaysNobodyElse) {
    const auto rig = GetParam().Make();
    MatchHarness match(3, 0.02f, 0.01f, rig.get());
    match.Begin();
    // Until every clock has reached the match's 0, before which commands are not played.
    const auto started = [&] {
        return match.server->Running() && std::ranges::all_of(match.players, [](const HarnessPlayer& player) {
                   return player.lockstep->Running() && player.lockstep->UpdateTime() >= 0;
               });
    };
    for (int frame = 0; frame < 6000 && !started(); ++frame) {
        match.Step(10);
    }
    ASSERT_TRUE(started());

    int frame = 0;
    std::map<int, int> issued;
    std::vector<int> delays;
    const auto applied = match.players[0].lockstep->TurnApplied.Subscribe([&](const ClientTurnData& turn, int) {
        for (const ClientCommandData& command : turn.GetCommandEnumerator()) {
            const auto* move = dynamic_cast<const MoveCommand*>(command.Command().get());
            if (move != nullptr && issued.contains(move->Step)) {
                delays.push_back((frame - issued.at(move->Step)) * 10);
            }
        }
    });
    for (int honest = 1000; frame < 450; ++frame) {
        for (int i = 0; i < 50; ++i) {
            match.Move(1, 1);
        }
        if (frame % 20 == 0 && frame < 250) {
            issued[honest] = frame;
            match.Move(frame % 40 == 0 ? 0 : 2, honest++);
        }
        match.Step(10);
    }
    ASSERT_EQ(delays.size(), issued.size()) << "every honest move is applied";
    // The clock runs a second behind the server, and a move waits for its turn to close and for the lag; over sockets,
    // the time that the bytes take in real time counts too.
    EXPECT_LE(std::ranges::max(delays), match.server->ServerConfig->ClientSimulationDelay + 500);
    EXPECT_GT(match.server->ServerLockstep().DroppedCommands().Count(), 0U) << "the flood's backlog is bounded";
    EXPECT_THAT(TakeWarnings(), testing::Each(testing::HasSubstr("beyond a player's share")));
}

INSTANTIATE_TEST_SUITE_P(, LockstepFloodTest, ::testing::ValuesIn([] {
                             auto kinds = Network::AllTransports();
                             std::erase_if(kinds, [](const Network::TransportKind& kind) {
                                 return kind.Name != "InProcess" && kind.Name != "Tcp" && kind.Name != "Udp";
                             });
                             return kinds;
                         }()),
                         [](const auto& info) { return info.param.Name; });

class LockstepPeerStoryTest : public LockstepMatchTest, public ::testing::WithParamInterface<Network::TransportKind> {
protected:
    /// Until every clock has run a little past the match's 0.
    static void Start(MatchHarness& match) {
        match.Begin();
        const auto started = [&] {
            return std::ranges::all_of(match.players, [](const HarnessPlayer& p) {
                return p.lockstep->Running() && p.lockstep->UpdateTime() >= 0;
            });
        };
        for (int frame = 0; frame < 6000 && !started(); ++frame) {
            match.Step(10);
        }
        ASSERT_TRUE(started());
        match.RunFor(500);
    }
    static bool StepUntil(MatchHarness& match, const std::function<bool()>& condition,
                          const std::function<void()>& alsoStep = {}) {
        for (int frame = 0; frame < 3000 && !condition(); ++frame) {
            match.Step(10);
            if (alsoStep) {
                alsoStep();
            }
        }
        return condition();
    }
};

// A player who finished and then left once ended the match for the one still playing, who was never told and got no
// more turns.
TEST_P(LockstepPeerStoryTest, APlayerWhoFinishesAndLeavesEndsNobodyElsesMatch) {
    const auto rig = GetParam().Make();
    MatchHarness match(2, 0.02f, 0.01f, rig.get());
    Start(match);
    match.players[0].client->SendPlayerFinish(Attributes::AttrDic{{"player", 0}});
    match.RunFor(300);
    match.Drop(0);
    ASSERT_TRUE(StepUntil(match, [&] { return match.server->ReadyPlayerCount() == 1; }));
    const int turn = match.players[1].lockstep->CurrentTurnNumber();
    match.RunFor(1000);
    EXPECT_TRUE(match.server->Running());
    EXPECT_FALSE(match.players[1].ended);
    EXPECT_GT(match.players[1].lockstep->CurrentTurnNumber(), turn + 5) << "the other player still gets its turns";

    match.players[1].client->SendPlayerFinish(Attributes::AttrDic{{"player", 1}});
    ASSERT_TRUE(StepUntil(match, [&] { return match.players[1].ended; }));
    ASSERT_TRUE(match.players[1].end);
    EXPECT_EQ((*match.players[1].end)["player"].ToInt(), 1);
    EXPECT_FALSE(match.server->Running());
}

// A second connection with a player's token once took the seat unannounced: the first stayed connected, its commands
// and its finish ignored, and when the newcomer left the other player was never told the end.
TEST_P(LockstepPeerStoryTest, ATokenUsedTwiceClosesTheConnectionItReplacesAndTellsItWhy) {
    const auto rig = GetParam().Make();
    MatchHarness match(2, 0.02f, 0.01f, rig.get());
    Start(match);
    HarnessPlayer& first = match.players[0];

    const std::shared_ptr<Network::INetworkClient> connection = rig->MakeClient();
    const auto lockstep = std::make_shared<LockstepClient>();
    LockstepNetworkClient second(connection, lockstep, match.factory);
    second.PlayerId = first.client->PlayerId;
    connection->Connect();
    second.SendPlayerReady();
    ASSERT_TRUE(
        StepUntil(match, [&] { return first.ended && !first.connection->Connected(); }, [&] { lockstep->Update(10); }));
    ASSERT_TRUE(first.end);
    EXPECT_EQ((*first.end)[std::string(LockstepNetworkServer::EndReasonKey)].ToString(),
              LockstepNetworkServer::SeatTakenReason);
    EXPECT_FALSE(first.lockstep->Running());
    ASSERT_TRUE(StepUntil(match, [&] { return lockstep->Running(); }, [&] { lockstep->Update(10); }));
    EXPECT_EQ(lockstep->PlayerNumber, first.lockstep->PlayerNumber) << "the newcomer plays the seat";
    EXPECT_EQ(match.server->ClientCount(), 2);

    // The newcomer leaves: the other player plays on, and is told the end when it finishes.
    connection->Disconnect();
    match.RunFor(500);
    EXPECT_TRUE(match.server->Running());
    match.players[1].client->SendPlayerFinish(Attributes::AttrDic{{"player", 1}});
    EXPECT_TRUE(StepUntil(match, [&] { return match.players[1].ended; }));
    second.Dispose();
    connection->Dispose();
}

INSTANTIATE_TEST_SUITE_P(, LockstepPeerStoryTest, ::testing::ValuesIn([] {
                             auto kinds = Network::AllTransports();
                             std::erase_if(kinds, [](const Network::TransportKind& kind) {
                                 return kind.Name != "InProcess" && kind.Name != "Tcp" && kind.Name != "Udp";
                             });
                             return kinds;
                         }()),
                         [](const auto& info) { return info.param.Name; });

} // namespace
} // namespace Orvane::Lockstep
