/*
 * Plays two-player matches to their end, once for each pairing of a transport and a story. A story
 * is a list of short step codes, which the test carries out in order once both clocks have reached
 * 0, waiting where a step must take effect before the next. It then steps until both players have
 * ended, and checks how often each heard the end, with what result, and that the clocks and the
 * server have stopped.
 */
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/LaterMatchmaking.h"
#include "tests/fixtures/multiplayer_lockstep/MatchHarness.h"

#include <gtest/gtest.h>

#include <tuple>

namespace Orvane::Lockstep {
namespace {

using namespace Testing;
using Attributes::AttrDic;

struct EndStory {
    std::string name;
    // When false, the harness gets a null matchmaking, so no "ok" or "err" step may appear in the
    // story: nothing would be notified.
    bool matchmaking;
    /// The game's `HasMatchEnded` answers true.
    bool gameSaysOver;
    /// "f1" is player 1's finish, "d1" its drop and "r1" its return; "S" the match server's `Stop`, "SN" that and the
    /// network server's in the same pass, "DN" both disposed of in the same pass; from the backend "ok" the results it
    /// was told and "err" an error.
    std::vector<std::string> steps;
    /// What each player heard: 'r' the end with its result, 'n' the end without one.
    std::string told;

    // GoogleTest finds this by argument-dependent lookup and prints a failing parameter as the
    // story's name.
    friend void PrintTo(const EndStory& story, std::ostream* out) { *out << story.name; }
};

class LockstepMatchEndTest : public ::Testing::HostTest,
                             public ::testing::WithParamInterface<std::tuple<Network::TransportKind, EndStory>> {};

// The ways a match ends, played by real players over each transport: every player still connected, or back after the
// end, hears the end once and its clock stops.
TEST_P(LockstepMatchEndTest, EveryPlayerHearsTheEndOnce) {
    const auto& [kind, story] = GetParam();
    // The harness takes the rig as a raw pointer, so the rig is declared first and destroyed last.
    const auto rig = kind.Make();
    const auto matchmaking = std::make_shared<LaterMatchmaking>();
    matchmaking->AnswerAtOnce = true;
    MatchHarness match(2, 0.02f, 0.01f, rig.get(), story.matchmaking ? matchmaking : nullptr);
    if (story.gameSaysOver) {
        match.server->HasMatchEnded = [] { return true; };
    }
    const auto custom = match.server->MatchFinished.Subscribe(
        [](LockstepNetworkServer::Results&, AttrDic& data) { data.Set("mode", 1); });
    // Counts rather than flags, so that an end heard twice shows as 2. The handlers keep a
    // reference to this vector, and each copies its own index.
    std::vector<int> ends(match.players.size());
    std::vector<Support::Subscription> counting;
    for (std::size_t i = 0; i < match.players.size(); ++i) {
        counting.push_back(match.players[i].client->EndReceived.Subscribe(
            [&ends, i](const std::optional<Attributes::Attr>&) { ++ends[i]; }));
    }
    // Checks the condition before each step, so one that already holds costs no step. It gives up
    // after 3000 steps of 10 and returns the condition's last value for the caller to assert.
    const auto stepUntil = [&](const std::function<bool()>& condition) {
        for (int frame = 0; frame < 3000 && !condition(); ++frame) {
            match.Step(10);
        }
        return condition();
    };
    match.Begin();
    ASSERT_TRUE(stepUntil([&] {
        return std::ranges::all_of(match.players, [](const HarnessPlayer& p) {
            return p.lockstep->Running() && p.lockstep->UpdateTime() >= 0;
        });
    }));
    for (const std::string& step : story.steps) {
        // "f1" gives '1' - '0' = 1. "SN" and "ok" also have two characters and give a meaningless
        // number, but their branches never use it.
        const int player = step.size() == 2 ? step[1] - '0' : -1;
        if (step == "S") {
            match.server->Stop();
        } else if (step == "SN") {
            // No step runs between the two calls, so the end has to reach the players although the
            // transport stops straight after.
            match.server->Stop();
            match.transport->Stop();
        } else if (step == "DN") {
            match.server->Dispose();
            match.transport->Dispose();
        } else if (step == "ok") {
            // The answer hands back the very results that were notified, so they must have arrived
            // before the optional is read.
            ASSERT_TRUE(stepUntil([&] { return matchmaking->notified.has_value(); }));
            matchmaking->delegate->OnResultsReceived(*matchmaking->notified);
        } else if (step == "err") {
            ASSERT_TRUE(stepUntil([&] { return matchmaking->notified.has_value(); }));
            matchmaking->delegate->OnError(Base::Error(7, "unavailable"));
        } else if (step[0] == 'f') {
            // Taken before the finish is sent, so that the wait ends when the server has counted
            // this one and the next step starts from there.
            const int finished = match.server->FinishedPlayerCount();
            match.players[player].client->SendPlayerFinish(AttrDic{{"player", player}});
            ASSERT_TRUE(stepUntil([&] { return match.server->FinishedPlayerCount() > finished; })) << step;
        } else if (step[0] == 'd') {
            // A drop counts once the server has fewer ready players. In "d1", "f0", "r1" the
            // finish of player 0 therefore comes when player 1 is already gone.
            const int ready = match.server->ReadyPlayerCount();
            match.Drop(player);
            ASSERT_TRUE(stepUntil([&] { return match.server->ReadyPlayerCount() < ready; })) << step;
        } else if (step[0] == 'r') {
            // Does not wait here; the wait for every player's end after the loop covers the
            // return.
            match.Rejoin(player);
        }
    }
    ASSERT_TRUE(stepUntil([&] { return std::ranges::all_of(match.players, &HarnessPlayer::ended); }))
        << "ends heard: " << ends[0] << " and " << ends[1];
    // Runs on after both ends were heard, so that a repeated end would still be counted.
    match.RunFor(200);
    EXPECT_FALSE(match.server->Running());
    for (std::size_t i = 0; i < match.players.size(); ++i) {
        const HarnessPlayer& player = match.players[i];
        EXPECT_EQ(ends[i], 1) << "player " << i;
        EXPECT_FALSE(player.lockstep->Running()) << "player " << i;
        // The letters go by player index: "rn" expects player 0 to get its own finish data back
        // and player 1, who sent none, to get an end without a result.
        if (story.told[i] == 'r') {
            ASSERT_TRUE(player.end) << "player " << i;
            EXPECT_EQ((*player.end)["player"].ToInt(), static_cast<int>(i));
        } else {
            EXPECT_EQ(player.end, std::nullopt) << "player " << i;
        }
    }
}

// The prefix is left empty, and a test's name joins transport and story, as in
// "Tcp_StoppedMidMatch".
INSTANTIATE_TEST_SUITE_P(
    , LockstepMatchEndTest,
    ::testing::Combine(::testing::ValuesIn([] {
                           auto kinds = Network::AllTransports();
                           std::erase_if(kinds, [](const Network::TransportKind& kind) {
                               return kind.Name != "InProcess" && kind.Name != "Tcp" && kind.Name != "Udp";
                           });
                           return kinds;
                       }()),
                       ::testing::Values(EndStory{"TheGameCallsTheEnd", false, true, {"f0"}, "rn"},
                                         EndStory{"StoppedMidMatch", false, false, {"f0", "S"}, "rn"},
                                         EndStory{"StoppedWithItsNetworkServer", false, false, {"f0", "SN"}, "rn"},
                                         EndStory{"DisposedWithItsNetworkServer", false, false, {"f0", "DN"}, "rn"},
                                         EndStory{
                                             "APlayerComesBackAfterTheEnd", false, false, {"d1", "f0", "r1"}, "rn"},
                                         EndStory{"TheBackendAnswers", true, false, {"f0", "f1", "ok"}, "rr"},
                                         EndStory{"TheBackendFails", true, false, {"f0", "f1", "err"}, "nn"})),
    [](const auto& info) { return std::get<0>(info.param).Name + "_" + std::get<1>(info.param).name; });

} // namespace
} // namespace Orvane::Lockstep
