#include "framework/social/mailbox/MessagingSystemManager.h"

#include "framework/social/alliances/AlliancesManager.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;

AttrDic Mail(const std::string& id, const std::string& origin, const std::string& payload = "plain_text") {
    return Json("{'id': " + id + ", 'timestamp': 5, 'origin_type': '" + origin +
                "', 'origin_data': {'id': '3', 'name': "
                "'Bo'}, 'payload_type': '" +
                payload +
                "', 'payload_data': {'title': 'Hi', 'text': 'There'}, "
                "'properties': ['read']}")
        .AsDic();
}

class MessagingSystemManagerTest : public Testing::HostTest {
protected:
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<SocialManager> social = Testing::MakeSocialManager(*connection);
    std::shared_ptr<MessagingSystemManager> mailbox = std::make_shared<MessagingSystemManager>(connection);

    MessagingSystemManagerTest() { mailbox->SetSocialManager(social); }

    void Join(std::initializer_list<AttrDic> messages) {
        Attributes::AttrList list;
        for (const AttrDic& message : messages) {
            list.Add(message);
        }
        connection->Join(AttrDic{{"message_system", AttrDic{{"msgs", list}}}});
    }

    [[nodiscard]] std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const auto& message : mailbox->GetMessages()) {
            ids.push_back(message->Id());
        }
        return ids;
    }
};

TEST_F(MessagingSystemManagerTest, AJoinKeepsTheMessagesThatAFactoryReads) {
    int historic = 0;
    const auto listening = mailbox->OnHistoricReceived.Subscribe([&] { ++historic; });
    connection->Join(AttrDic());
    EXPECT_TRUE(mailbox->IsReady());
    EXPECT_EQ(historic, 1);
    Join({Mail("1", "user"), Mail("2", "alliance"), Mail("3", "system", "voucher"), Mail("4", "system")});
    EXPECT_THAT(Ids(), ElementsAre("1", "4"));
    const auto message = mailbox->GetMessageFromID("1");
    EXPECT_EQ(message->Origin<MessageOriginUser>()->Player->Name(), "Bo");
    EXPECT_EQ(message->Payload<MessagePayloadPlainText>()->Text, "There");
    EXPECT_TRUE(message->HasProperty("read"));
    EXPECT_EQ(mailbox->GetMessageFromID("4")->Origin<MessageOriginUser>(), nullptr);
    EXPECT_EQ(message->ToString(), "Ori: user - Payld: plain_text - Prop: read, ");
}

TEST_F(MessagingSystemManagerTest, AllianceMessagesNeedTheAlliancesManager) {
    const auto alliances = std::make_shared<AlliancesManager>(connection, social, nullptr);
    alliances->SetFactory(std::make_shared<AllianceDataFactory>());
    mailbox->SetAlliancesManager(alliances);
    Join({Mail("2", "alliance")});
    ASSERT_THAT(Ids(), ElementsAre("2"));
    EXPECT_EQ(mailbox->GetMessages()[0]->Origin<MessageOriginAlliance>()->Alliance->Id, "3");
    EXPECT_THROW(mailbox->AddOriginFactory("alliance", std::make_unique<MessageOriginSystemFactory>()),
                 Support::ArgumentException);
}

TEST_F(MessagingSystemManagerTest, NewMessagesAreAppendedEvenTwice) {
    std::vector<std::string> told;
    const auto listening = mailbox->OnNewMessageEvent.Subscribe(
        [&](const std::shared_ptr<Message>& message) { told.push_back(message->Id()); });
    connection->Push(600, AttrDic{{"msg", Mail("1", "system")}});
    connection->Push(600, AttrDic{{"msg", Mail("1", "system")}});
    connection->Push(601, AttrDic{{"msg", Mail("2", "system")}});
    connection->Push(600, AttrDic{{"msg", Mail("3", "nobody")}});
    EXPECT_THAT(Ids(), ElementsAre("1", "1"));
    EXPECT_THAT(told, ElementsAre("1", "1"));
}

TEST_F(MessagingSystemManagerTest, RepliesChangeTheListOnlyWhenSomebodyListens) {
    Join({Mail("1", "system"), Mail("2", "system")});
    const auto first = mailbox->GetMessageFromID("1");
    mailbox->DeleteMessage(first, nullptr);
    EXPECT_EQ(connection->Last("messaging_system.delete").kwargs, Json("{'msg_id': '1'}"));
    connection->Reply("messaging_system.delete");
    EXPECT_THAT(Ids(), ElementsAre("1", "2"));

    Base::Error error(1, "unset");
    mailbox->DeleteMessage(first, [&](const Base::Error& e, const AttrDic&) { error = e; });
    connection->Reply("messaging_system.delete");
    EXPECT_FALSE(error.HasError());
    EXPECT_THAT(Ids(), ElementsAre("2"));

    const auto second = mailbox->GetMessageFromID("2");
    mailbox->AddMessageProperties({"read", "claimed"}, second, [](auto&, auto&) {});
    EXPECT_EQ(connection->Last("messaging_system.add_properties").kwargs["properties"], Json("['read', 'claimed']"));
    connection->Reply("messaging_system.add_properties");
    mailbox->RemoveMessageProperty("claimed", second, [](auto&, auto&) {});
    connection->Fail("messaging_system.remove_properties", Base::Error(1005, "no"));
    EXPECT_EQ(MessagingSystemManager::SerializeMessageProperties(*second), Json("['read', 'claimed']"));

    MessagePayloadPlainText payload;
    payload.Title = "T";
    mailbox->SendMessage("user", AttrDic{{"id", "4"}}, payload, nullptr);
    EXPECT_EQ(connection->Last("messaging_system.send").kwargs,
              Json("{'destination_type': 'user', 'destination_data': {'id': '4'}, 'payload_type': 'plain_text', "
                   "'payload_data': {'title': 'T', 'text': ''}}"));
}

TEST_F(MessagingSystemManagerTest, DisposingStopsListeningButKeepsTheMessages) {
    Join({Mail("1", "system")});
    mailbox->Dispose();
    EXPECT_FALSE(mailbox->IsReady());
    connection->Push(600, AttrDic{{"msg", Mail("2", "system")}});
    connection->Join(AttrDic());
    EXPECT_THAT(Ids(), ElementsAre("1"));
}

} // namespace
} // namespace Orvane::Social
