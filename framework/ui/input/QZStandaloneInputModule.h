#pragma once

#include "host/ui/EventSystem.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Orvane::GUIControl {

/// An input module from which any object can get copies of pointer events, wherever they happen.
class QZStandaloneInputModule : public Host::StandaloneInputModule,
                                public Host::IBeginDragHandler,
                                public Host::IDragHandler,
                                public Host::IEndDragHandler,
                                public Host::IScrollHandler,
                                public Host::IPointerEnterHandler,
                                public Host::IPointerExitHandler,
                                public Host::IPointerDownHandler,
                                public Host::IPointerUpHandler,
                                public Host::IPointerClickHandler {
public:
    struct Receiver {
        Host::Ref<Host::SceneObject> object;
        /// A bit for each layer over which it does not want to hear of events.
        std::uint32_t ignoreMask = 0;
    };

    /// Throws for a receiver that is registered for that event already.
    void RegisterEventReceiver(Host::PointerEvent event, Host::SceneObject& receiver, std::uint32_t ignoreMask = 0);
    void UnRegisterEventReceiver(Host::PointerEvent event, const Host::SceneObject& receiver);
    /// In the order of their registration; null for an event that nobody ever registered for.
    [[nodiscard]] const std::vector<Receiver>* GetRegisteredEventHandler(Host::PointerEvent event) const;

    /// False when the object or an ancestor lies on a layer of the mask.
    [[nodiscard]] static bool ValidateLastEventMask(const Host::SceneObject* object, std::uint32_t mask);
    /// Logs the names of everything under the mouse, in debug builds.
    void DebugShowObjectIsHit() const;

    void Process() override;
    void OnApplicationFocus(bool focused) override;

    void OnBeginDrag(Host::PointerEventData& data) override;
    void OnDrag(Host::PointerEventData& data) override;
    void OnEndDrag(Host::PointerEventData& data) override;
    void OnScroll(Host::PointerEventData& data) override;
    void OnPointerEnter(Host::PointerEventData& data) override;
    void OnPointerExit(Host::PointerEventData& data) override;
    void OnPointerDown(Host::PointerEventData& data) override;
    void OnPointerUp(Host::PointerEventData& data) override;
    void OnPointerClick(Host::PointerEventData& data) override;

private:
    void ExecuteForcedPointerEvents(Host::PointerEvent event, Host::PointerEventData& data);

    std::map<Host::PointerEvent, std::vector<Receiver>> m_registeredEvents;
    /// What the previous pass found under the pointer.
    Host::Ref<Host::SceneObject> m_currentOverGo;
    bool m_hasFocus = true;
};

} // namespace Orvane::GUIControl
