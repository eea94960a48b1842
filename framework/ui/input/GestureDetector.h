#pragma once

#include "framework/core/dependency/Installer.h"
#include "host/Math.h"
#include "host/scene/Component.h"
#include "support/Event.h"

namespace Orvane::GestureDetector {

/// Reports two-finger pinches, with the fingers' places in screen pixels.
class IGestureDetector : public virtual Support::Object {
public:
    using PinchEvent = Support::Event<Host::Vector2, Host::Vector2>;

    [[nodiscard]] virtual PinchEvent& OnPinchStart() = 0;
    /// In every frame of a pinch, the first included.
    [[nodiscard]] virtual PinchEvent& OnPinch() = 0;
    [[nodiscard]] virtual Support::Event<>& OnPinchEnd() = 0;
};

/// Watches the host's touches for as long as somebody listens to `OnPinch`.
class HostGestureDetector : public Host::Component, public IGestureDetector {
public:
    PinchEvent& OnPinchStart() override { return m_onPinchStart; }
    PinchEvent& OnPinch() override { return m_onPinch; }
    Support::Event<>& OnPinchEnd() override { return m_onPinchEnd; }

    /// Reports a turn of the mouse wheel in this frame as a whole pinch, for trying things out without a touch screen.
    void SimulatePinchWithMouse();

    void Update() override;

private:
    void DetectPinch();

    PinchEvent m_onPinchStart, m_onPinch;
    Support::Event<> m_onPinchEnd;
    bool m_isPinching = false;
};

class GestureDetectorInstaller : public Dependency::ServiceInstaller {
public:
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::GestureDetector
