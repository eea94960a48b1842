/*
 * Passes pointer events on to objects that registered for them, in addition to the standard input
 * module's work. The handlers give their data to ExecuteForcedPointerEvents, which goes through
 * the event's receivers and filters them by the layers of the object that Process last found in
 * focus. While there is no such object, nothing is passed on.
 */
#include "framework/ui/input/QZStandaloneInputModule.h"

#include "framework/core/base/DebugUtils.h"
#include "host/Console.h"
#include "host/input/Input.h"
#include "support/Text.h"

namespace Orvane::GUIControl {

using Host::PointerEvent;
using Host::PointerEventData;
using Host::SceneObject;

void QZStandaloneInputModule::RegisterEventReceiver(PointerEvent event, SceneObject& receiver,
                                                    std::uint32_t ignoreMask) {
    std::vector<Receiver>& receivers = m_registeredEvents[event];
    // An object may register for several events, but once for each. To change its mask, unregister
    // it first.
    if (std::ranges::any_of(receivers, [&](const Receiver& each) { return each.object == &receiver; })) {
        throw Support::ArgumentException("\"" + receiver.Name() + "\" is registered for that event already.");
    }
    receivers.push_back({receiver, ignoreMask});
}

void QZStandaloneInputModule::UnRegisterEventReceiver(PointerEvent event, const SceneObject& receiver) {
    if (const auto found = m_registeredEvents.find(event); found != m_registeredEvents.end()) {
        // The list stays in the map even when it becomes empty, so GetRegisteredEventHandler then
        // returns an empty list and not null. An unknown receiver is ignored.
        std::erase_if(found->second, [&](const Receiver& each) { return each.object == &receiver; });
    }
}

auto QZStandaloneInputModule::GetRegisteredEventHandler(PointerEvent event) const -> const std::vector<Receiver>* {
    const auto found = m_registeredEvents.find(event);
    // Points into the map: registering for other events leaves the list in place, but a change to
    // this event's list can invalidate references to its elements.
    return found != m_registeredEvents.end() ? &found->second : nullptr;
}

bool QZStandaloneInputModule::ValidateLastEventMask(const SceneObject* object, std::uint32_t mask) {
    for (; object != nullptr; object = object->Parent()) {
        // A mask of 32 refuses an object on layer 5, and also its child on layer 0, because the
        // walk climbs to the root. A null object passes, so the caller checks for that itself.
        if ((mask & (1u << object->Layer())) != 0) {
            return false;
        }
    }
    return true;
}

void QZStandaloneInputModule::DebugShowObjectIsHit() const {
    if (!Base::DebugUtils::IsDebugBuild()) {
        return;
    }
    std::vector<Host::RaycastResult> hits;
    // Casts anew instead of using m_currentOverGo, to list all hits and not just the one in focus.
    GetEventSystem().RaycastAll({.position = Host::GetInput().PointerPosition()}, hits);
    std::vector<std::string> names;
    for (const Host::RaycastResult& hit : hits) {
        names.push_back(hit.object->Name());
    }
    Host::LogInfo("Under the pointer: " + Support::Join(names, ", "));
}

void QZStandaloneInputModule::Process() {
    StandaloneInputModule::Process();
    // Taken after the base pass, so a handler that runs during that pass still filters by the
    // object of the pass before.
    m_currentOverGo = FocusedObject();
}

void QZStandaloneInputModule::OnApplicationFocus(bool focused) {
    StandaloneInputModule::OnApplicationFocus(focused);
    m_hasFocus = focused;
}

void QZStandaloneInputModule::ExecuteForcedPointerEvents(PointerEvent event, PointerEventData& data) {
    const std::vector<Receiver>* registered = GetRegisteredEventHandler(event);
    if (registered == nullptr) {
        return;
    }
    // A receiver may unregister while it is served.
    for (const Receiver& receiver : std::vector(*registered)) {
        // Tested again for each receiver, since serving one may change what the next depends on.
        // An empty reference is skipped but stays registered. As the loop runs over a copy, a
        // receiver that is unregistered meanwhile still gets this event.
        if (receiver.object && m_currentOverGo && ValidateLastEventMask(m_currentOverGo.Get(), receiver.ignoreMask)) {
            // The receiver becomes the selected object before it gets the event. With several
            // receivers each takes the selection from the one before.
            GetEventSystem().SetSelectedObject(receiver.object.Get());
            Host::ExecuteEvent(receiver.object.Get(), event, data);
        }
    }
}

void QZStandaloneInputModule::OnBeginDrag(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::BeginDrag, data);
}

void QZStandaloneInputModule::OnDrag(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Drag, data);
}

void QZStandaloneInputModule::OnEndDrag(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::EndDrag, data);
}

void QZStandaloneInputModule::OnScroll(PointerEventData& data) {
    // Scrolling is the one event here that is dropped while the application lacks focus.
    if (m_hasFocus) {
        ExecuteForcedPointerEvents(PointerEvent::Scroll, data);
    }
}

void QZStandaloneInputModule::OnPointerEnter(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Enter, data);
}

void QZStandaloneInputModule::OnPointerExit(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Exit, data);
}

void QZStandaloneInputModule::OnPointerDown(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Down, data);
}

void QZStandaloneInputModule::OnPointerUp(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Up, data);
}

void QZStandaloneInputModule::OnPointerClick(PointerEventData& data) {
    ExecuteForcedPointerEvents(PointerEvent::Click, data);
}

} // namespace Orvane::GUIControl
