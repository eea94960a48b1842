#pragma once

#include "host/scene/Messages.h"
#include "host/ui/Graphic.h"
#include "host/ui/PointerEvents.h"
#include "support/Event.h"

#include <string>

namespace Host {

/// The base of controls. It takes the pointer anywhere in its rectangle; everything on it swells under the mouse, sinks
/// when pressed and greys when it cannot be used. That is only how it is drawn: transforms and colours do not change.
class Selectable : public UIComponent,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    float hoverScale = 1.03f;
    float pressedScale = 0.93f;
    Color pressedColor{0.88f, 0.88f, 0.88f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 1};

    /// Also asks the canvas groups above it.
    [[nodiscard]] bool IsInteractable() const;
    /// While the pointer that pressed it is down and over it.
    [[nodiscard]] bool IsPressed() const { return m_held && m_hovered; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

    void Affect(CanvasState& state) const override;
    [[nodiscard]] bool IsRaycastTarget() const override { return true; }
    void Describe(Fields& fields) override;
    void OnDisable() override;

protected:
    /// Whether this is the main button or a finger, on a control that can be used.
    [[nodiscard]] bool Accepts(const PointerEventData& data) const;
    /// For controls that keep their size.
    void KeepStill() { hoverScale = pressedScale = 1; }

private:
    [[nodiscard]] float ShownScale() const;
    void SetPointerState(bool held, bool hovered);

    bool m_held = false;
    bool m_hovered = false;
    float m_scaleAtChange = 1;
    double m_changedAt = 0;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// Raised after the calls that content binds under "onClick".
    Support::Event<> Clicked;

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit(PointerEventData& data) override;
    void Describe(Fields& fields) override;

private:
    void Press();

    MessageBindings m_onClick;
};

/// A switch. It shows one of two objects.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Support::Event<bool> ValueChanged;

    [[nodiscard]] bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& data) override;
    void Describe(Fields& fields) override;
    void OnEnable() override { SetIsOnWithoutNotify(m_isOn); }

private:
    bool m_isOn = false;
    Ref<SceneObject> m_on, m_off;
    MessageBindings m_onValueChanged;
};

/// A value along a horizontal track. Without a handle it is a progress bar, which takes no input.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Slider() { KeepStill(); }

    Support::Event<float> ValueChanged;

    [[nodiscard]] float Value() const { return m_value; }
    /// Clamped to the range.
    void SetValue(float value);
    void SetRange(float min, float max);
    [[nodiscard]] float NormalizedValue() const { return InverseLerp(m_minValue, m_maxValue, m_value); }

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnDrag(PointerEventData& data) override;
    void Describe(Fields& fields) override;
    void OnEnable() override { ShowValue(); }

private:
    void ShowValue();

    float m_value = 0, m_minValue = 0, m_maxValue = 1;
    bool m_wholeNumbers = false;
    /// The fill reaches from its parent's left edge to the value, and the handle rides there in its parent.
    Ref<RectTransform> m_fill, m_handle;
    MessageBindings m_onValueChanged;
};

/// One line of text to type in. A click gives it the keyboard; Enter, Escape or a press elsewhere takes it away.
class InputField : public Selectable, public IPointerClickHandler {
public:
    InputField() { KeepStill(); }

    Support::Event<const std::string&> ValueChanged;
    Support::Event<const std::string&> EditEnded;

    /// In characters; 0 for none.
    int characterLimit = 0;

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    void SetText(std::string_view text);
    [[nodiscard]] bool IsFocused() const { return m_focused; }
    void Focus();
    void Unfocus();

    void OnPointerClick(PointerEventData& data) override;
    void Describe(Fields& fields) override;
    void OnEnable() override { ShowText(); }
    void OnDisable() override;
    void Update() override;

private:
    void ShowText();

    std::string m_text;
    bool m_focused = false;
    Ref<Text> m_label;
    Ref<SceneObject> m_placeholder;
    MessageBindings m_onEndEdit;
};

} // namespace Host
