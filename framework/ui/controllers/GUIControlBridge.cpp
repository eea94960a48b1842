/*
 * Watches view controllers as they awake and forwards their events through the script event
 * processor. The static awake event leads to each controller, whose own events are then hooked one
 * by one.
 */
#include "framework/ui/controllers/GUIControlBridge.h"

#include "framework/ui/controllers/ControllerScriptEvents.h"

namespace Orvane::ScriptEvents {

using GUIControl::UIViewController;

// Subscribing in the constructor rather than in `Load` also catches controllers that awake between
// the two.
GUIControlBridge::GUIControlBridge()
    : m_awakening(UIViewController::AwakeEvent().Subscribe(std::bind_front(&GUIControlBridge::OnAwake, this))) {}

void GUIControlBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    RegisterControllerEventSerializers(scriptProcessor);
}

void GUIControlBridge::Dispose() {
    // From here on, newly awakened controllers are no longer hooked.
    m_awakening.Reset();
}

void GUIControlBridge::OnAwake(UIViewController& controller) {
    // Both handlers are attached before the awake event is raised, so a state change or an
    // instantiation that a listener causes in response is reported too.
    controller.ViewEvent.Add(this, &GUIControlBridge::OnStateChange);
    controller.InstantiateEvent.Add(this, &GUIControlBridge::OnInstantiate);
    Raise(UIViewControllerAwakeEvent(controller));
}

void GUIControlBridge::OnStateChange(UIViewController& controller, GUIControl::ViewState state) {
    Raise(UIViewControllerStateChangeEvent(controller, state));
}

void GUIControlBridge::OnInstantiate(UIViewController& controller, Host::SceneObject& instance) {
    Raise(UIViewControllerInstantiateEvent(controller, instance));
}

} // namespace Orvane::ScriptEvents
