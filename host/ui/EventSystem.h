#pragma once

#include "host/ui/PointerEvents.h"

#include <array>
#include <map>
#include <vector>

namespace Host {

struct Touch;

/// Runs the input module on its object once a frame. UI takes no input without one.
class EventSystem : public Component {
public:
    /// The oldest enabled one, which is the only one that runs; null when there is none.
    [[nodiscard]] static EventSystem* Current();
    /// A new object with an event system and the standard module.
    static EventSystem& CreateObject();

    /// How far a pointer moves before it drags.
    int pixelDragThreshold = 10;

    /// Replaces `results` by everything under the pointer, the topmost first.
    void RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const;
    /// The topmost hit at a screen point; its object is null when there is none.
    [[nodiscard]] RaycastResult RaycastAt(Vector2 position) const;
    /// Whether the mouse, or the finger of that id, is over something that takes pointers.
    [[nodiscard]] bool IsPointerOverObject(int pointerId = -1) const;

    [[nodiscard]] SceneObject* SelectedObject() const { return m_selected.Get(); }
    void SetSelectedObject(SceneObject* object) { m_selected = object; }

    void Describe(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<SceneObject> m_selected;
};

enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

/// What each mouse button did in this frame.
class MouseState {
public:
    struct Button {
        FramePressState state = FramePressState::NotChanged;
        PointerEventData* data = nullptr;
    };

    void SetButtonState(InputButton button, FramePressState state, PointerEventData& data) {
        m_buttons[static_cast<std::size_t>(button)] = {state, &data};
    }
    [[nodiscard]] const Button& GetButtonState(InputButton button) const {
        return m_buttons[static_cast<std::size_t>(button)];
    }

private:
    std::array<Button, 3> m_buttons;
};

/// Turns touches or, in a frame without any, the mouse into pointer events. Presses, releases, clicks, drops, the
/// start and end of a possible drag, scrolling and a lifted finger's exit then go a second time to the module's own
/// object, so that a subclass can listen to all of them by implementing the handlers.
class StandaloneInputModule : public Component {
public:
    static constexpr int kMouseLeftId = -1, kMouseRightId = -2, kMouseMiddleId = -3;
    /// How long, in real seconds, what lies under a mouse that neither moves nor scrolls nor presses a button is taken
    /// to be what lay there when it was last looked up. Looking costs a walk over every canvas, an eighth of a frame of
    /// the map at rest; what moves under a still mouse is entered and left a little late at most.
    static constexpr double kStillMouseLookInterval = 0.2;

    /// Once a frame.
    virtual void Process();

    /// Ends every press and drag without a click.
    void ReleaseAll();

    /// Null for a pointer that has not been seen.
    [[nodiscard]] const PointerEventData* FindPointerData(int pointerId) const;

    void OnDisable() override { ReleaseAll(); }
    void OnApplicationFocus(bool focused) override;

protected:
    [[nodiscard]] EventSystem& GetEventSystem() const;
    /// The object under the mouse, or under the finger that was handled last. It is set before the events go out.
    [[nodiscard]] SceneObject* FocusedObject() const { return m_focused.Get(); }

    /// Override it to stand in for the real mouse.
    virtual const MouseState& GetMousePointerEventData(int pointerId);

    /// Made on first use, at `position`.
    PointerEventData& GetPointerData(int pointerId, Vector2 position = {});
    /// Sets the position and the delta, and looks what lies there.
    void MovePointer(PointerEventData& data, Vector2 position) const;
    /// Fills `state` from the left button's data. The other two buttons share its position and follow the real mouse.
    void FillMouseState(MouseState& state, PointerEventData& left, FramePressState leftState);
    [[nodiscard]] static FramePressState StateForMouseButton(InputButton button);

private:
    void ProcessTouch(const Touch& touch);
    void ProcessMouse();
    void ProcessButton(const MouseState::Button& button);
    void Press(PointerEventData& data);
    void Drag(PointerEventData& data);
    void Release(PointerEventData& data);
    void Deliver(SceneObject* target, PointerEvent event, PointerEventData& data);

    /// Whether what lay under the mouse when it was last looked up stands for what lies there now.
    [[nodiscard]] bool MouseLookStands(const PointerEventData& left) const;

    std::map<int, PointerEventData> m_pointers;
    MouseState m_realMouse;
    Ref<SceneObject> m_focused;
    /// The real time of the mouse's last look-up.
    std::optional<double> m_mouseLookedAt;
};

} // namespace Host
