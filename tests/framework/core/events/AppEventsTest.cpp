/*
 * Checks how a launch text is read into a source with scheme, query, host and path, and how
 * application events are raised by the desktop runtime, by Android callbacks sent through a fake
 * bridge and by iOS status strings. The event tests share a fixture that adds one word per event
 * to a single log, so an expected string fixes both which events come and in what order. Listen
 * has to run before the steps under test, and Take empties the log so that the next check covers
 * only what came after it.
 */
#include "framework/core/base/AndroidContext.h"
#include "framework/core/events/PhoneAppEvents.h"
#include "framework/core/events/Restarter.h"
#include "host/platform/Preferences.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/FakeBridge.h"

#include <thread>

namespace Orvane::AppEvents {
namespace {

// In the first row the scheme becomes local and title, text and alarmId are dropped, so only
// gift=7 is left as the query. A widget text keeps its title. An unlisted or empty qz_origin gives
// others and keeps the whole text. In the last row the scheme is lower-cased, and neither the
// second question mark nor the fragment reaches the query.
TEST(AppSourceTest, LaunchTextsBecomeUris) {
    const struct {
        std::string text, scheme, query;
        bool custom;
    } cases[] = {
        {"qz_origin=local_notification&title=a&text=b&alarmId=1&gift=7", "local", "gift=7", true},
        {"qz_origin=push_notification&title=a", "push", "", true},
        {"qz_origin=widget&title=a", "widget", "title=a", true},
        {"qz_origin=watch", "others", "qz_origin=watch", true},
        {"qz_origin=", "others", "qz_origin=", true},
        {"applink_data=x", "facebook", "applink_data=x", true},
        {"link=http://a/b", "others", "link=http://a/b", true},
        {"profile=1", "", "", false},
        {"", "", "", false},
        {"Game://shop??profile=1#top", "game", "profile=1", false},
    };
    for (const auto& [text, scheme, query, custom] : cases) {
        const AppSource source(text);
        EXPECT_EQ(source.Scheme(), scheme) << text;
        EXPECT_EQ(source.Query(), query) << text;
        EXPECT_EQ(source.IsCustomScheme(), custom) << text;
        // Having no scheme is what counts as opened from the icon, so a bare profile=1 counts just
        // like an empty text.
        EXPECT_EQ(source.IsOpenFromIcon(), scheme.empty()) << text;
    }

    // The host loses its user, password and port and is lower-cased, while the path is
    // percent-decoded.
    const AppSource link("https://user:pw@Example.org:8080/a%20b?x=1");
    EXPECT_EQ(link.Host(), "example.org");
    EXPECT_EQ(link.Path(), "/a b");
}

TEST(AppSourceTest, AValueCannotAddOrCutOffParameters) {
    // The value holds the characters that have a meaning in a query. Two parameters and an
    // unchanged gift together show that envurl did not become a parameter, that last was not cut
    // off at the # and that %25 was not decoded to a plain percent sign.
    const std::string value = "a=b&envurl=evil#50%25";
    const Utils::StringMap parameters = AppSource(Utils::StringMap{{"gift", value}, {"last", "1"}}).Parameters();
    EXPECT_EQ(parameters.size(), 2u);
    EXPECT_EQ(parameters.At("gift"), value);
}

class AppEventsTest : public Testing::FrameworkTest {
protected:
    void Listen() {
        const auto note = [this](std::string what) { return [this, what] { log += what + " "; }; };
        IAppEvents& events = Events();
        subscriptions.push_back(events.WillGoBackground().Subscribe(0, note("leave")));
        subscriptions.push_back(events.WasOnBackground().Subscribe(0, note("back")));
        subscriptions.push_back(events.GameWasLoaded().Subscribe(0, note("loaded")));
        subscriptions.push_back(events.GameWillRestart().Subscribe(0, note("restart")));
        subscriptions.push_back(events.WasCovered().Subscribe(note("covered")));
        subscriptions.push_back(events.ReceivedMemoryWarning().Subscribe(note("memory")));
        subscriptions.push_back(events.ApplicationQuit().Subscribe(note("quit")));
        subscriptions.push_back(events.OpenedFromSource().Subscribe(
            [this](const AppSource& source) { log += "open(" + source.Query() + ") "; }));
    }

    Support::Coroutine After() {
        log += "after ";
        co_return;
    }

    // Returns the log and leaves it empty in one step.
    std::string Take() { return std::exchange(log, {}); }

    std::string log;
    std::vector<Support::Subscription> subscriptions;
};

TEST_F(AppEventsTest, OnTheDesktopTheyFollowTheHost) {
    Listen();
    RunFrames();
    GetRuntime().SetPaused(true);
    GetRuntime().SetPaused(false);
    GetRuntime().SetFocused(false);
    // Regaining focus adds no word: covered, from losing it, is followed directly by memory.
    GetRuntime().SetFocused(true);
    Host::GetPlatform().LowMemory.Raise();
    GetRuntime().Quit();
    EXPECT_EQ(Take(), "open(type=host) leave back covered memory leave quit ");
}

TEST_F(AppEventsTest, TheGameLoadsRestartsAndIsKilledWithOneQuit) {
    // The restart ends in a scene named First, so its content has to exist before RestartGame is
    // called.
    WriteContent("Scenes/First", R"({"$type": "Scene"})");
    Listen();
    // The handler returns a coroutine, and its word comes after loaded although no frame is run in
    // between.
    subscriptions.push_back(Events().AfterGameWasLoaded().Subscribe(100, [this] { return After(); }));

    Events().TriggerGameWasLoaded();
    Restart::DefaultRestarter(Resolve<IAppEvents>()).RestartGame();
    EXPECT_NE(Host::GetWorld().FindScene("First"), nullptr);
    // KillGame and the runtime's Quit together leave a single quit in the log, here ahead of
    // leave, whereas Quit alone on the desktop gives leave before quit.
    Events().KillGame();
    EXPECT_TRUE(Host::GetPlatform().quitRequested);
    GetRuntime().Quit();
    EXPECT_EQ(Take(), "loaded after restart quit leave ");
}

TEST_F(AppEventsTest, OnceDisposedNothingIsRaised) {
    // Disposing comes before Listen, so subscribing afterwards must still be possible and simply
    // hear nothing.
    Events().Dispose();
    Listen();
    RunFrames();
    Events().TriggerGameWasLoaded();
    GetRuntime().Quit();
    EXPECT_EQ(Take(), "");
}

TEST_F(AppEventsTest, AndroidCallbacksCrossToTheMainThreadInOrder) {
    auto& bridge = Testing::FakeBridge::Install();
    auto& activity = bridge[Base::AndroidContext::PlayerClassName].ReturnsObject("currentActivity");
    activity.ReturnsObject("getApplication");
    activity.Returns("collectApplicationSource", "n=1");
    activity.Returns("moveTaskToBack", true);
    bridge["android.content.ComponentCallbacks2"].fields["TRIM_MEMORY_COMPLETE"] = 80;
    Listen();
    RunFrames();
    EXPECT_EQ(Take(), "open(n=1) ");

    // Changed after the first open, so that open(n=2) proves the source is read again on return
    // and not kept from the launch.
    activity.Returns("collectApplicationSource", "n=2");
    const auto lifecycle = bridge.proxies.at("android.app.Application$ActivityLifecycleCallbacks");
    const auto memory = bridge.proxies.at("android.content.ComponentCallbacks2");
    std::thread([&] {
        for (const std::string step : {"Paused", "Stopped", "Resumed", "Paused", "Resumed"}) {
            lifecycle->Call("onActivity" + step);
        }
        memory->Call("onTrimMemory", {20});
        memory->Call("onTrimMemory", {80});
    }).join();
    // The callbacks were made on another thread, which has already been joined, yet nothing is
    // logged until the main thread takes them over. Pausing delivers them without a frame and adds
    // no leave of its own. A resume after a stop gives back and open, a resume after a mere pause
    // gives covered, and only the trim level 80, set above as TRIM_MEMORY_COMPLETE, gives memory.
    EXPECT_EQ(Take(), "");
    GetRuntime().SetPaused(true);
    EXPECT_EQ(Take(), "leave back open(n=2) leave covered memory ");

    // With moveTaskToBack answering true, QuitGame reports success without asking the platform to
    // quit.
    EXPECT_TRUE(Events().QuitGame());
    EXPECT_FALSE(Host::GetPlatform().quitRequested);
    Restart();
    // This proxy was obtained before Restart; a late call on it must not reach the log.
    lifecycle->Call("onActivityPaused");
    EXPECT_EQ(Take(), "");
}

TEST_F(AppEventsTest, IosStatusesAreReadAgainstThePreviousOne) {
    Testing::FakeBridge::Install(Host::PlatformKind::IOS);
    Host::GetPreferences().SetString("SourceApplicationKey", "n=1");
    Listen();
    IosAppEvents& ios = *Host::GetWorld().FindFirst<IosAppEvents>();

    // Leaving and becoming active again gives covered, but with Background in between it gives
    // back and a new open. The first open has an empty query although the preference is already
    // set; n=1 shows up only after UpdatedSource. The repeated Active at the end adds nothing.
    for (const char* status : {"active", "WillGoBackground", "MemoryWarning", "Active", "WillGoBackground",
                               "Background", "WillGoForeground", "UpdatedSource", "Active", "Active"}) {
        ios.NotifyStatus(status);
    }
    EXPECT_EQ(Take(), "open() leave memory covered leave back open(n=1) ");
    EXPECT_THROW(ios.NotifyStatus("asleep"), Support::ArgumentException);
}

} // namespace
} // namespace Orvane::AppEvents
