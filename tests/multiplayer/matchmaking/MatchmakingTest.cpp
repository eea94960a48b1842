/*
 * Checks the attribute form of a match and how matchmaking clients and servers tell their
 * delegates what happens. A listener that serves both sides writes each notification down as a
 * string, and the tests compare the lists. The empty client and server answer within the call
 * itself, so nothing has to be waited for.
 */
#include "multiplayer/matchmaking/Match.h"
#include "multiplayer/matchmaking/MatchmakingClient.h"
#include "multiplayer/matchmaking/MatchmakingServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Matchmaking {
namespace {

using Attributes::AttrDic;

/// Writes down what it hears.
class Listener : public IMatchmakingClientDelegate, public IMatchmakingServerDelegate {
public:
    void OnStart() override { heard.push_back("start"); }
    void OnWaiting(int time) override { heard.push_back("wait " + std::to_string(time)); }
    void OnMatched(const Match& match) override { heard.push_back("match " + match.Id); }
    void OnStopped(bool successful) override { heard.push_back(successful ? "stopped" : "failed"); }
    void OnError(const Base::Error& error) override { heard.push_back("error " + error.Msg()); }
    // Keeps the raw bytes as text, so that a test can compare them with the response it supplied.
    void OnMatchInfoReceived(const IO::Bytes& info) override { heard.emplace_back(info.begin(), info.end()); }
    void OnResultsReceived(const AttrDic&) override { heard.push_back("results"); }

    std::vector<std::string> heard;
};

/// Lets a test raise the notifications.
class ScriptedClient : public BaseMatchmakingClient {
public:
    using BaseMatchmakingClient::TriggerOnError;
    using BaseMatchmakingClient::TriggerOnMatched;
    using BaseMatchmakingClient::TriggerOnWaiting;
};

TEST(MatchTest, ParsesAndWritesItsAttributeForm) {
    const Match match = Match::Parse(AttrDic{{"match_id", "m1"}, {"server", AttrDic{{"region", "us"}}}});
    EXPECT_EQ(match.Id, "m1");
    // A missing key reads as an empty value. The written form still names the token and the game
    // info, which were absent from the input.
    EXPECT_EQ(match.PlayerId, "");
    EXPECT_FALSE(match.Running);
    EXPECT_EQ(match.ServerInfo["region"].ToString(), "us");
    EXPECT_EQ(match.ToAttr().Keys(), (std::vector<std::string>{"match_id", "token", "game_info", "server"}));
    EXPECT_EQ(Match::Parse(match.ToAttr()).ServerInfo, match.ServerInfo);
}

TEST(MatchmakingClientTest, DelegateChangesTakeEffectAtTheNextNotification) {
    ScriptedClient client;
    Listener added, removed, back;
    client.AddDelegate(&added);
    client.AddDelegate(&removed);
    // Removed again before anything was raised, so this listener hears nothing, not even the
    // start.
    client.RemoveDelegate(&removed);
    client.AddDelegate(&back);
    client.Start();
    // Removing and adding again between two notifications cancels out: the listener misses none
    // and hears none twice.
    client.RemoveDelegate(&back);
    client.AddDelegate(&back);
    client.TriggerOnWaiting(5);
    // A null match or error notifies nobody, which is why the lists go straight from "wait 5" to
    // "stopped".
    client.TriggerOnMatched(nullptr);
    client.TriggerOnError(nullptr);
    client.Stop();
    EXPECT_EQ(added.heard, (std::vector<std::string>{"start", "wait 5", "stopped"}));
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(back.heard, added.heard);
}

TEST(MatchmakingClientTest, TheEmptyClientFindsAnEmptyMatchAtOnce) {
    EmptyMatchmakingClient client;
    Listener listener;
    client.AddDelegate(&listener);
    client.Start();
    // The text ends in a space because the match has an empty id. No "start" comes before it.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"match "});
}

TEST(MatchmakingServerTest, TheEmptyServerAnswersWithItsFakeResponse) {
    EmptyMatchmakingServer server(R"({"player1_token": "a"})");
    Listener listener;
    server.AddDelegate(&listener);
    EXPECT_TRUE(server.Enabled());
    // The empty server has no version to keep: setting one is ignored and it still reads as empty.
    server.SetVersion("3");
    EXPECT_EQ(server.Version(), "");
    server.LoadInfo("m", {"a"});
    // Results are swallowed, so the fake response remains the one thing heard. After Dispose
    // another LoadInfo gives no answer either.
    server.NotifyResults("m", {}, {});
    EXPECT_EQ(listener.heard, std::vector<std::string>{R"({"player1_token": "a"})"});
    server.Dispose();
    server.LoadInfo("m", {"a"});
    EXPECT_EQ(listener.heard.size(), 1u);
}

} // namespace
} // namespace Orvane::Matchmaking
