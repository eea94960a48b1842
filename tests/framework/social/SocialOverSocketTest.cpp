#include "framework/social/SocialFrameworkInstaller.h"
#include "framework/social/alliances/AlliancesManager.h"
#include "framework/social/chat/ChatRoom.h"
#include "framework/social/connection/ConnectionInstaller.h"
#include "framework/social/donations/DonationsManager.h"
#include "framework/social/friends/FriendsManager.h"
#include "framework/social/mailbox/MessagingSystemManager.h"
#include "framework/social/players/PlayersManager.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/framework_social/SocialServer.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;
using Testing::ToJson;
using Room = ChatRoom<BaseChatMessage>;

/// A text of single-quoted JSON, made strict for the server.
std::string Strict(std::string_view text) {
    return ToJson(Json(text));
}

/// The social features as the game installs them, on the real channel and a loopback social server.
class SocialOverSocketTest : public Testing::FrameworkTest {
protected:
    Testing::SocialServer server;
    std::shared_ptr<Testing::ScriptedLogin> login = std::make_shared<Testing::ScriptedLogin>();
    std::shared_ptr<Testing::FixedPlayerData> player = std::make_shared<Testing::FixedPlayerData>();

    void SetUp() override {
        login->userId = 7;
        server.SetServices(Strict(R"({
            'notification': {'topics': [{'subscription_id': 77}]},
            'friends': {'current': [{'id': '2', 'name': 'Bo'}], 'invites': {}},
            'donations': {'donations': []},
            'message_system': {'msgs': []},
            'chat': {'topics': []}})"));
        Container().Bind<Login::ILoginData>().ToInstance(std::shared_ptr<Login::ILoginData>(login));
        Container().Bind<IPlayerData>().ToInstance(std::shared_ptr<IPlayerData>(player));
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(Testing::MakeTestDevice());
        Container().Bind<Locale::Localization>().ToInstance(std::make_shared<Locale::Localization>());
        Container().Bind<IChatRoom>().ToMethod([] { return std::make_shared<Room>("alliance"); });
        Events();
        const auto channel = std::make_shared<Connection::ConnectionInstaller>();
        channel->Settings.Endpoints = {server.Url()};
        Container().Install(channel);
        Container().Install<SocialFrameworkInstaller>();
        Initialize();
        Resolve<SocialManager>()->SetLocalPlayerData(AttrDic(), player.get());
        connection = Resolve<Connection::IConnectionManager>();
        connection->Reconnect();
        ASSERT_TRUE(WaitUntil([&] { return connection->IsConnected(); }));
    }

    /// An event on a subscription, as the router sends it.
    void Publish(int subscription, std::string_view kwargs) {
        server.Push("[36, " + std::to_string(subscription) + ", 1, {}, [], " + Strict(kwargs) + "]");
    }

    /// The procedures that the server has been called with.
    [[nodiscard]] std::vector<std::string> Procedures() const {
        std::vector<std::string> procedures;
        for (const auto& call : server.ReceivedOf(48)) {
            procedures.push_back(call[3].ToString());
        }
        return procedures;
    }

    std::shared_ptr<Connection::IConnectionManager> connection;
};

TEST_F(SocialOverSocketTest, FriendsRankingsMailDonationsAnAllianceAndItsChat) {
    const auto friends = Resolve<FriendsManager>();
    ASSERT_TRUE(friends->IsLoggedIn());
    Publish(77, "{'type': 160, 'user_id': '2'}");
    ASSERT_TRUE(WaitUntil(
        [&] { return friends->GetCurrentFriends().Get("2")->GetComponent<SocialPlayer::OnlineStatus>()->Online; }));

    server.SetResult("players.ranking",
                     Strict("{'result': {'ranking': {'a': {'id': '2'}}, 'me': {'id': '7'}, 'my_rank': 1}}"));
    std::shared_ptr<PlayersRanking> ranking;
    Resolve<PlayersManager>()->LoadPlayersRanking(std::nullopt, [&](auto&, auto result) { ranking = result; });
    ASSERT_TRUE(WaitUntil([&] { return ranking != nullptr; }));
    EXPECT_EQ(ranking->Players().back()->Uid(), "7");

    const auto mailbox = Resolve<MessagingSystemManager>();
    Publish(77, "{'type': 600, 'msg': {'id': 'm1', 'origin_type': 'user', 'origin_data': {'id': '2'}, "
                "'payload_type': 'plain_text', 'payload_data': {'title': 'A life'}}}");
    ASSERT_TRUE(WaitUntil([&] { return !mailbox->GetMessages().empty(); }));
    EXPECT_EQ(mailbox->GetMessages()[0]->Origin<MessageOriginUser>()->Player->Uid(), "2");

    const auto donations = Resolve<DonationsManager>();
    server.SetResult("donation.request", "{}");
    std::shared_ptr<ItemRequest> request;
    donations->RequestItem(5, 3, "card", AttrDic(), [&](auto&, auto made) { request = made; });
    ASSERT_TRUE(WaitUntil([&] { return request != nullptr; }));
    Publish(77, "{'type': 701, 'requester_id': 7, 'donation_id': '" + request->RequestUuid +
                    "', 'user_id': 2, 'amount': 2}");
    ASSERT_TRUE(WaitUntil([&] { return request->TotalReceivedAmount() == 2; }));

    const auto alliances = Resolve<AlliancesManager>();
    const auto room = std::dynamic_pointer_cast<Room>(Resolve<IChatRoom>());
    server.SetResult("alliance.create", Strict("{'result': {'alliance_id': 'al'}, 'services': {'chat': {'topics': ["
                                               "{'type': 'alliance', 'subscription_id': 21, 'id': 'room.al'}]}}}"));
    Alliance owls;
    owls.Name = "Owls";
    std::optional<Base::Error> created;
    alliances->CreateAlliance(owls, [&](const Base::Error& error) { created = error; });
    ASSERT_TRUE(WaitUntil([&] { return created.has_value(); }));
    EXPECT_FALSE(created->HasError());
    EXPECT_TRUE(room->Subscribed());

    Publish(21, "{'type': 100, 'message_info': {'id': 'x', 'uid': '2', 'uname': 'Bo', 'ts': 1, 'msg': 'rude', "
                "'lvl': 1, 'ally_name': 'Owls', 'ally_id': 'al', 'ally_avatar': 0, 'ally_role': 2}}");
    ASSERT_TRUE(WaitUntil([&] { return room->Messages().Count() == 1; }));
    room->SendDebugMessage("hello");
    const auto mine = room->Messages().GetMessage(1);
    ASSERT_TRUE(WaitUntil([&] { return !mine->IsSending; }));
    ASSERT_EQ(server.ReceivedOf(16).size(), 1);
    EXPECT_EQ(server.ReceivedOf(16)[0][3].ToString(), "room.al");

    const auto chat = Resolve<ChatManager>();
    chat->ReportChatMessage(*room->Messages().GetMessage(0), AttrDic());
    EXPECT_FALSE(chat->CanReportUser("2"));
    Publish(77, "{'type': 307, 'ban_end_time': 1800000000}");
    ASSERT_TRUE(WaitUntil([&] { return chat->ChatBanEndTimestamp == 1800000000; }));

    server.SetResult("alliance.member.leave", "{}");
    bool left = false;
    alliances->LeaveAlliance([&](auto&) { left = true; }, true);
    ASSERT_TRUE(WaitUntil([&] { return left; }));
    EXPECT_FALSE(room->Subscribed());
    EXPECT_THAT(Procedures(), ElementsAre("players.ranking", "donation.request", "alliance.create", "chat.report.user",
                                          "alliance.member.leave"));
}

TEST_F(SocialOverSocketTest, ADroppedConnectionFailsThePendingCallsOnceAndTheNextJoinReloads) {
    server.SetAnswering(false);
    int answers = 0;
    Base::Error error;
    Resolve<FriendsManager>()->DeleteFriend("2", [&](const Base::Error& e) {
        ++answers;
        error = e;
    });
    ASSERT_TRUE(WaitUntil([&] { return server.ReceivedOf(48).size() == 1; }));
    server.DropConnections();
    ASSERT_TRUE(WaitUntil([&] { return answers > 0; }));
    EXPECT_EQ(error.Code(), 1009);
    EXPECT_TRUE(Resolve<FriendsManager>()->GetCurrentFriends().Has("2"));
    ASSERT_TRUE(WaitUntil([&] { return connection->IsConnected(); }));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(Resolve<FriendsManager>()->IsLoggedIn());
}

} // namespace
} // namespace Orvane::Social
