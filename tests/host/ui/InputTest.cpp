/*
 * Checks that mouse, touch, keyboard and typed input reach the right objects as clicks, drags,
 * hovering and changed values. A test shows a scene from content, reports input, runs frames so
 * that it is dealt with, and compares what a recording component wrote down. That component both
 * handles pointer events and offers messages that buttons call by name. Reading its record empties
 * it, so one test can check several gestures in turn.
 */
#include "host/input/Input.h"

#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "host/ui/Controls.h"
#include "host/ui/EventSystem.h"
#include "tests/host/ui/UITest.h"

namespace Testing {
namespace {

using namespace Host;
using testing::ElementsAre;
using testing::IsEmpty;

/// Writes down the messages and pointer events that reach it.
/// With `hovers`, also the pointer's entering and leaving.
struct Witness : Component,
                 IPointerClickHandler,
                 IPointerEnterHandler,
                 IPointerExitHandler,
                 IBeginDragHandler,
                 IDragHandler,
                 IEndDragHandler {
    std::vector<std::string> seen;
    bool hovers = false;

    void Close() { seen.emplace_back("close"); }
    void Buy(int slot) { seen.push_back("buy " + std::to_string(slot)); }
    void Switch(bool on) { seen.emplace_back(on ? "on" : "off"); }

    void Describe(Fields& fields) override { fields("hovers", hovers); }
    void DescribeMessages(Messages& messages) override {
        messages("Close", this, &Witness::Close);
        messages("Buy", this, &Witness::Buy);
        messages("Switch", this, &Witness::Switch);
    }
    void OnPointerClick(PointerEventData&) override { seen.emplace_back("click"); }
    void OnPointerEnter(PointerEventData&) override {
        if (hovers) {
            seen.emplace_back("enter");
        }
    }
    void OnPointerExit(PointerEventData&) override {
        if (hovers) {
            seen.emplace_back("exit");
        }
    }
    void OnBeginDrag(PointerEventData&) override { seen.emplace_back("begin"); }
    // Steps are left out of the record, so the expected lists do not depend on how many frames a
    // drag takes.
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override { seen.emplace_back("end"); }
};

class PointerTest : public UITest {
protected:
    PointerTest() { GetTypes().Add<Witness>(); }

    // The popup has no size or anchor and so fills the screen. Its Witness receives what buttons
    // below it send without a target.
    void ShowInPopup(const std::string& children) {
        Show(R"("Popup": {"components": {"Witness": {}}, "children": {)" + children + "}}");
    }
    static std::vector<std::string> Seen(std::string_view path = "Popup") {
        return std::exchange(FindUI<Witness>(path).seen, {});
    }
    void Finger(int id, Vector2 position, TouchPhase phase) {
        GetInput().ReportTouch(id, position, phase);
        RunFrames();
    }

    // Centred on a screen of 1080 by 1920, the button covers x from 440 to 640 and y from 860 to
    // 1060.
    const std::string m_button = R"("Ok": {"size": 200, "components": {"Image": {}, "Button": {"onClick": "Close"}}})";
    const Vector2 m_middle{540, 960};
};

TEST_F(PointerTest, ClicksReachTheirBindings) {
    ShowInPopup(R"("Till": {"components": {"Witness": {}}},
        "Ok": {"size": 200, "components": {"Button": {
            "onClick": ["Close", {"target": "#Till", "message": "Buy", "argument": 2}, "Misspelt"]}}})");
    // One click serves all three bindings: "Close" goes up to the popup, "Buy" to its named
    // target, and the one without a receiver leaves an error but does not stop the others.
    ClickUI(*this, "Popup/Ok");
    EXPECT_THAT(Seen(), ElementsAre("close"));
    EXPECT_THAT(Seen("Till"), ElementsAre("buy 2"));
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Misspelt")));
}

TEST_F(PointerTest, ACloneOfAButtonCallsTheCloneOfItsTarget) {
    ShowInPopup(R"("Till": {"components": {"Witness": {}}}, "Ok": {"size": 200, "components": {
        "Button": {"onClick": [{"target": "#Till", "message": "Buy", "argument": 2}]}}})");
    SceneObject& original = FindUI("Popup");
    // The copied binding must point at the Till inside the copy. A reference kept as it was would
    // send "buy 2" to Popup/Till.
    Instantiate(original, original.GetTransform().Parent()).SetName("Copy");
    ClickUI(*this, "Copy/Ok");
    EXPECT_THAT(Seen("Copy/Till"), ElementsAre("buy 2"));
    EXPECT_THAT(Seen("Popup/Till"), ElementsAre());
}

TEST_F(PointerTest, AButtonSinksWhilePressedWithoutLosingItsEdge) {
    ShowInPopup(m_button);
    const auto drawnLeft = [&] { return GetRuntime().LastDrawList().Vertices()[0].position.x; };
    EXPECT_EQ(drawnLeft(), 440);
    // One unit inside the edge at 440. The pressed button is drawn at about 0.93 of its size, from
    // 540 - 93 = 447, so the pointer is then outside the picture, yet the release must still
    // click.
    GetInput().MovePointer({441, 960});
    GetInput().SetKey(Key::MouseLeft, true);
    RunFrames(10);
    EXPECT_NEAR(drawnLeft(), 447, 0.01);
    GetInput().SetKey(Key::MouseLeft, false);
    RunFrames();
    EXPECT_THAT(Seen(), ElementsAre("close"));
    GetInput().MovePointer({});
    RunFrames(20);
    EXPECT_EQ(drawnLeft(), 440);
}

TEST_F(PointerTest, ADragTakesThePressFromAButtonOnlyBeyondTheThreshold) {
    ShowInPopup(m_button);
    // Eight units still count as a click. After forty the popup gets the drag and the button no
    // click, though the pointer, at 580, is still over it.
    Drag(m_middle, m_middle + Vector2(8, 0));
    EXPECT_THAT(Seen(), ElementsAre("close"));
    Drag(m_middle, m_middle + Vector2(40, 0));
    EXPECT_THAT(Seen(), ElementsAre("begin", "end"));
}

TEST_F(PointerTest, WhatCannotBeUsedIsNotClicked) {
    // Each entry spoils a newly shown popup in one way. The mask, for instance, cuts off the left
    // 600 units, so the click at 540 misses although the button reaches to 640.
    const std::function<void(SceneObject&)> obstacles[] = {
        [](SceneObject& popup) { popup.AddComponent<CanvasGroup>().interactable = false; },
        [](SceneObject& popup) { popup.AddComponent<CanvasGroup>().blocksRaycasts = false; },
        [](SceneObject& popup) { popup.AddComponent<Mask>().padding.left = 600; },
        [](SceneObject& popup) { popup.GetTransform().SetLocalScale({}); },
        [](SceneObject& popup) { popup.GetComponentInParent<Canvas>()->SetEnabled(false); },
        [&](SceneObject&) { Show(R"("Cover": {"components": {"Graphic": {}}})"); },
    };
    for (int index = 0; const auto& obstruct : obstacles) {
        ShowInPopup(m_button);
        obstruct(FindUI("Popup"));
        Click(m_middle);
        EXPECT_THAT(Seen(), IsEmpty()) << index++;
    }
    // The last obstacle only covered the popup, so raising the popup's canvas lets the same click
    // through.
    FindUI("Popup").GetComponentInParent<Canvas>()->sortingOrder = 1;
    Click(m_middle);
    EXPECT_THAT(Seen(), ElementsAre("close"));
}

TEST_F(PointerTest, AStillMouseIsLookedUpAgainAtEachPressAndSoonAfterWhatMovesUnderIt) {
    ShowInPopup(m_button + R"(, "Buy": {"size": 200, "position": [600, 0],
        "components": {"Button": {"onClick": {"message": "Buy", "argument": 1}}, "Witness": {"hovers": true}}})");
    GetInput().MovePointer(m_middle);
    RunFrames(2);
    // The button that was under the mouse moves away, and another comes there, while the mouse stays.
    FindUI<RectTransform>("Ok").SetAnchoredPosition({-600, 0});
    FindUI<RectTransform>("Buy").SetAnchoredPosition({});
    // The mouse is already at this point, so only a new look-up at the press can find Buy. Its own
    // Witness takes the message, and the popup's sees nothing.
    Click(m_middle);
    EXPECT_THAT(Seen(), IsEmpty());
    EXPECT_THAT(Seen("Buy"), ElementsAre("enter", "buy 1", "click"));
    // Without a press, what moves under the still mouse is entered and left all the same, if a little later.
    FindUI<RectTransform>("Buy").SetAnchoredPosition({600, 0});
    RunSeconds(2 * StandaloneInputModule::kStillMouseLookInterval);
    EXPECT_THAT(Seen("Buy"), ElementsAre("exit"));
}

TEST_F(PointerTest, FingersActApartAndACancelledOneClicksNothing) {
    ShowInPopup(m_button + R"(, "Buy": {"anchor": "bottom-left", "size": 200,
        "components": {"Button": {"onClick": {"message": "Buy", "argument": 1}}}})");
    Finger(0, m_middle, TouchPhase::Began);
    // This finger taps Buy, which covers 0 to 200 both ways, while the first one still holds Ok.
    Finger(1, {50, 50}, TouchPhase::Began);
    Finger(1, {50, 50}, TouchPhase::Ended);
    EXPECT_TRUE(FindUI<Button>("Ok").IsPressed());
    Finger(0, m_middle, TouchPhase::Canceled);
    RunFrames(2);
    EXPECT_FALSE(FindUI<Button>("Ok").IsPressed());
    EXPECT_THAT(Seen(), ElementsAre("buy 1"));
}

TEST_F(PointerTest, AHandlerMayDestroyItsOwnScreenAndTheEventSystem) {
    ShowInPopup(m_button);
    // Both objects go while the click is still being delivered, so what runs after this handler
    // must not touch them.
    const auto closing = FindUI<Button>("Ok").Clicked.Subscribe([] {
        DestroyImmediate(&FindUI("Screen"));
        DestroyImmediate(&EventSystem::Current()->Owner());
    });
    ClickUI(*this, "Ok");
    EXPECT_EQ(TryFindUI("Ok"), nullptr);
}

TEST_F(PointerTest, CollidersLieUnderTheUIAndTakeDragsThatStartOnIt) {
    ShowUI(*this, R"("children": {
        "Eye": {"position": [0, 0, -10], "components": {"Camera": {}, "PhysicsRaycaster": {}}},
        "Ball": {"position": [0, -3, -1], "components": {"SphereCollider": {}, "Witness": {}}},
        "Map": {"components": {"BoxCollider": {"size": [4, 10, 0]}, "Witness": {}}, "children": {
            "Buttons": {"scale": 0.01, "components": {"Canvas": {"renderMode": "World"}}, "children": {)" +
                      m_button + "}}}}}");
    // The numbers fit a camera that sees 10 units over 1920 pixels, 192 to a unit. The map then
    // spans x from 156 to 924, so the click at 20 misses it. The drag starts on the button but
    // goes to the map above it in the hierarchy.
    ClickUI(*this, "Ok");
    Click({540, 1500});
    Click({20, 1500});
    Drag(m_middle, {540, 500});
    EXPECT_THAT(Seen("Map"), ElementsAre("close", "click", "begin", "end"));
    // The ball's centre is at 960 - 3 * 192 = 384, and it stands nearer to the camera than the
    // map.
    Click({540, 384});
    EXPECT_THAT(Seen("Ball"), ElementsAre("click"));
}

TEST_F(PointerTest, TogglesSlidersAndFieldsFollowTheUser) {
    ShowInPopup(R"(
        "Sound": {"anchor": "top", "size": 100, "children": {"On": {}, "Off": {}},
            "components": {"Toggle": {"on": "#On", "off": "#Off", "onValueChanged": "Switch"}}},
        "Age": {"size": [400, 50], "children": {"Fill": {}, "Knob": {"size": 50}},
            "components": {"Slider": {"fill": "#Fill", "handle": "#Knob", "maxValue": 100}}},
        "Name": {"anchor": "bottom", "size": 300,
            "components": {"Text": {}, "InputField": {"label": "#", "characterLimit": 4}}})");
    ClickUI(*this, "Sound");
    EXPECT_THAT(Seen(), ElementsAre("on"));
    EXPECT_EQ(TryFindUI("Off"), nullptr);

    // The slider runs from 340 to 740, so 640 gives (640 - 340) / 400 * 100 = 75. That the pointer
    // ends far below it must not matter.
    Drag(m_middle, {640, 300});
    EXPECT_FLOAT_EQ(FindUI<Slider>("Age").Value(), 75);
    EXPECT_EQ(RectOf("Fill").Size().x, 300);
    EXPECT_EQ(ScreenPointOf(FindUI("Knob")).x, 640);

    ClickUI(*this, "Name");
    // The limit of 4 leaves "José", and Backspace takes off the whole "é", two bytes in UTF-8:
    // both go by characters.
    GetInput().Type("Joséphine");
    RunFrames();
    GetInput().SetKey(Key::Backspace, true);
    RunFrames();
    Click({5, 1000});
    EXPECT_FALSE(FindUI<InputField>("Name").IsFocused());
    EXPECT_EQ(TextOf("Name"), "Jos");
}

} // namespace
} // namespace Testing
