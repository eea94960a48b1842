/*
 * Checks alert dialogs in two forms: drawn by the host's own UI from templates, and native ones
 * built through a fake phone bridge. Both follow the same path: a prototype is cloned, the clone
 * gets its texts and buttons, Show takes a callback, and an answer brings back the index of a
 * button. The host tests also make sure that a refused or failed show leaves no dialog, stack
 * entry or callback behind. The native tests read the calls recorded by the bridge and play the
 * phone's answers back through the listeners found in them.
 */
#include "framework/core/Types.h"
#include "framework/core/base/AndroidContext.h"
#include "framework/core/scripting/ScriptEventProcessor.h"
#include "framework/services/Types.h"
#include "framework/services/alerts/AlertInstaller.h"
#include "framework/services/alerts/HostAlertView.h"
#include "framework/services/alerts/NativeAlertViews.h"
#include "framework/ui/Types.h"
#include "framework/ui/alerts/AlertBridge.h"
#include "framework/ui/controllers/UIStackController.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "host/platform/Platform.h"
#include "host/scene/World.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/host/FakeBridge.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvane::Alert {
namespace {

using Host::BridgeArguments;
using Host::BridgeValue;
using testing::ElementsAre;

/// Dialogs drawn from a small template of labels and a row of buttons.
class HostAlertViewTest : public Testing::FrameworkTest {
protected:
    HostAlertViewTest() {
        // The templates name their components as text, so the types have to be registered before a
        // template is loaded.
        RegisterUITypes(Host::GetTypes());
        RegisterServiceTypes(Host::GetTypes());
        WriteContent("TestAlert.json", R"({"$type": "Template", "components": {"Canvas": {},
            "HostAlertViewController": {"titleLabel": "#Title", "messageLabel": "#Message",
              "signatureLabel": "#Signature", "buttons": "#Buttons", "buttonTemplate": "TestAlertButton"}},
            "children": {"Title": {"components": {"Text": {}}}, "Message": {"components": {"Text": {}}},
              "Signature": {"components": {"Text": {}}}, "Buttons": {}}})");
        WriteContent("TestAlertButton.json", R"({"$type": "Template",
            "components": {"Image": {}, "Button": {}, "HostAlertViewButton": {"label": "#Label", "button": "#"}},
            "children": {"Label": {"components": {"Text": {}}}}})");
        Events();
    }

    Host::SceneObject* Template() { return Host::GetResources().LoadTemplate("TestAlert"); }

    /// The captions of the dialog on top, and a press of one of them.
    std::vector<HostAlertViewButton*> Buttons() {
        // The buttons come in the order given to SetButtons, so a position in this list is also
        // the number the callback receives.
        std::vector<HostAlertViewButton*> buttons;
        for (Host::Transform* child : Testing::FindUI("TestAlert/Buttons").GetTransform().Children()) {
            buttons.push_back(child->Owner().GetComponent<HostAlertViewButton>());
        }
        return buttons;
    }
    // Raises the click directly, without going through a tap, and gives the dialog two frames to
    // react.
    void Press(int button) {
        Buttons().at(button)->Owner().GetComponent<Host::Button>()->Clicked.Raise();
        RunFrames(2);
    }
};

TEST_F(HostAlertViewTest, AShownCloneLivesUntilItsAnswerWhichMayDisposeIt) {
    const HostAlertView prototype(Template());
    std::vector<int> answers;
    {
        // The only strong reference the test holds ends with this block. From then on the dialog
        // that is up has to keep the view alive until it is answered.
        std::shared_ptr<IAlertView> clone = prototype.Clone();
        clone->SetTitle("Rate this app");
        clone->SetMessage("Help us rating this app");
        clone->SetSignature(std::nullopt);
        clone->SetButtons({"Ok", "Cancel", "Later"});
        // The callback holds the view weakly. A strong pointer would make the view own itself
        // through its callback, and it could never be freed.
        clone->Show([&answers, weak = std::weak_ptr(clone)](int button) {
            answers.push_back(button);
            // The lock succeeds only if the view is still alive while it answers, and disposing it
            // from inside its own callback has to work.
            weak.lock()->Dispose();
        });
    }
    RunFrames(2);
    EXPECT_EQ(Testing::TextOf("TestAlert/Title"), "Rate this app");
    EXPECT_FALSE(Testing::TryFindUI("TestAlert/Signature")) << "a label without text is hidden";
    ASSERT_EQ(Buttons().size(), 3u);
    EXPECT_EQ(Buttons()[2]->Label->GetText(), "Later");

    Press(1);
    EXPECT_THAT(answers, ElementsAre(1));
    // Closing takes a while, so the object is looked for only after some more frames.
    RunFrames(30);
    EXPECT_FALSE(Testing::TryFindUI("TestAlert"));
}

TEST_F(HostAlertViewTest, TheBackKeyGivesTheDismissAnswerAndIsIgnoredByADialogWithoutOne) {
    for (const std::optional<int> dismiss : {std::optional(2), std::optional<int>()}) {
        // The prototype is a temporary that dies with this statement, so the clone must not depend
        // on it.
        const auto alert = HostAlertView(Template()).Clone();
        alert->SetButtons({"Ok", "Cancel", "Later"});
        alert->SetDismissButton(dismiss);
        std::vector<int> answers;
        alert->Show([&answers](int button) { answers.push_back(button); });
        RunFrames(2);
        // Stands for the back key. With dismiss button 2 the callback receives 2; without one,
        // nothing is answered.
        Testing::FindUI("TestAlert").GetComponent<BaseHostAlertViewController>()->Dismiss();
        RunFrames(30);
        EXPECT_EQ(answers, dismiss ? std::vector{*dismiss} : std::vector<int>());
        EXPECT_EQ(Testing::TryFindUI("TestAlert") != nullptr, !dismiss) << "only an answer closes a dialog";
        // In the second turn the dialog is still up, and disposing the view is what takes it down.
        alert->Dispose();
        RunFrames(30);
    }
}

// An alert action from a server may come without buttons. Such a dialog could never be answered, and one left up
// would hold every board still and keep the back key for good.
TEST_F(HostAlertViewTest, ADialogWithoutButtonsIsRefusedAndLeavesNothingBehind) {
    const auto nothingIsLeft = [this] {
        // Not even a dialog closed in this frame, which would keep this frame's taps.
        EXPECT_FALSE(BaseHostAlertViewController::AnyShown());
        // The world is searched only after two frames, so that a dialog just closed has had time
        // to go.
        RunFrames(2);
        EXPECT_TRUE(Host::GetWorld().FindAll<BaseHostAlertViewController>().empty());
        EXPECT_FALSE(BaseHostAlertViewController::AnyShown());
    };
    const auto prototype = std::make_shared<HostAlertView>(Template());
    // The error has to come out of Show itself, before a dialog counts as shown.
    EXPECT_THAT([&] { prototype->Clone()->Show([](int) {}); },
                testing::ThrowsMessage<Support::ArgumentException>("No buttons defined."));
    nothingIsLeft();

    ScriptEvents::ScriptEventProcessor processor;
    processor.RegisterBridge(std::make_shared<ScriptEvents::AlertBridge>(prototype));
    // The action has no list of buttons at all. The refusal must pass through the bridge and the
    // processor to the caller.
    EXPECT_THAT([&] { processor.Process("action.alert", Testing::Json("{'title': 'Gift'}")); },
                testing::ThrowsMessage<Support::ArgumentException>("No buttons defined."));
    nothingIsLeft();

    // The same processor and prototype still work after the refusals, and with a single button the
    // dialog can be answered.
    processor.Process("action.alert", Testing::Json("{'title': 'Gift', 'buttons': ['Take']}"));
    RunFrames(2);
    EXPECT_TRUE(BaseHostAlertViewController::AnyShown());
    Press(0);
    RunFrames(30);
    nothingIsLeft();
}

TEST_F(HostAlertViewTest, TheInstallerPutsTheDialogOnTheStackAndTurnsAlertActionsIntoDialogs) {
    auto& stack = Host::SceneObject::Create("Stack").AddComponent<GUIControl::UIStackController>();
    const auto installer = std::make_shared<AlertInstaller>();
    installer->HostAlertViewTemplate = Template();
    Container().Install(installer);
    Container().Bind<GUIControl::UIStackController>().ToInstance(Support::Shared(&stack));
    Initialize();
    ASSERT_TRUE(std::dynamic_pointer_cast<HostAlertView>(Resolve<IAlertView>()));

    const auto bridge = Resolve<ScriptEvents::AlertBridge>();
    ASSERT_TRUE(bridge);
    // The bridge must also be in the list of script bridges, and as the same object. The list is
    // typed by the interface, hence the cast before the pointers are compared.
    const auto bridges = Container().ResolveList<ScriptEvents::IScriptEventsBridge>();
    EXPECT_TRUE(std::ranges::any_of(bridges, [&](const auto& found) {
        return dynamic_cast<ScriptEvents::AlertBridge*>(found.get()) == bridge.get();
    }));

    const auto alert = Resolve<IAlertView>()->Clone();
    alert->SetButtons({"Ok"});
    int answered = -1;
    alert->Show([&](int button) { answered = button; });
    RunFrames(2);
    EXPECT_TRUE(stack.IsStacked<HostAlertViewController>());
    Press(0);
    EXPECT_EQ(answered, 0);
    // The dialog leaves the stack within the two frames that Press runs, without waiting for the
    // closing to end.
    EXPECT_FALSE(stack.IsStacked<HostAlertViewController>());
}

// A dialog that is only half made, or counted as up, would hold every board still and keep the back key for good.
TEST_F(HostAlertViewTest, AShowThatFailsAnywhereLeavesNothingBehind) {
    auto& stack = Host::SceneObject::Create("Stack").AddComponent<GUIControl::UIStackController>();
    const auto installer = std::make_shared<AlertInstaller>();
    installer->HostAlertViewTemplate = Template();
    Container().Install(installer);
    Container().Bind<GUIControl::UIStackController>().ToInstance(Support::Shared(&stack));
    Initialize();
    // A copy, because GetHooks returns the shared hooks themselves, which the loop overwrites.
    const HostAlertView::Hooks installed = HostAlertView::GetHooks();
    const auto fail = [](BaseHostAlertViewController&) { throw Support::InvalidOperationException("refused"); };
    // Each row fails at a later point of the show, so each has more to undo. Where the first hook
    // is null, that step is passed over and the failure comes from the show.
    const struct {
        const char* name;
        HostAlertView::Hooks hooks;
        // Set if the view is already up when the failing show is called.
        bool shownBefore = false;
    } failures[] = {
        {"the setup", {fail, installed.ShowDelegate, installed.HideDelegate}},
        {"the show, before the push", {nullptr, fail, installed.HideDelegate}},
        {"the show, after the push",
         {nullptr,
          [&](BaseHostAlertViewController& dialog) {
              // The real hook runs first, so the dialog is on the stack when the failure comes and
              // has to be taken off again.
              installed.ShowDelegate(dialog);
              fail(dialog);
          },
          installed.HideDelegate}},
        {"the show of a dialog that is up", {nullptr, fail, installed.HideDelegate}, true},
    };
    for (const auto& failure : failures) {
        const auto alert = Resolve<IAlertView>()->Clone();
        alert->SetButtons({"Ok"});
        if (failure.shownBefore) {
            // This first show still uses the installed hooks, as the failing ones are set only
            // afterwards.
            alert->Show([](int) {});
            RunFrames(2);
        }
        HostAlertView::GetHooks() = failure.hooks;
        // The callback holds a copy of this pointer, so its use count tells whether a copy of the
        // callback is still kept somewhere.
        const auto answered = std::make_shared<int>(-1);
        EXPECT_THROW(alert->Show([answered](int button) { *answered = button; }), Support::InvalidOperationException)
            << failure.name;
        // The hooks are shared by all views. They go back before the checks, and the next turn's
        // first show needs them too.
        HostAlertView::GetHooks() = installed;
        // A dialog that was up before still counts as shown in this frame, though it has left the
        // stack. After 30 frames it must be gone as well.
        EXPECT_EQ(BaseHostAlertViewController::AnyShown(), failure.shownBefore) << failure.name;
        EXPECT_EQ(answered.use_count(), 1) << failure.name << ": the callback is let go of";
        EXPECT_EQ(alert.use_count(), 1) << failure.name << ": nothing keeps the view alive";
        EXPECT_EQ(stack.Count(), 0) << failure.name;
        RunFrames(30);
        EXPECT_FALSE(BaseHostAlertViewController::AnyShown()) << failure.name;
        EXPECT_TRUE(Host::GetWorld().FindAll<BaseHostAlertViewController>().empty()) << failure.name;
    }
}

/// The native dialogs, over the bridge of a phone that the test plays.
class NativeAlertViewTest : public Testing::FrameworkTest {
protected:
    NativeAlertViewTest() { Events(); }

    // Installs a fake bridge for the given platform, with an activity that runs what it is handed
    // on another thread.
    Testing::FakeBridge& Phone(Host::PlatformKind kind) {
        Testing::FakeBridge& bridge = Testing::FakeBridge::Install(kind);
        auto& activity = bridge[Base::AndroidContext::PlayerClassName].ReturnsObject("currentActivity");
        // Android runs the builder on its UI thread.
        activity.methods["runOnUiThread"] = [](const BridgeArguments& arguments) {
            // Joined at once, so the builder has recorded all its calls by the time Show returns,
            // and the test can read them without a race.
            std::thread([runnable = arguments.at(0).AsObject()] { runnable->Call("run"); }).join();
            return BridgeValue();
        };
        return bridge;
    }
};

TEST_F(NativeAlertViewTest, AndroidBuildsItsDialogAndAnswersOnTheMainThread) {
    Testing::FakeBridge& bridge = Phone(Host::PlatformKind::Android);
    auto& builder = bridge["android.app.AlertDialog$Builder"];
    // The builder's show returns the dialog, which the view needs later in order to dismiss it.
    builder.Returns("show", BridgeValue(std::shared_ptr<Host::IBridgeObject>(bridge.Class("dialog"))));
    bridge["android.widget.EditText"].ReturnsObject("getText").Returns("toString", "typed");

    const auto alert = AndroidAlertView().Clone();
    alert->SetTitle("Title");
    alert->SetMessage("Message");
    alert->SetSignature("net-7");
    alert->SetInput(true);
    alert->SetButtons({"Yes", "No"});
    std::vector<std::string> answers;
    alert->Show([&](int button) { answers.push_back(std::to_string(button) + " " + alert->InputText()); });
    // The signature has no field of its own and follows the message in brackets.
    EXPECT_THAT(builder.CallsOf("setMessage"), ElementsAre(ElementsAre("Message (net-7)")));
    ASSERT_EQ(builder.CallsOf("setNegativeButton").size(), 1u);

    const auto listener = builder.CallsOf("setNegativeButton")[0].at(1).AsObject();
    // -2 is Android's constant for the negative button, here "No", and has to reach the caller as
    // index 1. The click comes from another thread, so the answer waits for the next frame on the
    // main thread.
    std::thread([&] { listener->Call("onClick", {BridgeValue(), -2}); }).join();
    EXPECT_TRUE(answers.empty()) << "answered off the main thread";
    RunFrames(1);
    // A second click on the same dialog adds no second answer.
    listener->Call("onClick", {BridgeValue(), -2});
    RunFrames(1);
    EXPECT_THAT(answers, ElementsAre("1 typed"));
    alert->Dispose();
    EXPECT_EQ(bridge["dialog"].CallsOf("dismiss").size(), 1u);
}

TEST_F(NativeAlertViewTest, AndroidListsMoreThanThreeButtons) {
    Testing::FakeBridge& bridge = Phone(Host::PlatformKind::Android);
    const auto alert = AndroidAlertView().Clone();
    // An Android dialog has room for three buttons, so a fourth turns them all into list items.
    alert->SetButtons({"a", "b", "c", "d"});
    int answered = -1;
    alert->Show([&](int button) { answered = button; });
    const auto items = bridge["android.app.AlertDialog$Builder"].CallsOf("setItems");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_THAT(items[0].at(0).AsStrings(), ElementsAre("a", "b", "c", "d"));
    // For a list item the number is its position, so 3 is the fourth entry and needs no
    // translation, unlike the constants for buttons.
    items[0].at(1).AsObject()->Call("onClick", {BridgeValue(), 3});
    RunFrames(1);
    EXPECT_EQ(answered, 3);
}

TEST_F(NativeAlertViewTest, IosHandsThePluginOneRecordAndReadsItsAnswer) {
    Testing::FakeBridge& bridge = Phone(Host::PlatformKind::IOS);
    const auto alert = IosAlertView().Clone();
    alert->SetTitle(std::nullopt);
    alert->SetButtons({"Ok", "Cancel"});
    alert->SetInput(true);
    int answered = -1;
    alert->Show([&](int button) { answered = button; });
    const auto shown = bridge["QZHostAlertView"].CallsOf("QZHostAlertViewShow");
    ASSERT_EQ(shown.size(), 1u);
    // A title that is not set reaches the plugin as an empty string.
    EXPECT_EQ(shown[0].at(1).AsString(), "");
    EXPECT_EQ(shown[0].at(3).AsString(), "Ok|Cancel");
    // The answer is one string: the button's index, a space, and then the typed text. Only the
    // first space separates, so "1 my name" gives button 1 and the input "my name".
    shown[0].at(5).AsObject()->Call("callback", {"1 my name"});
    RunFrames(1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(alert->InputText(), "my name");
    alert->Dispose();
    EXPECT_EQ(bridge["QZHostAlertView"].CallsOf("QZHostAlertViewHide").size(), 1u);
    // Away from iOS, constructing the view already fails, before anything could be shown.
    Host::GetPlatform().kind = Host::PlatformKind::Linux;
    EXPECT_THROW(IosAlertView{}, Support::NotSupportedException);
}

TEST_F(NativeAlertViewTest, TheInstallerBindsTheNativeDialogOnlyWhereThereIsOne) {
    const auto installer = std::make_shared<AlertInstaller>();
    installer->UseNativeAlert = true;
    Container().Install(installer);
    // The platform is set after Install and before Resolve, so the choice of dialog has to be made
    // when the view is asked for.
    Phone(Host::PlatformKind::Android);
    EXPECT_TRUE(std::dynamic_pointer_cast<AndroidAlertView>(Resolve<IAlertView>()));
}

} // namespace
} // namespace Orvane::Alert
