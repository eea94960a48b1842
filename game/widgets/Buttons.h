#pragma once

#include "game/core/Forward.h"
#include "host/ui/Controls.h"

#include <string>

namespace Orvane::GUIControl {

/// A button that also announces its clicks as the script event "event_condition_click", under its object's name.
class QZButton : public Host::Button {
public:
    /// Whether clicks and submits are acted on.
    [[nodiscard]] virtual bool CanHandleTouch() const { return true; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override { OnDestroyed(); }
    void OnPointerClick(Host::PointerEventData& data) override;
    void OnSubmit(Host::PointerEventData& data) override;

protected:
    virtual void OnAwake() {}
    virtual void OnStarted() {}
    virtual void OnDestroyed() {}

    [[nodiscard]] const std::string& ButtonId() const { return m_buttonId; }

private:
    std::string m_buttonId;
};

} // namespace Orvane::GUIControl

namespace M3Core {

namespace UI {

/// The base of every game button: only one is pressed at a time, and each click goes to analytics.
class PPButton : public Orvane::GUIControl::QZButton {
public:
    void OnPointerDown(Host::PointerEventData& data) override;
    void OnPointerUp(Host::PointerEventData& data) override;
    void OnPointerEnter(Host::PointerEventData& data) override;
    void OnPointerExit(Host::PointerEventData& data) override;
    void OnPointerClick(Host::PointerEventData& data) override;
    void OnDisable() override;

protected:
    void OnStarted() override;

private:
    [[nodiscard]] bool IsAnotherPressed() const;
    void Release();

    Host::Ref<ScreensController> m_screens;
    bool m_pointerIsOver = false;
};

} // namespace UI

/// Raises the script event "event_condition_focus" when its text input gets the keyboard.
class TarnInputField : public Host::Component {
public:
    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    Host::Ref<Host::InputField> m_inputField;
    bool m_focused = false;
};

} // namespace M3Core
