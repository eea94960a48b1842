/*
 * Checks that game buttons allow one press at a time between them and that a hold ends when its
 * finger lifts or leaves or its button is switched off. The tests call the pointer handlers
 * themselves, in the order enter, down, up, click. A click that counts leaves two entries in one
 * list, the button's name and then its script event.
 */
#include "game/widgets/Buttons.h"

#include "framework/core/scripting/IScriptEventProcessor.h"
#include "host/assets/Resources.h"
#include "host/ui/PointerEvents.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

using Host::PointerEventData;

/// Takes presses but acts on none of them.
struct UntouchableButton : UI::PPButton {
    bool CanHandleTouch() const override { return false; }
};

/// Three game buttons side by side, whose clicks and script events are written down by name.
struct ButtonsTest : Testing::GameTest {
    ButtonsTest() {
        LoadPlayer();
        WriteContent("Buttons", R"({"$type": "Template", "components": {"Canvas": {}}, "children": {
            "A": {"components": {"Image": {}, "PPButton": {}}}, "B": {"components": {"Image": {}, "PPButton": {}}},
            "C": {"components": {"Image": {}}}}})");
        Host::SceneObject& root = Host::Instantiate(*Host::GetResources().LoadTemplate("Buttons"));
        a = &root.FindDescendant("A")->RequireComponent<UI::PPButton>();
        b = &root.FindDescendant("B")->RequireComponent<UI::PPButton>();
        // The template gives C an image and no button, so the untouchable one is the only button
        // on it.
        c = &root.FindDescendant("C")->AddComponent<UntouchableButton>();
        RunFrames();
        for (UI::PPButton* button : {a, b, c}) {
            subscriptions.push_back(button->Clicked.Subscribe([this, button] { events.push_back(button->Name()); }));
        }
        Resolve<Orvane::ScriptEvents::IScriptEventProcessor>()->RegisterHandler(
            "event_condition_click", [this](const Orvane::Attributes::Attr& arguments) {
                events.push_back("event " + arguments["button_id"].ToValue<std::string>());
            });
    }

    /// A finger that goes down on the button and stays there.
    static void Press(UI::PPButton& button, PointerEventData& finger) {
        button.OnPointerEnter(finger);
        button.OnPointerDown(finger);
    }

    /// The same finger lifted where it went down.
    static void Lift(UI::PPButton& button, PointerEventData& finger) {
        button.OnPointerUp(finger);
        button.OnPointerClick(finger);
    }

    void Tap(UI::PPButton& button) {
        // No input system fills in the event here, so eligibleForClick is set by hand. The id
        // differs from those the tests use for their own fingers.
        PointerEventData finger{.pointerId = 9, .eligibleForClick = true};
        Press(button, finger);
        Lift(button, finger);
    }

    UI::PPButton *a = nullptr, *b = nullptr, *c = nullptr;
    std::vector<std::string> events;
    // Declared after events and so destroyed before it, as the callbacks write into that list.
    std::vector<Support::Subscription> subscriptions;
};

TEST_F(ButtonsTest, WhileOneGameButtonIsHeldAnotherTakesNoPress) {
    PointerEventData first{.pointerId = 0, .eligibleForClick = true}, second{.pointerId = 1, .eligibleForClick = true};
    Press(*a, first);
    // Refused because A is held, so lifting the second finger from B clicks nothing either.
    Press(*b, second);
    EXPECT_FALSE(b->IsPressed());
    Lift(*b, second);
    Lift(*a, first);
    Tap(*b);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "event A", "B", "event B"}));
}

TEST_F(ButtonsTest, APressThatLeavesItsButtonOrWhoseButtonGoesAwayBlocksNoOther) {
    PointerEventData finger{.pointerId = 0, .eligibleForClick = true};
    Press(*a, finger);
    // Leaving the button ends the press, and the finger comes up without a click, so A adds
    // nothing to the list.
    a->OnPointerExit(finger);
    a->OnPointerUp(finger);
    Tap(*b);

    Press(*a, finger);
    // The button goes away while held and is never told that the finger came up, yet B must take
    // the next tap.
    a->Owner().SetActive(false);
    Tap(*b);

    // C refuses touches, so its press must neither click nor hold back B.
    Press(*c, finger);
    Lift(*c, finger);
    Tap(*b);
    EXPECT_EQ(events, (std::vector<std::string>{"B", "event B", "B", "event B", "B", "event B"}));
}

} // namespace
} // namespace M3Core
