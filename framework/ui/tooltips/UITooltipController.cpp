/*
 * Keeps one tooltip current and lets triggers open and close it. A trigger turns a hover, press or
 * hold into ShowTooltip, which closes the current tooltip, makes a copy of the template, places it
 * against the trigger's rectangle and shows it. A press, the tooltip's timer and the pointer
 * leaving all close it through HideTooltip, whose finish callback recycles or destroys the object.
 * UsePooling must keep its value while a tooltip lives, since it is read when the object is made
 * and again when it is given up.
 */
#include "framework/ui/tooltips/UITooltipController.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/pooling/HostObjectPool.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/ui/input/QZStandaloneInputModule.h"
#include "framework/ui/transitions/FrameAnimations.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"

namespace Orvane::GUIControl {

using Dependency::Services;
using Pooling::HostObjectPool;

void UITooltipController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("usePooling", UsePooling);
    fields("screenBoundsDelta", ScreenBoundsDelta);
    fields("ignoreDispatcherMask", m_ignoreDispatcherMask);
}

void UITooltipController::OnStart() {
    UIViewController::OnStart();
    SetupDefaultFades();
    ListenToPresses();
}

// Asked for anew each time, since a window can be resized.
Host::Rect UITooltipController::ScreenBounds() const {
    // With a delta of (10, 20) on a 1920 by 1080 screen, the corners are (10, 20) and (1920,
    // 1080). The host's screen size serves when no DeviceInfo is set.
    return Host::Rect::FromCorners(ScreenBoundsDelta, DeviceInfo ? DeviceInfo->ScreenSize() : Host::GetScreen().Size());
}

void UITooltipController::SetupDefaultFades() {
    // Replaces whatever AnimationTime held before the start. A fade is made only where no factory
    // is set, so an assigned factory wins over the default.
    AnimationTime = Services::Resolve<float>(ToolTipAnimationTime, DefaultAnimationTime);
    if (!AppearAnimationFactory) {
        AppearAnimation = std::make_shared<FadeAnimation>(AnimationTime, 0.0f, 1.0f);
    }
    if (!DisappearAnimationFactory) {
        DisappearAnimation = std::make_shared<FadeAnimation>(AnimationTime, 1.0f, 0.0f);
    }
}

void UITooltipController::ListenToPresses() {
    m_inputModule = Services::Resolve<QZStandaloneInputModule>().get();
    if (!m_inputModule) {
        return;
    }
    std::uint32_t mask = 0;
    for (const std::string& layer : m_ignoreDispatcherMask) {
        // One bit per layer: layers 5 and 8 give 32 | 256 = 288. An empty list leaves the mask at
        // 0.
        mask |= 1u << Host::LayerNamed(layer);
    }
    m_inputModule->RegisterEventReceiver(Host::PointerEvent::Down, Owner(), mask);
}

void UITooltipController::OnDestroy() {
    // The reference is empty when no input module was found at the start, and then nothing was
    // registered.
    if (m_inputModule) {
        m_inputModule->UnRegisterEventReceiver(Host::PointerEvent::Down, Owner());
    }
    UIViewController::OnDestroy();
}

void UITooltipController::ShowTooltip(Host::SceneObject* original, Host::RectTransform& trigger,
                                      SpikePosition spikePosition, Host::Vector3 offset, float timeToClose) {
    HideTooltip(true);
    // HideTooltip has emptied the field, so it is set here only if something opened another
    // tooltip during that hide. The newer one then stays.
    if (original == nullptr || m_currentTooltipGO) {
        return;
    }
    m_currentTooltipGO = UsePooling ? HostObjectPool::Spawn(original) : &Host::Instantiate(*original);
    auto* tooltip = m_currentTooltipGO ? m_currentTooltipGO->GetComponent<QZTooltipViewController>() : nullptr;
    if (tooltip == nullptr) {
        return;
    }
    // The timed close takes the same path as a press, so it also plays the disappear animation
    // when the tooltip is stable.
    tooltip->HideTimedCallback = Support::Weakly(this, [this] { HideTooltip(false); });
    tooltip->Init(ScreenBounds(), *Host::RectTransform::Of(Owner()), trigger, spikePosition, offset, timeToClose);
    tooltip->SetupAppearAnimation(AppearAnimationFactory.get(), AppearAnimation);
    tooltip->Show();
}

void UITooltipController::HideTooltip(bool immediate) {
    // The field is emptied first, so TooltipIsShown is false while the tooltip still fades out,
    // and a second call finds nothing to hide.
    const auto object = std::exchange(m_currentTooltipGO, {});
    auto* tooltip = object ? object->GetComponent<QZTooltipViewController>() : nullptr;
    if (tooltip == nullptr) {
        return;
    }
    if (tooltip->IsStable()) {
        tooltip->SetupDisappearAnimation(DisappearAnimationFactory.get(), DisappearAnimation);
    }
    // Set before hiding starts, so that it is in place however soon the hide finishes. It holds
    // the object itself because the field is already empty.
    tooltip->FinishHideCallback = Support::Weakly(this, [this, object] { DestroyTooltip(object.Get()); });
    // A tooltip that is not stable skips the disappear animation and goes at once, even if
    // immediate is false.
    if (immediate || !tooltip->IsStable()) {
        tooltip->HideImmediate();
    } else {
        tooltip->Hide();
    }
}

void UITooltipController::DestroyTooltip(Host::SceneObject* tooltip) const {
    if (tooltip == nullptr) {
        return;
    }
    if (UsePooling) {
        HostObjectPool::Recycle(tooltip);
    } else {
        Base::DestroyAnyway(*tooltip);
    }
}

void QZTooltipTrigger::Describe(Host::Fields& fields) {
    UIComponent::Describe(fields);
    fields("template", Template);
    fields("pressType", PressType);
    fields("spikePosition", SpikePosition);
    fields("holdTime", HoldTime);
    fields("offset", Offset);
    fields("timeToClose", TimeToClose);
}

void QZTooltipTrigger::Start() {
    m_tooltipController = Services::Resolve<UITooltipController>().get();
    if (!m_tooltipController) {
        throw Support::InvalidOperationException("Could not find UI Tooltip Controller");
    }
    // Needed only when the controller pools, since ShowTooltip then spawns the template from
    // HostObjectPool instead of instantiating it.
    if (m_tooltipController->UsePooling) {
        HostObjectPool::CreatePool(Template.Get(), 1);
    }
}

void QZTooltipTrigger::OnPointerEnter(Host::PointerEventData&) {
    // The exchange lets repeated enters open the tooltip once until the pointer leaves.
    if (PressType == TriggerType::Hover && !std::exchange(m_hovering, true)) {
        Open();
    }
}

void QZTooltipTrigger::OnPointerExit(Host::PointerEventData&) {
    if (PressType == TriggerType::Hover && std::exchange(m_hovering, false) && m_tooltipController) {
        m_tooltipController->HideTooltip(false);
    }
}

void QZTooltipTrigger::OnPointerDown(Host::PointerEventData&) {
    if (PressType == TriggerType::Press) {
        Open();
    } else if (PressType == TriggerType::Hold) {
        m_holding = true;
        m_time = 0;
    }
}

void QZTooltipTrigger::LateUpdate() {
    // Time is added only during a hold. With a HoldTime of 0.5 and frames of 0.2 it opens on the
    // third frame, at 0.6. Clearing m_holding makes one hold open it once.
    if (m_holding && (m_time += Host::GetClock().DeltaTime()) >= HoldTime) {
        m_holding = false;
        Open();
    }
}

void QZTooltipTrigger::Open() {
    if (m_tooltipController) {
        m_tooltipController->ShowTooltip(Template.Get(), GetRectTransform(), SpikePosition, Offset,
                                         PressType == TriggerType::Hover ? 0 : TimeToClose);
    }
}

} // namespace Orvane::GUIControl
