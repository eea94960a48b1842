/*
 * Checks the WAMP client message by message against a fake socket. A test calls the session,
 * compares the JSON text it sent, then feeds the router's answer in and looks at the callbacks.
 * Messages are lists that start with a type code, and most answers find their request by the id
 * that follows. Joining comes first, since requests are not created without a session. Everything
 * runs inside the calls, so there is nothing to wait for.
 */
#include "framework/social/wamp/WAMPConnection.h"

#include "support/Exceptions.h"
#include "tests/fixtures/framework_social/FakeWebSocketClient.h"

#include <gtest/gtest.h>

namespace Orvane::WAMP {
namespace {

using Attributes::AttrDic;
using Attributes::AttrList;
using Base::Error;

class WAMPConnectionTest : public ::testing::Test {
protected:
    /// Joins session 42.
    void Join() {
        // The request has to come before the welcome, because a welcome that was not asked for is
        // ignored.
        session.Join("", {}, nullptr);
        client.Receive("[2, 42, {}]");
    }

    // Needs at least one sent message, as back() on an empty list is undefined.
    [[nodiscard]] std::string LastSent() const { return client.sent.back(); }

    Testing::FakeWebSocketClient client;
    WAMPConnection session{client};
};

// The message is compared as text, so the order of keys counts: the client's own roles stand first
// and the caller's details are added after them.
TEST_F(WAMPConnectionTest, HelloAnnouncesTheRolesBeforeTheCallersDetails) {
    std::optional<std::int64_t> joined;
    AttrDic details;
    session.Join("", AttrDic{{"user_id", 7}}, [&](const Error& error, std::int64_t id, const OptionalDic& welcome) {
        EXPECT_FALSE(error.HasError());
        joined = id;
        details = welcome.value();
    });
    EXPECT_EQ(LastSent(), R"([1,"",{"roles":{"publisher":{},"caller":{},"subscriber":{}},"user_id":7}])");

    client.Receive("[2, 42, {'services': {'a': 1}}]");
    EXPECT_EQ(joined, 42);
    EXPECT_EQ(details["services"]["a"].ToInt(), 1);
    EXPECT_TRUE(session.HasActiveSession());
}

TEST_F(WAMPConnectionTest, AWelcomeThatNobodyAskedForOpensNoSession) {
    client.Receive("[2, 42, {}]");
    EXPECT_FALSE(session.HasActiveSession());
}

// A second join is refused at once through its callback and returns null, while the first stays
// pending. Aborting tells the router and clears the pending join, so a second abort has nothing to
// do and returns false. Leaving then fails, as no session was ever opened.
TEST_F(WAMPConnectionTest, OneJoinAndOneLeaveAtATime) {
    session.Join("", {}, nullptr);
    Error second;
    EXPECT_EQ(session.Join("", {}, [&](const Error& error, std::int64_t, const OptionalDic&) { second = error; }),
              nullptr);
    EXPECT_EQ(second.Code(), ErrorCodes::JoinInProgress);

    Error aborted;
    session.AbortJoining();
    EXPECT_EQ(LastSent(), R"([3,{"message":"Joining aborted by client."},"wamp.error.client_aborting"])");
    EXPECT_FALSE(session.AbortJoining());

    Error leave;
    session.Leave([&](const Error& error, const std::string&) { leave = error; }, "bye");
    EXPECT_EQ(leave, Error(ErrorCodes::NoSession, "Leaving an inexistent session"));
}

// Whoever says goodbye second gives the answer. In the first half the router starts and the client
// replies; in the second the client starts, so the router's message is the reply and nothing more
// may be sent, or the two could answer each other forever.
TEST_F(WAMPConnectionTest, TheRoutersGoodbyeIsAnsweredUnlessTheClientSaidItFirst) {
    Join();
    client.Receive("[6, {}, 'wamp.close.system_shutdown']");
    EXPECT_EQ(LastSent(), R"([6,{},"wamp.error.goodbye_and_out"])");
    EXPECT_FALSE(session.HasActiveSession());

    Join();
    std::string reason;
    session.Leave(
        [&](const Error& error, const std::string& text) {
            EXPECT_FALSE(error.HasError());
            reason = text;
        },
        "done");
    EXPECT_EQ(LastSent(), R"([6,{},"done"])");
    const std::size_t count = client.sent.size();
    client.Receive("[6, {}, 'wamp.close.goodbye_and_out']");
    EXPECT_EQ(client.sent.size(), count);
    EXPECT_EQ(reason, "wamp.close.goodbye_and_out");
}

// No session is open during these cases, which is what the GOODBYE one depends on. Codes 1 and 48
// are known but go from client to router, so they are invalid here, while 51 is unknown. The
// cut-off text "[2, 4" is still read as a list of two, so it fails on its length and not as bad
// JSON.
TEST_F(WAMPConnectionTest, MessagesThatBreakTheStructureAreDroppedAndCounted) {
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "Invalid WAMP message structure. It should be a AttrList."},
        {"[]", "Missing message type field in message: []"},
        {"[2, 1]", "Invalid WELCOME message structure - length must be 3"},
        {"[2, 1, []]", "Invalid WELCOME message structure - Details must be a dictionary"},
        {"[3, {}, {}]", "Invalid ABORT message structure - Reason must be an string"},
        {"[6, {}, 'x']", "Invalid GOODBYE received when no session was established"},
        {"[8, 48, 1, {}]", "Invalid ERROR message structure - length must be 5, 6 or 7"},
        {"[8, 48, 1, {}, 'e', [], {}, 1]", "Invalid ERROR message structure - length must be 5, 6 or 7"},
        {"[8, 48, 1, {}, 'e', {}]", "Invalid ERROR message structure - Arguments must be a list"},
        {"[8, 64, 1, {}, 'e']", "CALLEE role not implemented"},
        {"[8, 2, 1, {}, 'e']", "Invalid ERROR message - ERROR.Type must one of CALL, REGISTER, UNREGISTER, PUBLISH, "
                               "SUBSCRIBE, UNSUBSCRIBE"},
        {"[1, '', {}]", "Received invalid WAMP message code: 1"},
        {"[48, 1, {}, 'p']", "Received invalid WAMP message code: 48"},
        {"[51, 1, {}]", "Received unknown WAMP message code: 51"},
        {"[2, 4", "Invalid WELCOME message structure - length must be 3"},
    };
    std::uint64_t dropped = 0;
    for (const auto& [text, message] : cases) {
        EXPECT_NO_THROW(client.Receive(text)) << text;
        // The expected count grows by one per case, so a message that is dropped twice or not at
        // all is noticed.
        EXPECT_EQ(session.Dropped().Count(), ++dropped) << text;
        EXPECT_EQ(session.Dropped().LastReason(), message) << text;
    }
    // The session is as it was: a join still goes through.
    Join();
    EXPECT_TRUE(session.HasActiveSession());
    EXPECT_EQ(session.Dropped().Count(), dropped);
}

// A handler's own fault is no broken message: it still comes out to whoever polls the transport, and is not counted.
TEST_F(WAMPConnectionTest, AFaultOfAHandlerIsNotTakenForABrokenMessage) {
    Join();
    // AutoSubscribe registers the handler under subscription 9 without asking the router, so an
    // event for 9 can be fed in at once.
    session.AutoSubscribe({9, "n"}, [](const OptionalList&, const OptionalDic&) {
        throw Support::InvalidOperationException("the handler's own fault");
    });
    EXPECT_THROW(client.Receive("[36, 9, 1, {}, [], {}]"), Support::InvalidOperationException);
    EXPECT_EQ(session.Dropped().Count(), 0u);
}

// The id is given when a call is created and not when it is sent, so the three calls here carry 0,
// 1 and 2.
TEST_F(WAMPConnectionTest, ACallIsSentWithItsIdAndGetsItsResult) {
    Join();
    const auto first = session.CreateCall("friends.list", std::nullopt, AttrDic{{"page", 1}}, nullptr);
    const auto second = session.CreateCall("players.get", AttrList{3}, std::nullopt, nullptr);
    EXPECT_EQ(client.sent.size(), 1u) << "creating sends nothing";
    session.SendCall(first);
    // The positions in the message are fixed: keyword arguments need an argument list before them,
    // so a missing list is sent as []. With no keywords, the message just ends after the list.
    EXPECT_EQ(LastSent(), R"([48,0,{},"friends.list",[],{"page":1}])");
    session.SendCall(second);
    EXPECT_EQ(LastSent(), R"([48,1,{},"players.get",[3]])");

    int results = 0;
    const auto third = session.CreateCall("x", std::nullopt, std::nullopt,
                                          [&](const Error& error, const OptionalList& args, const OptionalDic& kwargs) {
                                              ++results;
                                              EXPECT_FALSE(error.HasError());
                                              EXPECT_EQ(args.value().Get(0).ToInt(), 5);
                                              EXPECT_EQ(kwargs.value()["ok"].ToBool(), true);
                                          });
    session.SendCall(third);
    // Neither message may use up the pending call: the first has a dictionary where the argument
    // list belongs, the second names an id that was never given out. After the good result the
    // call is forgotten, so the repeat changes nothing.
    client.Receive("[50, 2, {}, {'not': 'a list'}]");
    client.Receive("[50, 99, {}, [5], {'ok': true}]");
    EXPECT_EQ(results, 0) << "a malformed result and an unknown id leave the call pending";
    client.Receive("[50, 2, {}, [5], {'ok': true}]");
    client.Receive("[50, 2, {}, [5], {'ok': true}]");
    EXPECT_EQ(results, 1);
}

TEST_F(WAMPConnectionTest, ACallsErrorTakesTheRoutersCodeOrItsOwn) {
    struct Case {
        const char* details;
        Error expected;
    };
    // The router's code is used when it is not zero. Code 0 falls back to CallError with an empty
    // message, as the details hold none; details that are no dictionary give CallError with the
    // error's URI as the text.
    const Case cases[] = {
        {"{'code': 0}", Error(ErrorCodes::CallError, "")},
        {"{'code': 4100, 'message': 'full'}", Error(4100, "full")},
        {"'text'", Error(ErrorCodes::CallError, "wamp.error.not_found")},
    };
    Join();
    for (const Case& test : cases) {
        std::optional<Error> got;
        OptionalDic kwargs;
        const auto call = session.CreateCall("p", std::nullopt, std::nullopt,
                                             [&](const Error& error, const OptionalList&, const OptionalDic& keywords) {
                                                 got = error;
                                                 kwargs = keywords;
                                             });
        session.SendCall(call);
        // Position 1 of the message holds the request id, which the router's error has to repeat.
        const std::int64_t id = call->Data.Get(1).ToLong();
        client.Receive("[8, 48, " + std::to_string(id) + ", " + test.details +
                       ", 'wamp.error.not_found', [], {'why': 1}]");
        EXPECT_EQ(got, test.expected) << test.details;
        EXPECT_EQ(kwargs.value()["why"].ToInt(), 1);
    }
}

// Each creator reports the missing session through its callback and returns null, so a caller has
// to check the pointer before sending.
TEST_F(WAMPConnectionTest, NothingIsCreatedWithoutASession) {
    std::vector<int> codes;
    EXPECT_EQ(session.CreateCall("p", std::nullopt, std::nullopt,
                                 [&](const Error& error, const OptionalList& args, const OptionalDic&) {
                                     codes.push_back(error.Code());
                                     EXPECT_FALSE(args);
                                 }),
              nullptr);
    EXPECT_EQ(session.CreatePublish(
                  "t", std::nullopt, std::nullopt, true,
                  [&](const Error& error, const std::optional<Publication>&) { codes.push_back(error.Code()); }),
              nullptr);
    EXPECT_EQ(session.CreateSubscribe(
                  "t", nullptr,
                  [&](const Error& error, const std::optional<Subscription>&) { codes.push_back(error.Code()); }),
              nullptr);
    EXPECT_EQ(codes, (std::vector{1001, 1001, 1001}));
    EXPECT_TRUE(client.sent.empty());
}

TEST_F(WAMPConnectionTest, ALostTransportFailsWhatIsPendingAndNumbersFromZeroAgain) {
    Join();
    std::vector<std::string> events;
    const auto subscribe = session.CreateSubscribe(
        "chat",
        [&](const OptionalList&, const OptionalDic& kwargs) { events.push_back(kwargs.value()["m"].ToString()); },
        nullptr);
    session.SendSubscribe(subscribe);
    // Answers request 0 with subscription id 700; events are matched by that second number from
    // here on.
    client.Receive("[33, 0, 700]");
    std::vector<int> failures;
    session.SendCall(session.CreateCall(
        "p", std::nullopt, std::nullopt,
        [&](const Error& error, const OptionalList&, const OptionalDic&) { failures.push_back(error.Code()); }));
    session.SendSubscribe(
        session.CreateSubscribe("other", nullptr, [&](const Error& error, const std::optional<Subscription>&) {
            failures.push_back(error.Code());
        }));
    // A join during an open session is left pending rather than refused, so it is among the three
    // that fail when the transport closes.
    session.Join("", {},
                 [&](const Error& error, std::int64_t, const OptionalDic&) { failures.push_back(error.Code()); });

    client.Close();
    EXPECT_EQ(failures, (std::vector{1009, 1009, 1009}));
    EXPECT_TRUE(session.HasActiveSession()) << "only the router's GOODBYE ends a session";

    session.SendCall(session.CreateCall("q", std::nullopt, std::nullopt, nullptr));
    // Ids start at 0 again after the loss, although the session itself goes on. That is possible
    // because the earlier requests have all been failed or answered. The subscription is kept too,
    // so an event for 700 still finds its handler.
    EXPECT_EQ(client.Last().Get(1).ToLong(), 0);
    client.Receive("[36, 700, 1, {}, [], {'m': 'still here'}]");
    EXPECT_EQ(events, std::vector<std::string>{"still here"});
}

TEST_F(WAMPConnectionTest, SubscriptionsGetTheirEventsUntilUnsubscribed) {
    Join();
    std::vector<std::string> got;
    session.AutoSubscribe({9, "n"}, [&](const OptionalList&, const OptionalDic& kwargs) {
        got.push_back("first " + kwargs.value()["m"].ToString());
    });
    // The id is already taken, so this handler is neither added nor put in place of the first.
    session.AutoSubscribe({9, "n"}, [&](const OptionalList&, const OptionalDic&) { got.push_back("second"); });
    client.Receive("[36, 9, 1, {}, [], {'m': 'a'}]");
    client.Receive("[36, 8, 1, {}, [], {'m': 'nobody'}]");
    client.Receive("[36, 9, 1, {}, {'m': 'not a list'}]");
    EXPECT_EQ(got, std::vector<std::string>{"first a"});

    Error first, second;
    // The subscription is forgotten by the time the request is sent, not when the router confirms.
    // A second attempt therefore finds no subscription 9, and late events are dropped.
    session.SendUnsubscribe(session.CreateUnsubscribe({9, "n"}, [&](const Error& error) { first = error; }));
    EXPECT_EQ(session.CreateUnsubscribe({9, "n"}, [&](const Error& error) { second = error; }), nullptr);
    EXPECT_EQ(second, Error(ErrorCodes::UnsubscribeError, "Invalid subscription id: 9"));
    client.Receive("[36, 9, 1, {}, [], {'m': 'late'}]");
    EXPECT_EQ(got.size(), 1u) << "events stop before the router confirms";
    // The refused attempt sent nothing, so the last message is still the first unsubscribe, and
    // its id is the one to confirm.
    client.Receive("[35, " + client.Last().Get(1).ToString() + "]");
    EXPECT_FALSE(first.HasError());
}

// The router doesn't answer a publication that asks for no acknowledgement, so keeping it would
// fill the pending list for good. Ids are still counted: the hundred messages use 0 to 99, and the
// acknowledged one gets 100.
TEST_F(WAMPConnectionTest, OnlyAcknowledgedPublicationsWaitForAnAnswer) {
    Join();
    for (int i = 0; i < 100; ++i) {
        session.SendPublish(session.CreatePublish("t", std::nullopt, std::nullopt, false, nullptr));
    }
    EXPECT_EQ(session.GetPublisher().PendingCount(), 0);
    EXPECT_EQ(LastSent(), R"([16,99,{},"t",[]])");

    std::optional<Publication> published;
    session.SendPublish(session.CreatePublish("t", AttrList{1}, AttrDic{{"k", 2}}, true,
                                              [&](const Error& error, const std::optional<Publication>& pub) {
                                                  EXPECT_FALSE(error.HasError());
                                                  published = pub;
                                              }));
    EXPECT_EQ(LastSent(), R"([16,100,{"acknowledge":true},"t",[1],{"k":2}])");
    EXPECT_EQ(session.GetPublisher().PendingCount(), 1);
    client.Receive("[17, 100, 555]");
    EXPECT_EQ(published->Id, 555);
    EXPECT_EQ(published->Topic, "t");
    EXPECT_EQ(session.GetPublisher().PendingCount(), 0);
}

// A transport error disconnects once and fails the pending call with the session's own code and
// text, not with the transport's "broken".
TEST_F(WAMPConnectionTest, ANetworkErrorStopsTheTransportAndResets) {
    Join();
    Error failed;
    session.SendCall(
        session.CreateCall("p", std::nullopt, std::nullopt,
                           [&](const Error& error, const OptionalList&, const OptionalDic&) { failed = error; }));
    client.Fail(Error(3, "broken"));
    EXPECT_EQ(client.disconnects, 1);
    EXPECT_EQ(failed, Error(ErrorCodes::ConnectionClosed, "Connection reset"));
    // A late result for the call that was already failed must pass without an exception, which
    // would fail the test.
    client.Receive("[50, 0, {}]");
}

} // namespace
} // namespace Orvane::WAMP
