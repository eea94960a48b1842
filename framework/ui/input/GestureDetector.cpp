/*
 * Polls the touches in each frame and turns them into pinch events. m_isPinching carries the state
 * between frames, so that start and end are raised once per pinch.
 */
#include "framework/ui/input/GestureDetector.h"

#include "framework/core/dependency/HostComponentBinding.h"
#include "host/input/Input.h"

namespace Orvane::GestureDetector {

using Host::Vector2;

void HostGestureDetector::Update() {
    if (m_onPinch.HasHandlers()) {
        DetectPinch();
    }
}

void HostGestureDetector::DetectPinch() {
    const auto touches = Host::GetInput().Touches();
    // Exactly two touches: a third finger ends the pinch just as lifting one does.
    if (touches.size() == 2) {
        if (!std::exchange(m_isPinching, true)) {
            m_onPinchStart.Raise(touches[0].position, touches[1].position);
        }
        m_onPinch.Raise(touches[0].position, touches[1].position);
    } else if (std::exchange(m_isPinching, false)) {
        m_onPinchEnd.Raise();
    }
}

void HostGestureDetector::SimulatePinchWithMouse() {
    const float wheel = Host::GetInput().ScrollDelta().y;
    if (wheel == 0) {
        return;
    }
    const Vector2 mouse = Host::GetInput().PointerPosition();
    m_onPinchStart.Raise(mouse - 1.0f, mouse + 1.0f);
    // The wheel moves the second point on both axes: a turn of 1 widens the gap from (2, 2) to (3,
    // 3), a zoom of 1.5.
    m_onPinch.Raise(mouse - 1.0f, mouse + 1.0f + wheel);
    m_onPinchEnd.Raise();
}

void GestureDetectorInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.BindHostComponent<HostGestureDetector>();
    container.Bind<IGestureDetector>().ToLookup<HostGestureDetector>();
}

} // namespace Orvane::GestureDetector
