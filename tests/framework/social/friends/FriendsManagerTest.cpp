#include "framework/social/friends/FriendsManager.h"

#include "framework/core/utils/TimeUtils.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Action = FriendsManager::FriendsAction;
using Attributes::AttrDic;
using Status = FriendsManager::PlayerFriendshipStatus;
using Testing::Json;

std::vector<std::string> Ids(const SocialPlayerList& list) {
    std::vector<std::string> ids;
    for (const auto& player : list) {
        ids.push_back(player->Uid());
    }
    return ids;
}

class FriendsManagerTest : public Testing::HostTest {
protected:
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<SocialManager> social = Testing::MakeSocialManager(*connection);
    std::shared_ptr<FriendsManager> friends = std::make_shared<FriendsManager>();
    std::vector<Action> actions;
    Support::Subscription listening =
        friends->FriendsEvent.Subscribe([this](Action action, const AttrDic&) { actions.push_back(action); });

    FriendsManagerTest() { friends->Setup(connection, social); }

    /// Friends 1 and 2, invitations sent to 3 and 4, received from 5 and 5 again.
    void Join() {
        connection->Join(Json("{'friends': {'current': [{'id': '1'}, {'id': '2'}], 'invites': {"
                              "'pending_sent': [{'id': '3'}, {'id': '4'}], "
                              "'pending_received': [{'id': '5', 'name': 'E'}, {'id': '5'}]}}}")
                             .AsDic());
    }
};

TEST_F(FriendsManagerTest, AJoinLoadsTheListsAndOneWithoutFriendsLogsOut) {
    connection->Join(Json("{'friends': {}}").AsDic());
    EXPECT_TRUE(friends->IsLoggedIn());
    EXPECT_EQ(friends->GetCurrentFriends().Count(), 0);
    Join();
    EXPECT_THAT(Ids(friends->GetCurrentFriends()), ElementsAre("1", "2"));
    EXPECT_THAT(Ids(friends->GetSentRequests()), ElementsAre("3", "4"));
    EXPECT_THAT(Ids(friends->GetReceivedRequests()), ElementsAre("5", "5"));
    connection->Join(AttrDic());
    EXPECT_FALSE(friends->IsLoggedIn());
    EXPECT_EQ(friends->GetCurrentFriends().Count(), 0);
}

TEST_F(FriendsManagerTest, OperationsAreRefusedWhileLoggedOutAndSendNothing) {
    std::vector<std::string> errors;
    const auto keep = [&](const Base::Error& error) { errors.push_back(error.Msg()); };
    EXPECT_EQ(friends->InvitePlayer("3", keep), nullptr);
    friends->CancelInvitation("3", keep);
    friends->AcceptInvitation("3", keep);
    friends->DeclineInvitation("3", keep);
    friends->DeleteFriend("3", keep);
    friends->UpdateFriendsInfo(keep);
    friends->ListUsers("friends.search", std::nullopt, [&](const Base::Error& error, auto list) {
        EXPECT_EQ(list, nullptr);
        keep(error);
    });
    EXPECT_THAT(errors,
                ElementsAre("[FriendsManager] Trying to invite when not logged in",
                            "[FriendsManager] Trying to cancel an invitation when not logged in",
                            "[FriendsManager] Trying to accept an invitation when not logged in",
                            "[FriendsManager] Trying to decline an invitation when not logged in",
                            "[FriendsManager] Trying to delete a friend when not logged in",
                            "[FriendsManager] Trying to update friends info when not connected",
                            "[FriendsManager] Trying to request users list: friends.search when not connected"));
    EXPECT_TRUE(connection->calls.empty());
}

TEST_F(FriendsManagerTest, LoginLoadsTheReplyOnceAndAnswersAtOnceAfterwards) {
    std::vector<Base::Error> results;
    friends->Login([&](const Base::Error& error) { results.push_back(error); });
    EXPECT_EQ(connection->Last("friends.login").kwargs, Json("{'user_id': '7'}"));
    connection->Reply("friends.login", AttrDic());
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].Msg(), "[FriendsManager] Failed to process services while Login");

    friends->Login([&](const Base::Error& error) { results.push_back(error); });
    connection->Reply("friends.login", Json("{'friends': {'current': [{'id': '1'}]}}"));
    EXPECT_FALSE(results[1].HasError());
    friends->Login([&](const Base::Error& error) { results.push_back(error); });
    EXPECT_EQ(results.size(), 3);
    EXPECT_FALSE(results[2].HasError());
    EXPECT_EQ(connection->Count("friends.login"), 2);
}

TEST_F(FriendsManagerTest, RepliesChangeTheListsAndErrorsChangeNothing) {
    Join();
    friends->InvitePlayer("9", nullptr);
    const AttrDic invite = connection->Last("friends.invite.send").kwargs;
    EXPECT_EQ(invite["player_id"].ToString(), "9");
    EXPECT_EQ(invite["id"].ToString(), "7");
    connection->Reply("friends.invite.send", Json("{'id': '9'}"));
    friends->AcceptInvitation("5", nullptr);
    connection->Reply("friends.invite.accept");
    friends->DeleteFriend("1", nullptr);
    EXPECT_EQ(connection->Last("friends.remove").kwargs, Json("{'user_id': '7', 'friend_id': '1'}"));
    connection->Fail("friends.remove", Base::Error(1005, "no"));
    friends->CancelInvitation("3", nullptr);
    connection->Reply("friends.invite.cancel");
    EXPECT_THAT(Ids(friends->GetCurrentFriends()), ElementsAre("1", "2", "5"));
    EXPECT_EQ(friends->GetCurrentFriends().Get("5")->Name(), "E");
    EXPECT_THAT(Ids(friends->GetSentRequests()), ElementsAre("4", "9"));
    EXPECT_EQ(friends->GetReceivedRequests().Count(), 0);

    Base::Error result(1, "unset");
    friends->AcceptInvitation("42", [&](const Base::Error& error) { result = error; });
    connection->Reply("friends.invite.accept");
    EXPECT_FALSE(result.HasError());
    EXPECT_THAT(Ids(friends->GetCurrentFriends()), ElementsAre("1", "2", "5"));
}

TEST_F(FriendsManagerTest, UpdatingMovesTheRefreshedFriendsToTheEndAndIgnoresStrangers) {
    Join();
    friends->UpdateFriendsInfo(nullptr);
    connection->Reply("friends.list", Json("{'friends': [{'id': '1', 'name': 'New'}, {'id': '8'}]}"));
    EXPECT_THAT(Ids(friends->GetCurrentFriends()), ElementsAre("2", "1"));
    EXPECT_EQ(friends->GetCurrentFriends().Get("1")->Name(), "New");
}

TEST_F(FriendsManagerTest, NotificationsChangeTheListsAndTellOnlyWhatChanged) {
    connection->Push(120, Json("{'user': {'id': '6'}}").AsDic());
    EXPECT_TRUE(actions.empty());
    Join();
    connection->Push(120, Json("{'user': {'id': '6'}}").AsDic());
    connection->Push(121, Json("{'user_id': '42'}").AsDic());
    connection->Push(121, Json("{'user_id': 3}").AsDic());
    connection->Push(122, Json("{'user_id': '4'}").AsDic());
    connection->Push(122, Json("{'user_id': '4'}").AsDic());
    connection->Push(123, Json("{'user_id': '5'}").AsDic());
    connection->Push(124, Json("{'user_id': '2'}").AsDic());
    connection->Push(124, Json("{'user_id': '2'}").AsDic());
    EXPECT_THAT(actions, ElementsAre(Action::OnFriendInviteReceived, Action::OnFriendAcceptedYourInvitation,
                                     Action::OnFriendDeclinedYourInvitation, Action::OnFriendCancelledHisInvitation,
                                     Action::OnRemovedByFriend));
    EXPECT_THAT(Ids(friends->GetCurrentFriends()), ElementsAre("1", "3"));
    EXPECT_TRUE(friends->GetCurrentFriends().Get("3")->GetComponent<SocialPlayer::OnlineStatus>()->Online);
    EXPECT_THAT(Ids(friends->GetReceivedRequests()), ElementsAre("6"));
    EXPECT_EQ(friends->GetSentRequests().Count(), 0);
}

TEST_F(FriendsManagerTest, OnlineNotificationsMarkFriendsAndStampTheirLeaving) {
    Join();
    std::vector<std::pair<FriendsManager::FriendOnlineStatus, std::string>> seen;
    const auto online = friends->FriendOnlineEvent.Subscribe([&](auto status, const auto& player) {
        seen.emplace_back(status, player->Uid());
        // A listener that drops the friend list does not disturb the walk.
        friends->Clear();
    });
    connection->Push(160, Json("{'user_id': '1'}").AsDic());
    EXPECT_THAT(seen, ElementsAre(Pair(FriendsManager::FriendOnlineStatus::Connected, "1")));
    Join();
    const auto friend1 = friends->GetCurrentFriends().Get("1");
    connection->Push(161, Json("{'user_id': '1'}").AsDic());
    const auto status = friend1->GetComponent<SocialPlayer::OnlineStatus>();
    EXPECT_FALSE(status->Online);
    EXPECT_EQ(status->LastOnlineTs.count(), Utils::TimeUtils::Timestamp());
}

TEST_F(FriendsManagerTest, FriendshipStatusPutsTheLocalPlayerFirst) {
    Join();
    connection->Push(120, Json("{'user': {'id': '7'}}").AsDic());
    EXPECT_EQ(friends->GetFriendshipStatus("7"), Status::Myself);
    EXPECT_EQ(friends->GetFriendshipStatus("1"), Status::Friends);
    EXPECT_EQ(friends->GetFriendshipStatus("3"), Status::FriendshipRequestSent);
    EXPECT_EQ(friends->GetFriendshipStatus("5"), Status::FriendshipRequestReceived);
    EXPECT_EQ(friends->GetFriendshipStatus("99"), Status::UnknownPlayer);
}

TEST_F(FriendsManagerTest, DisposingStopsListeningAndLogsOut) {
    Join();
    friends->Dispose();
    EXPECT_FALSE(friends->IsLoggedIn());
    Join();
    EXPECT_FALSE(friends->IsLoggedIn());
}

} // namespace
} // namespace Orvane::Social
