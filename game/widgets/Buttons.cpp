/*
 * Handles pointer and focus input and reports it: script events for clicks and focus, analytics
 * for clicks on game buttons. A game button registers as the pressed one on pointer down, and
 * until it is released other game buttons ignore pointer down and clicks. The press therefore has
 * to end on each path: by a click, by a pointer up that brings no click, or by being disabled.
 */
#include "game/widgets/Buttons.h"

#include "framework/core/dependency/Services.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/tracking/TrackManager.h"
#include "host/assets/Fields.h"

using Orvane::Dependency::Services;

namespace {

void RaiseScriptEvent(const std::string& name, std::string_view key, const std::string& id) {
    if (const auto processor = Services::Resolve<Orvane::ScriptEvents::IScriptEventProcessor>()) {
        processor->Process(name, Orvane::Attributes::AttrDic{{key, id}});
    }
}

} // namespace

namespace Orvane::GUIControl {

void QZButton::Awake() {
    Button::Awake();
    OnAwake();
}

void QZButton::Start() {
    Button::Start();
    // OnStarted runs before the id is taken, so at the first start ButtonId is still empty in it.
    // The name is copied, so a later rename does not reach the events.
    OnStarted();
    m_buttonId = Name();
}

void QZButton::OnPointerClick(Host::PointerEventData& data) {
    if (CanHandleTouch() && Accepts(data)) {
        Button::OnPointerClick(data);
        RaiseScriptEvent("event_condition_click", "button_id", m_buttonId);
    }
}

void QZButton::OnSubmit(Host::PointerEventData& data) {
    if (CanHandleTouch()) {
        Button::OnSubmit(data);
    }
}

} // namespace Orvane::GUIControl

namespace M3Core {
namespace UI {

void PPButton::OnStarted() {
    m_screens = Services::Resolve<ScreensController>().get();
}

void PPButton::OnPointerDown(Host::PointerEventData& data) {
    if (IsAnotherPressed() || !Accepts(data)) {
        return;
    }
    QZButton::OnPointerDown(data);
    if (m_screens) {
        m_screens->SetAsPressedButton(*this);
    }
}

void PPButton::OnPointerUp(Host::PointerEventData& data) {
    QZButton::OnPointerUp(data);
    // The press is kept when a click will follow, because OnPointerClick drops a click from a
    // button that is no longer the pressed one. Otherwise it ends here.
    if (!m_pointerIsOver || data.dragging || !data.eligibleForClick) {
        Release();
    }
}

void PPButton::OnPointerEnter(Host::PointerEventData& data) {
    if (!IsAnotherPressed()) {
        QZButton::OnPointerEnter(data);
    }
    m_pointerIsOver = true;
}

void PPButton::OnPointerExit(Host::PointerEventData& data) {
    if (!IsAnotherPressed()) {
        QZButton::OnPointerExit(data);
        m_pointerIsOver = false;
    }
}

void PPButton::OnPointerClick(Host::PointerEventData& data) {
    if (m_screens && !m_screens->IsThisThePressedButton(*this)) {
        return;
    }
    // Gives up the press before the click handlers run, so they do not find this button still
    // held.
    Release();
    QZButton::OnPointerClick(data);
    if (const auto tracker = Services::Resolve<TrackManager>(); tracker && CanHandleTouch()) {
        tracker->ClickButton(ButtonId());
    }
}

// A button that vanishes under the pointer gets no click, and would block all others for good.
void PPButton::OnDisable() {
    QZButton::OnDisable();
    m_pointerIsOver = false;
    Release();
}

bool PPButton::IsAnotherPressed() const {
    return m_screens && m_screens->IsThereAPressedButton() && !m_screens->IsThisThePressedButton(*this);
}

void PPButton::Release() {
    if (m_screens) {
        m_screens->ReleaseButtonSetAsPressed(*this);
    }
}

} // namespace UI

void TarnInputField::Describe(Host::Fields& fields) {
    fields("inputField", m_inputField);
}

void TarnInputField::Update() {
    // Stores the new state and gets back the old one, so the event marks a gain of focus: false to
    // true raises it, true to true does not.
    const bool wasFocused = std::exchange(m_focused, m_inputField->IsFocused());
    if (m_focused && !wasFocused) {
        RaiseScriptEvent("event_condition_focus", "object_id", m_inputField->Name());
    }
}

} // namespace M3Core
