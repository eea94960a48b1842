/*
 * Feeds pointer, scroll, key and touch input into the host and checks what reaches the UI:
 * forwarded scrolls, the best raycast hit, pinch zoom and tooltips. Each step sets input and then
 * runs frames, because the input is processed as frames pass. The fixtures build on one another:
 * InputTest can install the event system, PinchTest adds the gesture detector and a map, and
 * TooltipTest adds a tooltip controller and helpers that place and press a trigger. Positions are
 * in pixels on a screen 1080 wide and 1920 high.
 */
#include "host/input/Input.h"

#include "framework/core/pooling/HostObjectPool.h"
#include "framework/ui/input/EventSystemsIntaller.h"
#include "framework/ui/input/GestureDetector.h"
#include "framework/ui/input/PhysicsRaycasterCustomSort.h"
#include "framework/ui/input/QZStandaloneInputModule.h"
#include "framework/ui/tooltips/UITooltipController.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Orvane::GUIControl;
using namespace Testing;
using Host::GetInput;
using Host::Vector2;

class InputTest : public UITest {
protected:
    // The installer has to be in the container before Initialize; tests resolve the input module
    // after this call.
    void InstallEventSystem() {
        const auto installer = std::make_shared<EventSystemsIntaller>();
        installer->Settings = {
            true, WriteTemplate("Events", R"("components": {"EventSystem": {}, "QZStandaloneInputModule": {}})")};
        Container().Install(installer);
        Initialize();
    }

    // The frames let the module notice the new position before a test presses or scrolls there.
    void PointAt(Vector2 position) {
        GetInput().MovePointer(position);
        RunFrames(2);
    }
};

// Quiet is 100 wide around the middle of the screen and lies on the layer left out by the mask.
// The Graphic that is hit there belongs to its child Inner. At (50, 50) just the full canvas is
// hit, so the scroll is forwarded. Registering the same receiver twice for one event throws.
TEST_F(InputTest, ScrollsAreForwardedOnlyInFocusAndOutsideTheIgnoredLayers) {
    struct Listener : Host::Component, Host::IScrollHandler {
        void OnScroll(Host::PointerEventData&) override { ++scrolls; }
        int scrolls = 0;
    };
    InstallEventSystem();
    ShowUI(*this, R"("components": {"Canvas": {}, "Graphic": {}}, "children":
        {"Quiet": {"layer": "GUILevel3", "size": 100, "children": {"Inner": {"components": {"Graphic": {}}}}}})");
    auto& listener = Host::SceneObject::Create().AddComponent<Listener>();
    const auto module = Resolve<QZStandaloneInputModule>();
    module->RegisterEventReceiver(Host::PointerEvent::Scroll, listener.Owner(), 1u << Host::LayerNamed("GUILevel3"));
    EXPECT_THROW(module->RegisterEventReceiver(Host::PointerEvent::Scroll, listener.Owner()),
                 Support::ArgumentException);

    const auto scrollAt = [&](Vector2 position) {
        PointAt(position);
        GetInput().Scroll({0, 1});
        RunFrames();
        // Returning the count and resetting it together keeps each result to its own scroll.
        return std::exchange(listener.scrolls, 0);
    };
    EXPECT_EQ(scrollAt({50, 50}), 1);
    EXPECT_EQ(scrollAt({540, 960}), 0);
    GetRuntime().SetFocused(false);
    EXPECT_EQ(scrollAt({50, 50}), 0);
}

struct Important : Host::Component, ITouchPrioritizable {
    int TouchPriority() const override { return 5; }
};

// The ray through the middle of the screen meets three boxes, each of them best by one measure:
// Distance is nearest at depth 2, Priority has the touch priority 5, and DistanceToCenter is just
// 0.1 off the axis. Each box is named after the sort type that should choose it, so the loop can
// compare the hit's name with the order.
TEST_F(InputTest, TheRaycasterReportsOnlyItsBestHit) {
    Host::GetTypes().Add<Important>();
    Make(R"("children": {
        "Distance": {"position": [0.3, 0, 2], "components": {"BoxCollider": {}}},
        "Priority": {"position": [0.2, 0, 4], "components": {"BoxCollider": {}, "Important": {}}},
        "DistanceToCenter": {"position": [0.1, 0, 6], "components": {"BoxCollider": {}}}})");
    for (const std::string order : {"Priority", "DistanceToCenter", "Distance"}) {
        std::vector<Host::RaycastResult> hits;
        Make(R"("components": {"Camera": {}, "PhysicsRaycasterCustomSort": {"sortType": ")" + order + "\"}}")
            .RequireComponent<PhysicsRaycasterCustomSort>()
            .Raycast({.position = {540, 960}}, hits);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].object->Name(), order);
    }
}

class PinchTest : public InputTest {
protected:
    // The pin's offset (-140, 40) from the middle (540, 960) puts it at (400, 1000), exactly
    // between the two fingers that Pinch reports.
    PinchTest() {
        Container().Install<Orvane::GestureDetector::GestureDetectorInstaller>();
        ShowUI(*this, R"("components": {"Canvas": {}, "PinchableScrollRect": {}}, "children":
            {"Map": {"size": 4000, "children": {"Pin": {"size": 10, "position": [-140, 40], "tag": "NotScalable"}}}})");
    }

    /// About the pin. Returns the map's scale.
    float Pinch(float from, float to) {
        using enum Host::TouchPhase;
        // The gap opens or closes in a single move, and the fingers lift without moving further,
        // so the requested zoom is to / from. Each phase gets frames of its own; otherwise the
        // next report could replace it before it was handled.
        for (const auto [phase, gap] : {std::pair(Began, from), std::pair(Moved, to), std::pair(Ended, to)}) {
            GetInput().ReportTouch(0, {400 - gap / 2, 1000}, phase);
            GetInput().ReportTouch(1, {400 + gap / 2, 1000}, phase);
            RunFrames(2);
        }
        RunSeconds(2);
        return FindUI("Map").GetTransform().LocalScale().x;
    }
};

// The scale carries over from one pinch to the next. 300 / 200 gives 1.5; tripling that would give
// 4.5 but stops at 2; dividing by six would give about 0.33 but stops at 0.8. The pin stays under
// the fingers, and its own scale of 0.5 cancels the map's 2, so it keeps its size.
TEST_F(PinchTest, ZoomsAboutTheFingersWithinItsBounds) {
    EXPECT_NEAR(Pinch(200, 300), 1.5, 0.001);
    EXPECT_NEAR(Pinch(200, 600), 2, 0.001);
    EXPECT_NEAR(glm::distance(ScreenPointOf(FindUI("Pin")), Vector2(400, 1000)), 0, 0.1);
    EXPECT_NEAR(FindUI("Pin").GetTransform().LocalScale().x, 0.5, 0.001);
    EXPECT_NEAR(Pinch(600, 100), 0.8, 0.001);
}

// A starting gap of 0 gives no ratio to zoom by. In the second case the fingers are at height
// 1000, above a safeArea that ends at 900.
TEST_F(PinchTest, IgnoresFingersOnOneSpotOrOutsideTheSafeArea) {
    EXPECT_EQ(Pinch(0, 300), 1);
    Host::GetScreen().safeArea = Host::Rect{0, 0, 1080, 900};
    EXPECT_EQ(Pinch(200, 300), 1);
}

class TooltipTest : public InputTest {
protected:
    // The animation time is bound before the UI that holds the tooltip controller is shown. The
    // controller itself can be bound only afterwards, because the instance comes out of that UI.
    TooltipTest() {
        InstallEventSystem();
        Container().Bind<float>("tooltip_animation_time").ToInstance(0.1f);
        WriteTemplate("Tip", R"("size": 10, "components": {"Canvas": {}, "CanvasGroup": {},
                "QZTooltipViewController": {"contentTransform": "#Body", "spikeTransform": "#Spike"}},
            "children": {"Body": {"size": [400, 200]}, "Spike": {"size": 20}})");
        m_tooltips =
            ShowUI(*this, R"("components": {"Canvas": {}, "Graphic": {}}, "children": {"Tooltips": {"components":
                {"UITooltipController": {"screenBoundsDelta": [20, 30], "ignoreDispatcherMask": ["GUILevel8"]}}}})")
                .GetComponentInChildren<UITooltipController>();
        Container().Bind<UITooltipController>().ToInstance(m_tooltips.Get());
    }

    // The trigger's canvas has order 1, so it lies above the background canvas. Its layer is the
    // one in the controller's ignoreDispatcherMask. The pointer is left resting on the trigger,
    // ready for HoldFor or a hover.
    void AddTrigger(Vector2 position, const std::string& settings) {
        ShowUI(
            *this,
            R"("components": {"Canvas": {"sortingOrder": 1}}, "children": {"Trigger": {"size": 20, "layer": "GUILevel8",
            "components": {"Graphic": {}, "QZTooltipTrigger": {"template": "Tip", )" +
                settings + "}}}}");
        FindUI("Trigger").GetTransform().SetPosition({position, 0});
        PointAt(position);
    }

    void HoldFor(float seconds) {
        GetInput().SetKey(Host::Key::MouseLeft, true);
        RunSeconds(seconds);
        GetInput().SetKey(Host::Key::MouseLeft, false);
        RunFrames();
    }

    Host::Ref<UITooltipController> m_tooltips;
};

// The body is 400 by 200 and sits with one edge at the trigger's middle, so it is displaced by 200
// sideways or 100 vertically. At height 1900 there is no room above, so it goes below. At x 1050
// both Top and Right would overrun the screen, which leaves the left. At x 210 a body above would
// start at 10, inside the screen but within the margin of 20, so it goes right.
TEST_F(TooltipTest, TakesTheFirstSideThatFits) {
    const struct {
        Vector2 trigger;
        std::string side;
        Vector2 bodyCenter;
    } cases[] = {{{540, 960}, "Right", {740, 960}},
                 {{540, 960}, "BestFit", {540, 1060}},
                 {{540, 1900}, "Top", {540, 1800}},
                 {{1050, 960}, "Top", {850, 960}},
                 {{210, 960}, "Top", {410, 960}}};
    for (const auto& [trigger, side, bodyCenter] : cases) {
        AddTrigger(trigger, R"("spikePosition": ")" + side + "\"");
        HoldFor(0.05f);
        EXPECT_NEAR(glm::distance(ScreenPointOf(FindUI("Body")), bodyCenter), 0, 0.1) << side << " at " << trigger.x;
    }
    // Five openings leave one spawned tip, so each new tooltip has given back the one before.
    EXPECT_EQ(Orvane::Pooling::HostObjectPool::CountSpawned(Host::GetResources().LoadTemplate("Tip")), 1);
}

TEST_F(TooltipTest, AHoldOpensItAndAPressElsewhereFadesItOut) {
    AddTrigger({540, 960}, R"("pressType": "Hold", "holdTime": 0.5)");
    HoldFor(0.3f);
    RunSeconds(1);
    EXPECT_FALSE(m_tooltips->TooltipIsShown());
    HoldFor(1);
    EXPECT_TRUE(m_tooltips->TooltipIsShown());

    // The press lasts far less than the 0.1 second fade, so the tip is caught while Disappearing;
    // 0.2 seconds later it can no longer be found.
    PointAt({100, 100});
    HoldFor(0.02f);
    EXPECT_EQ(UIViewController::Of(*FindUI("Body").Parent()).State(), ViewState::Disappearing);
    RunSeconds(0.2f);
    EXPECT_EQ(TryFindUI("Body"), nullptr);
}

// The pointer rests on the trigger for ten times timeToClose, so the time limit does not end a
// hover; moving away does.
TEST_F(TooltipTest, AHoverLastsUntilThePointerLeaves) {
    AddTrigger({540, 960}, R"("pressType": "Hover", "timeToClose": 0.1)");
    RunSeconds(1);
    EXPECT_TRUE(m_tooltips->TooltipIsShown());
    PointAt({100, 100});
    EXPECT_FALSE(m_tooltips->TooltipIsShown());
}

// The tip is still Shown after 0.57 seconds, so its 0.5 seconds do not count from the press. With
// the 0.1 second animation added, the first timer would run out near 0.6, during the second hold.
// It must not close the tooltip reopened by that press, which ends by its own timer later.
TEST_F(TooltipTest, ATimerClosesOnlyTheTooltipThatItWasSetFor) {
    AddTrigger({540, 960}, R"("timeToClose": 0.5)");
    HoldFor(0.57f);
    ASSERT_EQ(UIViewController::Of(*FindUI("Body").Parent()).State(), ViewState::Shown);
    HoldFor(0.4f);
    EXPECT_TRUE(m_tooltips->TooltipIsShown());
    RunSeconds(0.4f);
    EXPECT_FALSE(m_tooltips->TooltipIsShown());
}

} // namespace
