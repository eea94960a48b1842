#pragma once

#include "host/ui/Raycaster.h"

#include <vector>

namespace Host {

enum class InputButton { Left, Right, Middle };

/// One mouse button or finger. Positions are screen pixels.
struct PointerEventData {
    /// A finger's id, or -1, -2 and -3 for the left, right and middle mouse button.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 scrollDelta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object under the pointer and its ancestors, the innermost first.
    std::vector<Ref<SceneObject>> hovered;
    /// Who took the press, and who takes the drag.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> pointerDrag;
    bool isDown = false;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    [[nodiscard]] Camera* PressEventCamera() const { return pointerPressRaycast.camera.Get(); }
};

// A component gets an event by implementing its interface. An event goes to the nearest object, from the one that was
// hit upwards, that has an enabled handler for it; entering and leaving go to all of them.

class IPointerEnterHandler : public virtual Support::Object {
public:
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler : public virtual Support::Object {
public:
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

class IPointerDownHandler : public virtual Support::Object {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

/// Goes to whoever took the press, wherever it ends. A drag by another object ends the press early.
class IPointerUpHandler : public virtual Support::Object {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler : public virtual Support::Object {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

/// At the press, for the object that a drag would go to.
class IInitializePotentialDragHandler : public virtual Support::Object {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

class IBeginDragHandler : public virtual Support::Object {
public:
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

/// Beginning and ending a drag only reach an object that handles this too.
class IDragHandler : public virtual Support::Object {
public:
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler : public virtual Support::Object {
public:
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IDropHandler : public virtual Support::Object {
public:
    virtual void OnDrop(PointerEventData& data) = 0;
};

class IScrollHandler : public virtual Support::Object {
public:
    virtual void OnScroll(PointerEventData& data) = 0;
};

/// The Enter key, for the selected object.
class ISubmitHandler : public virtual Support::Object {
public:
    virtual void OnSubmit(PointerEventData& data) = 0;
};

enum class PointerEvent {
    Enter,
    Exit,
    Down,
    Up,
    Click,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Drop,
    Scroll,
    Submit
};

/// Delivers to the enabled handlers on one object. False when it has none, or is null.
bool ExecuteEvent(SceneObject* object, PointerEvent event, PointerEventData& data);
/// The object or its nearest ancestor with an enabled handler; null when there is none.
[[nodiscard]] SceneObject* FindEventHandler(SceneObject* object, PointerEvent event);

} // namespace Host
