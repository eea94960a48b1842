/*
 * Checks local reminders and push token delivery against a fake Android bridge and a command queue
 * that answers at once. Start wires a notification manager to both, and the tests then raise app
 * events or speak as the plugin through Tell. What comes out is read from the calls recorded on
 * the bridge and from the queue's list of sent tokens.
 */
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/login/AccountlessLogins.h"
#include "framework/backend/notifications/NotificationInstaller.h"
#include "framework/backend/notifications/NotificationManager.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/host/FakeBridge.h"

#include <gmock/gmock.h>

namespace Orvane::Notifications {
namespace {

using Host::BridgeArguments;
using testing::ElementsAre;

// Supplies one reminder with a fixed delay; OffsetType::None keeps random shifts out, so the
// scheduled arguments can be compared exactly.
struct Reminders : NotificationManager {
    using NotificationManager::NotificationManager;

    void AddGameNotifications() override {
        Notification notification(60, Notification::OffsetType::None);
        notification.Title = "Lives";
        AddNotification(notification);
    }
};

struct AnsweringQueue : ServerSync::EmptyCommandQueue {
    // Records the token and flag, then finishes inside Add with the current error, so a test picks
    // the outcome by setting error beforehand.
    void Add(std::shared_ptr<ServerSync::Command> command, ServerSync::CommandFinished finished) override {
        sent.push_back((*command->Arguments())["token"].ToString() + " " +
                       (*command->Arguments())["enabled"].ToString());
        finished({}, error);
    }

    std::vector<std::string> sent;
    Base::Error error;
};

class NotificationsTest : public Testing::FrameworkTest {
protected:
    NotificationsTest() { Start(); }

    // Kept apart from the constructor so that a test can start again after Restart; the queue and
    // login are fixture members and carry over.
    void Start() {
        Events();
        m_bridge = &Testing::FakeBridge::Install();
        Container().Bind<ServerSync::ICommandQueue>().ToInstance(m_queue);
        Container().Bind<Login::ILoginData>().ToInstance(m_login);
        Container()
            .Bind<NotificationManager>()
            .ToSingle<Reminders, INotificationServices, AppEvents::IAppEvents, ServerSync::ICommandQueue,
                      Login::ILoginData>();
        Container().Install<NotificationInstaller>(
            NotificationInstaller::SettingsData{true, {{"id", "Name", "About"}}});
        Initialize();
    }

    Testing::FakeBridgeObject& Plugin() { return (*m_bridge)[AndroidNotificationServices::BridgeClassName]; }

    void Tell(const std::string& method, const std::string& text) {
        // The lookup throws if no listener was registered, so Tell works only after Start.
        m_bridge->proxies.at(AndroidNotificationServices::ListenerInterfaceName)->Call(method, {text});
        RunFrames();
    }

    Testing::FakeBridge* m_bridge = nullptr;
    std::shared_ptr<AnsweringQueue> m_queue = std::make_shared<AnsweringQueue>();
    std::shared_ptr<Login::EmptyLogin> m_login = std::make_shared<Login::EmptyLogin>();
};

TEST_F(NotificationsTest, LeavingReplacesThePendingNotificationsAndReturningCancelsThem) {
    using Texts = std::vector<std::string>;
    // The channel's three settings arrive as parallel lists, one entry per channel in each.
    EXPECT_THAT(Plugin().CallsOf("setupChannels"),
                ElementsAre(BridgeArguments{Texts{"id"}, Texts{"Name"}, Texts{"About"}}));
    EXPECT_EQ(Plugin().CallsOf("registerForRemote").size(), 1);

    // Drops the startup calls so that the counts below cover only the events that follow.
    Plugin().calls.clear();
    Events().WillGoBackground().Run();
    Events().WillGoBackground().Run();
    Events().WasCovered().Raise();
    EXPECT_THAT(Plugin().CallsOf("schedule"),
                testing::AllOf(testing::SizeIs(2), testing::Each(BridgeArguments{0, 60, "Lives", "", ""})));
    // Both background events cancel before the new reminder replaces the old, and the return
    // cancels once more: 2 + 1 = 3.
    EXPECT_EQ(Plugin().CallsOf("cancelPending").size(), 3);
    EXPECT_EQ(Plugin().calls.back().first, "clearReceived");
}

TEST_F(NotificationsTest, TheTokenIsSentUntilTheBackendKnowsItForThisPlayer) {
    Tell("onTokenReceived", "first");
    Tell("onTokenReceived", "second");
    EXPECT_THAT(m_queue->sent, ElementsAre());

    // The first load fails with 500, so the second sends again; that one succeeds, so the third
    // sends nothing. This makes two entries, both with the first token.
    m_queue->error = Base::Error(500);
    Events().TriggerGameWasLoaded();
    m_queue->error = {};
    Events().TriggerGameWasLoaded();
    Events().TriggerGameWasLoaded();
    EXPECT_THAT(m_queue->sent, ElementsAre("first True", "first True"));
    // Delivery is remembered per player, so a new id causes a third send.
    m_login->SetUserId(77);
    Events().TriggerGameWasLoaded();
    EXPECT_EQ(m_queue->sent.size(), 3);

    Restart();
    Start();
    Events().TriggerGameWasLoaded();
    Tell("onErrorProduced", "denied");
    // No token was told after the restart, so "first" must have been stored; the error now reports
    // it as disabled.
    EXPECT_EQ(m_queue->sent.back(), "first False");
}

TEST_F(NotificationsTest, TheOffsetIncludesBothEndsAndTakesItsSign) {
    Notification::SetDefaultMaxOffset(1);
    // A set drops repeats and sorts, so 64 draws shrink to the possible values: 100 with a maximum
    // offset of 1 gives 100 or 101 upwards, 99 or 100 downwards.
    std::set<std::int64_t> later, earlier;
    for (int i = 0; i < 64; ++i) {
        later.insert(Notification(100, Notification::OffsetType::Positive).FireDelay());
        earlier.insert(Notification(100, Notification::OffsetType::Negative).FireDelay());
    }
    EXPECT_THAT(later, ElementsAre(100, 101));
    EXPECT_THAT(earlier, ElementsAre(99, 100));
}

} // namespace
} // namespace Orvane::Notifications
