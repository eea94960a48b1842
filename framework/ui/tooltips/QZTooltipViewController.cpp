/*
 * Places a tooltip beside its trigger, tries other sides when it leaves the screen bounds, and
 * times its closing. Init must come before the tooltip appears, since the appearing step uses the
 * canvas, parent and trigger stored there. The close timer starts once the tooltip has appeared
 * and stops when it begins to disappear.
 */
#include "framework/ui/tooltips/QZTooltipViewController.h"

#include "framework/core/base/UiExtensions.h"
#include "framework/ui/MissingComponentException.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/ui/Canvas.h"

namespace Orvane::GUIControl {

namespace {

void RunOnce(std::function<void()>& callback) {
    // The member is emptied before the call, so a callback that leads back here doesn't run twice,
    // and one that it assigns meanwhile is kept. An empty callback is skipped.
    if (const auto taken = std::exchange(callback, nullptr)) {
        taken();
    }
}

} // namespace

void QZTooltipViewController::Describe(Host::Fields& fields) {
    UIViewController::Describe(fields);
    fields("contentTransform", m_contentTransform);
    fields("spikeTransform", m_spikeTransform);
}

void QZTooltipViewController::Init(const Host::Rect& screenBounds, Host::RectTransform& uiControllerTransform,
                                   Host::RectTransform& triggerTransform, SpikePosition spikePosition,
                                   Host::Vector3 offset, float timeToClose) {
    m_baseCanvas = Owner().GetComponent<Host::Canvas>();
    if (!m_baseCanvas) {
        throw MissingComponentException("Base transform need to have a canvas setted up correctly in inspector");
    }
    m_screenBounds = screenBounds;
    m_uiControllerTransform = uiControllerTransform;
    m_triggerTransform = triggerTransform;
    m_spikePosition = spikePosition;
    m_offset = offset;
    m_timeToClose = timeToClose;
    // Comes last, so an override can already rely on the stored settings.
    SetTooltipInfo();
}

void QZTooltipViewController::OnAppearing() {
    UIViewController::OnAppearing();
    GetTransform().SetParent(m_uiControllerTransform.Get(), Host::Keep::World);
    // Fits() needs this camera, so it is fetched before any side is tested.
    m_camera = Base::GetCamera(*m_baseCanvas);
    // The body may take its size from a text that has only just been set.
    Host::Canvas::ForceUpdateCanvases();
    SetSpikeAndPivots(m_spikePosition);
    if (!Fits()) {
        TryToRepositionAsBestFit();
    }
}

void QZTooltipViewController::OnAppeared() {
    UIViewController::OnAppeared();
    // A time of 0 or less never arms the timer. The state is read after the base call, so the
    // timer starts only if the tooltip is still shown then.
    m_closeTimed = m_timeToClose > 0 && State() == ViewState::Shown;
    m_time = 0;
}

void QZTooltipViewController::OnDisappearing() {
    m_closeTimed = false;
    UIViewController::OnDisappearing();
}

void QZTooltipViewController::OnDisappeared() {
    RunOnce(FinishHideCallback);
    UIViewController::OnDisappeared();
}

void QZTooltipViewController::LateUpdate() {
    // The time adds up only while the timer is armed, because the left operand is tested first.
    // Disarming before the callback keeps it to one firing per appearance.
    if (m_closeTimed && (m_time += Host::GetClock().DeltaTime()) >= m_timeToClose) {
        m_closeTimed = false;
        RunOnce(HideTimedCallback);
    }
}

void QZTooltipViewController::SetSpikeAndPivots(SpikePosition position) {
    switch (position) {
    case SpikePosition::Default: break;
    // This recursion ends after one level, as the list of sides to try holds only the four
    // concrete ones.
    case SpikePosition::BestFit: TryToRepositionAsBestFit(); break;
    // The pivot is the body's edge that meets the trigger: {0.5, 0} is the middle of the bottom
    // edge, so the body extends upwards from it.
    case SpikePosition::Top: TurnTo({0.5f, 0}, 0); break;
    case SpikePosition::Bottom: TurnTo({0.5f, 1}, 180); break;
    case SpikePosition::Left: TurnTo({1, 0.5f}, 90); break;
    case SpikePosition::Right: TurnTo({0, 0.5f}, 270); break;
    }
    m_contentTransform->SetLocalPosition({});
    m_spikeTransform->SetLocalPosition({});
    MoveTooltipToTriggerPosition();
}

void QZTooltipViewController::TurnTo(Host::Vector2 pivot, float spikeAngle) {
    Base::SetPivotAndAnchors(m_baseCanvas->GetRectTransform(), pivot);
    Base::SetPivotAndAnchors(*m_contentTransform, pivot);
    m_spikeTransform->SetLocalEulerAngles({0, 0, spikeAngle});
}

bool QZTooltipViewController::TryToRepositionAsBestFit() {
    for (const SpikePosition side : BestFitSpikeDirection) {
        // Skips the side first asked for. With BestFit or Default requested, nothing matches and
        // all four sides can be tried.
        if (side != m_spikePosition) {
            SetSpikeAndPivots(side);
            if (Fits()) {
                return true;
            }
        }
    }
    return false;
}

void QZTooltipViewController::MoveTooltipToTriggerPosition() {
    GetTransform().SetPosition(Base::GetWorldCenterPoint(*m_triggerTransform) + m_offset);
    GetTransform().SetLocalScale(Host::Vector3(1));
}

bool QZTooltipViewController::Fits() const {
    return !Base::IsOutOfBounds(*m_contentTransform, m_camera.Get(), m_screenBounds);
}

} // namespace Orvane::GUIControl
