/*
 * Tests the connection manager on three levels: with both WebSocket clients against a test server,
 * with the same clients behind a link that injects faults, and with a fake client driven by hand.
 * The path is the same throughout: the socket opens, the manager sends its HELLO, the welcome
 * completes the join, and only then do queued calls go out. Messages are WAMP arrays whose first
 * element is the type: 1 HELLO, 2 WELCOME, 3 ABORT, 16 PUBLISH, 36 EVENT and 48 CALL. Much of the
 * checking is about counts, as each call may end only once however the connection fails.
 */
#include "framework/social/connection/ConnectionManager.h"

#include "tests/fixtures/framework_social/ChannelTest.h"
#include "tests/fixtures/framework_social/FakeWebSocketClient.h"
#include "tests/fixtures/framework_social/FaultWebSocketClient.h"

#include <gtest/gtest.h>

#include <random>

namespace Orvane::Connection {
namespace {

using Attributes::AttrDic;
using Attributes::AttrList;
using Base::Error;
using Testing::ClientKind;

class ConnectionManagerSocketTest : public Testing::ChannelTest {};

TEST_P(ConnectionManagerSocketTest, TheWelcomeHandsOutNotificationsAndServicesBeforeTheJoinIsAnnounced) {
    // The welcome will carry these services. Topic 77 is the subscription that the push at the end
    // of the test arrives on.
    server.SetServices(R"({"notification": {"topics": [{"subscription_id": 77}],
                           "pending": {"n1": {"type": 600, "payload": {"id": "m1"}}}},
                           "friends": {"list": []}})");
    std::vector<std::string> events;
    auto& manager = Manager();
    const auto pending =
        manager.OnPendingNotification.Subscribe([&](int type, const std::string& topic, const AttrDic& payload) {
            events.push_back("pending " + std::to_string(type) + " " + topic + " " + payload["id"].ToString());
        });
    const auto services = manager.OnProcessServices.Subscribe(
        [&](const AttrDic& block) { events.push_back("services " + std::to_string(block.ContainsKey("friends"))); });
    const auto connected = manager.OnConnected.Subscribe([&] { events.push_back("connected"); });
    const auto opened = manager.OnConnectionStablished.Subscribe([&] { events.push_back("socket"); });
    ConnectAndJoin();
    // The order is the point: whoever listens for the connected event can count on pending
    // notifications and service data having been handed out already.
    EXPECT_EQ(events, (std::vector<std::string>{"socket", "pending 600 notification m1", "services 1", "connected"}));

    // The HELLO's element 2 holds its details, where the user's identity travels. The keys are
    // compared in order.
    const AttrList hello = server.ReceivedOf(1).at(0);
    EXPECT_EQ(hello.Get(2).AsDic().Keys(), (std::vector<std::string>{"roles", "user_id", "security_token", "device_uid",
                                                                     "country", "platform", "language"}));
    EXPECT_EQ(hello.Get(2)["user_id"].ToLong(), 7);

    std::vector<std::string> pushed;
    const auto notified =
        manager.OnNotificationReceived.Subscribe([&](int type, const std::string& topic, const AttrDic& fields) {
            pushed.push_back(std::to_string(type) + " " + topic + " " + fields["from"].ToString());
        });
    // In an EVENT the elements are type, subscription, publication, details, arguments and keyword
    // arguments. The notification's type 120 is read from the last of these.
    server.Push(R"([36, 77, 1, {}, [], {"type": 120, "from": "ann"}])");
    ASSERT_TRUE(WaitUntil([&] { return !pushed.empty(); }));
    EXPECT_EQ(pushed, std::vector<std::string>{"120 notification ann"});
}

TEST_P(ConnectionManagerSocketTest, CallsWaitForTheJoinAndGetTheServersResult) {
    auto& manager = Manager();
    std::vector<int> refused;
    // The code is stored negated to tell this handler from the call's own in one list: -1001
    // before 1001 shows that the general event is raised first.
    const auto rpcErrors = manager.OnRPCError.Subscribe([&](const Error& error) { refused.push_back(-error.Code()); });
    EXPECT_EQ(manager.Call("friends.list", std::nullopt, AttrDic(),
                           [&](const Error& error, const WAMP::OptionalList&, const WAMP::OptionalDic&) {
                               refused.push_back(error.Code());
                           }),
              nullptr);
    EXPECT_EQ(refused, (std::vector{-1001, 1001})) << "no session yet";

    ConnectAndJoin();
    // The server must know its answer before the call is made.
    server.SetResult("friends.list", R"({"result": {"friends": ["ann"]}})");
    AttrDic reply;
    manager.Call("friends.list", std::nullopt, AttrDic{{"page", 0}},
                 [&](const Error& error, const WAMP::OptionalList&, const WAMP::OptionalDic& kwargs) {
                     EXPECT_FALSE(error.HasError());
                     reply = kwargs.value();
                 });
    manager.Publish("chat.room", AttrList{"hi"}, std::nullopt, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return reply.Count() > 0; }));
    EXPECT_EQ(reply["result"]["friends"][0].ToString(), "ann");
    // A CALL has six elements when it carries keyword arguments: type, request, options,
    // procedure, arguments and keyword arguments. The positional arguments were not given, but
    // their place must still be filled.
    EXPECT_EQ(server.ReceivedOf(48).at(0).Count(), 6);
    ASSERT_TRUE(WaitUntil([&] { return !server.ReceivedOf(16).empty(); }));
    // Publishing with a null handler leaves the options empty, so the server isn't asked to
    // confirm.
    EXPECT_EQ(server.ReceivedOf(16).at(0).Get(2).AsDic().Count(), 0) << "no acknowledgement asked";
}

TEST_P(ConnectionManagerSocketTest, ALostConnectionFailsPendingCallsOnceAndJoinsAgain) {
    auto& manager = Manager();
    ConnectAndJoin();
    // A silent server keeps the call pending, so that only the lost connection can end it.
    server.SetAnswering(false);
    std::vector<int> outcomes;
    manager.Call("slow", std::nullopt, std::nullopt,
                 [&](const Error& error, const WAMP::OptionalList&, const WAMP::OptionalDic&) {
                     outcomes.push_back(error.Code());
                 });
    // Waits until the call has reached the server; otherwise it could still be in the queue when
    // the connection drops, which is a different case.
    ASSERT_TRUE(WaitUntil([&] { return !server.ReceivedOf(48).empty(); }));
    int closed = 0;
    const auto onClosed = manager.OnClosed.Subscribe([&] { ++closed; });
    server.DropConnections();
    ASSERT_TRUE(WaitUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector{1009});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager.IsConnected());

    server.SetAnswering(true);
    bool answered = false;
    // Made while disconnected, yet not refused as in the test above where there had been no
    // session: it waits in the queue for the next join.
    manager.Call(
        "later", std::nullopt, std::nullopt,
        [&](const Error& error, const WAMP::OptionalList&, const WAMP::OptionalDic&) { answered = !error.HasError(); });
    ASSERT_TRUE(WaitUntil([&] { return answered; })) << "the reconnect timer joins again, and the queue goes out";
    // Two HELLOs mean one rejoin, and the size of outcomes shows that the failed call wasn't ended
    // again by it.
    EXPECT_EQ(server.ReceivedOf(1).size(), 2u);
    EXPECT_EQ(outcomes.size(), 1u);
}

TEST_P(ConnectionManagerSocketTest, DisconnectingWhileConnectingNeverJoins) {
    auto& manager = Manager();
    manager.Reconnect();
    // Comes before any frame has run, so the attempt is still under way.
    manager.Disconnect();
    RunSeconds(0.5f);
    // Fifty rounds of 2 ms give a late open from the socket at least 100 ms of real time to show
    // up.
    for (int i = 0; i < 50; ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(server.ReceivedOf(1).empty());
    EXPECT_FALSE(manager.IsConnected());
}

TEST_P(ConnectionManagerSocketTest, EveryCallEndsOnceThoughTheConnectionIsCutAtRandom) {
    auto& manager = Manager();
    ConnectionManagerConfig config;
    // A short interval keeps a hundred reconnects quick.
    config.ReconnectInterval = 0.02f;
    manager.SetConfig(config);
    ConnectAndJoin();
    // The fixed seed repeats the same sequence of choices in each run, though the threads' timing
    // still varies.
    std::mt19937 random(13);
    std::vector<int> completions;
    const auto call = [&] {
        // The handler keeps an index, not a reference to the element, because a later push_back
        // can move the elements.
        const std::size_t id = completions.size();
        completions.push_back(0);
        manager.Call("any", std::nullopt, std::nullopt,
                     [&completions, id](const Error&, const WAMP::OptionalList&, const WAMP::OptionalDic&) {
                         ++completions[id];
                     });
    };
    for (int cut = 0; cut < 100; ++cut) {
        // Sometimes before the welcome, sometimes with calls on the way.
        ASSERT_TRUE(WaitUntil([&] { return server.OpenConnections() > 0; }));
        // With 0 frames the connection is cut as soon as the server sees it, possibly before the
        // join; with 8, up to eight calls are at different stages.
        const int frames = std::uniform_int_distribution(0, 8)(random);
        for (int frame = 0; frame < frames; ++frame) {
            call();
            RunFrames();
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution(0, 800)(random)));
        }
        server.DropConnections();
        // One call is made right after the cut, when the manager may not have noticed the loss
        // yet.
        call();
        // The client may already be on its way back, or on a connection of its own that came after the cut.
        ASSERT_TRUE(WaitUntil([&] { return !server.Dropping(); }));
    }
    // First waits for each call to end at least once and for the queue to drain. The exact count
    // is checked only after some more time, in which a second completion would show.
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::all_of(completions, [](int count) { return count > 0; }) && manager.QueuedCount() == 0;
    })) << "a call is left hanging";
    RunSeconds(0.2f);
    EXPECT_TRUE(std::ranges::all_of(completions, [](int count) { return count == 1; }));
    // Each round waits for an open connection and cuts it, so a hundred rounds need at least a
    // hundred accepted connections.
    EXPECT_GE(server.AcceptedConnections(), 100);
}

INSTANTIATE_TEST_SUITE_P(BothClients, ConnectionManagerSocketTest,
                         ::testing::Values(ClientKind::Polled, ClientKind::Threaded),
                         [](const auto& info) { return Testing::ToString(info.param); });

/// The manager on each WebSocket client behind a faulty link, under each schedule of the table in turn.
class ConnectionManagerFaultTest : public Testing::ChannelTest {
protected:
    // The link is declared first so that it is destroyed after the manager, whose client works
    // through a reference to it. Holding it by pointer keeps its address when the Channel is
    // moved.
    struct Channel {
        std::unique_ptr<Network::FaultLink> link;
        std::shared_ptr<ConnectionManager> manager;
    };

    Channel Open(const Network::FaultSchedule& schedule) {
        Channel channel;
        channel.link = std::make_unique<Network::FaultLink>(schedule, Resolve<Utils::IUpdateScheduler>());
        channel.manager = std::make_shared<ConnectionManager>(
            std::make_shared<Testing::FaultWebSocketClient>(MakeClient({server.Url()}), *channel.link));
        channel.manager->SetScheduler(Resolve<Utils::IUpdateScheduler>());
        // The identity has to be set before connecting, because a join without one is not sent.
        channel.manager->SetForcedUser(ConnectionManager::UserData{7, "token", ""});
        channel.manager->Reconnect();
        return channel;
    }

    /// Makes calls, one a frame, and waits until the condition holds over how often each one has ended. Whole answers
    /// are checked.
    std::vector<int> Call(ConnectionManager& manager, int calls, bool whole,
                          const std::function<bool(const std::vector<int>&)>& done) {
        std::vector<int> completions(calls);
        for (int i = 0; i < calls; ++i) {
            manager.Call("echo", std::nullopt, AttrDic{{"n", i}},
                         [&completions, i, whole](const Error& error, const WAMP::OptionalList&,
                                                  const WAMP::OptionalDic& kwargs) {
                             // Over a damaging link a call may fail or never be answered, so the
                             // contents are checked only where the caller expects whole answers.
                             if (whole) {
                                 EXPECT_FALSE(error.HasError()) << error.ToString();
                                 EXPECT_EQ(kwargs.value()["result"]["ok"].ToInt(), 1);
                             }
                             ++completions[i];
                         });
            RunFrames();
        }
        // Running out of time is not a failure here: the result is dropped and callers judge the
        // counts.
        static_cast<void>(WaitUntil([&] { return done(completions); }));
        return completions;
    }
};

// Whatever the link does short of damage, the session joins, every call gets its one answer and a push arrives.
TEST_P(ConnectionManagerFaultTest, CallsAndPushesComeThroughOnceEach) {
    server.SetServices(R"({"notification": {"topics": [{"subscription_id": 77}]}})");
    server.SetResult("echo", R"({"result": {"ok": 1}})");
    for (const Network::FaultSchedule& schedule : Network::WholeFaultSchedules()) {
        SCOPED_TRACE(testing::PrintToString(schedule));
        // The server lives through all the schedules, so its HELLOs add up; the check below is for
        // one more than before this round.
        const std::size_t hellos = server.ReceivedOf(1).size();
        Channel channel = Open(schedule);
        ConnectionManager& manager = *channel.manager;
        ASSERT_TRUE(WaitUntil([&] { return manager.IsConnected(); }));
        int pushed = 0;
        const auto notified =
            manager.OnNotificationReceived.Subscribe([&](int, const std::string&, const AttrDic&) { ++pushed; });
        const auto completions = Call(manager, 40, true, [](const std::vector<int>& counts) {
            return std::ranges::all_of(counts, [](int count) { return count > 0; });
        });
        // Leaves time for a duplicate answer to arrive before the counts are compared with one.
        RunSeconds(0.2f);
        EXPECT_TRUE(std::ranges::all_of(completions, [](int count) { return count == 1; }));
        EXPECT_EQ(server.ReceivedOf(1).size(), hellos + 1) << "joined once";
        server.Push(R"([36, 77, 1, {}, [], {"type": 120, "from": "ann"}])");
        EXPECT_TRUE(WaitUntil([&] { return pushed == 1; }));
        // None of these schedules damages a text, so nothing may be dropped as a protocol error.
        EXPECT_EQ(manager.Session().Dropped().Count(), 0u);
        // The manager is disposed of first so that it doesn't reconnect when the server drops it.
        // Waiting for zero open connections keeps this round out of the next.
        manager.Dispose();
        server.DropConnections();
        ASSERT_TRUE(WaitUntil([&] { return !server.Dropping() && server.OpenConnections() == 0; }));
    }
}

// Over a link that damages texts, what breaks the protocol is dropped where it lands and counted; nothing leaves the
// update, no call ends twice and the session stays.
TEST_P(ConnectionManagerFaultTest, DamagedTextsAreDroppedAndTheSessionGoesOn) {
    server.SetResult("echo", R"({"result": {"ok": 1}})");
    for (const Network::FaultSchedule& schedule : Network::FaultSchedules()) {
        if (!schedule.Damages()) {
            continue;
        }
        SCOPED_TRACE(testing::PrintToString(schedule));
        // The welcome comes whole: nothing asks for a join again whose answer was lost.
        auto whole = schedule;
        // Only the copy used for connecting is free of corruption; the schedule's other faults
        // stay in force during the join.
        whole.Corrupt = 0;
        Channel channel = Open(whole);
        ConnectionManager& manager = *channel.manager;
        ASSERT_TRUE(WaitUntil([&] { return manager.IsConnected(); }));
        // Damage starts on the live link once the session stands.
        channel.link->Schedule().Corrupt = 0.3f;
        // Waits for evidence of damage, not for answers: a call whose text was ruined may never
        // get one. Hence also at most one completion below, not exactly one.
        const auto completions = Call(manager, 60, false, [&](const std::vector<int>&) {
            return manager.Session().Dropped().Count() > 0 && channel.link->Damaged > 5;
        });
        RunSeconds(0.2f);
        EXPECT_TRUE(std::ranges::all_of(completions, [](int count) { return count <= 1; }));
        EXPECT_GT(manager.Session().Dropped().Count(), 0u);
        // A damaged text costs that message alone and must not close the session.
        EXPECT_TRUE(manager.IsConnected());
        manager.Dispose();
        server.DropConnections();
        ASSERT_TRUE(WaitUntil([&] { return !server.Dropping() && server.OpenConnections() == 0; }));
    }
}

INSTANTIATE_TEST_SUITE_P(BothClients, ConnectionManagerFaultTest,
                         ::testing::Values(ClientKind::Polled, ClientKind::Threaded),
                         [](const auto& info) { return Testing::ToString(info.param); });

/// The manager over a client that the test drives by hand.
class ConnectionManagerTest : public Testing::FrameworkTest {
protected:
    ConnectionManagerTest() {
        manager.SetScheduler(Resolve<Utils::IUpdateScheduler>());
        manager.SetForcedUser(ConnectionManager::UserData{7, "token", ""});
    }
    // Disposes of the manager while the client and the container's scheduler still exist.
    ~ConnectionManagerTest() override { manager.Dispose(); }

    // Plays the whole handshake by hand: the socket opens, the server's welcome gives session 5,
    // and one frame lets the manager act on it.
    void Join() {
        manager.Reconnect();
        client->Open();
        client->Receive("[2, 5, {}]");
        RunFrames();
    }

    // Must stay above the manager, whose initialiser uses it.
    std::shared_ptr<Testing::FakeWebSocketClient> client = std::make_shared<Testing::FakeWebSocketClient>();
    ConnectionManager manager{client};
};

TEST_F(ConnectionManagerTest, RequestsWaitWhileTheSocketIsInStandby) {
    Join();
    client->standby = true;
    manager.Call("p", std::nullopt, std::nullopt, nullptr);
    // Three frames would be enough to send the call; the last message sent is still the HELLO
    // because standby holds the queue back.
    RunFrames(3);
    EXPECT_EQ(client->Last().Get(0).ToInt(), 1) << "only the HELLO went out";
    client->standby = false;
    RunFrames();
    EXPECT_EQ(client->Last().Get(0).ToInt(), 48);
}

TEST_F(ConnectionManagerTest, ANetworkErrorEndsTheJoinAndIsReportedAsAClose) {
    Join();
    std::vector<std::string> events;
    const auto closed = manager.OnClosed.Subscribe([&] { events.push_back("closed"); });
    const auto error = manager.OnError.Subscribe([&](const Error& err) { events.push_back(err.Msg()); });
    client->Fail(Error(3, "broken pipe"));
    EXPECT_FALSE(manager.IsConnected());
    // Made after the loss, so it has to survive in the queue until the next welcome.
    manager.Call("p", std::nullopt, std::nullopt, nullptr);
    // The fake's state is set by hand before the close is reported, as the socket's own close
    // follows the error. The two together may raise only one closed event.
    client->state = Testing::FakeWebSocketClient::State::Closed;
    client->Close();
    EXPECT_EQ(events, (std::vector<std::string>{"broken pipe", "closed"})) << "one close for one loss";

    manager.Reconnect();
    client->Open();
    RunFrames(2);
    // An open socket isn't enough: after two frames the call still waits, and it goes out as type
    // 48 only after the welcome.
    EXPECT_EQ(client->Last().Get(0).ToInt(), 1) << "nothing goes out before the next welcome";
    client->Receive("[2, 5, {}]");
    RunFrames();
    EXPECT_EQ(client->Last().Get(0).ToInt(), 48);
}

TEST_F(ConnectionManagerTest, AJoinWithoutAnIdentityIsNotSent) {
    manager.SetForcedUser(std::nullopt);
    std::vector<std::string> errors;
    const auto error = manager.OnError.Subscribe([&](const Error& err) { errors.push_back(err.Msg()); });
    // The socket itself is allowed to open; it is the HELLO that is withheld, with one error
    // reported instead.
    manager.Connect();
    client->Open();
    EXPECT_TRUE(client->sent.empty());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ConnectionManagerTest, DisconnectingWhileTheJoinIsOnItsWayAbortsIt) {
    int connected = 0;
    const auto joined = manager.OnConnected.Subscribe([&] { ++connected; });
    manager.Reconnect();
    client->Open();
    ASSERT_EQ(client->Last().Get(0).ToInt(), 1) << "the HELLO went out";
    manager.Disconnect();
    EXPECT_EQ(client->Last().Get(0).ToInt(), 3) << "the join is aborted";
    // A welcome that crosses the abort on its way must not bring the session up after all.
    client->Receive("[2, 5, {}]");
    RunFrames();
    EXPECT_FALSE(manager.IsConnected());
    EXPECT_EQ(connected, 0);
}

TEST_F(ConnectionManagerTest, ReconnectingWhileConnectingChangesNothing) {
    // The first call starts an attempt and returns it; the second finds one running, returns null
    // and doesn't touch the client.
    EXPECT_NE(manager.Reconnect(), nullptr);
    EXPECT_EQ(manager.Reconnect(), nullptr);
    EXPECT_EQ(client->connects, 1);
    EXPECT_FLOAT_EQ(manager.RPCTimeout(), 2);
}

TEST_F(ConnectionManagerTest, TheSocketIsPingedAndReopenedOnItsTimers) {
    Join();
    // One ping falls due within 10.5 seconds of the join.
    RunSeconds(10.5f);
    EXPECT_EQ(client->pings, 1);
    client->Close();
    // The close starts the reconnect timer, which fires within 1.5 seconds and makes the second
    // connect.
    RunSeconds(1.5f);
    EXPECT_EQ(client->connects, 2);
    // After a requested disconnect the close must not start that timer: 3 seconds, twice the wait
    // above, bring no third connect.
    manager.Disconnect();
    client->Close();
    RunSeconds(3);
    EXPECT_EQ(client->connects, 2) << "no timer runs after a disconnect";
}

} // namespace
} // namespace Orvane::Connection
