/*
 * Checks which dialogs the player sees when a login, a command or a tracked event fails, and how
 * the loading screen goes on after the answer. Dialogs land in a recording alert view, where a
 * test reads the last one and presses its buttons by index; restarts and support requests are
 * merely counted. The loading tests reuse that set-up and add a real loading screen over the
 * fixture's login. They register operations, let frames run, make the login succeed or fail, then
 * compare one shared log whose order shows what waited for what.
 */
#include "framework/backend/Types.h"
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/crash/BaseCrashReporter.h"
#include "framework/backend/loading/ErrorPopups.h"
#include "framework/backend/loading/GameErrorHandler.h"
#include "framework/backend/loading/GameErrorHandlerExtensions.h"
#include "framework/backend/loading/GameLoadingController.h"
#include "framework/backend/tracking/OrvaneEventTracker.h"
#include "framework/ui/Types.h"
#include "framework/ui/controllers/UIStackController.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/platform/Platform.h"
#include "tests/fixtures/framework_backend/RecordingAlertView.h"
#include "tests/fixtures/framework_backend/SenderTest.h"

#include <gmock/gmock.h>

namespace Orvane::GameLoading {
namespace {

using Base::Error;
using GUIControl::UIViewController;
using Login::ErrorType;
using Login::UpgradeType;
using testing::ElementsAre;
using testing::IsEmpty;

struct CountingRestarter : Restart::IRestarter {
    int restarts = 0;
    void RestartGame() override { ++restarts; }
};

// Counts the two ways to reach support and reports itself enabled; the other calls do nothing, and
// there is no customer data to give.
struct CountingSupport : Helpshift::IHelpshift {
    int faqs = 0, conversations = 0;
    void ShowFAQ(const std::string&) override { ++faqs; }
    void ShowConversation() override { ++conversations; }
    std::optional<Helpshift::HelpshiftCustomer> UserData() const override { return {}; }
    void SetUserData(Helpshift::HelpshiftCustomer) override {}
    bool IsEnabled() const override { return true; }
    void Enable() override {}
    void OpenFromPush(const Attributes::AttrDic&) override {}
    int PendingNotificationsCount() override { return 0; }
    void AddFlows(const std::vector<Attributes::AttrDic>&) override {}
};

// Holds a handler wired to recorders. The members are initialised before the constructor's body
// runs, so the body can already bind the support object and reach the handler.
class ErrorDialogTest : public Testing::SenderTest {
protected:
    ErrorDialogTest() {
        RegisterUITypes(Host::GetTypes());
        RegisterBackendTypes(Host::GetTypes());
        // The same object that the handler holds is bound in the container, so a conversation
        // opened from a popup that was not handed it by the test is counted here too.
        Container().Bind<Helpshift::IHelpshift>().ToInstance(support);
        // With debugging on, a dialog shows the error's code and raw text, so it starts off and a
        // test turns it on where it wants that.
        handler->SetDebug(false);
    }

    // Puts the type in place of the json's opening brace: {"components": {}} becomes {"$type":
    // "Template", "components": {}}. The json must therefore start with its brace, without a space
    // before it, and hold at least one member, or the added comma would be left trailing.
    void WriteTemplate(const std::string& name, std::string_view json) {
        WriteContent(name, R"({"$type": "Template", )" + std::string(json.substr(1)));
    }

    template <class T>
    T& Create(std::string_view json) {
        WriteTemplate("Screen", json);
        return UIViewController::Factory().Create<T>("Screen");
    }

    std::shared_ptr<Testing::RecordingAlertView> alert = std::make_shared<Testing::RecordingAlertView>();
    std::shared_ptr<Locale::Localization> locale = std::make_shared<Locale::Localization>();
    std::shared_ptr<CountingRestarter> restarter = std::make_shared<CountingRestarter>();
    std::shared_ptr<CountingSupport> support = std::make_shared<CountingSupport>();
    // Must stay below the four members that it is built from, since members are initialised in the
    // order of their declaration. The second null stands where another test passes a function that
    // returns a UI stack; without one the dialogs go to the alert view.
    std::shared_ptr<GameErrorHandler> handler =
        std::make_shared<GameErrorHandler>(alert, locale, nullptr, nullptr, restarter, support);
};

// Every step adds a better source and leaves the earlier ones in place, so the order of preference
// is proved: the built-in English, the translation, the server's own message, and above them all
// the debug text.
TEST_F(ErrorDialogTest, AnErrorIsToldInTheBestWordsAtHand) {
    Error error(7, "raw");
    // Takes the error by reference, so a message set on it later is seen by the next call. Every
    // call puts up a new dialog.
    const auto message = [&] {
        handler->ShowLogin(error, nullptr, false);
        return alert->Last().Message.value();
    };
    EXPECT_EQ(message(), "There was an unknown error logging in. Please try again later.");
    locale->Set("gameloading.response_error_message", "translated");
    EXPECT_EQ(message(), "translated");
    error.SetClientMsg("from the server");
    EXPECT_EQ(message(), "from the server");
    handler->SetDebug(true);
    EXPECT_EQ(message(), "7: raw");
    alert->Press(0);
    EXPECT_TRUE(alert->shown.back()->disposed);
}

// A reply may hold a text of any length, and a dialog lays out whole what it is given.
TEST_F(ErrorDialogTest, ATextFromTheServerIsCutToWhatItsDialogShows) {
    const std::string megabyte(1 << 20, 'x');
    // Each of these letters takes two bytes in UTF-8. The cut at 800 bytes is thus 400 letters,
    // which shows that characters are counted: the plain text below is cut at 400 bytes by the
    // same limit.
    std::string accented;
    for (int i = 0; i < 1000; ++i) {
        accented += "\u00e9";
    }
    handler->ShowMaintenance(Login::MaintenanceData{.Title = megabyte, .Message = accented, .Button = megabyte}, [] {});
    // The limit counts the text that is kept; the ellipsis comes on top of it.
    EXPECT_EQ(alert->Last().Title, std::string(60, 'x') + "\u2026");
    EXPECT_EQ(alert->Last().Message, accented.substr(0, 800) + "\u2026");
    EXPECT_THAT(alert->Last().Buttons, ElementsAre(std::string(24, 'x') + "\u2026"));

    Error error(7, "raw");
    error.SetClientMsg(megabyte);
    handler->ShowLogin(error, nullptr, false);
    EXPECT_EQ(alert->Last().Message, std::string(400, 'x') + "\u2026");
    // A text below the limit passes unchanged and gets no ellipsis.
    handler->ShowUpgrade(Login::UpgradeData{.Type = UpgradeType::Forced, .Message = "Get the new one"}, nullptr);
    EXPECT_EQ(alert->Last().Message, "Get the new one");
}

TEST_F(ErrorDialogTest, SendersAreStoppedAndTheAnswerRestartsTheGame) {
    ServerSync::CommandQueue queue(Resolve<Utils::IUpdateScheduler>(), http);
    ServerEvents::OrvaneEventTracker tracker(Resolve<Utils::IUpdateScheduler>(), true);
    const auto queueDialogs = GameErrorHandlerExtensions::Setup(handler, queue);
    const auto trackerDialog = GameErrorHandlerExtensions::Setup(handler, tracker);
    queue.LoginData = login;
    queue.Start();

    const ServerSync::Command command("buy");
    // One failed command is enough to take the queue off the scheduler. The signature joins the
    // sender, the command's id and the error's code.
    queue.CommandError.Raise(command, Error(9), {});
    EXPECT_EQ(alert->Last().Signature, "cmd-" + command.Id() + "-9");
    EXPECT_FALSE(Scheduler().Contains(&queue));
    // The middle number is the sender's own error type: a lost session gives 3 for the queue and 2
    // for the tracker below.
    queue.GeneralError.Raise(ServerSync::CommandQueueErrorType::SessionLost, Error(482));
    EXPECT_EQ(alert->Last().Signature, "queue-3-482");

    // A bad HTTP response leaves the tracker scheduled and shows nothing: the two dialogs counted
    // are still the queue's.
    tracker.GeneralError.Raise(ServerEvents::EventTrackerErrorType::HttpResponse, Error(400));
    EXPECT_TRUE(Scheduler().Contains(&tracker));
    EXPECT_EQ(alert->shown.size(), 2u);
    tracker.GeneralError.Raise(ServerEvents::EventTrackerErrorType::SessionLost, Error(482));
    EXPECT_EQ(alert->Last().Signature, "track-2-482");
    EXPECT_FALSE(Scheduler().Contains(&tracker));
    alert->Press(0);
    EXPECT_EQ(restarter->restarts, 1);
}

TEST_F(ErrorDialogTest, MaintenanceIsAPopupWhereThereIsAStack) {
    // A name after # refers to the child of that name, so the labels and the children must be
    // renamed together.
    WriteTemplate("Notice", R"({"components": {"MaintenanceModePopupController": {"titleLabel": "#Title",
        "messageLabel": "#Message", "signatureLabel": "#Signature"}}, "children": {"Title": {"components": {"Text": {}}},
        "Message": {"components": {"Text": {}}}, "Signature": {"components": {"Text": {}}}}})");
    UIViewController::Factory().Define<MaintenanceModePopupController>(std::string("Notice"));
    auto& stack = Create<GUIControl::UIStackController>(R"({"components": {"UIStackController": {}}})");
    bool dismissed = false;
    // The handler is a temporary that is gone once this statement ends, while the popup is used
    // after it. The dismissal must work without the handler.
    GameErrorHandler(alert, locale, nullptr, [&] {
        return &stack;
    }).ShowMaintenance(Login::MaintenanceData{.Message = "Back at noon"}, [&] { dismissed = true; });
    RunFrames(5);

    ASSERT_EQ(stack.Count(), 1);
    // The cast to a reference throws if another kind of controller is on top, which ends the test
    // here.
    auto& popup = dynamic_cast<MaintenanceModePopupController&>(*stack.Top()->Controller);
    // The notice carries no title, so the built-in one stands in.
    EXPECT_EQ(popup.TitleLabel->GetText(), "Maintenance Mode");
    EXPECT_EQ(popup.MessageLabel->GetText(), "Back at noon");
    EXPECT_FALSE(popup.SignatureLabel->Owner().ActiveSelf());
    popup.OnButtonClicked();
    EXPECT_TRUE(dismissed);
}

TEST_F(ErrorDialogTest, TheTokenPopupAsksBeforeItRestarts) {
    auto& popup = Create<InvalidSecurityTokenPopupController>(
        R"({"components": {"InvalidSecurityTokenPopupController": {"restartButton": "#Button"}},
            "children": {"Button": {"components": {"Button": {}, "Text": {}}}}})");
    popup.Localization = locale;
    popup.AlertView = alert;
    popup.Restart = [&] { restarter->RestartGame(); };
    popup.ShowImmediate();
    EXPECT_EQ(popup.RestartButton->Owner().GetComponent<Host::Text>()->GetText(), "Restart");
    // No is pressed first, then yes. The check at the head of the second round is what proves that
    // no did not restart the game.
    for (const int button : {1, 0}) {
        EXPECT_EQ(restarter->restarts, 0);
        popup.OnRestartButtonPressed();
        EXPECT_EQ(alert->shown.back()->dismissButton, 1) << "the back key answers no";
        alert->Press(button);
    }
    EXPECT_EQ(restarter->restarts, 1);
    popup.OnContactButtonPressed();
    EXPECT_EQ(support->conversations, 1);
}

// Adds a loading screen to the dialogs' set-up. The base class's constructor has registered the UI
// types by the time the screen member is created from its template.
class GameLoadingTest : public ErrorDialogTest {
protected:
    GameLoadingTest() {
        screen.Login = login;
        screen.ErrorHandler = handler;
        screen.AppEvents = Resolve<AppEvents::IAppEvents>();
        // Tests change this data just before they let the login succeed or fail; one of them takes
        // it away altogether.
        login->data = std::make_shared<Login::GenericData>();
        login->data->StoreUrl = "https://store.test/";
    }

    // Loads the screen before it registers, so whatever the screen should find at its start has to
    // be set before the first call. A test may register several operations, so loading again must
    // do no harm. The action just logs the name; finishing the operation is left to the test.
    std::shared_ptr<LoadingOperation> Register(const std::string& name, float duration) {
        const auto operation = std::make_shared<LoadingOperation>(duration, [this, name] { log.push_back(name); });
        screen.Load();
        screen.RegisterOperation(operation);
        return operation;
    }

    UIComponents::BasicProgressBarController& Bar() {
        return *screen.Owner().GetComponentInChildren<UIComponents::BasicProgressBarController>();
    }

    // A bare # refers to the object itself: Bar holds the slider and the text that its own
    // controller uses.
    GameLoadingController& screen = Create<GameLoadingController>(R"({
        "components": {"GameLoadingController": {"loadingProgressBar": "#Bar"}},
        "children": {"Bar": {"components": {"Slider": {}, "Text": {},
                                            "BasicProgressBarController": {"slider": "#", "message": "#"}}}}})");
    // Operations, the end of loading and opened addresses share this log, so their order can be
    // compared. It is declared above the subscriptions, which are destroyed first and so never
    // write to a log that is gone.
    std::vector<std::string> log;
    Support::Subscription onLoaded = Events().GameWasLoaded().Subscribe(0, [this] { log.push_back("loaded"); });
    Support::Subscription onUrl = Host::GetPlatform().UrlOpened.Subscribe([this](auto& url) { log.push_back(url); });
};

TEST_F(GameLoadingTest, TheBarMovesWithTimeButTheGameWaitsForEveryWeightedOperation) {
    const auto data = Register("data", 1);
    Register("hide", 0);
    RunSeconds(1);
    // The whole is 3: data weighs 1, hide weighs 0 and the screen's own operations make up the
    // other 2. One second fills one part; the tolerance allows for the length of a frame.
    EXPECT_NEAR(Bar().Percent(), 1 / 3.0, 0.02);
    EXPECT_EQ(Bar().Message(), "gameloading.release_message_1");
    handler->SetDebug(true);
    RunSeconds(3);
    // Three more seconds bring the bar no further than 2 of 3 while the login is unanswered.
    EXPECT_FLOAT_EQ(Bar().Percent(), 2 / 3.0f);
    EXPECT_EQ(Bar().Message(), "logging in...");

    login->Succeed();
    RunSeconds(3);
    EXPECT_EQ(Bar().Percent(), 1);
    // The bar is full, yet data has not finished, so neither hide nor the end of loading is in the
    // log.
    EXPECT_THAT(log, ElementsAre("data"));
    data->Finish();
    RunFrames(3);
    screen.HideImmediate();
    EXPECT_THAT(log, ElementsAre("data", "hide", "loaded"));
}

TEST_F(GameLoadingTest, AnOperationWithoutADurationMakesTheBarCountAndALateOneRunsNext) {
    screen.CrashReporter = std::make_shared<Crash::EmptyCrashReporter>();
    // A paused screen still runs its operations and fills the bar; what it holds back is the end
    // of loading, until the pause is lifted below.
    screen.Paused = true;
    const auto early = Register("early", -1);
    RunFrames(3);
    // Finished before its turn, it still runs its action, and it does so ahead of the operation
    // registered earlier.
    Register("late", 1)->Finish();
    login->Succeed();
    early->Update(0.5f);
    RunFrames(5);
    // An operation without a duration counts as one part: 2 of the screen's own, 1 for late and
    // the half given to early by hand make 3.5 of 4.
    EXPECT_FLOAT_EQ(Bar().Percent(), 3.5f / 4);
    early->Finish();
    RunFrames(5);
    EXPECT_EQ(Bar().Percent(), 1);
    EXPECT_THAT(log, ElementsAre("late", "early"));
    screen.Paused = false;
    RunFrames();
    EXPECT_EQ(log.back(), "loaded");
}

TEST_F(GameLoadingTest, ASuggestedUpgradeHoldsTheListUntilItIsAnswered) {
    // Already finished, so whatever keeps data out of the log later on is the dialog and not the
    // operation itself.
    Register("data", 1)->Finish();
    RunFrames(3);
    login->data->Upgrade.Type = UpgradeType::Suggested;
    login->Succeed();
    RunSeconds(1);
    EXPECT_THAT(alert->Last().Buttons, ElementsAre("Upgrade", "Later"));
    EXPECT_EQ(alert->shown.back()->dismissButton, 1) << "the back key puts the upgrade off";
    alert->Press(0);
    RunFrames(3);
    // The store's address comes before data: the list stood still until the answer, then went on
    // although the player chose to upgrade.
    EXPECT_THAT(log, ElementsAre("https://store.test/", "data", "loaded"));
}

TEST_F(GameLoadingTest, AForcedUpgradeIsNotPassedEvenWithEarlierGameData) {
    Register("data", 1)->Finish();
    RunFrames(3);
    login->data->Upgrade.Type = UpgradeType::Forced;
    login->Fail(ErrorType::Upgrade, Error(285));
    EXPECT_THAT(alert->Last().Buttons, ElementsAre("Upgrade"));
    EXPECT_EQ(alert->shown.back()->dismissButton, std::nullopt) << "a forced upgrade cannot be put off";
    alert->Press(0);
    RunSeconds(5);
    // Five seconds after the answer neither data nor the end of loading has come, and no second
    // login was tried.
    EXPECT_THAT(log, ElementsAre("https://store.test/"));
    EXPECT_EQ(login->attempts, 1);
}

// The backend asks for an upgrade but its notice only suggests one: the player may put it off, and is not left on a
// screen with nothing to do.
TEST_F(GameLoadingTest, AnUpgradeNeededButOnlySuggestedCanBePutOffAndLogsInAgain) {
    Register("data", 1)->Finish();
    RunFrames(3);
    login->data->Upgrade.Type = UpgradeType::Suggested;
    login->Fail(ErrorType::Upgrade, Error(285));
    EXPECT_THAT(alert->Last().Buttons, ElementsAre("Upgrade", "Later"));
    alert->Press(1);
    RunFrames(3);
    EXPECT_EQ(login->attempts, 2);
    // The notice still suggests the upgrade, but loading ends without another answer: what was put
    // off is not asked again.
    login->Succeed();
    RunFrames(5);
    EXPECT_THAT(log, ElementsAre("data", "loaded"));
}

TEST_F(GameLoadingTest, AStoreAddressThatIsNoWebPageIsRefusedAndTheUpgradeCanBeAnsweredAgain) {
    Register("data", 1)->Finish();
    RunFrames(3);
    login->data->Upgrade.Type = UpgradeType::Forced;
    login->data->StoreUrl = "file:///etc/passwd";
    login->Fail(ErrorType::Upgrade, Error(285));
    // Each answer to a refused address asks again, and the last one is a web page's.
    for (const char* address : {"-a", "javascript:alert(1)", "HTTPS://store.test/"}) {
        const std::size_t shown = alert->shown.size();
        // The address is read when the button is pressed, not when the dialog is built: the
        // address set at the end of a round meets a dialog that is already up. The three presses
        // here thus try the file address, "-a" and the script; the one after the loop tries the
        // last.
        alert->Press(0);
        RunFrames(3);
        EXPECT_EQ(alert->shown.size(), shown + 1) << address;
        EXPECT_THAT(log, IsEmpty());
        login->data->StoreUrl = address;
    }
    alert->Press(0);
    RunFrames(3);
    // The scheme is accepted in capitals, and the address is handed on as it was written.
    EXPECT_THAT(log, ElementsAre("HTTPS://store.test/"));
    EXPECT_EQ(std::ranges::count_if(TakeWarnings(),
                                    [](const std::string& line) { return line.starts_with("Refused to open"); }),
              3);
}

TEST_F(GameLoadingTest, EachLoginErrorHasItsDialogAndItsAnswerLogsInAgain) {
    // The last row repeats the error of the row before but expects a second button, which a login
    // that keeps failing gains.
    const struct {
        ErrorType type;
        const char* title;
        std::size_t buttons;
    } cases[] = {
        {ErrorType::Connection, "Connection Error", 1},
        {ErrorType::MaintenanceMode, "Maintenance Mode", 1},
        {ErrorType::InvalidSecurityToken, "Invalid Security token", 2},
        {ErrorType::Login, "Login Error", 1},
        {ErrorType::UserParse, "Login Error", 1},
        {ErrorType::Login, "Login Error", 1},
        {ErrorType::Login, "Login Error", 2},
    };
    Register("data", 1);
    // The dialogs must also manage when a failed login has left no data.
    login->data = nullptr;
    for (int attempt = 1; const auto& [type, title, buttons] : cases) {
        RunSeconds(2);
        // Exactly one new attempt must follow each answer, also where the answer opened the FAQ.
        ASSERT_EQ(login->attempts, attempt++);
        login->Fail(type, Error(5));
        EXPECT_EQ(alert->Last().Title, title);
        ASSERT_EQ(alert->Last().Buttons.size(), buttons);
        // Presses the last button: the sole one, or the second of two. The two rows with two
        // buttons account for the two FAQs counted below.
        alert->Press(static_cast<int>(buttons) - 1);
    }
    EXPECT_EQ(alert->Last().Signature, "login-5");
    EXPECT_EQ(support->faqs, 2);
    EXPECT_THAT(log, testing::Not(testing::Contains("loaded")));
}

} // namespace
} // namespace Orvane::GameLoading
