/*
 * Checks two trackers against a recording HTTP fixture: OrvaneEventTracker, which numbers events,
 * holds them for a session and sends them itself or through a command queue, and
 * HttpServerEventTracker, which posts metrics, logs and tracks to a collector. A test hands in
 * events, has them sent, reads the posted body through Sent or SentColumn and then settles the
 * post with Answer. What an answer does not settle stays queued and is sent again, so the order of
 * tracking, sending and answering matters.
 */
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/crash/IBreadcrumbManager.h"
#include "framework/backend/tracking/HttpServerEventTracker.h"
#include "framework/backend/tracking/OrvaneEventTracker.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <gmock/gmock.h>

namespace Orvane::ServerEvents {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using testing::ElementsAre;
using testing::IsEmpty;
using Testing::Json;

class EventTrackerTest : public Testing::SenderTest {
protected:
    EventTrackerTest() {
        tracker->HttpClient = http;
        tracker->DeviceInfo = device;
        tracker->LoginData = login;
        tracker->SetAppEvents(&Events());
    }

    // Joins one field of the posted events with spaces, so the numbers 1 and 2 read "1 2". An
    // index of -1 means the latest post.
    std::string SentColumn(std::string_view key, int index = -1) const { return Column(Sent(index)["events"], key); }

    // With autoStart off, ordinary events stay queued until a test calls Send or something that
    // sends at once comes along, such as an urgent event.
    std::shared_ptr<OrvaneEventTracker> tracker =
        std::make_shared<OrvaneEventTracker>(Resolve<Utils::IUpdateScheduler>(), /*autoStart=*/false);
    std::vector<int> outcomes;
    // Keeps the code that each callback gets; an event that was delivered reports 0.
    Base::ErrorDelegate note = [this](const Error& error) { outcomes.push_back(error.Code()); };
    std::vector<EventTrackerErrorType> errors;
    // Declared after the tracker and the vector, since its initialiser needs the first and its
    // handler fills the second. Members are destroyed in reverse order, so the subscription ends
    // before either of them goes.
    Support::Subscription onError =
        tracker->GeneralError.Subscribe([this](auto type, auto&) { errors.push_back(type); });
};

TEST_F(EventTrackerTest, OrdinaryEventsBecomeCommandsAndErrorsGoDirectly) {
    const auto queue = std::make_shared<ServerSync::CommandQueue>(nullptr, http);
    queue->LoginData = login;
    tracker->CommandQueue = queue;
    // The handler writes into the event's own dictionary, so the level has to turn up on both
    // routes, in the direct post and in the arguments of the command.
    const auto setup = tracker->DataSetup.Subscribe([](AttrDic data) { data.Set("level", 3); });
    tracker->TrackEvent("level.start");
    tracker->TrackEvent("errors.login_error");

    // The error event alone is posted here, to the unauthorized address. It carries no num, the
    // number that authorized events get.
    tracker->Send();
    EXPECT_THAT(http->Last().Url(), testing::HasSubstr("/unauthorized/track"));
    EXPECT_THAT(Sent()["events"][0].AsDic().Keys(), ElementsAre("type", "ts", "data"));
    EXPECT_EQ(Sent()["events"][0]["data"], Json("{'level': 3}"));
    EXPECT_THAT(Sent()["common"].AsDic().Keys(), ElementsAre("plat", "ver", "ts", "dts", "client"));
    EXPECT_EQ(Sent()["common"]["ver"].ToString(), "1.2-7");

    // The ordinary event waited in the queue as a command, whose args hold its type and data. The
    // client block, which a direct post keeps under common, travels inside the data here.
    queue->Flush();
    queue->Send();
    const Attr arguments = Sent()["commands"][0]["args"];
    EXPECT_EQ(arguments["type"].ToString(), "level.start");
    EXPECT_EQ(arguments["data"]["level"].ToInt(), 3);
    EXPECT_EQ(arguments["data"]["client"]["mobile"]["uid"].ToString(), "box");
}

TEST_F(EventTrackerTest, AnEventLeavesItsNameAsABreadcrumbJustAsItIs) {
    struct RecordingBreadcrumbs : Crash::EmptyBreadcrumbManager {
        void Log(std::string_view info) override { lines.emplace_back(info); }
        std::vector<std::string> lines;
    };
    const auto breadcrumbs = std::make_shared<RecordingBreadcrumbs>();
    tracker->BreadcrumbManager = breadcrumbs;
    // A name must not be taken for a format string: a placeholder with data at hand and a brace
    // that is never closed both have to come out unchanged.
    tracker->TrackEvent("shop.{0}", Json("{'item': 'hammer'}").AsDic());
    tracker->TrackEvent("odd{");
    EXPECT_THAT(breadcrumbs->lines, ElementsAre("shop.{0}", "odd{"));
    tracker->Send();
    EXPECT_EQ(SentColumn("type"), "shop.{0} odd{");
}

TEST_F(EventTrackerTest, NewUnauthorizedPatternsRouteANameAgain) {
    tracker->TrackEvent("shop.buy");
    tracker->Send();
    EXPECT_THAT(http->Last().Url(), testing::StartsWith("http://backend.test/track?"));
    // Without this answer the first post would still be in flight and the next Send would be
    // refused.
    http->Answer(200);

    // The same name has already been routed as authorized, so a route remembered for it must not
    // outlive the old patterns. The match ignores case, as SHOP.* takes shop.buy.
    tracker->UnauthorizedEvents = {"SHOP.*"};
    tracker->TrackEvent("shop.buy");
    tracker->Send();
    EXPECT_THAT(http->Last().Url(), testing::HasSubstr("/unauthorized/track"));
    EXPECT_EQ(SentColumn("type"), "shop.buy");
}

TEST_F(EventTrackerTest, AuthorizedEventsWaitForASessionAndKeepTheirNumbers) {
    login->session.clear();
    tracker->TrackEvent("a", {}, note);
    tracker->Send();
    EXPECT_EQ(SentCount(), 0);

    login->session = "now";
    // An urgent event goes out at once and takes the waiting one along, so a and urgent share a
    // post as 1 and 2.
    tracker->TrackUrgentSystemEvent("urgent", {}, note);
    EXPECT_EQ(SentColumn("num"), "1 2");
    tracker->TrackEvent("b");
    // Send returns false while a post is in flight. The 503 then ends the urgent event, whose
    // callback gets the code, while a stays queued under its old number. The next post follows
    // without another call and holds a as 1 and b as 3.
    EXPECT_FALSE(tracker->Send());
    http->Answer(503);
    EXPECT_THAT(outcomes, ElementsAre(503));
    EXPECT_EQ(SentColumn("type"), "a b");
    EXPECT_EQ(SentColumn("num"), "1 3");
    EXPECT_FLOAT_EQ(http->Last().Timeout(), 33);
    http->Answer(200);
    // The 0 belongs to a, the one event of this post with a callback. A 503 is retried quietly and
    // raises no GeneralError.
    EXPECT_THAT(outcomes, ElementsAre(503, 0));
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(EventTrackerTest, EventsWaitingForASessionAreBoundedOldestOutFirst) {
    login->session.clear();
    std::vector<std::string> dropped;
    const auto count = static_cast<int>(OrvaneEventTracker::MaxPendingEvents);
    // Two events more than the limit, so exactly e0 and e1 have to go, and their callbacks say
    // why.
    for (int i = 0; i < count + 2; ++i) {
        tracker->TrackEvent("e" + std::to_string(i), {},
                            [&dropped, i](const Error& error) { dropped.push_back(std::to_string(i) + error.Msg()); });
        // These sends come to nothing without a session; they check that the bound holds across
        // attempts to send.
        if (i % 100 == 0) {
            tracker->Send();
        }
    }
    EXPECT_THAT(dropped, ElementsAre("0Too many events waiting to be sent.", "1Too many events waiting to be sent."));

    login->session = "now";
    tracker->Send();
    const Attr events = Sent()["events"];
    ASSERT_EQ(events.AsList().Count(), OrvaneEventTracker::MaxPendingEvents);
    EXPECT_EQ(events[0]["type"].ToString(), "e2");
    EXPECT_EQ(events[count - 1]["type"].ToString(), "e" + std::to_string(count + 1));
    // Numbers are given out when an event is tracked: e0 took 1 and e1 took 2, so the oldest one
    // left, e2, carries 3.
    EXPECT_EQ(events[0]["num"].ToInt(), 3) << "the numbers of those dropped stay unused, so the gap shows";
}

TEST_F(EventTrackerTest, EventsWaitingInTheCommandQueueAreBoundedOldestOutFirst) {
    const auto queue = std::make_shared<ServerSync::CommandQueue>(nullptr, http);
    queue->LoginData = login;
    tracker->CommandQueue = queue;
    login->session.clear();
    // Added first, so it is the oldest entry of all; a bound that dropped by age alone would
    // remove it before any event.
    queue->Add(std::make_shared<ServerSync::Command>("buy"));
    std::vector<std::string> dropped;
    const auto count = static_cast<int>(OrvaneEventTracker::MaxPendingEvents);
    for (int i = 0; i < count + 2; ++i) {
        tracker->TrackEvent("e" + std::to_string(i), {},
                            [&dropped, i](const Error& error) { dropped.push_back(std::to_string(i) + error.Msg()); });
        if (i % 100 == 0) {
            queue->Send();
        }
    }
    EXPECT_THAT(dropped, ElementsAre("0Too many events waiting to be sent.", "1Too many events waiting to be sent."));
    EXPECT_EQ(SentCount(), 0);

    login->session = "now";
    queue->Flush();
    queue->Send();
    const Attr commands = Sent()["commands"];
    // One more than the limit, because buy does not count towards it. It also shifts the events by
    // one place, which puts e2 at index 1 and the newest at index count.
    ASSERT_EQ(commands.AsList().Count(), OrvaneEventTracker::MaxPendingEvents + 1);
    EXPECT_EQ(commands[0]["cmd"].ToString(), "buy") << "the game's own commands are never dropped";
    EXPECT_EQ(commands[1]["args"]["type"].ToString(), "e2");
    EXPECT_EQ(commands[count]["args"]["type"].ToString(), "e" + std::to_string(count + 1));
}

TEST_F(EventTrackerTest, OnlyTheCurrentSessionCanBeLost) {
    tracker->TrackUrgentSystemEvent("a");
    // The post of a went out under the earlier session, so its 482 says nothing about the present
    // one and must not raise SessionLost. The post of b is sent under "next", and the same status
    // counts.
    login->session = "next";
    http->Answer(482);
    EXPECT_THAT(errors, IsEmpty());
    tracker->TrackUrgentSystemEvent("b");
    http->Answer(482);
    tracker->TrackSystemEvent("c", {}, note);
    tracker->Send();
    // The code in the body goes before the HTTP status: the callback gets 12 and not 400.
    http->Answer(400, "{'error': {'code': 12}}");
    EXPECT_THAT(errors, ElementsAre(EventTrackerErrorType::SessionLost, EventTrackerErrorType::HttpResponse));
    EXPECT_THAT(outcomes, ElementsAre(12));
}

TEST_F(EventTrackerTest, SendingGoesOnAfterAResetAndAfterAThrowingCallback) {
    tracker->TrackUrgentSystemEvent("a", {}, [](const Error&) { throw std::runtime_error("callback"); });
    http->Answer(200);
    // The exception is caught and reported once, and the tracker is free again, as the next urgent
    // event goes straight out.
    EXPECT_EQ(TakeErrors().size(), 1u);
    tracker->TrackUrgentSystemEvent("b", {}, note);
    EXPECT_EQ(SentColumn("num"), "2");

    // The post of b is in flight during the reset. Its late answer must settle nothing, which
    // leaves the callback uncalled and b still queued; it is then sent again with the numbering
    // back at 1.
    tracker->Reset();
    http->Answer(200);
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_TRUE(tracker->Send());
    EXPECT_EQ(SentColumn("type") + SentColumn("num"), "b1");
}

TEST_F(EventTrackerTest, TheLifeOfTheAppIsTrackedWithOneStartAndOneLoad) {
    // The test triggers no start, yet game.start comes first in the post. The restart sends at
    // once, with no call to Send.
    Events().TriggerGameWasLoaded();
    Events().TriggerGameWillRestart();
    EXPECT_EQ(SentColumn("type"), "game.start game.loaded game.restart");
    http->Answer(200);

    // A second load in the same run adds no event: the next post holds the three openings and
    // nothing else.
    Events().TriggerGameWasLoaded();
    Events().OpenedFromSource().Raise({});
    Events().OpenedFromSource().Raise(AppEvents::AppSource("push://?id=5"));
    Events().OpenedFromSource().Raise(AppEvents::AppSource("orchard://open?privilegeToken=secret"));
    tracker->Send();
    // An empty source counts as the app itself, a push keeps just its query, and another address
    // is kept whole except for the value of privilegeToken, which is masked.
    EXPECT_EQ(SentColumn("data"), "{origin = {source = app, detail = }} {origin = {source = push, detail = id=5}} "
                                  "{origin = {source = url, detail = orchard://open?privilegeToken=***}}");
    http->Answer(200);
    Events().TriggerWillGoBackground();
    EXPECT_EQ(SentColumn("type"), "game.background");
}

TEST_F(EventTrackerTest, OperationsAreWrittenInTheirOwnShapes) {
    tracker->TrackResource({.ResourceName = "gems", .Amount = 30, .PotentialAmount = 50, .IsExcessLost = true});
    tracker->TrackResource({.ResourceName = "gems",
                            .Amount = -10,
                            .Category = "shop",
                            .ItemId = "hammer",
                            .AdditionalData = Json("{'item': {'count': 2}}").AsDic()});
    tracker->TrackLevelUp(4, Json("{'game': 'replaced'}").AsDic());
    tracker->TrackFunnel({.Step = "1", .Type = "intro"});
    tracker->Send();
    EXPECT_EQ(SentColumn("type"), "economy.gems_earning economy.gems_spending game.level_up game.funnel");
    const Attr events = Sent()["events"];
    // The lost amount is what was possible less what was earned: 50 - 30 = 20.
    EXPECT_EQ(events[0]["data"]["operation"]["lost_amount"].ToInt(), 20);
    // The sign of the amount picks the event, so -10 is a spending and is written as 10. The
    // potential amount was not given and equals the amount, and the item id joins the caller's
    // item dictionary as reference, beside count.
    EXPECT_EQ(events[1]["data"], Json("{'item': {'count': 2, 'reference': 'hammer'}, 'operation': {'category': 'shop', "
                                      "'subcategory': '', 'amount': 10, 'potential_amount': 10, 'lost_amount': 0, "
                                      "'type': 'gems'}}"));
    // The caller's own text under game gives way to the dictionary that holds the level.
    EXPECT_EQ(events[2]["data"], Json("{'game': {'basic': {'level': 4}}}"));
    EXPECT_EQ(events[3]["data"], Json("{'funnel': {'step': '1', 'type': 'intro', 'auto_completed': false}}"));
}

using Network::ServerEvents::LogLevel;
using Network::ServerEvents::MetricType;

class CollectorTest : public Testing::SenderTest {
protected:
    CollectorTest() {
        tracker.GetBaseUrlCallback = [] { return "http://collector.test/v1"; };
        tracker.Environment = "live";
        tracker.Platform = "server";
    }

    Network::ServerEvents::HttpServerEventTracker tracker{Resolve<Utils::IUpdateScheduler>(), http};
    int delivered = 0;
    Base::ErrorDelegate count = [this](const Error&) { ++delivered; };
};

TEST_F(CollectorTest, MetricsAreGroupedAndARetryIsTheSamePost) {
    tracker.SendMetric({MetricType::Counter, "a", 1, {"mode:duel"}, count});
    tracker.SendMetric({MetricType::Gauge, "b", 2});
    tracker.SendMetric({MetricType::Counter, "c", 3});
    // SendMetric posts nothing by itself. Once started, the tracker sends all three metrics in one
    // post as time passes, with the counters a and c in one list and the gauge b in another.
    tracker.Start();
    RunSeconds(10.1f);
    EXPECT_EQ(http->Last().Url(), "http://collector.test/v1/rtmp/metrics");
    EXPECT_THAT(Sent().AsDic().Keys(), ElementsAre("counters", "gauges"));
    EXPECT_EQ(Column(Sent()["counters"], "tags"), "[mode:duel,environment:live] [environment:live]");
    http->Answer(503);
    EXPECT_EQ(delivered, 0);

    // After a failure the next Update posts an equal body again, and the data counts as pending
    // until an answer takes it. The callback of a then runs once, and the Update after it finds
    // nothing to send.
    tracker.Update();
    EXPECT_EQ(Sent(1), Sent(0));
    EXPECT_TRUE(tracker.HasPendingData());
    http->Answer(200);
    tracker.Update();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(SentCount(), 2);
    EXPECT_FALSE(tracker.HasPendingData());
}

TEST_F(CollectorTest, EachAnswerSettlesOnlyItsOwnTracks) {
    // A subscriber may add to the common data, but the tracker's own Platform wins over the plat
    // it sets.
    const auto common = tracker.UpdateCommonTrackData.Subscribe([](AttrDic data) { data.Set("plat", "other"); });
    // An Update after each track gives each its own post, so two are in flight together. The 200
    // goes to first and the 500 to second, so the next Update repeats second alone.
    for (const char* name : {"first", "second"}) {
        tracker.SendTrack(name, {}, count);
        tracker.Update();
    }
    http->Answer(200);
    http->Answer(500);
    tracker.Update();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(Column(Sent()["events"], "type"), "second");
    EXPECT_EQ(Sent()["common"], Json("{'plat': 'server'}"));
}

TEST_F(CollectorTest, AnImmediateLogFollowsThePostInFlight) {
    // The flag asks for a post at once, yet just one of these is in flight at a time: gone waits,
    // and the answer to slow sends it without an Update.
    tracker.SendLog({LogLevel::Warning, "slow"}, true);
    tracker.SendLog({LogLevel::Error, "gone"}, true);
    EXPECT_EQ(Sent(), Json("{'logs': [{'level': 'warning', 'message': 'slow', 'context': {'environment': 'live'}}]}"));
    http->Answer(200);
    EXPECT_EQ(Column(Sent()["logs"], "message"), "gone");
}

} // namespace
} // namespace Orvane::ServerEvents
