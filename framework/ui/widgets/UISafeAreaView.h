#pragma once

#include "host/ui/UIComponent.h"

#include <string_view>

namespace Orvane::Hardware {
class IDeviceInfo;
}

namespace Orvane::GUIControl {

/// Anchors its rectangle to the part of the screen that a notch leaves free, once, when it awakes.
class UISafeAreaView : public Host::UIComponent {
public:
    // Preference keys that are reserved for a custom safe area.
    static constexpr std::string_view kEnabledCustomSafeAreaKey = "CustomSafeAreaEnabled";
    static constexpr std::string_view kCustomX = "CustomSafeAreaX", kCustomY = "CustomSafeAreaY";
    static constexpr std::string_view kCustomWidth = "CustomSafeAreaWidth", kCustomHeight = "CustomSafeAreaHeight";

    void UpdateSafeArea() { ApplySafeArea(GetSafeAreaRect()); }
    /// In pixels; the zero rectangle without device information.
    [[nodiscard]] Host::Rect GetSafeAreaRect() const;
    /// The zero rectangle changes nothing.
    void ApplySafeArea(const Host::Rect& area);
    /// As it was when it was first asked for.
    [[nodiscard]] const Host::Rect& ScreenRect();

    void Awake() override;

private:
    Host::Rect m_screenRect;
    Host::Ref<Hardware::IDeviceInfo> m_deviceInfo;
};

} // namespace Orvane::GUIControl
