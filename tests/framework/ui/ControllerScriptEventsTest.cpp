/*
 * Sends three controller events through a ScriptEventProcessor and compares the text that a
 * handler receives. The serializers are registered before the events are handled, and the handler
 * joins the event's name and its arguments into one string.
 */
#include "framework/ui/controllers/ControllerScriptEvents.h"

#include "framework/core/scripting/ScriptEventProcessor.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::ScriptEvents {
namespace {

using ControllerScriptEventsTest = Testing::HostTest;

TEST_F(ControllerScriptEventsTest, ScriptsKnowAControllerByItsOwnClass) {
    auto& controller = Host::SceneObject::Create("Popup").AddComponent<GUIControl::UIParentController>();
    ScriptEventProcessor processor;
    RegisterControllerEventSerializers(processor);
    std::vector<std::string> heard;
    processor.RegisterHandler(
        [&](const std::string& name, const Attr& arguments) { heard.push_back(name + ' ' + arguments.ToString()); });

    processor.Handle(UIViewControllerAwakeEvent(controller));
    processor.Handle(UIViewControllerStateChangeEvent(controller, GUIControl::ViewState::Disappearing));
    processor.Handle(UIViewControllerInstantiateEvent(controller, Host::SceneObject::Create("Star")));

    // The awake event carries just the controller, so the class name stands bare; the other two
    // carry a second value and print as a braced record. The name is the concrete class, although
    // the events are named after UIViewController.
    const std::string id = "Orvane.GUIControl.UIParentController";
    EXPECT_THAT(
        heard, testing::ElementsAre("event.gui.controller_awake " + id,
                                    "event.gui.controller_state_change {controller = " + id + ", state = Disappearing}",
                                    "event.gui.controller_instantiate {controller = " + id + ", object = Star}"));
}

} // namespace
} // namespace Orvane::ScriptEvents
