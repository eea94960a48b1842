/*
 * Turns pointer and key input into control states and values, and shows them by tint, scale,
 * anchors and text. `Selectable` keeps whether it is held and hovered and when that last changed;
 * its `Affect` derives the look from these while the canvas is drawn, so no update is needed for
 * the animation. The other controls build on it, and ask `Accepts` before they act on a click or
 * drag. A changed value is stored and shown first, and listeners are told afterwards.
 */
#include "host/ui/Controls.h"

#include "host/Clock.h"
#include "host/animation/Ease.h"
#include "host/input/Input.h"
#include "host/ui/EventSystem.h"
#include "support/Text.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Host {

namespace {

constexpr float kSinkSeconds = 0.06f;
constexpr float kRiseSeconds = 0.18f;

// An empty reference is passed over, so the parts of a control shown this way are optional.
void ShowIf(const Ref<SceneObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

/// The printable characters of a text, up to a limit.
std::string SingleLine(std::string_view text, int limit) {
    // A limit of zero or less means none. Characters below the space are dropped without being
    // counted: "ab", a line break and "cd" with limit 3 give "abc".
    std::string line;
    for (int count = 0; !text.empty() && (limit <= 0 || count < limit);) {
        if (const char32_t character = Support::TakeCodePoint(text); character >= U' ') {
            Support::AppendUtf8(line, character);
            ++count;
        }
    }
    return line;
}

// Reads from the front, since a UTF-8 character can take several bytes: for "aé", three bytes
// long, the last start is 1 and "a" remains. Empty text stays empty. The result points into the
// argument's storage.
std::string_view WithoutLastCharacter(std::string_view text) {
    std::size_t lastStart = 0;
    for (std::string_view rest = text; !rest.empty(); Support::TakeCodePoint(rest)) {
        lastStart = text.size() - rest.size();
    }
    return text.substr(0, lastStart);
}

} // namespace

bool Selectable::IsInteractable() const {
    // One enabled group that is not interactable, on the object or anywhere above, is enough to
    // block it; a group further in cannot lift that.
    for (const SceneObject* object = &Owner(); interactable && object != nullptr; object = object->Parent()) {
        if (const auto* group = object->GetComponent<CanvasGroup>();
            group && group->Enabled() && !group->interactable) {
            return false;
        }
    }
    return interactable;
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (Accepts(data)) {
        SetPointerState(true, true);
    }
}

void Selectable::OnPointerUp(PointerEventData& data) {
    // `Accepts` is not asked here, so a control that was disabled while held is still released.
    if (data.button == InputButton::Left) {
        SetPointerState(false, m_hovered);
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    SetPointerState(m_held, true);
}

void Selectable::OnPointerExit(PointerEventData&) {
    SetPointerState(m_held, false);
}

void Selectable::Affect(CanvasState& state) const {
    // Hit testing leaves the state alone, so the area that takes the pointer does not shrink or
    // grow with the animation.
    if (!state.drawing) {
        return;
    }
    if (!IsInteractable()) {
        state.tint = state.tint * disabledColor;
        return;
    }
    if (IsPressed()) {
        state.tint = state.tint * pressedColor;
    }
    // Scales around the center of the rectangle and not the world's origin: with the center at x =
    // 100 and scale 0.9, a point at 110 goes to 109. `Walk` hands the matrix on, so the children
    // scale along.
    if (const float scale = ShownScale(); scale != 1) {
        const Vector3 center = GetRectTransform().WorldCenter();
        state.worldToScreen =
            glm::translate(glm::scale(glm::translate(state.worldToScreen, center), Vector3(scale)), -center);
    }
}

void Selectable::Describe(Fields& fields) {
    fields("interactable", interactable);
    fields("hoverScale", hoverScale);
    fields("pressedScale", pressedScale);
    fields("pressedColor", pressedColor);
    fields("disabledColor", disabledColor);
}

void Selectable::OnDisable() {
    m_held = m_hovered = false;
    // With nothing held or hovered the target is 1 as well, so the control shows at rest at once,
    // whatever time the last change had.
    m_scaleAtChange = 1;
}

bool Selectable::Accepts(const PointerEventData& data) const {
    return data.button == InputButton::Left && IsActiveAndEnabled() && IsInteractable();
}

// The scale is computed from the time since the last change. Pressing from 1 towards 0.9 shows
// 0.95 after 0.03 seconds.
float Selectable::ShownScale() const {
    const auto elapsed = static_cast<float>(GetClock().RealTime() - m_changedAt);
    if (IsPressed()) {
        return Lerp(m_scaleAtChange, pressedScale, elapsed / kSinkSeconds);
    }
    const float target = m_hovered ? hoverScale : 1;
    // The `OutBack` curve goes past 1 before it settles, so the interpolation must not be clamped.
    return elapsed >= kRiseSeconds
               ? target
               : LerpUnclamped(m_scaleAtChange, target, Evaluate(Ease::OutBack, elapsed / kRiseSeconds));
}

// The starting scale has to be read before the time and flags are set, because `ShownScale`
// depends on them; otherwise the animation would jump.
void Selectable::SetPointerState(bool held, bool hovered) {
    // Even the shortest tap springs back from the full depth.
    m_scaleAtChange = IsPressed() ? pressedScale : ShownScale();
    m_changedAt = GetClock().RealTime();
    m_held = held;
    m_hovered = hovered;
}

void Button::OnPointerClick(PointerEventData& data) {
    if (Accepts(data)) {
        // What the button does may close its popup over the board, which reads the pointer itself.
        GetInput().TakePointerPress();
        Press();
    }
}

void Button::OnSubmit(PointerEventData& data) {
    // The qualified name keeps to this class's click even if a derived class overrides it.
    // `Accepts` still applies, so the data must carry the left button.
    Button::OnPointerClick(data);
}

void Button::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("onClick", m_onClick);
}

void Button::Press() {
    // The handlers bound through the description run before the code that subscribed to `Clicked`.
    m_onClick.Invoke(Owner());
    Clicked.Raise();
}

void Toggle::SetIsOn(bool on) {
    // Setting the present value again tells nobody, so a listener that sets the same value back
    // causes no loop.
    if (on != m_isOn) {
        SetIsOnWithoutNotify(on);
        m_onValueChanged.Invoke(Owner(), on);
        ValueChanged.Raise(on);
    }
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowIf(m_on, on);
    ShowIf(m_off, !on);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (Accepts(data)) {
        SetIsOn(!m_isOn);
    }
}

void Toggle::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("isOn", m_isOn);
    fields("on", m_on);
    fields("off", m_off);
    fields("onValueChanged", m_onValueChanged);
}

void Slider::SetValue(float value) {
    // Rounding comes before the limits, so a fractional limit can still be the result: 2.6 in a
    // range up to 2.5 rounds to 3 and ends at 2.5. If the limits are crossed, the minimum wins.
    value = std::max(m_minValue, std::min(m_wholeNumbers ? std::round(value) : value, m_maxValue));
    const bool changed = std::exchange(m_value, value) != value;
    // Runs even for an unchanged value, because the range may have changed: 5 moves from half to a
    // quarter when the range 0 to 10 becomes 0 to 20, and no event is raised.
    ShowValue();
    if (changed) {
        m_onValueChanged.Invoke(Owner(), value);
        ValueChanged.Raise(value);
    }
}

void Slider::SetRange(float min, float max) {
    m_minValue = min;
    m_maxValue = max;
    SetValue(m_value);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (m_handle) {
        Selectable::OnPointerDown(data);
        // The value jumps to the pressed place at once, without waiting for a movement.
        OnDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    const RectTransform* track = m_handle ? RectTransform::Of(m_handle->Parent()) : nullptr;
    if (track == nullptr || !Accepts(data)) {
        return;
    }
    if (const auto local = track->ScreenToLocalPoint(data.position, data.PressEventCamera())) {
        const Rect& rect = track->GetRect();
        // On a track from -100 to 100, a pointer at 50 is at share 0.75, which gives 7.5 in a
        // range of 0 to 10, or 8 with whole numbers.
        SetValue(Lerp(m_minValue, m_maxValue, InverseLerp(rect.Min().x, rect.Max().x, local->x)));
    }
}

void Slider::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("value", m_value);
    fields("minValue", m_minValue);
    fields("maxValue", m_maxValue);
    fields("wholeNumbers", m_wholeNumbers);
    fields("fill", m_fill);
    fields("handle", m_handle);
    fields("onValueChanged", m_onValueChanged);
}

void Slider::ShowValue() {
    const float share = NormalizedValue();
    if (m_fill) {
        m_fill->SetAnchors({0, m_fill->AnchorMin().y}, {share, m_fill->AnchorMax().y});
    }
    if (m_handle) {
        // Both horizontal anchors lie at the share, so the handle moves without stretching, while
        // the fill above stretches from 0. The vertical anchors stay as they were.
        m_handle->SetAnchors({share, m_handle->AnchorMin().y}, {share, m_handle->AnchorMax().y});
    }
}

void InputField::SetText(std::string_view text) {
    // The text is filtered into a copy before the comparison. So input that filters down to the
    // present text raises nothing, and `text` may point into `m_text`, as it does for Backspace.
    if (std::string line = SingleLine(text, characterLimit); line != m_text) {
        m_text = line;
        ShowText();
        ValueChanged.Raise(line);
    }
}

void InputField::Focus() {
    if (EventSystem* events = EventSystem::Current()) {
        // The selection is needed for the focus to last: `Update` ends the editing as soon as
        // another object is selected.
        events->SetSelectedObject(&Owner());
        m_focused = true;
        ShowText();
    }
}

void InputField::Unfocus() {
    // The flag is cleared before the listeners run, so a nested call does nothing and the end is
    // told once. They get a copy, which stays the same if one of them sets the text.
    if (std::exchange(m_focused, false)) {
        ShowText();
        const std::string text = m_text;
        m_onEndEdit.Invoke(Owner(), text);
        EditEnded.Raise(text);
    }
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (Accepts(data)) {
        Focus();
    }
}

void InputField::Describe(Fields& fields) {
    Selectable::Describe(fields);
    fields("text", m_text);
    fields("characterLimit", characterLimit);
    fields("label", m_label);
    fields("placeholder", m_placeholder);
    fields("onEndEdit", m_onEndEdit);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Ends the editing without `EditEnded`, unlike `Unfocus`.
    m_focused = false;
}

void InputField::Update() {
    if (!m_focused) {
        return;
    }
    const Input& input = GetInput();
    // Backspace goes before the typed text, so when both come in one frame it removes an old
    // character and not the new one.
    if (input.WasPressed(Key::Backspace)) {
        SetText(WithoutLastCharacter(m_text));
    }
    if (!input.TypedText().empty()) {
        SetText(m_text + input.TypedText());
    }
    const EventSystem* events = EventSystem::Current();
    // Checked after the typing, so text from the same frame is part of what `EditEnded` reports.
    // Escape keeps the text just as Enter does.
    if (input.WasPressed(Key::Enter) || input.WasPressed(Key::Escape) || events == nullptr ||
        events->SelectedObject() != &Owner()) {
        Unfocus();
    }
}

void InputField::ShowText() {
    if (m_label) {
        // The cursor mark goes into the label alone and never into `m_text`, so it is not counted
        // against the limit or reported.
        m_label->SetText(m_focused ? m_text + "|" : m_text);
    }
    ShowIf(m_placeholder, m_text.empty() && !m_focused);
}

} // namespace Host
