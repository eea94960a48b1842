/*
 * Drives the command queue, and the message center built on it, against an HTTP sender and a clock
 * that the tests control. A test adds commands, lets a packet leave through Send, Update or
 * passing seconds, reads its JSON with Sent, and feeds back a reply through http->Answer or the
 * helpers around it. What the replies cause is gathered in finished, errors and tracked, where the
 * order counts too. A request stays in flight until it is answered, so the place of an answer
 * decides what the next Send or Update does.
 */
#include "framework/backend/commands/CommandQueue.h"

#include "framework/backend/commands/MessageCenter.h"
#include "framework/core/utils/TimeUtils.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Orvane::ServerSync {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using testing::ElementsAre;
using testing::IsEmpty;
using Testing::Json;
using Testing::ToJson;
using enum CommandQueueErrorType;

class CommandQueueTest : public Testing::SenderTest {
protected:
    CommandQueueTest() {
        // Set before the load event, because starting the queue without login data throws.
        queue->LoginData = login;
        queue->CommandReceiver = std::make_shared<CommandReceiver>();
        queue->TrackSystemEvent = [this](const std::string& name, const Attr& data, auto) {
            tracked.push_back(name + " " + ToJson(data));
        };
        queue->SetAppEvents(&Events());
        Events().TriggerGameWasLoaded();
    }

    /// Its answer is noted under its name.
    std::string Add(const std::string& name, bool unique = false, bool atomic = true) {
        const auto command = std::make_shared<Command>(name, std::nullopt, unique, atomic);
        // A success is noted as the bare name, an error with its code, such as "a failed 9".
        queue->Add(command, [this, name](const Attr&, const Error& error) {
            finished.push_back(error.HasError() ? name + " failed " + std::to_string(error.Code()) : name);
        });
        return command->Id();
    }

    // Builds a reply such as {"packets":{"1":{"commands":{"id":{"response":{}}}}}}. Ids may be
    // left out or made up, which gives partial and unknown answers.
    void AnswerCommands(int packet, const std::vector<std::string>& ids, const Attr& response = AttrDic()) {
        AttrDic answers;
        for (const std::string& id : ids) {
            answers.Set(id, AttrDic{{"response", response}});
        }
        const AttrDic packets{{std::to_string(packet), AttrDic{{"commands", answers}}}};
        http->Answer(200, ToJson(AttrDic{{"packets", packets}}));
    }

    // Gives all commands of the latest request the same response: an empty one is a success, one
    // with an error makes them all fail. A ping has no commands, so its reply carries no answers.
    void AnswerLastPacket(const Attr& response = AttrDic()) {
        std::vector<std::string> ids;
        for (const Attr& command : Sent()["commands"].AsList()) {
            ids.push_back(command["cid"].ToString());
        }
        AnswerCommands(Sent()["pid"].ToInt(), ids, response);
    }

    // Names are joined by blanks in sending order, so one comparison covers both which commands
    // went and in what order.
    std::string SentNames() const { return Column(Sent()["commands"], "cmd"); }

    std::shared_ptr<CommandQueue> queue = std::make_shared<CommandQueue>(Resolve<Utils::IUpdateScheduler>(), http);
    std::vector<std::string> finished, tracked;
    std::vector<std::pair<CommandQueueErrorType, int>> errors;
    std::vector<std::string> errorMessages;
    // Declared after the queue and the lists: members are built in this order and destroyed in
    // reverse, so the subscription goes before what its handler writes to.
    Support::Subscription onError =
        queue->GeneralError.Subscribe([this](CommandQueueErrorType type, const Error& error) {
            errors.emplace_back(type, error.Code());
            errorMessages.push_back(error.Msg());
        });
};

TEST_F(CommandQueueTest, APacketLeavesAfterTheIntervalInItsWireForm) {
    const auto command = std::make_shared<SyncCommand>("save", IO::Bytes{1, 2, 3});
    queue->Add(command);
    // The interval ends between 19 and 21 seconds, and the packet then leaves without a call to
    // Send.
    RunSeconds(19);
    EXPECT_EQ(SentCount(), 0);
    RunSeconds(2);
    ASSERT_EQ(SentCount(), 1);
    // Doubled braces stand for literal ones. {0} is the command's id and {1} its timestamp,
    // expected for the packet as well; AQID is Base64 for the bytes 1, 2, 3.
    EXPECT_EQ(
        http->Last().BodyText(),
        fmt::format(R"({{"commands":[{{"cid":"{0}","cmd":"sync","ts":{1},"args":{{"key":"save","value":"AQID"}}}}],)"
                    R"("pid":1,"ts":{1}}})",
                    command->Id(), command->Timestamp()));
    EXPECT_EQ(http->Last().Url(), "http://backend.test/packet?session_id=session-1");
    EXPECT_EQ(http->Last().Priority(), Network::HttpRequestPriority::High);
    EXPECT_TRUE(http->Last().CompressBody());
}

TEST_F(CommandQueueTest, APacketSurvivesItsFullForm) {
    Packet packet;
    packet.Id = 4;
    packet.Add(std::make_shared<PurchaseCommand>("receipt", "store"));
    packet.Add(std::make_shared<SyncCommand>(Json("{'coins': 3}")));
    // The copy is read from text, not from the attributes directly, so whatever JSON would lose
    // shows up in the comparison.
    const Packet copy(Json(ToJson(packet.ToAttr())));
    EXPECT_EQ(ToJson(copy.ToAttr()), ToJson(packet.ToAttr()));
    EXPECT_FALSE(copy.Atomic());
}

TEST_F(CommandQueueTest, AUniqueCommandReplacesItsNamesakesAndAnswersForThem) {
    const auto note = [&](const char* text) { return [this, text](auto&&...) { finished.push_back(text); }; };
    queue->Add(std::make_shared<Command>("save"), note("first"));
    Add("other");
    queue->Add(std::make_shared<Command>("save"), note("second"));
    // The last argument makes this command unique: both earlier saves leave the queue, and its
    // answer goes on to their callbacks too, the later one first.
    queue->Add(std::make_shared<Command>("save", std::nullopt, true), note("unique"));
    queue->Send();
    EXPECT_EQ(SentNames(), "other save");
    AnswerLastPacket();
    EXPECT_THAT(finished, ElementsAre("other", "unique", "second", "first"));
}

TEST_F(CommandQueueTest, AUniqueCommandFromThePastIsRefusedAndRemovesNothing) {
    Add("save");
    // The first save is now ten seconds ahead of the clock. The plain save after it is accepted,
    // but the unique one would replace a command newer than itself, so it is refused and both
    // others stay.
    MoveClock(-10);
    Add("save");
    Add("save", /*unique=*/true);
    EXPECT_THAT(errors, ElementsAre(std::pair(ClockChange, 0)));
    EXPECT_THAT(tracked, IsEmpty());
    queue->Send();
    EXPECT_EQ(SentNames(), "save save");
}

TEST_F(CommandQueueTest, ANonAtomicCommandWaitsForAFlushWhilePingsGoOut) {
    Add("slow", false, /*atomic=*/false);
    Add("dropped");
    EXPECT_EQ(queue->Remove([](const PackedCommand& entry) { return entry.Command->Name() == "dropped"; }), 1);
    // What remains is a packet with a non-atomic command, which Send does not let go before a
    // Flush.
    queue->Send();
    EXPECT_EQ(SentCount(), 0);
    queue->Update();
    // A ping carries no commands, just the packet's id and time, and it leaves on Update.
    EXPECT_THAT(Sent().AsDic().Keys(), ElementsAre("pid", "ts"));
    AnswerLastPacket();

    queue->SetPingEnabled(false);
    queue->Update();
    // The one request is still the ping: with pings off, Update has nothing to send while the
    // command waits.
    EXPECT_EQ(SentCount(), 1);
    queue->Flush();
    queue->Update();
    EXPECT_EQ(SentNames(), "slow");
}

TEST_F(CommandQueueTest, AFailedPacketGoesAgainUnchangedWithALongerTimeout) {
    queue->MaxOutOfSyncInterval = 30;
    Add("a");
    queue->Update();
    http->Answer(500);
    EXPECT_FALSE(queue->Synced());
    // Added after the failure, so it must not slip into the packet being repeated, which has to
    // equal the first request.
    Add("b");
    queue->Update();
    EXPECT_EQ(Sent(), Sent(0));
    // Each failure adds a tenth to the timeout: 60 becomes 66, and 66 * 1.1 gives the 72.6 below.
    EXPECT_FLOAT_EQ(http->Last().Timeout(), 66);
    // One second past the limit of 30 set above, so this failure is reported as OutOfSync where
    // the first was not.
    MoveClock(31);
    http->Answer(475);
    EXPECT_THAT(errors, ElementsAre(std::pair(OutOfSync, 4)));

    queue->Send();
    EXPECT_FLOAT_EQ(http->Last().Timeout(), 72.6f);
    MoveClock(75);
    // An hour of offset must not count as time spent waiting: the next timeout is 75, the seconds
    // the clock itself moved.
    Utils::TimeUtils::SetOffset(std::chrono::hours(1));
    AnswerLastPacket();
    EXPECT_THAT(finished, ElementsAre("a"));
    // This packet left on its own once the one before it was answered.
    EXPECT_EQ(SentNames(), "b");
    EXPECT_EQ(Sent()["pid"].ToInt(), 2);
    EXPECT_FLOAT_EQ(http->Last().Timeout(), 75);
    EXPECT_EQ(tracked.front(), R"(sync.change {"game":{"synced":false}})");
    EXPECT_EQ(tracked.back(), R"(sync.change {"game":{"synced":true}})");
}

TEST_F(CommandQueueTest, APacketFinishesWithItsLastAnswerAndAcksGoUntilTheyGetThrough) {
    const std::string a = Add("a"), b = Add("b");
    queue->Flush([&](const Error&) { finished.push_back("packet"); });
    queue->Flush([&] { finished.push_back("flushed"); });
    queue->Update();
    // The second command has no answer yet, so the packet stays open; the id that was never sent
    // is passed over.
    AnswerCommands(1, {a, "unknown"});
    EXPECT_THAT(finished, ElementsAre("a"));

    queue->Update();
    // The acknowledgement went out with the failed request, so it has to be repeated.
    http->Answer(503);
    queue->Update();
    EXPECT_EQ(Sent()["acks"], Attributes::AttrList{a});
    // The first command is answered again, but its callback does not run twice. The second answer
    // completes the packet, and the two Flush callbacks follow.
    AnswerCommands(1, {a, b});
    EXPECT_THAT(finished, ElementsAre("a", "b", "packet", "flushed"));
    queue->Update();
    // The good reply settled the earlier acknowledgement, which leaves the one for the second
    // command.
    EXPECT_EQ(Sent()["acks"], Attributes::AttrList{b});
}

TEST_F(CommandQueueTest, EachKindOfBadReplyIsReportedAndCountsAsDelivered) {
    // The code is the one in the Error, not always the status: 403 gives 0, while 472 and 482 come
    // through unchanged. A reply error without a code gets 2.
    const struct {
        int status;
        const char* body;
        CommandQueueErrorType type;
        int code;
    } cases[] = {
        {403, "", HttpResponse, 0},
        {472, "", ClockChange, 472},
        {482, "", SessionLost, 482},
        {200, "<html>", InvalidJson, 1},
        {200, "{} {}", InvalidJson, 1},
        {200, "{'error': {'code': 77}}", ResponseJson, 77},
        {200, "{'error': {'message': 'no'}}", ResponseJson, 2},
    };
    for (const auto& [status, body, type, code] : cases) {
        SCOPED_TRACE(fmt::format("{} {}", status, body));
        errors.clear();
        Add("a");
        queue->Update();
        // The id keeps pace with the number of requests, so no bad reply made the queue repeat a
        // packet.
        EXPECT_EQ(Sent()["pid"].ToInt(), SentCount());
        http->Answer(status, body);
        EXPECT_THAT(errors, ElementsAre(std::pair(type, code)));
    }
    // The tracked event holds the status 403 where the Error has 0, and lists the packet's command
    // names, each followed by a comma and a blank.
    EXPECT_EQ(tracked.front(),
              R"(errors.sync {"error":{"sync":{"error_type":0,"error_desc":"a, ","error_code":403}}})");
    EXPECT_THAT(finished, IsEmpty());
}

TEST_F(CommandQueueTest, AReplyThatIsNotOneWholeDocumentAnswersNoCommand) {
    // Each shape alters one good reply. 'value' with its colon and blank takes 9 characters, so a
    // cut at 12 turns 12345 into 123, a number that reads well but is wrong. A cut 3 characters
    // into 'text' leaves its quote open.
    const struct {
        const char* name;
        std::string (*shape)(std::string reply);
        /// The start of the error's message; none when the reply is whole and answers the command.
        const char* problem;
    } cases[] = {
        {"cut inside an answer", [](std::string reply) { return reply.substr(0, reply.find("'value'") + 12); },
         "The reply is not whole: it ends inside its document"},
        {"unclosed", [](std::string reply) { return reply.substr(0, reply.size() - 1); },
         "The reply is not whole: it ends inside its document"},
        {"cut inside a text", [](std::string reply) { return reply.substr(0, reply.find("'text'") + 3); },
         "Error reading data"},
        {"with a value after it", [](std::string reply) { return reply + " {}"; },
         "The reply goes on after its first value."},
        {"with bytes after it", [](std::string reply) { return reply + "}"; }, "Error reading data"},
        // The reader takes a NUL for a blank.
        {"padded with NUL", [](std::string reply) { return reply + std::string(3, '\0'); }, nullptr},
    };
    for (const auto& [name, shape, problem] : cases) {
        SCOPED_TRACE(name);
        // A badly answered packet is not repeated, so each case begins with a new command and
        // empty lists.
        errors.clear();
        errorMessages.clear();
        finished.clear();
        const std::string id = Add("a");
        queue->Update();
        // It has to name the live packet and command; otherwise the command would go unanswered
        // whatever the shape.
        const std::string whole = fmt::format("{{'packets': {{'{}': {{'commands': {{'{}': {{'response': {{'value': "
                                              "12345, 'more': 'text'}}}}}}}}}}}}",
                                              Sent()["pid"].ToInt(), id);
        http->Answer(200, shape(whole));
        if (problem == nullptr) {
            EXPECT_THAT(errors, IsEmpty());
            EXPECT_THAT(finished, ElementsAre("a"));
            continue;
        }
        EXPECT_THAT(errors, ElementsAre(std::pair(InvalidJson, 1)));
        EXPECT_THAT(errorMessages, ElementsAre(testing::StartsWith(problem)));
        EXPECT_THAT(finished, IsEmpty()) << "no answer of a reply cut short or followed by more counts";
    }
}

TEST_F(CommandQueueTest, ErrorsOfAPacketOrACommandReachItsCallbacks) {
    const auto onCommandError = queue->CommandError.Subscribe(
        [&](const Command& command, auto&&...) { finished.push_back("!" + command.Name()); });
    Add("a");
    queue->Send();
    // The key x is no packet number and is skipped. The error of packet 1 reaches its command's
    // callback and GeneralError, but not CommandError, as no "!a" is noted.
    http->Answer(200, "{'packets': {'x': {}, '1': {'error': {'code': 9}}}}");
    Add("b");
    queue->Send();
    // An error on the command itself goes to the callback first and then to CommandError;
    // GeneralError hears nothing of it.
    AnswerLastPacket(Json("{'error': {'code': 8}}"));
    EXPECT_THAT(finished, ElementsAre("a failed 9", "b failed 8", "!b"));
    EXPECT_THAT(errors, ElementsAre(std::pair(ResponseJson, 9)));
}

TEST_F(CommandQueueTest, IgnoredResponsesAreAllSuccesses) {
    queue->IgnoreResponses = true;
    Add("a");
    queue->Send();
    // Without the flag this status would leave the queue out of sync and the packet due again.
    http->Answer(500);
    EXPECT_THAT(finished, ElementsAre("a"));
    EXPECT_TRUE(queue->Synced());
}

TEST_F(CommandQueueTest, SendsAskedForDuringASendBecomeOne) {
    Add("a");
    queue->Send();
    Add("b");
    // The first request is still unanswered, so both calls wait. One packet then serves them, and
    // their callbacks run in order once it is answered.
    queue->Send([&] { finished.push_back("first"); });
    queue->Send([&] { finished.push_back("second"); });
    AnswerLastPacket();
    AnswerLastPacket();
    EXPECT_EQ(SentCount(), 2);
    EXPECT_THAT(finished, ElementsAre("a", "b", "first", "second"));
}

TEST_F(CommandQueueTest, ASendAskedForDuringASendCarriesTheDocumentAsItWasThen) {
    std::string step = "saved";
    queue->SetAutoSync([&] { return AttrDic{{"step", step}}; });
    queue->SetAutoSyncEnabled(false);
    Add("a");
    queue->Send();
    // Snapshots are switched on for this one Send, so the document has to be read during the call,
    // although the packet leaves later.
    queue->SetAutoSyncEnabled(true);
    queue->Send();
    queue->SetAutoSyncEnabled(false);
    step = "unsaved";
    AnswerLastPacket();
    ASSERT_EQ(SentCount(), 2);
    EXPECT_EQ(Sent()["commands"][0]["args"]["value"]["step"].ToString(), "saved");
}

TEST_F(CommandQueueTest, WithoutASessionTheSnapshotIsStillTakenAndNothingIsLost) {
    int snapshots = 0;
    queue->SetAutoSync([&] { return Attr(++snapshots); });
    login->session.clear();
    // Without a session no request goes out, yet the callback runs and a snapshot is taken, and
    // another on going to the background.
    queue->Send([&] { finished.push_back("sent"); });
    Events().TriggerWillGoBackground();
    EXPECT_EQ(snapshots, 2);
    EXPECT_THAT(finished, ElementsAre("sent"));
    EXPECT_EQ(SentCount(), 0);

    login->session = "late";
    queue->Update();
    // The attempts without a session used up no packet id and did not lengthen the timeout.
    EXPECT_EQ(Sent()["pid"].ToInt(), 1);
    EXPECT_EQ(http->Last().Timeout(), 60);
}

TEST_F(CommandQueueTest, ASnapshotIsSentOnceButAgainWhenItWasDropped) {
    int coins = 1;
    queue->SetAutoSync([&] { return AttrDic{{"coins", coins}}; });
    // Gives the coins in the first command sent, or 0 when there are none to read, as in a ping.
    const auto exchange = [&] {
        queue->Update();
        AnswerLastPacket();
        return Sent()["commands"][0]["args"]["value"]["coins"].ToInt();
    };
    EXPECT_EQ(exchange(), 1);
    EXPECT_EQ(exchange(), 0);

    coins = 2;
    queue->Update();
    // Reset drops the packet under way, so its snapshot no longer counts as sent and the same 2
    // goes out again.
    queue->Reset();
    http->Answer(500);
    EXPECT_EQ(exchange(), 2);

    coins = 3;
    queue->Add(std::make_shared<SyncCommand>(Attr("later")));
    // The sync just added is now ten seconds newer than the coming snapshot. What leaves first
    // therefore has no coins to read, and the 3 follows one exchange later.
    MoveClock(-10);
    EXPECT_EQ(exchange(), 0);
    EXPECT_EQ(exchange(), 3);
}

// The game marks what the document held as on the server only on the backend's word, never on a refusal.
TEST_F(CommandQueueTest, OnlyAnAnswerWithoutAnErrorTellsThatASnapshotWasTaken) {
    int coins = 1;
    std::vector<int> taken;
    queue->SetAutoSync([&] { return AttrDic{{"coins", coins}}; },
                       [&](const Attr& snapshot) { taken.push_back(snapshot["coins"].ToInt()); });
    queue->Update();
    AnswerLastPacket(Json("{'error': {'code': 5, 'message': 'no'}}"));
    EXPECT_THAT(taken, IsEmpty());
    // A changed document brings a new snapshot. Its answer has no error, so 2 is reported, while
    // the refused 1 never is.
    coins = 2;
    queue->Update();
    AnswerLastPacket();
    EXPECT_THAT(taken, ElementsAre(2));
    (void)TakeWarnings();
}

TEST_F(CommandQueueTest, ThrowingCallbacksDoNotStopTheQueue) {
    const auto fail = [](auto&&...) { throw std::runtime_error("callback"); };
    queue->CommandReceiver->RegisterCommand("boom", fail);
    // The return type must be written out: for a body that just throws, it would be deduced as
    // void.
    queue->SetAutoSync([]() -> Attr { throw std::runtime_error("snapshot"); });
    queue->Add(std::make_shared<Command>("thrower"), fail);
    Add("a");
    queue->Send(fail);
    AnswerLastPacket();
    queue->Update();
    http->Answer(200, "{'push': {'commands': {'0': {'cid': 'p1', 'cmd': 'boom'}, '1': {'cid': 'p2', 'cmd': 'odd'}}}}");
    queue->Update();
    // Both pushed commands are acknowledged, the one whose handler threw and the one that has no
    // handler.
    EXPECT_EQ(Sent()["acks"], Json("['p1', 'p2']"));
    EXPECT_THAT(finished, ElementsAre("a"));
    EXPECT_EQ(errors.front(), std::pair(Exception, 5));
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(CommandQueueTest, ACallbackMayResetTheQueueAndSendAnew) {
    // Runs while the reply is still being worked through. The other command has its answer in the
    // same reply, but Reset has thrown it away, so its callback must not run.
    queue->Add(std::make_shared<Command>("reset"), [&](auto&&...) {
        queue->Reset();
        Add("fresh");
        queue->Send();
    });
    Add("stale");
    queue->Send();
    AnswerLastPacket();
    queue->Update();
    ASSERT_EQ(SentCount(), 2);
    // Ids start over after Reset, and the acknowledgements of the old commands are gone as well.
    EXPECT_EQ(Sent()["pid"].ToInt(), 1);
    EXPECT_FALSE(Sent().AsDic().ContainsKey("acks"));
    AnswerLastPacket();
    EXPECT_THAT(finished, ElementsAre("fresh"));
}

TEST_F(CommandQueueTest, ARestartSendsWhatIsThereWithoutASnapshotAndStops) {
    queue->SetAutoSync([] { return Attr(1); });
    Add("last");
    // Sends what is queued at once, then stops the queue: the answer reaches no callback, and 21
    // seconds, enough for a packet in the interval test, bring none.
    Events().TriggerGameWillRestart();
    EXPECT_EQ(SentNames(), "last");
    AnswerLastPacket();
    RunSeconds(21);
    EXPECT_THAT(finished, IsEmpty());
    EXPECT_EQ(SentCount(), 1);
    EXPECT_TRUE(queue->AutoSyncEnabled());

    queue->LoginData = nullptr;
    EXPECT_THROW(queue->Start(), Support::InvalidOperationException);
}

TEST_F(CommandQueueTest, AClockTurnedBackInTheBackgroundIsReported) {
    Events().TriggerWillGoBackground();
    MoveClock(-5);
    Events().TriggerWasOnBackground();
    EXPECT_THAT(errors, ElementsAre(std::pair(ClockChange, 0)));
}

// Puts a message center on the same queue, so its commands can be read with SentNames and answered
// like all others.
class MessageCenterTest : public CommandQueueTest {
protected:
    // Hands the command straight to the receiver, with no request involved; messages is the JSON
    // text of a list.
    void Push(const std::string& messages) {
        std::string id;
        queue->CommandReceiver->Receive(Json("{'cmd': 'messages.new', 'args': {'msgs': " + messages + "}}").AsDic(),
                                        id);
    }

    void SendAll() {
        // Closes a packet that non-atomic commands hold back, which Send alone would leave
        // waiting.
        queue->Flush();
        queue->Send();
    }

    // The base constructor has finished by now, so the receiver it sets is there to be passed on.
    ServerMessaging::MessageCenter center{queue, queue->CommandReceiver, Resolve<AppEvents::IAppEvents>()};
    int updates = 0;
    Support::Subscription onUpdate = center.UpdatedEvent.Subscribe([this](auto&) { ++updates; });
    std::vector<std::string> results;
    Base::ErrorDelegate note = [this](const Error& error) { results.push_back(error.Msg()); };
};

TEST_F(MessageCenterTest, OnlyNewMessagesAreHeldAndConfirmed) {
    center.UpdateMessages(note);
    queue->Send();
    AnswerLastPacket(Json("{'msgs': [{'id': 'a', 'origin': {'name': 'Ann'}, 'params': {'lives': 1}}]}"));
    // This message is already held, so nothing changes. The next push adds one, which makes two
    // updates with the answer above, and just the new id is confirmed.
    Push("[{'id': 'a'}]");
    Push("[{'id': 'a'}, {'id': 'b'}]");
    EXPECT_EQ(updates, 2);
    ASSERT_EQ(center.Messages().size(), 2u);
    EXPECT_EQ(center.Messages()[0].Origin.name, "Ann");

    center.ReadMessage(center.Messages()[1], note);
    center.SendMessage({"gift", {}, {.name = "Me"}, "42"}, note);
    SendAll();
    EXPECT_EQ(SentNames(), "messages.received messages.received messages.read messages.send");
    EXPECT_EQ(Sent()["commands"][1]["args"], Json("{'ids': ['b']}"));
    EXPECT_EQ(Sent()["commands"][3]["args"]["destination"].ToString(), "42");
    EXPECT_THAT(results, IsEmpty());
    // All four commands fail, but the two confirmations were not given note, so it hears of the
    // reading and the sending.
    AnswerLastPacket(Json("{'error': {'message': 'full'}}"));
    EXPECT_THAT(results, ElementsAre("full", "full"));
}

TEST_F(MessageCenterTest, DeletionIsAllOrNothingAndLastsUntilARestart) {
    Push("[{'id': 'a'}]");
    // A copy, because the deletion takes the entry out of the list that a reference would point
    // into.
    const ServerMessaging::Message held = center.Messages().at(0);
    // One unknown id refuses the whole call at once, so the message that does exist stays.
    center.DeleteMessages({held, ServerMessaging::Message(Json("{'id': 'x'}"))}, note);
    EXPECT_EQ(center.Messages().size(), 1u);
    center.DeleteMessage(held, note);
    SendAll();
    AnswerLastPacket();
    EXPECT_THAT(results, ElementsAre("message x doesn't exist", ""));

    // Deleted ids are remembered, so a repeated push does not bring the message back until a
    // restart clears them.
    Push("[{'id': 'a'}]");
    EXPECT_THAT(center.Messages(), IsEmpty());
    Events().TriggerGameWillRestart();
    Push("[{'id': 'a'}]");
    EXPECT_EQ(center.Messages().size(), 1u);
}

TEST_F(MessageCenterTest, ItsPushedCommandIsTakenUntilItIsDisposed) {
    // A command name takes one handler, so the throw shows that the center holds this one; Dispose
    // gives it up.
    const auto enrol = [&] { queue->CommandReceiver->RegisterCommand("messages.new", [](const STCCommand&) {}); };
    EXPECT_THROW(enrol(), Support::InvalidOperationException);
    center.Dispose();
    EXPECT_NO_THROW(enrol());
}

} // namespace
} // namespace Orvane::ServerSync
