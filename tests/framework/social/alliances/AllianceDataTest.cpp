#include "framework/social/alliances/AllianceData.h"

#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;

class AllianceDataTest : public Testing::HostTest {
protected:
    SocialPlayerFactory players;
    AllianceDataFactory factory;

    AllianceDataTest() {
        players.AddFactory(std::make_unique<AlliancePlayerBasicFactory>());
        players.AddFactory(std::make_unique<AlliancePlayerPrivateFactory>());
        players.AddFactory(std::make_unique<AllianceJoinRequestComponentFactory>());
        factory.PlayerFactory = &players;
        factory.Ranks = std::make_shared<DefaultRankManager>();
    }

    static std::vector<std::string> Ids(const Alliance::Players& list) {
        std::vector<std::string> ids;
        for (const auto& player : list) {
            ids.push_back(player->Uid());
        }
        return ids;
    }
};

TEST_F(AllianceDataTest, ReadsAnInfoReplyWithSortedMembersAndCandidatesOfTheDefaultRank) {
    const auto alliance = factory.CreateAlliance("al", Json(R"({'alliance_info': {'name': 'Owls', 'minLevel': 4,
        'allianceType': 1, 'members': [
            {'id': 'c', 'name': 'Cy', 'score': 30, 'alliance': {'role': 0}},
            {'id': 'a', 'name': 'Al', 'score': 10}, {'id': 'b2', 'name': 'Bo', 'score': 20},
            {'id': 'b1', 'name': 'Bo', 'score': 20}, {'id': 'z', 'name': 'Ab', 'score': 20}],
        'candidates': [{'id': 'x', 'alliance': {'role': 0}}]}})")
                                                           .AsDic());
    EXPECT_EQ(alliance->Avatar, 1);
    EXPECT_EQ(alliance->Requirement, 4);
    EXPECT_THAT(Ids(alliance->GetMembers()), ElementsAre("a", "z", "b1", "b2", "c"));
    EXPECT_EQ(alliance->Score(), 100);
    const auto lead = alliance->GetMembers().back()->GetComponent<AlliancePlayerBasic>();
    EXPECT_EQ(lead->Rank, 0);
    EXPECT_EQ(lead->Id, "al");
    EXPECT_EQ(lead->Name, "Owls");
    EXPECT_EQ(alliance->GetCandidate("x")->GetComponent<AlliancePlayerBasic>()->Rank, 2);

    alliance->AcceptCandidate("nobody");
    EXPECT_EQ(alliance->Members(), 5);
    alliance->AcceptCandidate("x");
    EXPECT_EQ(Ids(alliance->GetMembers()).front(), "x");
    EXPECT_EQ(alliance->Candidates(), 0);
}

TEST_F(AllianceDataTest, WritesOnlyWhatIsSetOrWhatChanged) {
    Alliance created;
    created.Name = "";
    created.Avatar = -1;
    EXPECT_EQ(factory.SerializeAlliance(created), Json("{'name': '', 'minimum_score': 0, 'type': 0}"));

    Alliance base = created;
    base.Message = "old";
    Alliance edited = base;
    edited.Message = "new";
    EXPECT_EQ(factory.SerializeAlliance(&base, edited), Json("{'welcome_message': 'new'}"));
    factory.UpdateAllianceData(base, edited);
    EXPECT_EQ(base.Message, "new");
}

TEST_F(AllianceDataTest, ReadsRankingsAndSearches) {
    const auto ranking = factory.CreateRankingData(
        Json("{'ranking': {'9': {'id': 'b', 'member_count': 3}, '1': {'id': 'a'}}, 'vornel_power': 12}").AsDic());
    ASSERT_EQ(ranking->GetList().size(), 2);
    EXPECT_EQ(ranking->GetList()[0]->Id, "b");
    EXPECT_EQ(ranking->GetList()[0]->Members, 3);
    EXPECT_EQ(ranking->Score, 12);
    EXPECT_EQ(ranking->PlayerAllianceData, nullptr);
    EXPECT_EQ(ranking->PlayerAlliancePosition, 0);
    const auto mine = factory.CreateRankingData(Json("{'me': {'id': 'm', 'rank': 4}}").AsDic());
    EXPECT_EQ(mine->PlayerAllianceData->Id, "m");
    EXPECT_EQ(mine->PlayerAlliancePosition, 4);

    AlliancesSearch search;
    search.Filter = "ow";
    EXPECT_EQ(factory.SerializeSearchData(search), Json("{'filter_name': 'ow'}"));
    const auto found = factory.CreateSearchResultData(
        Json("{'search': [{'id': 'o', 'newAlliance': true, 'minPowerToJoin': 8}], 'vornel_power': 3}").AsDic());
    ASSERT_EQ(found->Count(), 1);
    EXPECT_TRUE(found->GetList()[0]->IsNewAlliance);
    EXPECT_EQ(found->GetList()[0]->Requirement, 8);
}

TEST_F(AllianceDataTest, PlayerComponentsShareOneAllianceDictionaryAndReadTheFlatKeysOnlyWithoutIt) {
    const auto flat = players.CreateSocialPlayer(
        Json("{'alliance': {}, 'allianceId': 'f', 'allianceName': 'Flat', 'allianceAvatarId': 2, 'memberType': 1}")
            .AsDic());
    const auto basic = flat->GetComponent<AlliancePlayerBasic>();
    EXPECT_EQ(basic->Id, "f");
    EXPECT_EQ(basic->Rank, 1);
    const auto nested = players.CreateSocialPlayer(Json("{'alliance': {'id': 'n'}, 'allianceId': 'f'}").AsDic());
    EXPECT_EQ(nested->GetComponent<AlliancePlayerBasic>()->Id, "n");

    const auto member = players.CreateSocialPlayer(Json(R"({'id': '1', 'alliance': {'id': 'n', 'name': 'N',
        'avatar': 3, 'role': 1, 'total_members': 9, 'join_ts': 1700000000, 'requests': ['p', 'q']},
        'alliance_join_request': {'timestamp': '55'}})")
                                                       .AsDic());
    const AttrDic written = players.SerializeSocialPlayer(*member);
    EXPECT_THAT(written["alliance"].AsDic().Keys(),
                ElementsAre("id", "name", "avatar", "role", "total_members", "join_ts", "requests"));
    const auto copy = players.CreateSocialPlayer(written);
    EXPECT_EQ(copy->ToString(), member->ToString());
    EXPECT_THAT(copy->GetComponent<AlliancePlayerPrivate>()->GetRequests(), ElementsAre("p", "q"));
    EXPECT_EQ(copy->GetComponent<AllianceJoinRequestComponent>()->Timestamp, "55");
}

TEST_F(AllianceDataTest, TheJoinRequestQueueDropsTheOldestPastItsLimit) {
    AlliancePlayerPrivate data;
    for (int i = 0; i < 25; ++i) {
        data.AddRequest(std::to_string(i));
    }
    EXPECT_EQ(data.GetRequests().size(), 21);
    EXPECT_EQ(data.GetRequests().front(), "4");
    data.MaxRequests = 0;
    data.ClearRequests();
    data.AddRequest("a");
    data.AddRequest("b");
    EXPECT_THAT(data.GetRequests(), ElementsAre("b"));
}

} // namespace
} // namespace Orvane::Social
