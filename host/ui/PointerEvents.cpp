/*
 * Delivers pointer events to components through a table with one function per event, each bound to
 * one handler interface. The same function answers two questions: with data it delivers, and with
 * null it only tells whether the component would take the event. ExecuteEvent uses the first way
 * on one object, and FindEventHandler the second way while climbing the parents.
 */
#include "host/ui/PointerEvents.h"

#include "host/Console.h"

namespace Host {

namespace {

/// Tells whether the component handles the event and, given data, delivers it.
using Dispatch = bool (*)(Component&, PointerEventData*);

// A disabled component counts as having no handler. The result depends only on whether there is a
// handler, not on how its call went.
template <class Handler, void (Handler::*method)(PointerEventData&)>
bool DispatchTo(Component& component, PointerEventData* data) {
    auto* handler = component.IsActiveAndEnabled() ? dynamic_cast<Handler*>(&component) : nullptr;
    if (handler != nullptr && data != nullptr) {
        LogExceptions("a pointer event", [&] { (handler->*method)(*data); });
    }
    return handler != nullptr;
}

/// In the order of `PointerEvent`.
constexpr Dispatch kDispatch[] = {
    DispatchTo<IPointerEnterHandler, &IPointerEnterHandler::OnPointerEnter>,
    DispatchTo<IPointerExitHandler, &IPointerExitHandler::OnPointerExit>,
    DispatchTo<IPointerDownHandler, &IPointerDownHandler::OnPointerDown>,
    DispatchTo<IPointerUpHandler, &IPointerUpHandler::OnPointerUp>,
    DispatchTo<IPointerClickHandler, &IPointerClickHandler::OnPointerClick>,
    DispatchTo<IInitializePotentialDragHandler, &IInitializePotentialDragHandler::OnInitializePotentialDrag>,
    DispatchTo<IBeginDragHandler, &IBeginDragHandler::OnBeginDrag>,
    DispatchTo<IDragHandler, &IDragHandler::OnDrag>,
    DispatchTo<IEndDragHandler, &IEndDragHandler::OnEndDrag>,
    DispatchTo<IDropHandler, &IDropHandler::OnDrop>,
    DispatchTo<IScrollHandler, &IScrollHandler::OnScroll>,
    DispatchTo<ISubmitHandler, &ISubmitHandler::OnSubmit>,
};

} // namespace

bool ExecuteEvent(SceneObject* object, PointerEvent event, PointerEventData& data) {
    if (object == nullptr) {
        return false;
    }
    bool handled = false;
    for (const auto components = object->Components(); const auto& component : components) {
        // The call comes first and its result is merged with |=, so later components still get the
        // event after one has handled it.
        handled |= kDispatch[static_cast<int>(event)](*component, &data);
    }
    return handled;
}

SceneObject* FindEventHandler(SceneObject* object, PointerEvent event) {
    const auto handles = [&](const auto& component) { return kDispatch[static_cast<int>(event)](*component, nullptr); };
    // The search starts with the object itself and ends with null above the root.
    while (object != nullptr && std::ranges::none_of(object->Components(), handles)) {
        object = object->Parent();
    }
    return object;
}

} // namespace Host
