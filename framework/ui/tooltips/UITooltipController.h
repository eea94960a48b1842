#pragma once

#include "framework/ui/tooltips/QZTooltipViewController.h"
#include "host/ui/PointerEvents.h"
#include "host/ui/UIComponent.h"

#include <string>
#include <vector>

namespace Orvane::Hardware {
class IDeviceInfo;
}

namespace Orvane::GUIControl {

class QZStandaloneInputModule;

/// Owns the one tooltip on screen, and closes it at the next press anywhere.
class UITooltipController : public UIViewController, public Host::IPointerDownHandler {
public:
    static constexpr float DefaultAnimationTime = 1;
    /// The tag under which the container may hold the length of the default fades.
    static constexpr const char* ToolTipAnimationTime = "tooltip_animation_time";

    float AnimationTime = DefaultAnimationTime;
    bool UsePooling = true;
    /// Pixels that tooltips keep free at the left and at the bottom of the screen.
    Host::Vector2 ScreenBoundsDelta;
    Host::Ref<Hardware::IDeviceInfo> DeviceInfo;

    [[nodiscard]] bool TooltipIsShown() const { return static_cast<bool>(m_currentTooltipGO); }
    /// Closes the current one at once. A null template opens nothing.
    void ShowTooltip(Host::SceneObject* original, Host::RectTransform& trigger, SpikePosition spikePosition,
                     Host::Vector3 offset = {}, float timeToClose = 0);
    void HideTooltip(bool immediate);

    void OnPointerDown(Host::PointerEventData&) override { HideTooltip(false); }
    void Describe(Host::Fields& fields) override;
    void OnAttached() override { Host::EnsureRectTransform(Owner()); }
    void OnDestroy() override;

protected:
    void OnStart() override;

private:
    [[nodiscard]] Host::Rect ScreenBounds() const;
    void SetupDefaultFades();
    void ListenToPresses();
    void DestroyTooltip(Host::SceneObject* tooltip) const;

    /// The names of the layers on which a press leaves the tooltip open.
    std::vector<std::string> m_ignoreDispatcherMask;

    Host::Ref<Host::SceneObject> m_currentTooltipGO;
    Host::Ref<QZStandaloneInputModule> m_inputModule;
};

/// Opens a tooltip when its rectangle is pressed, held or hovered.
class QZTooltipTrigger : public Host::UIComponent,
                         public Host::IPointerEnterHandler,
                         public Host::IPointerExitHandler,
                         public Host::IPointerDownHandler,
                         public Host::IPointerUpHandler {
public:
    enum class TriggerType { Press, Hold, Hover };
    friend std::string_view EnumNames(TriggerType) { return "Press Hold Hover"; }

    Host::Ref<Host::SceneObject> Template;
    TriggerType PressType = TriggerType::Press;
    GUIControl::SpikePosition SpikePosition = GUIControl::SpikePosition::Default;
    float HoldTime = 0;
    /// In world units.
    Host::Vector3 Offset;
    /// 0 keeps it open, and so does hovering.
    float TimeToClose = 0;

    void OnPointerEnter(Host::PointerEventData&) override;
    void OnPointerExit(Host::PointerEventData&) override;
    void OnPointerDown(Host::PointerEventData&) override;
    void OnPointerUp(Host::PointerEventData&) override { m_holding = false; }

    void Describe(Host::Fields& fields) override;
    void Start() override;
    void LateUpdate() override;

private:
    void Open();

    Host::Ref<UITooltipController> m_tooltipController;
    bool m_hovering = false, m_holding = false;
    float m_time = 0;
};

} // namespace Orvane::GUIControl
