/*
 * Turns the device's safe area from pixels into anchors, which are fractions of the screen. The
 * device information has to be resolved before the first update, or the area is the zero
 * rectangle.
 */
#include "framework/ui/widgets/UISafeAreaView.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "host/render/Screen.h"

namespace Orvane::GUIControl {

using Host::Rect;

void UISafeAreaView::Awake() {
    m_deviceInfo = Dependency::Services::Resolve<Hardware::IDeviceInfo>().get();
    UpdateSafeArea();
}

Rect UISafeAreaView::GetSafeAreaRect() const {
    return m_deviceInfo ? m_deviceInfo->SafeAreaRectSize() : Rect();
}

const Rect& UISafeAreaView::ScreenRect() {
    // The zero rectangle marks a size not yet read.
    if (m_screenRect == Rect()) {
        m_screenRect = Rect::FromCorners({}, m_deviceInfo ? m_deviceInfo->ScreenSize() : Host::GetScreen().Size());
    }
    return m_screenRect;
}

void UISafeAreaView::ApplySafeArea(const Rect& area) {
    const Host::Vector2 screen = ScreenRect().Size();
    if (area != Rect() && screen.x > 0 && screen.y > 0) {
        // On a 1000 by 2000 screen, an area from (0, 100) to (1000, 2000) gives anchors (0, 0.05)
        // and (1, 1).
        GetRectTransform().SetAnchors(area.Min() / screen, area.Max() / screen);
    }
}

} // namespace Orvane::GUIControl
