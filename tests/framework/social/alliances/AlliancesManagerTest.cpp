#include "framework/social/alliances/AlliancesManager.h"

#include "framework/social/chat/ChatRoom.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Action = AlliancesManager::AllianceAction;
using Attributes::AttrDic;
using Testing::Json;

class AlliancesManagerTest : public Testing::HostTest {
protected:
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<SocialManager> social = std::make_shared<SocialManager>();
    std::shared_ptr<ChatManager> chat = std::make_shared<ChatManager>(connection, social);
    std::shared_ptr<ChatRoom<BaseChatMessage>> room = std::make_shared<ChatRoom<BaseChatMessage>>("alliance");
    std::shared_ptr<AlliancesManager> alliances = std::make_shared<AlliancesManager>(connection, social, chat);
    std::vector<Action> actions;
    Support::Subscription listening =
        alliances->AllianceEvent.Subscribe([this](Action action, const AttrDic&) { actions.push_back(action); });

    AlliancesManagerTest() {
        alliances->SetFactory(std::make_shared<AllianceDataFactory>());
        alliances->Factory()->Ranks = std::make_shared<DefaultRankManager>();
        alliances->Ranks = alliances->Factory()->Ranks;
        alliances->AccessTypes = std::make_shared<DefaultAccessTypeManager>();
        alliances->LoginData = connection->login;
        room->SetChatManager(chat.get());
        chat->Register(room);
    }

    /// A player of the alliance "al" with rank 1, in an alliance of 5, who asked to join "p1".
    void Load(const std::string& data = "{'alliance': {'id': 'al', 'name': 'Owls', 'role': 1, 'total_members': 5, "
                                        "'requests': ['p1']}}") {
        social->SetLocalPlayerData(Json(data).AsDic(), connection->player.get());
    }

    AllianceBasicData Summary(const std::string& id, int access, int members = 10) {
        AllianceBasicData alliance;
        alliance.Id = id;
        alliance.Name = "N" + id;
        alliance.Avatar = 4;
        alliance.AccessType = access;
        alliance.Members = members;
        return alliance;
    }

    AlliancePlayerBasic& Basic() { return *alliances->GetLocalBasicData(); }
    AlliancePlayerPrivate& Private() { return *alliances->GetLocalPrivateData(); }
    static AttrDic ChatServices(int subscription) {
        return Json("{'services': {'chat': {'topics': [{'type': 'alliance', 'subscription_id': " +
                    std::to_string(subscription) + ", 'id': 'room.al'}]}}}")
            .AsDic();
    }
};

TEST_F(AlliancesManagerTest, LoadingTheLocalPlayerReadsItsAllianceAndAppliesTheRequestLimit) {
    alliances->MaxPendingJoinRequests = 0;
    Load();
    EXPECT_EQ(Basic().Id, "al");
    EXPECT_EQ(Private().TotalMembers, 5);
    EXPECT_EQ(Private().MaxRequests, 0);
    EXPECT_THAT(actions, ElementsAre(Action::OnPlayerAllianceInfoParsed));
    for (const std::string id : {"p2", "p3"}) {
        alliances->JoinPrivateAlliance(Summary(id, 1), nullptr, JoinExtraData());
        connection->Reply("alliance.request.join");
    }
    EXPECT_THAT(Private().GetRequests(), ElementsAre("p3"));
}

TEST_F(AlliancesManagerTest, JoinsByAccessType) {
    Load("{}");
    std::vector<std::string> errors;
    const auto keep = [&](const Base::Error& error) { errors.push_back(error.Msg()); };
    alliances->JoinAlliance(Summary("closed", 2), keep, JoinExtraData());
    EXPECT_THAT(errors, ElementsAre("Cannot join the alliance"));
    EXPECT_TRUE(connection->calls.empty());

    JoinExtraData data("search");
    data.Timestamp = 1700000000;
    alliances->JoinAlliance(Summary("open", 0), keep, data);
    EXPECT_EQ(connection->Last("alliance.join").kwargs, (AttrDic{{"user_id", "7"},
                                                                 {"alliance_id", "open"},
                                                                 {"timestamp", Attributes::AttrLong(1700000000)},
                                                                 {"origin", "search"},
                                                                 {"message", ""}}));
    connection->Reply("alliance.join", ChatServices(31)["services"]);
    EXPECT_EQ(Basic().Id, "open");
    EXPECT_EQ(Basic().Rank, 2);
    EXPECT_EQ(Private().TotalMembers, 10);
    EXPECT_EQ(Private().JoinTimestamp, 1700000000);
    EXPECT_THAT(actions, ElementsAre(Action::OnPlayerAllianceInfoParsed, Action::JoinPublicAlliance));

    alliances->JoinAlliance(Summary("private", 1), keep, data);
    EXPECT_EQ(connection->Count("alliance.request.join"), 1);
}

TEST_F(AlliancesManagerTest, JoiningOrCreatingSubscribesTheAllianceChatAndLeavingForgetsIt) {
    Load("{}");
    alliances->JoinPublicAlliance(Summary("open", 0), nullptr, JoinExtraData());
    connection->Complete(0, std::nullopt, AttrDic());
    EXPECT_FALSE(room->Subscribed());
    connection->calls.clear();

    Alliance created;
    created.Name = "Owls";
    created.Avatar = 3;
    alliances->CreateAlliance(created, nullptr);
    EXPECT_EQ(connection->Last("alliance.create").kwargs,
              Json("{'name': 'Owls', 'minimum_score': 0, 'type': 0, 'avatar': 3, 'user_id': '7'}"));
    // The reply's services stand beside its result, in its keyword arguments.
    Attributes::Attr reply = Json("{'alliance_id': 'new', 'id': 'old'}");
    connection->calls.back().request->CompletionHandler(
        Base::Error(), std::nullopt, AttrDic{{"result", reply}, {"services", ChatServices(32)["services"]}});
    EXPECT_EQ(Basic().Id, "new");
    EXPECT_EQ(Basic().Rank, 0);
    EXPECT_EQ(Private().TotalMembers, 1);
    EXPECT_TRUE(room->Subscribed());
    EXPECT_EQ(room->Id, "room.al");

    std::vector<std::string> order;
    const auto cleared = alliances->AllianceEvent.Subscribe([&](Action action, const AttrDic&) {
        order.push_back(action == Action::OnPlayerAllianceInfoCleared ? "cleared" : "left");
    });
    alliances->LeaveAlliance([&](const Base::Error&) { order.push_back("callback"); }, true);
    EXPECT_EQ(connection->Last("alliance.member.leave").kwargs, Json("{'user_id': '7', 'alliance_id': 'new'}"));
    connection->Reply("alliance.member.leave");
    EXPECT_THAT(order, ElementsAre("cleared", "callback", "left"));
    EXPECT_FALSE(Basic().IsInAlliance());
    EXPECT_FALSE(room->Subscribed());
}

TEST_F(AlliancesManagerTest, FailedCallsChangeNothingAndRaiseNothing) {
    Load();
    actions.clear();
    Base::Error got;
    alliances->LeaveAlliance([&](const Base::Error& error) { got = error; }, true);
    connection->Fail("alliance.member.leave", Base::Error(4100, "not a member"));
    EXPECT_EQ(got.Code(), 4100);
    EXPECT_EQ(Basic().Id, "al");
    EXPECT_TRUE(actions.empty());
}

TEST_F(AlliancesManagerTest, MemberOperationsSendTheirIdsAndRaiseTheirEvents) {
    Load();
    actions.clear();
    alliances->AcceptCandidate("c", nullptr);
    alliances->DeclineCandidate("d", nullptr);
    alliances->KickMember("k", nullptr);
    alliances->PromoteMember("p", 1, nullptr);
    EXPECT_EQ(connection->Last("alliance.member.kickoff").kwargs,
              Json("{'user_id': '7', 'kicked_user_id': 'k', 'alliance_id': 'al'}"));
    EXPECT_EQ(connection->Last("alliance.member.promote").kwargs,
              Json("{'user_id': '7', 'promoted_user_id': 'p', 'new_role': 1}"));
    while (connection->PendingCount() > 0) {
        connection->Complete(0, std::nullopt);
    }
    EXPECT_THAT(actions,
                ElementsAre(Action::MateChangedRank, Action::MateKickedFromPlayerAlliance, Action::MateChangedRank));

    alliances->LoadRanking(std::nullopt, nullptr);
    EXPECT_EQ(connection->Last("alliance.ranking").kwargs, Json("{'alliance_id': 'al', 'user_id': '7'}"));
    Basic().ClearInfo();
    AttrDic extra{{"page", 2}};
    alliances->LoadRanking(extra, nullptr);
    EXPECT_EQ(extra, Json("{'page': 2, 'user_id': '7'}"));
}

TEST_F(AlliancesManagerTest, PushedNotificationsKeepTheLocalAllianceInStep) {
    Load();
    actions.clear();
    connection->Push(101, AttrDic());
    connection->Push(102, AttrDic());
    connection->Push(104, AttrDic());
    EXPECT_EQ(Private().TotalMembers, 6);
    connection->Push(105, Json("{'properties': {'avatar': 9, 'name': 'ignored'}}").AsDic());
    EXPECT_EQ(Basic().Avatar, 9);
    EXPECT_EQ(Basic().Name, "Owls");
    connection->Push(3, Json("{'new_role': 0}").AsDic());
    EXPECT_EQ(Basic().Rank, 0);
    for (const int ignored : {100, 107, 108, 308}) {
        connection->Push(ignored, AttrDic());
    }
    connection->Push(2, AttrDic());
    EXPECT_FALSE(Basic().IsInAlliance());
    EXPECT_THAT(Private().GetRequests(), ElementsAre("p1"));
    EXPECT_THAT(actions,
                ElementsAre(Action::MateJoinedPlayerAlliance, Action::MateJoinedPlayerAlliance,
                            Action::MateLeftPlayerAlliance, Action::AllianceDataEdited, Action::PlayerChangedRank,
                            Action::OnPlayerAllianceInfoCleared, Action::KickedFromAlliance));

    connection->Push(1, Json("{'alliance_id': 'p1', 'alliance_name': 'P', 'alliance_symbol': 6, 'total_members': 3, "
                             "'join_ts': 1700000000, 'services': {'chat': {'topics': [{'type': 'alliance', "
                             "'subscription_id': 40, 'id': 'room.p1'}]}}}")
                            .AsDic());
    EXPECT_EQ(Basic().Id, "p1");
    EXPECT_EQ(Basic().Avatar, 6);
    EXPECT_EQ(Basic().Rank, 2);
    EXPECT_EQ(Private().JoinTimestamp, 1700000000);
    EXPECT_TRUE(Private().GetRequests().empty());
    EXPECT_TRUE(room->Subscribed());
    EXPECT_EQ(actions.back(), Action::JoinPrivateAlliance);
}

TEST_F(AlliancesManagerTest, AutomaticRankChangesAreAcknowledgedPushedOrPending) {
    Load();
    actions.clear();
    connection->Push(109, Json("{'new_role': 1, 'notification_id': 'n1'}").AsDic());
    EXPECT_EQ(Basic().Rank, 1);
    EXPECT_EQ(connection->Last("notification.received").kwargs,
              Json("{'user_id': '7', 'type': 109, 'notification_id': 'n1'}"));
    connection->PushPending(110, Json("{'new_role': 2, 'notification_id': 'n2'}").AsDic());
    EXPECT_EQ(Basic().Rank, 2);
    EXPECT_EQ(connection->Count("notification.received"), 2);
    connection->PushPending(101, AttrDic());
    connection->PushPending(111, AttrDic());
    EXPECT_EQ(Private().TotalMembers, 5);
    EXPECT_THAT(actions,
                ElementsAre(Action::PlayerAutoChangedRank, Action::PlayerAutoChangedRank, Action::MateChangedRank));
}

TEST_F(AlliancesManagerTest, WorksWithoutChatAndWithoutALocalPlayerYet) {
    const auto solo = std::make_shared<AlliancesManager>(connection, std::make_shared<SocialManager>(), nullptr);
    solo->SetFactory(std::make_shared<AllianceDataFactory>());
    solo->Ranks = std::make_shared<DefaultRankManager>();
    solo->LoginData = connection->login;
    for (const int type : {1, 2, 3, 101, 105, 109}) {
        connection->Push(type, ChatServices(50));
    }
    EXPECT_FALSE(room->Subscribed());
}

TEST_F(AlliancesManagerTest, LoadsReadTheResultOfTheReplyOrHandOnTheError) {
    Load();
    std::shared_ptr<Alliance> alliance;
    alliances->LoadAllianceInfo("al", [&](const Base::Error&, auto result) { alliance = result; });
    EXPECT_EQ(connection->Last("alliance.info").kwargs, Json("{'user_id': '7', 'alliance_id': 'al'}"));
    connection->Reply("alliance.info", Json("{'alliance_info': {'name': 'Owls', 'members': [{'id': '7'}]}}"));
    ASSERT_NE(alliance, nullptr);
    EXPECT_EQ(alliance->Id, "al");
    EXPECT_EQ(alliance->Name, "Owls");
    EXPECT_TRUE(alliance->HasMember("7"));

    AlliancesSearch search;
    search.Filter = "ow";
    std::shared_ptr<AlliancesSearchResult> found;
    Base::Error error;
    alliances->LoadSearch(search, [&](const Base::Error& e, auto result) {
        error = e;
        found = result;
    });
    EXPECT_EQ(connection->Last("alliance.search").kwargs, Json("{'filter_name': 'ow', 'user_id': '7'}"));
    connection->Fail("alliance.search", Base::Error(1005, "busy"));
    EXPECT_EQ(error.Code(), 1005);
    EXPECT_EQ(found, nullptr);
}

TEST_F(AlliancesManagerTest, EditingSendsTheChangesAndUpdatesTheCallersCopy) {
    Load();
    const auto current = std::make_shared<Alliance>();
    current->Name = "Owls";
    current->Message = "hi";
    Alliance edited = *current;
    edited.Message = "welcome";
    edited.Avatar = 5;
    alliances->EditAlliance(current, edited, nullptr);
    EXPECT_EQ(connection->Last("alliance.edit").kwargs["properties"],
              Json("{'welcome_message': 'welcome', 'avatar': 5}"));
    connection->Reply("alliance.edit");
    EXPECT_EQ(current->Message, "welcome");
    EXPECT_EQ(Basic().Avatar, 5);
}

} // namespace
} // namespace Orvane::Social
