/*
 * Runs one whole session against a real router: connect, join, subscribe, publish, call and leave.
 * Each step sends one message and then waits until its callback has set a variable, because
 * answers come over the network and a later step needs the earlier one done. Without a router
 * address in the environment the test skips itself.
 */
#include "framework/social/wamp/WAMPConnection.h"
#include "framework/social/websockets/WebSocketClient.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Orvane::WAMP {
namespace {

using Attributes::AttrDic;
using Base::Error;

/// Against a router of someone else's, named by MATCH3_WAMP_ROUTER_URL, with a realm "realm1" whose procedure
/// "test.echo" answers with a list of arguments and the keyword arguments it got, and publishes them on "test.topic"
/// with a list of arguments too (a result whose arguments are not a list is ignored).
class ForeignRouterTest : public Testing::FrameworkTest {};

TEST_F(ForeignRouterTest, ASessionJoinsCallsPublishesAndSubscribes) {
    const char* url = std::getenv("MATCH3_WAMP_ROUTER_URL");
    if (url == nullptr || *url == '\0') {
        GTEST_SKIP() << "no router named in MATCH3_WAMP_ROUTER_URL";
    }
    // The connection keeps working through this client, so the client is declared first and
    // destroyed last.
    WebSockets::WebSocketClient client({url}, std::vector<std::string>{"wamp.2.json"},
                                       Resolve<Utils::IUpdateScheduler>());
    WAMPConnection session(client);
    bool started = false, joined = false;
    session.Start([&] { started = true; });
    ASSERT_TRUE(WaitUntil([&] { return started; }));
    session.Join("realm1", AttrDic{{"user_id", 7}}, [&](const Error& error, std::int64_t id, const OptionalDic&) {
        EXPECT_FALSE(error.HasError()) << error.ToString();
        joined = id != 0;
    });
    ASSERT_TRUE(WaitUntil([&] { return joined; }));

    std::optional<Subscription> subscribed;
    std::vector<std::string> events;
    // Subscribing comes before publishing; otherwise the absence of the client's own event would
    // prove nothing.
    session.SendSubscribe(session.CreateSubscribe(
        "test.topic",
        [&](const OptionalList&, const OptionalDic& kwargs) {
            events.push_back(kwargs.value_or(AttrDic())["echoed"]["word"].ToString());
        },
        [&](const Error& error, const std::optional<Subscription>& subscription) {
            EXPECT_FALSE(error.HasError()) << error.ToString();
            subscribed = subscription;
        }));
    ASSERT_TRUE(WaitUntil([&] { return subscribed.has_value(); }));

    std::optional<Publication> published;
    // The true asks for an acknowledgement, without which this wait would not end. If the router
    // sent the publication back, it would add an entry to events and break the comparison below.
    session.SendPublish(session.CreatePublish("test.topic", std::nullopt, AttrDic{{"word", "mine"}}, true,
                                              [&](const Error& error, const std::optional<Publication>& pub) {
                                                  EXPECT_FALSE(error.HasError()) << error.ToString();
                                                  published = pub;
                                              }));
    ASSERT_TRUE(WaitUntil([&] { return published.has_value(); }));

    AttrDic result;
    session.SendCall(session.CreateCall("test.echo", std::nullopt, AttrDic{{"word", "hello"}},
                                        [&](const Error& error, const OptionalList&, const OptionalDic& kwargs) {
                                            EXPECT_FALSE(error.HasError()) << error.ToString();
                                            // A reply without keyword arguments gets a filler
                                            // entry, so the wait ends and the check of "word"
                                            // fails clearly instead of running out of time.
                                            result = kwargs.value_or(AttrDic{{"missing", true}});
                                        }));
    // The result and the event travel separately and may come in either order, so both are
    // awaited.
    ASSERT_TRUE(WaitUntil([&] { return result.Count() > 0 && !events.empty(); }));
    EXPECT_EQ(result["word"].ToString(), "hello");
    EXPECT_EQ(events, std::vector<std::string>{"hello"}) << "a client does not hear its own publications";

    std::string reason;
    session.Leave(
        [&](const Error& error, const std::string& text) {
            EXPECT_FALSE(error.HasError());
            reason = text;
        },
        "wamp.close.normal");
    // The session closes when the router answers the goodbye, so its reason is awaited before the
    // session is checked.
    ASSERT_TRUE(WaitUntil([&] { return !reason.empty(); }));
    EXPECT_FALSE(session.HasActiveSession());
    client.Dispose();
}

} // namespace
} // namespace Orvane::WAMP
