/*
 * Runs a chat room, its manager and its message list against a fake connection, so that server
 * traffic is plain JSON and nothing touches a network. The fixture wires connection, social
 * manager, chat manager and room together, and records the room's events in one shared list of
 * strings, which lets a test check their order as well as their number. A test normally joins
 * first, which binds the alliance room to subscription 21, then feeds events to that number and
 * reads the room's messages, members or publications. The last test uses a message list on its
 * own.
 */
#include "framework/core/utils/TimeUtils.h"
#include "framework/social/chat/ChatRoom.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/FakeConnection.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Social {
namespace {

using namespace testing;
using Attributes::AttrDic;
using Testing::Json;
using Testing::ToJson;
using Room = ChatRoom<BaseChatMessage>;

// Builds a player message of type 100 with fixed id m1 and sender 3, which later checks rely on.
// The text goes into the JSON literal unescaped, so it must hold no quote, and extra lands right
// after the ally_role value, so it must start with a comma.
AttrDic Text(const std::string& text, const std::string& extra = "") {
    return Json("{'type': 100, 'message_info': {'id': 'm1', 'uid': '3', 'uname': 'Bo', 'ts': 50, 'msg': '" + text +
                "', 'lvl': 4, 'ally_name': 'Owls', 'ally_id': 'al', 'ally_avatar': 2, 'ally_role': 1" + extra + "}}")
        .AsDic();
}

class ChatTest : public Testing::HostTest {
protected:
    // The members are initialised in the order of declaration: the social manager needs the
    // connection, and the chat manager needs both.
    std::shared_ptr<Testing::FakeConnection> connection = std::make_shared<Testing::FakeConnection>();
    std::shared_ptr<SocialManager> social = Testing::MakeSocialManager(*connection);
    std::shared_ptr<ChatManager> chat = std::make_shared<ChatManager>(connection, social);
    std::shared_ptr<Room> room = std::make_shared<Room>("alliance");
    std::shared_ptr<Locale::Localization> texts = std::make_shared<Locale::Localization>();
    std::vector<std::string> heard;
    // Keeps the subscriptions for as long as the fixture lives. It is declared after heard, so it
    // is destroyed before the list that the handlers write to.
    std::vector<Support::Subscription> listening;

    ChatTest() {
        // Only these four keys get a text. A notice whose key has none shows the key itself, which
        // is why tests expect strings such as socialFramework.ChatWarning.
        texts->Set("socialFramework.ChatPlayerPromoted", "{0}: {1} to {2}");
        texts->Set("socialFramework.AlliancesSoldier", "soldier");
        texts->Set("socialFramework.AlliancesColead", "colead");
        texts->Set("socialFramework.ChatPlayerKicked", "{0} out by {1}");
        room->SetChatManager(chat.get());
        room->SetLocalization(texts);
        room->SetRankManager(std::make_shared<DefaultRankManager>());
        chat->Register(room);
        auto& messages = room->Messages();
        // The handlers are attached before any join, so heard also holds the events of the first
        // join; tests that don't want those clear it afterwards.
        listening.push_back(messages.OnMessagesCleared.Subscribe([this] { heard.push_back("cleared"); }));
        listening.push_back(messages.OnHistoryAdded.Subscribe([this] { heard.push_back("history"); }));
        listening.push_back(
            messages.OnMessageAdded.Subscribe([this](int i) { heard.push_back("added " + std::to_string(i)); }));
        listening.push_back(
            messages.OnMessageEdited.Subscribe([this](int i) { heard.push_back("edited " + std::to_string(i)); }));
        listening.push_back(
            room->OnMemberConnected.Subscribe([this](const std::string& id) { heard.push_back("+" + id); }));
        listening.push_back(
            room->OnMemberDisconnected.Subscribe([this](const std::string& id) { heard.push_back("-" + id); }));
        listening.push_back(
            room->OnMembersCountChanged.Subscribe([this](int n) { heard.push_back(std::to_string(n)); }));
    }

    /// A join that announces the alliance topic with the given history, and members a and b.
    void Join(const std::string& history, const std::string& chatExtra = "") {
        // Subscription 21 is the number that tests pass to Event, and room.al is the topic that
        // the room publishes to. chatExtra follows the topics array inside the chat block, so it
        // must start with a comma.
        connection->Join(Json("{'chat': {'topics': [{'type': 'alliance', 'subscription_id': 21, 'id': 'room.al', "
                              "'name': 'Owls', 'history': [" +
                              history + "], 'topic_members': ['a', 'b']}]" + chatExtra + "}}")
                             .AsDic());
    }

    [[nodiscard]] std::vector<std::string> Texts() const {
        std::vector<std::string> result;
        for (const auto& message : room->Messages().GetMessages()) {
            result.push_back(message->Text);
        }
        return result;
    }
};

TEST_F(ChatTest, AJoinSubscribesTheRoomAndLoadsItsHistoryWithAClosingWarning) {
    const std::string history = ToJson(Text("one")) + ", " + ToJson(Text("two")) + ", " + ToJson(Text("three"));
    Join(history);
    EXPECT_TRUE(room->Subscribed());
    EXPECT_EQ(room->Id, "room.al");
    EXPECT_EQ(room->Name, "Owls");
    // The warning is put after the three history messages, hence index 3 below.
    EXPECT_THAT(Texts(), ElementsAre("one", "two", "three", "socialFramework.ChatWarning"));
    const auto warning = room->Messages().GetMessage(3);
    EXPECT_EQ(warning->Type, 99);
    EXPECT_TRUE(warning->IsWarning);
    // The list is emptied and filled before the members are told. The closing warning comes under
    // the single history event and raises no "added 3".
    EXPECT_THAT(heard, ElementsAre("cleared", "history", "+a", "+b", "2"));
    EXPECT_EQ(connection->routes.At(21), "alliance");
}

TEST_F(ChatTest, AnUnknownRankInTheHistoryDropsThatNoticeAndNotTheJoin) {
    // Role 7 has no known rank, so the first notice is dropped. The second goes from role 2 to
    // role 1 and fills the pattern "{0}: {1} to {2}" as "Cy: soldier to colead".
    Join(ToJson(Text("hello")) + ", {'type': 106, 'user_name': 'Cy', 'old_role': 7, 'new_role': 1}, " +
         "{'type': 106, 'user_name': 'Cy', 'old_role': 2, 'new_role': 1}");
    EXPECT_THAT(Texts(), ElementsAre("hello", "Cy: soldier to colead", "socialFramework.ChatWarning"));
    EXPECT_TRUE(room->Subscribed());
}

TEST_F(ChatTest, PlayerMessagesCarryTheirIdAndSenderAndNeedEveryKey) {
    Join("");
    connection->Event(21, Text("hi"));
    // An empty text is still a message; only an absent or null key makes the room drop one.
    connection->Event(21, Text(""));
    AttrDic missing = Text("lost");
    missing["message_info"].AsDic().Remove("ally_role");
    connection->Event(21, missing);
    // The key is there this time but its value is null, which counts the same as a key that was
    // removed.
    connection->Event(21, Json("{'type': 100, 'message_info': {'id': 'm1', 'uid': '3', 'uname': 'Bo', 'ts': 50, "
                               "'msg': 'null role', 'lvl': 4, 'ally_name': '', 'ally_id': '', 'ally_avatar': 2, "
                               "'ally_role': null}}")
                              .AsDic());
    // Five entries could have come, the warning and four events, but only three are kept. This is
    // an assertion because the reads below index into the list.
    ASSERT_THAT(Texts(), ElementsAre("socialFramework.ChatWarning", "hi", ""));
    const auto message = room->Messages().GetMessage(1);
    EXPECT_EQ(message->Uuid, "m1");
    EXPECT_EQ(message->MessageData->PlayerName, "Bo");
    EXPECT_EQ(message->MessageData->RankInAlliance, 1);
    EXPECT_EQ(message->Timestamp, 50);
    EXPECT_FALSE(message->IsWarning);
}

TEST_F(ChatTest, NoticesAreWordedInThePlayersLanguageAndSomeTypesMakeNothing) {
    std::vector<std::string> unknown;
    // The hook takes the types that the factory doesn't know. It returns no messages, so it notes
    // the type without changing the list.
    room->Factory().ParseUnknownNotifications = [&](const AttrDic& data) {
        unknown.push_back(data["type"].ToString());
        return std::vector<std::shared_ptr<BaseChatMessage>>();
    };
    Join("");
    heard.clear();
    connection->Event(21, Json("{'type': 103, 'kicked_user_name': 'Cy', 'admin_user_name': 'Al', 'ts': 9}").AsDic());
    // A kick without the two names makes no message, and neither does the next line's promotion,
    // whose old and new role are equal.
    connection->Event(21, Json("{'type': 103, 'ts': 9}").AsDic());
    connection->Event(21, Json("{'type': 106, 'user_name': 'Cy', 'old_role': 1, 'new_role': 1}").AsDic());
    connection->Event(21, Json("{'type': 101, 'user_name': 'Al', 'accepted_user_name': 'Cy', 'user_id': '8'}").AsDic());
    connection->Event(21, Json("{'type': 4, 'user_id': '9'}").AsDic());
    // These types make no message and don't reach the hook for unknown types either, unlike 111
    // and 120 below.
    for (const int type : {105, 1, 307}) {
        connection->Event(21, AttrDic{{"type", type}});
    }
    connection->Event(21, AttrDic{{"type", 111}});
    connection->Event(21, AttrDic{{"type", 120}});
    EXPECT_THAT(Texts(), ElementsAre("socialFramework.ChatWarning", "Cy out by Al",
                                     "socialFramework.ChatAcceptedPlayer", "socialFramework.ChatJoinRequest"));
    EXPECT_EQ(room->Messages().GetMessage(1)->Timestamp, 9);
    EXPECT_EQ(room->Messages().GetMessage(2)->RequestJoinData->PlayerId, "8");
    EXPECT_EQ(room->Messages().GetMessage(3)->RequestJoinData->PlayerId, "9");
    EXPECT_THAT(unknown, ElementsAre("111", "120"));
    // Indexes start at 1 because the warning from the join holds 0. Three events for ten notices
    // show that the others left the list untouched.
    EXPECT_THAT(heard, ElementsAre("added 1", "added 2", "added 3"));
}

TEST_F(ChatTest, FilteredTypesMakeNothingNotEvenTheDebugMessage) {
    // 100 is the type of player messages and 99 that of the closing warning, so the join leaves
    // the list empty.
    room->FilteredMessageTypes() = {100, 99};
    Join(ToJson(Text("old")));
    connection->Event(21, Text("new"));
    // A debug message is sent as type 100 too, so the filter stops it before it is either shown or
    // published.
    room->SendDebugMessage("debug");
    EXPECT_EQ(room->Messages().Count(), 0);
    EXPECT_TRUE(connection->publications.empty());
}

TEST_F(ChatTest, MembersOnlineAreComparedWithTheLastList) {
    Join("");
    heard.clear();
    connection->Event(21, Json("{'type': 308, 'topic_members': ['b', 'c']}").AsDic());
    // The last list was a and b, the new one is b and c. Newcomers are told first, then those who
    // left, then the count, which is told although it is still 2.
    EXPECT_THAT(heard, ElementsAre("+c", "-a", "2"));
    EXPECT_THAT(room->Members(), ElementsAre("b", "c"));
}

TEST_F(ChatTest, ASentMessageShowsAtOnceAndStopsSendingWhateverThePublicationSays) {
    Join("");
    room->SendDebugMessage("mine");
    ASSERT_EQ(connection->publications.size(), 1);
    const auto& sent = connection->publications[0];
    EXPECT_EQ(sent.topic, "room.al");
    EXPECT_EQ(sent.kwargs["type"].ToInt(), 100);
    EXPECT_EQ(sent.kwargs["message_info"]["uname"].ToString(), "Ann");
    // Element 2 of a WAMP publish request is its options; asking for an acknowledgement is what
    // lets the room learn the outcome.
    EXPECT_EQ(sent.request->Data[2], Json("{'acknowledge': true}"));
    const auto message = room->Messages().GetMessage(1);
    EXPECT_TRUE(message->IsSending);
    EXPECT_EQ(sent.kwargs["message_info"]["id"].ToString(), message->Uuid);
    // A refusal ends the sending state just as a success would, and the message stays in the list.
    connection->Acknowledge(Base::Error(1006, "refused"));
    EXPECT_FALSE(message->IsSending);

    room->SendDebugMessage("second");
    // The second join clears the list while "second" still awaits its acknowledgement. The indexes
    // then start over: warning 0, third 1, fourth 2.
    Join("");
    room->SendDebugMessage("third");
    room->SendDebugMessage("fourth");
    const auto fourth = room->Messages().GetMessage(2);
    // This acknowledgement must not end the sending state of the fourth message, although the edit
    // it raises carries index 2.
    connection->Acknowledge();
    EXPECT_TRUE(fourth->IsSending);
    EXPECT_EQ(heard.back(), "edited 2");
}

TEST_F(ChatTest, ReportsWaitOutTheirCooldownAndCloseWithTheConnection) {
    Join("");
    connection->Event(21, Text("rude"));
    const auto message = room->Messages().GetMessage(1);
    chat->ReportChatMessage(*message, AttrDic{{"why", "spam"}});
    const AttrDic report = connection->Last("chat.report.user").kwargs;
    EXPECT_EQ(report["reported_id"].ToString(), "3");
    EXPECT_EQ(report["message"], Json("{'id': 'm1', 'text': 'rude'}"));
    EXPECT_EQ(report["user_id"].ToString(), "7");
    EXPECT_FALSE(chat->CanReportUser("3"));
    EXPECT_TRUE(chat->CanReportUser("4"));
    // The cooldown lasts 86400 seconds: one second short of it the user still can't be reported,
    // and at exactly that age the report is allowed again.
    Utils::TimeUtils::SetOffset(std::chrono::seconds(86399));
    EXPECT_FALSE(chat->CanReportUser("3"));
    Utils::TimeUtils::SetOffset(std::chrono::seconds(86400));
    EXPECT_TRUE(chat->CanReportUser("3"));
    // The offset is static and would outlive this test. It also has to be zero before the
    // timestamp below is taken.
    Utils::TimeUtils::SetOffset({});

    // Losing the connection forgets the reports made so far, so user 3 can be reported again at
    // once.
    connection->Reset();
    EXPECT_TRUE(chat->CanReportUser("3"));
    EXPECT_FALSE(room->Subscribed());
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    // A join restores the reports from the server's list. With a report stamped now, the cooldown
    // for user 3 is running again.
    Join("", ", 'banEndTimestamp': 99, 'reports': [{'reported_id': '3', 'ts': " + std::to_string(now) + "}]");
    EXPECT_FALSE(chat->CanReportUser("3"));
    EXPECT_EQ(chat->ChatBanEndTimestamp, 99);
}

TEST_F(ChatTest, ABanIsKeptAndToldAndStillReachesTheRoom) {
    Join("");
    std::vector<std::int64_t> bans;
    const auto banned = chat->OnChatBanReceived.Subscribe([&](std::int64_t end) { bans.push_back(end); });
    // The ban comes once outside any topic and once as an event of the room's topic; both raise
    // the event and set the end time.
    connection->Push(307, Json("{'ban_end_time': 1700000000}").AsDic());
    connection->Event(21, Json("{'type': 307, 'ban_end_time': 1700000500}").AsDic());
    EXPECT_THAT(bans, ElementsAre(1700000000, 1700000500));
    EXPECT_EQ(chat->ChatBanEndTimestamp, 1700000500);
    // A join without banEndTimestamp resets the ban to 0 instead of keeping the old value.
    connection->Join(Json("{'chat': {}}").AsDic());
    EXPECT_EQ(chat->ChatBanEndTimestamp, 0);
}

TEST_F(ChatTest, OneRoomPerTypeAndUnregisteringForgetsTheAllianceRoom) {
    // The type is what must be unique: another room of the same type is refused, and so is the
    // same room a second time.
    EXPECT_THROW(chat->Register(std::make_shared<Room>("alliance")), Support::InvalidOperationException);
    EXPECT_THROW(chat->Register(room), Support::InvalidOperationException);
    EXPECT_EQ(chat->AllianceRoom(), room);
    // No room is registered for the global type, so this topic gets no route and the alliance room
    // isn't subscribed in its place.
    connection->Join(Json("{'chat': {'topics': [{'type': 'global', 'subscription_id': 5}]}}").AsDic());
    EXPECT_FALSE(room->Subscribed());
    EXPECT_TRUE(connection->routes.empty());
    Join("");
    chat->Unregister("alliance");
    EXPECT_FALSE(chat->IsAllianceChat(*room));
    EXPECT_FALSE(room->Subscribed());
}

TEST_F(ChatTest, TheListEnumeratesLiveAndRefusesMessagesOfAnotherClass) {
    // A valid IChatMessage that isn't a BaseChatMessage, to test the list's check at run time.
    struct Other : IChatMessage {};
    ChatMessageList<BaseChatMessage> list;
    EXPECT_THROW(list.Add(std::make_shared<Other>()), Support::InvalidOperationException);
    list.Add(std::make_shared<BaseChatMessage>());
    list.Add(std::make_shared<BaseChatMessage>());
    int seen = 0;
    for (const auto& message : list.GetMessages()) {
        // Adds a message only on the first pass, or the loop would never end. The list has two
        // messages when the loop starts, and seen reaches 3 because the range reads the list as it
        // goes.
        if (seen++ == 0) {
            list.AddCustom(std::make_shared<BaseChatMessage>());
        }
        EXPECT_NE(message, nullptr);
    }
    EXPECT_EQ(seen, 3);
    seen = 0;
    for (const auto& message : list.GetMessagesInRange(0, list.Count())) {
        seen += message != nullptr;
    }
    EXPECT_EQ(seen, 3);
    // The range starts at the last of three messages, index 2. Making it or stepping past the end
    // doesn't throw; reading index 3 does.
    const auto past = list.GetCustomMessagesInRange(2, 2);
    auto position = past.begin();
    EXPECT_NE(*position, nullptr);
    ++position;
    EXPECT_THROW(std::ignore = *position, Support::ArgumentOutOfRangeException);
    // Unlike Add, SetHistory doesn't throw on a message of another class, and the count stays at
    // 3.
    list.SetHistory({std::make_shared<Other>()});
    EXPECT_EQ(list.Count(), 3);
}

} // namespace
} // namespace Orvane::Social
