#pragma once

#include "framework/core/scripting/IScriptEventProcessor.h"
#include "framework/ui/controllers/UIViewController.h"

// What view controllers do, as typed events, and the serializers that name them for scripts.
namespace Orvane::ScriptEvents {

/// How scripts know a controller: the full name of its class.
[[nodiscard]] std::string GetScriptEventId(const GUIControl::UIViewController& controller);

struct UIViewControllerAwakeEvent : Support::Object {
    explicit UIViewControllerAwakeEvent(GUIControl::UIViewController& controller) : Controller(controller) {}

    GUIControl::UIViewController& Controller;
};

struct UIViewControllerStateChangeEvent : Support::Object {
    UIViewControllerStateChangeEvent(GUIControl::UIViewController& controller, GUIControl::ViewState state)
        : Controller(controller), State(state) {}

    GUIControl::UIViewController& Controller;
    GUIControl::ViewState State;
};

struct UIViewControllerInstantiateEvent : Support::Object {
    UIViewControllerInstantiateEvent(GUIControl::UIViewController& controller, Host::SceneObject& instance)
        : Controller(controller), Instance(instance) {}

    GUIControl::UIViewController& Controller;
    Host::SceneObject& Instance;
};

/// Gives these events their names, which start with "event.gui.".
void RegisterControllerEventSerializers(IScriptEventProcessor& processor);

} // namespace Orvane::ScriptEvents
