/*
 * Checks how PlayersManager turns server replies into players and rankings, and how SocialManager
 * and the factories build the local player. The manager sends a request through a fake connection,
 * the test replies or fails it by procedure name, and the factory parses the reply before the
 * callback gets the result. A factory must be set before loading, which the fixture does.
 */
#include "framework/social/players/PlayersManager.h"

#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;

class PlayersManagerTest : public Testing::HostTest {
protected:
    // The order of these members counts: the social manager and the players manager are built from
    // the connection above them.
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<SocialManager> social = Testing::MakeSocialManager(*connection);
    PlayersManager players{connection, social};

    PlayersManagerTest() { players.SetFactory(std::make_shared<PlayersDataFactory>()); }

    /// The ids of a ranking that the server answers with three ranked players and the given keys.
    std::vector<std::string> Rank(const std::string& extra, std::shared_ptr<PlayersRanking>* kept = nullptr) {
        std::shared_ptr<PlayersRanking> ranking;
        players.LoadPlayersRanking(std::nullopt, [&](const Base::Error&, auto result) { ranking = result; });
        // The extra text goes in before the closing brace, so it has to be empty or start with a
        // comma.
        connection->Reply("players.ranking",
                          Json("{'ranking': {'x': {'id': 'a'}, 'y': {'id': 'b'}, 'z': {'id': 'c'}}" + extra + "}"));
        std::vector<std::string> ids;
        for (const auto& player : *ranking) {
            ids.push_back(player->Uid());
        }
        if (kept != nullptr) {
            *kept = ranking;
        }
        return ids;
    }
};

// The local player is inserted only when the reply has both the player and a rank; otherwise the
// position is -1 and there is no local player. The rank is an index from zero: rank 1 puts "me"
// between a and b. Rank 9 is past the three players, so "me" goes last, but the position keeps the
// server's 9.
TEST_F(PlayersManagerTest, PlacesTheLocalPlayerAtItsRank) {
    struct Case {
        std::string extra;
        std::vector<std::string> order;
        int position;
    };
    const std::vector<Case> cases{
        {"", {"a", "b", "c"}, -1},
        {", 'me': {'id': 'me'}", {"a", "b", "c"}, -1},
        {", 'my_rank': 1", {"a", "b", "c"}, -1},
        {", 'me': {'id': 'me'}, 'my_rank': 0", {"me", "a", "b", "c"}, 0},
        {", 'me': {'id': 'me'}, 'my_rank': 1", {"a", "me", "b", "c"}, 1},
        {", 'me': {'id': 'me'}, 'my_rank': 3", {"a", "b", "c", "me"}, 3},
        {", 'me': {'id': 'me'}, 'my_rank': 9", {"a", "b", "c", "me"}, 9},
        // A rank below zero is no place in the list: the player goes last instead of breaking the list.
        {", 'me': {'id': 'me'}, 'my_rank': -2", {"a", "b", "c", "me"}, -2},
    };
    for (const Case& test : cases) {
        std::shared_ptr<PlayersRanking> ranking;
        EXPECT_EQ(Rank(test.extra, &ranking), test.order) << test.extra;
        EXPECT_EQ(ranking->PlayerPosition, test.position) << test.extra;
        EXPECT_EQ(ranking->LocalPlayer != nullptr, test.position != -1) << test.extra;
    }
}

// The comparison covers the whole dictionary, so the first request must carry no extra_data key at
// all, not an empty one.
TEST_F(PlayersManagerTest, SendsTheLocalIdAndExtraDataOnlyWhenGiven) {
    players.LoadPlayersRanking(std::nullopt, nullptr);
    EXPECT_EQ(connection->Last("players.ranking").kwargs, Json("{'user_id': '7'}"));
    players.LoadUserInfo("12", AttrDic{{"season", 2}}, nullptr);
    EXPECT_EQ(connection->Last("alliance.member.info").kwargs,
              Json("{'player_id': '12', 'extra_data': {'season': 2}}"));
}

TEST_F(PlayersManagerTest, BuildsTheProfileWithEveryComponentOrHandsOnTheError) {
    std::shared_ptr<SocialPlayer> player;
    Base::Error error;
    const auto keep = [&](const Base::Error& e, auto p) {
        error = e;
        player = p;
    };
    players.LoadUserInfo("12", std::nullopt, keep);
    connection->Reply("alliance.member.info", Json("{'id': '12', 'name': 'Bob', 'online_status': {'online': true}}"));
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Name(), "Bob");
    EXPECT_TRUE(player->GetComponent<SocialPlayer::OnlineStatus>()->Online);

    // The variables still hold Bob from the first load, so a null player here proves that the
    // failure passed one on.
    players.LoadUserInfo("12", std::nullopt, keep);
    connection->Fail("alliance.member.info", Base::Error(1005, "wamp.error.no_such_procedure"));
    EXPECT_EQ(error.Code(), 1005);
    EXPECT_EQ(player, nullptr);
}

struct SeasonRanking : PlayersRanking {
    int season = 0;
};

struct SeasonFactory : PlayersDataFactory {
    std::shared_ptr<PlayersRanking> CreateCustomRanking() override { return std::make_shared<SeasonRanking>(); }
    void ParseCustomRanking(PlayersRanking& ranking, const AttrDic& dic) override {
        // The cast is unchecked and holds because the ranking comes from CreateCustomRanking of
        // the same factory. Overriding one of the two without the other would break it.
        static_cast<SeasonRanking&>(ranking).season = dic["season"].ToInt();
    }
};

// The base step reads the players and the derived step reads the season, both into one object: the
// count is 1 and the season 4.
TEST_F(PlayersManagerTest, ADerivedFactoryGetsItsOwnRankingFilledByBothSteps) {
    players.SetFactory(std::make_shared<SeasonFactory>());
    std::shared_ptr<PlayersRanking> ranking;
    players.LoadPlayersRanking(std::nullopt, [&](const Base::Error&, auto result) { ranking = result; });
    connection->Reply("players.ranking", Json("{'ranking': {'0': {'id': 'a'}}, 'season': 4}"));
    const auto season = std::dynamic_pointer_cast<SeasonRanking>(ranking);
    ASSERT_NE(season, nullptr);
    EXPECT_EQ(season->season, 4);
    EXPECT_EQ(season->Count(), 1);
}

// The given identity wins for id, name and level, so level 9 becomes 3. The score of 500 is not
// taken over either, though the identity is no visible source for the zero.
TEST(SocialManagerTest, TheGivenIdentityReplacesTheParsedOneAndScoreStaysZero) {
    Testing::FixedPlayerData identity;
    SocialManager social;
    int loaded = 0;
    const auto listening = social.OnLocalPlayerLoaded.Subscribe([&](const AttrDic&) { ++loaded; });
    social.SetLocalPlayerData(Json("{'id': '1', 'name': 'X', 'level': 9, 'score': 500}").AsDic(), &identity);
    EXPECT_EQ(social.LocalPlayer()->Uid(), "7");
    EXPECT_EQ(social.LocalPlayer()->Name(), "Ann");
    EXPECT_EQ(social.LocalPlayer()->Level(), 3);
    EXPECT_EQ(social.LocalPlayer()->Score(), 0);
    EXPECT_EQ(loaded, 1);
}

// A player made from an empty dictionary still has its online component, so callers may use it
// without a null check. Writing it back gives both status keys with their zero values.
TEST(SocialPlayerFactoryTest, ReadsMissingKeysAsEmptyAndWritesBackWhatItRead) {
    const SocialPlayerFactory factory;
    const auto blank = factory.CreateSocialPlayer(AttrDic());
    EXPECT_EQ(blank->Uid(), "");
    EXPECT_FALSE(blank->GetComponent<SocialPlayer::OnlineStatus>()->Online);
    const AttrDic status = factory.SerializeSocialPlayer(*blank)["online_status"].AsDic();
    EXPECT_THAT(status.Keys(), ElementsAre("online", "last_online_ts"));
    EXPECT_FALSE(status["online"].ToBool());
    EXPECT_EQ(status["last_online_ts"].ToLong(), 0);

    const auto player = factory.CreateSocialPlayer(
        Json("{'id': '5', 'name': 'Cy', 'level': 2, 'score': 40, 'online_status': {'online': true, "
             "'last_online_ts': 1700000000}}")
            .AsDic());
    // The round trip is compared as text, so it covers the fields that ToString prints.
    const auto copy = factory.CreateSocialPlayer(factory.SerializeSocialPlayer(*player));
    EXPECT_EQ(copy->ToString(), player->ToString());

    SocialPlayerList list;
    list.List = {blank, factory.CreateSocialPlayer(AttrDic())};
    // Both players have an empty id; comparing pointers shows that the first match is returned.
    EXPECT_EQ(list.Get(""), blank);
}

} // namespace
} // namespace Orvane::Social
