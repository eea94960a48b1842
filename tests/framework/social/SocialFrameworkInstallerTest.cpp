/*
 * Installs the social features through their installer, as chosen by its switches, and checks what
 * is bound, how the features work together and that they stop listening when the container goes.
 * Install binds the fake connection, the login data and the texts first, then runs the installer
 * and sets the local player. The tests play the server on that connection: Join delivers the
 * initial state, Reply and Complete answer calls, and Push and Event bring notifications and chat
 * traffic.
 */
#include "framework/social/SocialFrameworkInstaller.h"

#include "framework/social/alliances/AlliancesManager.h"
#include "framework/social/chat/ChatRoom.h"
#include "framework/social/donations/DonationsManager.h"
#include "framework/social/friends/FriendsManager.h"
#include "framework/social/mailbox/MessagingSystemManager.h"
#include "framework/social/players/PlayersManager.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;
using Room = ChatRoom<BaseChatMessage>;

/// The social features as a game installs them, over a connection that the test plays.
class SocialFrameworkInstallerTest : public Testing::FrameworkTest {
protected:
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<Locale::Localization> texts = std::make_shared<Locale::Localization>();

    void Install(SocialFrameworkInstaller::SettingsData settings, bool withRoom = false) {
        Container().Bind<Connection::IConnectionManager>().ToInstance(connection);
        Container().Bind<Login::ILoginData>().ToInstance(std::shared_ptr<Login::ILoginData>(connection->login));
        Container().Bind<Locale::Localization>().ToInstance(texts);
        if (withRoom) {
            Container().Bind<IChatRoom>().ToMethod([] { return std::make_shared<Room>("alliance"); });
        }
        const auto installer = std::make_shared<SocialFrameworkInstaller>();
        installer->Settings = settings;
        Container().Install(installer);
        Initialize();
        // The manager is given a plain pointer to a player that the connection owns, so the
        // connection has to outlive its use.
        Resolve<SocialManager>()->SetLocalPlayerData(AttrDic(), connection->player.get());
    }

    /// Every feature's state, as the server's welcome gives it.
    static AttrDic Services() {
        // One friend and one mail are what the counts in the tests start from. The mail comes from
        // an alliance, so it is kept only where the alliances are installed too.
        return Json(R"({
            'friends': {'current': [{'id': '2', 'name': 'Bo'}], 'invites': {}},
            'donations': {'donations': []},
            'message_system': {'msgs': [{'id': 'm1', 'origin_type': 'alliance', 'origin_data': {'id': 'al'},
                                         'payload_type': 'plain_text', 'payload_data': {'title': 'Join us'}}]},
            'chat': {'topics': []}})")
            .AsDic();
    }
};

TEST_F(SocialFrameworkInstallerTest, WithEverySwitchOffOnlyThePlayersAreBound) {
    // The switches go by position. As the next test shows, the first stands for the alliances and
    // the third for the mailbox. Empty braces, as used further down, leave every feature on.
    Install({false, false, false, false, false});
    EXPECT_FALSE(Container().HasBinding<ChatManager>());
    EXPECT_FALSE(Container().HasBinding<AlliancesManager>());
    EXPECT_FALSE(Container().HasBinding<IRankManager>());
    EXPECT_FALSE(Container().HasBinding<MessagingSystemManager>());
    EXPECT_FALSE(Container().HasBinding<DonationsManager>());
    EXPECT_FALSE(Container().HasBinding<FriendsManager>());
    EXPECT_EQ(Resolve<ISocialManager>(), Resolve<SocialManager>());
    // The addresses are compared, because players must be made by the social manager's own factory
    // and not by an equal one.
    EXPECT_EQ(Resolve<PlayersDataFactory>()->PlayerFactory, &Resolve<SocialManager>()->PlayerFactory());
    EXPECT_FALSE(connection->OnProcessServices.HasHandlers());
}

TEST_F(SocialFrameworkInstallerTest, AllianceMailNeedsAlliancesAndAlliancesDoWithoutChat) {
    Install({false, false, true, false, false});
    connection->Join(Services());
    EXPECT_TRUE(Resolve<MessagingSystemManager>()->GetMessages().empty());
    Restart();
    // Replaced before Install, which binds whatever connection the member holds at that moment.
    connection = std::make_shared<Testing::FakeConnection>();
    Install({true, false, true, false, false});
    connection->Join(Services());
    EXPECT_EQ(Resolve<MessagingSystemManager>()->GetMessages().size(), 1);
    // Without chat, joining an alliance whose reply announces its room still works.
    const auto alliances = Resolve<AlliancesManager>();
    AllianceBasicData open;
    open.Id = "al";
    alliances->JoinAlliance(open, nullptr, JoinExtraData());
    // The reply is empty, so the id al checked below can only come from the data given to
    // JoinAlliance.
    connection->Complete(0, std::nullopt, AttrDic());
    EXPECT_EQ(alliances->GetLocalBasicData()->Id, "al");
}

TEST_F(SocialFrameworkInstallerTest, APlayersSocialLifeThroughTheInstaller) {
    texts->Set("socialFramework.ChatPlayerJoined", "{0} joined");
    Install({}, true);
    // The room is resolved once as its concrete type, and the checks below rely on it being the
    // one that the chat feeds.
    const auto room = std::dynamic_pointer_cast<Room>(Resolve<IChatRoom>());
    ASSERT_NE(room, nullptr);
    connection->Join(Services());

    const auto friends = Resolve<FriendsManager>();
    ASSERT_TRUE(friends->IsLoggedIn());
    friends->InvitePlayer("3", nullptr);
    connection->Reply("friends.invite.send", Json("{'id': '3'}"));
    // An invitation alone adds no friend. This notification for player 3 does, which makes two
    // together with Bo from the welcome.
    connection->Push(121, Json("{'user_id': '3'}").AsDic());
    EXPECT_EQ(friends->GetCurrentFriends().Count(), 2);

    std::shared_ptr<PlayersRanking> ranking;
    Resolve<PlayersManager>()->LoadPlayersRanking(std::nullopt, [&](auto&, auto result) { ranking = result; });
    // The local player arrives apart from the list, with rank 0, and so has to be placed ahead of
    // player 2.
    connection->Reply("players.ranking", Json("{'ranking': {'a': {'id': '2'}}, 'me': {'id': '7'}, 'my_rank': 0}"));
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->Players()[0]->Uid(), "7");

    const auto mailbox = Resolve<MessagingSystemManager>();
    ASSERT_EQ(mailbox->GetMessages().size(), 1);
    EXPECT_EQ(mailbox->GetMessages()[0]->Origin<MessageOriginAlliance>()->Alliance->Id, "al");

    const auto donations = Resolve<DonationsManager>();
    donations->RequestItem(5, 3, "card", AttrDic(), nullptr);
    connection->Reply("donation.request");
    // The reply above carried no data, so the request's id was made on the client. It is read back
    // here, because the notification and the collection must name the same request.
    const auto request = donations->ItemsRequests().at(0);
    connection->Push(
        701, AttrDic{{"requester_id", 7}, {"donation_id", request->RequestUuid}, {"user_id", 2}, {"amount", 2}});
    donations->CollectItem(2, request->RequestUuid, "card", nullptr);
    connection->Reply("donation.collect");
    EXPECT_EQ(request->TotalCollectedAmount(), 2);

    const auto alliances = Resolve<AlliancesManager>();
    Alliance owls;
    owls.Name = "Owls";
    alliances->CreateAlliance(owls, nullptr);
    // The handler is called directly, because this reply carries a services part beside its
    // result. The chat topic in it subscribes the room under id 12, which is why the events below
    // are sent to 12.
    connection->calls.back().request->CompletionHandler(
        Base::Error(), std::nullopt,
        Json("{'result': {'alliance_id': 'al'}, 'services': {'chat': {'topics': [{'type': 'alliance', "
             "'subscription_id': 12, 'id': 'room.al', 'topic_members': ['7']}]}}}")
            .AsDic());
    EXPECT_EQ(alliances->GetLocalBasicData()->Rank, 0);
    EXPECT_TRUE(room->Subscribed());
    // This event and notification 101 each add a member to the one the new alliance starts with,
    // which gives the 3 expected below.
    connection->Event(12, Json("{'type': 102, 'user_name': 'Bo'}").AsDic());
    connection->Push(101, AttrDic());
    // The alliances manager hears the join on the room's topic too: it looks at the type alone.
    EXPECT_EQ(alliances->GetLocalPrivateData()->TotalMembers, 3);
    room->SendDebugMessage("hello");
    // The room itself was given no alliance. The id in the message shows that chat and alliances
    // were connected by the installer.
    EXPECT_EQ(connection->publications.at(0).kwargs["message_info"]["ally_id"].ToString(), "al");
    connection->Event(12, Json("{'type': 100, 'message_info': {'id': 'x', 'uid': '2', 'uname': 'Bo', 'ts': 1, "
                               "'msg': 'rude', 'lvl': 1, 'ally_name': 'Owls', 'ally_id': 'al', 'ally_avatar': 0, "
                               "'ally_role': 2}}")
                              .AsDic());
    std::vector<std::string> lines;
    for (const auto& message : room->Messages().GetMessages()) {
        lines.push_back(message->Text);
    }
    EXPECT_THAT(lines, ElementsAre("Bo joined", "hello", "rude"));

    const auto chat = Resolve<ChatManager>();
    // Index 2 is the third line from above, rude, sent by player 2 with the id x. After the report
    // the same player cannot be reported again.
    chat->ReportChatMessage(*room->Messages().GetMessage(2), AttrDic());
    EXPECT_EQ(connection->Last("chat.report.user").kwargs["message"]["id"].ToString(), "x");
    EXPECT_FALSE(chat->CanReportUser("2"));
    connection->Push(307, Json("{'ban_end_time': 1800000000}").AsDic());
    EXPECT_EQ(chat->ChatBanEndTimestamp, 1800000000);

    // Leaving has to reach the chat as well: once the reply is in, the room is no longer
    // subscribed.
    alliances->LeaveAlliance(nullptr, true);
    connection->Reply("alliance.member.leave");
    EXPECT_FALSE(room->Subscribed());
    EXPECT_FALSE(alliances->GetLocalBasicData()->IsInAlliance());
}

TEST_F(SocialFrameworkInstallerTest, DisposingTheContainerStopsEveryFeatureListening) {
    Install({}, true);
    // Checked first, since the checks after Restart would prove nothing if no handler had ever
    // been added. The test holds the connection itself, so it can still be asked once the
    // container is gone.
    ASSERT_TRUE(connection->OnNotificationReceived.HasHandlers());
    Restart();
    EXPECT_FALSE(connection->OnProcessServices.HasHandlers());
    EXPECT_FALSE(connection->OnNotificationReceived.HasHandlers());
    EXPECT_FALSE(connection->OnPendingNotification.HasHandlers());
    EXPECT_FALSE(connection->OnClosed.HasHandlers());
}

} // namespace
} // namespace Orvane::Social
