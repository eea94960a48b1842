/*
 * Turns the frame's touches, or the mouse when there are none, into hover, press, drag, scroll and
 * click events for scene objects. Of the enabled event systems only the one enabled longest runs
 * its module. For a pointer the module looks up the topmost hit, brings the hover chain up to
 * date, then presses, drags or releases, and keeps the state between frames in one
 * PointerEventData per pointer id. Handlers run in the middle of these steps and may end the press
 * themselves, so isDown is cleared before the release events and read again after the press event.
 */
#include "host/ui/EventSystem.h"

#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/input/Input.h"
#include "support/Algorithms.h"

#include <tuple>

namespace Host {

namespace {

// Enabled systems in the order they were enabled. One that is disabled and enabled again goes to
// the back.
struct LiveEventSystems {
    std::vector<EventSystem*> all;
};

/// The pointer is looked up in every frame, so the list's memory is kept from one look to the next.
struct SpareHits {
    std::vector<RaycastResult> list;
};

// The order of collection settles ties: both the stable sort and the search for the maximum keep
// the first of equal hits.
void CollectHits(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    results.clear();
    // Of two canvases that sort alike, the newer is drawn on top.
    const auto& raycasters = IRaycaster::All();
    for (auto raycaster = raycasters.rbegin(); raycaster != raycasters.rend(); ++raycaster) {
        if ((*raycaster)->TakesPointers()) {
            (*raycaster)->Raycast(pointer, results);
        }
    }
}

// Compared from left to right, so a later entry counts only when all before it are equal. A hit
// without a camera has infinite depth and beats any hit of a camera with finite depth; the
// distance is negated so that the nearer hit is the greater.
auto HeightOf(const RaycastResult& hit) {
    const float cameraDepth = hit.camera ? hit.camera->depth : std::numeric_limits<float>::infinity();
    return std::tuple(cameraDepth, hit.isUI, hit.sortingLayer, hit.sortingOrder, -hit.distance);
}

bool IncludesPress(FramePressState state) {
    return state == FramePressState::Pressed || state == FramePressState::PressedAndReleased;
}

bool IncludesRelease(FramePressState state) {
    return state == FramePressState::Released || state == FramePressState::PressedAndReleased;
}

// The chain runs from the innermost object to its root. It must match link by link and end at the
// same time as the parents do, so an object moved to another parent counts as a change.
bool HoversOver(const PointerEventData& data, const SceneObject* object) {
    for (const Ref<SceneObject>& hovered : data.hovered) {
        if (object == nullptr || hovered.Get() != object) {
            return false;
        }
        object = object->Parent();
    }
    return object == nullptr;
}

void Hover(PointerEventData& data, SceneObject* object) {
    if (HoversOver(data, object)) {
        return;
    }
    // Only the difference between the chains is told. Going from child B to its sibling C under A,
    // B gets an exit and C an enter, while A, being in both chains, hears nothing.
    std::vector<Ref<SceneObject>> now;
    for (; object != nullptr; object = object->Parent()) {
        now.emplace_back(object);
    }
    // The new chain is in place before the first event, so handlers see it in the data. The loops
    // walk local copies, which a handler that hovers again cannot change under them.
    const std::vector<Ref<SceneObject>> before = std::exchange(data.hovered, now);
    for (const Ref<SceneObject>& left : before) {
        if (!Support::Contains(now, left)) {
            ExecuteEvent(left.Get(), PointerEvent::Exit, data);
        }
    }
    for (const Ref<SceneObject>& entered : now) {
        if (!Support::Contains(before, entered)) {
            ExecuteEvent(entered.Get(), PointerEvent::Enter, data);
        }
    }
}

SceneObject* HandlerUnder(const PointerEventData& data, PointerEvent event) {
    return FindEventHandler(data.pointerCurrentRaycast.object.Get(), event);
}

} // namespace

EventSystem* EventSystem::Current() {
    const auto& all = PerRuntime<LiveEventSystems>().all;
    return all.empty() ? nullptr : all.front();
}

EventSystem& EventSystem::CreateObject() {
    SceneObject& object = SceneObject::Create("EventSystem");
    object.AddComponent<StandaloneInputModule>();
    return object.AddComponent<EventSystem>();
}

void EventSystem::RaycastAll(const PointerEventData& pointer, std::vector<RaycastResult>& results) const {
    CollectHits(pointer, results);
    std::ranges::stable_sort(results, std::greater(), HeightOf);
}

RaycastResult EventSystem::RaycastAt(Vector2 position) const {
    // The list is taken out while it is in use, so a lookup made from within this one would start
    // with an empty list of its own instead of overwriting these hits.
    std::vector<RaycastResult> hits = std::move(PerRuntime<SpareHits>().list);
    CollectHits({.position = position}, hits);
    const RaycastResult topmost = hits.empty() ? RaycastResult() : *std::ranges::max_element(hits, {}, HeightOf);
    PerRuntime<SpareHits>().list = std::move(hits);
    return topmost;
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
    // Looked up afresh, so that the answer does not depend on whether this frame's events have gone out yet.
    const auto touches = GetInput().Touches();
    // Ids from 0 up are fingers and negative ones mean the mouse. A finger that is not touching is
    // over nothing.
    const auto touch = std::ranges::find(touches, pointerId, &Touch::fingerId);
    if (pointerId >= 0 && touch == touches.end()) {
        return false;
    }
    return static_cast<bool>(RaycastAt(pointerId >= 0 ? touch->position : GetInput().PointerPosition()).object);
}

void EventSystem::Describe(Fields& fields) {
    fields("pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnEnable() {
    PerRuntime<LiveEventSystems>().all.push_back(this);
}

void EventSystem::OnDisable() {
    // Leaves the list first, so while the release events go out Current() already names the next
    // system, or none.
    std::erase(PerRuntime<LiveEventSystems>().all, this);
    if (auto* module = Owner().GetComponent<StandaloneInputModule>()) {
        module->ReleaseAll();
    }
}

void EventSystem::Update() {
    auto* module = Owner().GetComponent<StandaloneInputModule>();
    if (Current() == this && module != nullptr && module->IsActiveAndEnabled()) {
        module->Process();
    }
}

void StandaloneInputModule::Process() {
    const Input& input = GetInput();
    for (const Touch& touch : input.Touches()) {
        ProcessTouch(touch);
    }
    // The mouse is left alone in any frame that has a touch, even one that is just ending.
    if (input.Touches().empty()) {
        ProcessMouse();
    }
    if (input.WasPressed(Key::Enter)) {
        PointerEventData data;
        ExecuteEvent(GetEventSystem().SelectedObject(), PointerEvent::Submit, data);
    }
}

void StandaloneInputModule::ReleaseAll() {
    for (auto& [id, data] : m_pointers) {
        // Release then skips the click, but the pressed object still gets its up event, and a drag
        // its drop and end. Pointers that are not down only lose their hover.
        data.eligibleForClick = false;
        Release(data);
        Hover(data, nullptr);
    }
}

const PointerEventData* StandaloneInputModule::FindPointerData(int pointerId) const {
    const auto found = m_pointers.find(pointerId);
    return found != m_pointers.end() ? &found->second : nullptr;
}

void StandaloneInputModule::OnApplicationFocus(bool focused) {
    if (!focused) {
        ReleaseAll();
    }
}

EventSystem& StandaloneInputModule::GetEventSystem() const {
    return Owner().RequireComponent<EventSystem>();
}

const MouseState& StandaloneInputModule::GetMousePointerEventData(int pointerId) {
    const Input& input = GetInput();
    PointerEventData& left = GetPointerData(pointerId, input.PointerPosition());
    // When the last look still stands, the old raycast is kept and only the delta has to be
    // cleared, or the last movement would be repeated.
    if (MouseLookStands(left)) {
        left.delta = {};
    } else {
        MovePointer(left, input.PointerPosition());
        m_mouseLookedAt = GetClock().RealTime();
    }
    left.scrollDelta = input.ScrollDelta();
    FillMouseState(m_realMouse, left, StateForMouseButton(InputButton::Left));
    return m_realMouse;
}

bool StandaloneInputModule::MouseLookStands(const PointerEventData& left) const {
    const Input& input = GetInput();
    // For example, after a look at 10.0 a still mouse needs none at 10.1 but gets one at 10.25. A
    // clock that went back forces a look, and so does the destruction of the object that was hit.
    // Having hit nothing is a result that stands like any other.
    const double now = GetClock().RealTime();
    const Support::LifeWatch under = left.pointerCurrentRaycast.object.Life();
    const bool anyKey = std::ranges::any_of(std::array{Key::MouseLeft, Key::MouseRight, Key::MouseMiddle},
                                            [&](Key key) { return input.WasPressed(key) || input.WasReleased(key); });
    return m_mouseLookedAt && now >= *m_mouseLookedAt && now - *m_mouseLookedAt < kStillMouseLookInterval &&
           left.position == input.PointerPosition() && input.ScrollDelta() == Vector2() && !anyKey &&
           (!under.IsSet() || under.IsAlive());
}

// The position matters only on first use, where it makes the first delta zero. Adding to the map
// leaves references to other entries valid, which FillMouseState needs: it adds two buttons while
// it holds the left one's data.
PointerEventData& StandaloneInputModule::GetPointerData(int pointerId, Vector2 position) {
    return m_pointers.try_emplace(pointerId, PointerEventData{.pointerId = pointerId, .position = position})
        .first->second;
}

void StandaloneInputModule::MovePointer(PointerEventData& data, Vector2 position) const {
    // Must come before the position is overwritten.
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = {};
    data.pointerCurrentRaycast = GetEventSystem().RaycastAt(position);
}

void StandaloneInputModule::FillMouseState(MouseState& state, PointerEventData& left, FramePressState leftState) {
    state.SetButtonState(InputButton::Left, leftState, left);
    for (const auto& [id, button] :
         {std::pair(kMouseRightId, InputButton::Right), std::pair(kMouseMiddleId, InputButton::Middle)}) {
        PointerEventData& data = GetPointerData(id);
        data.button = button;
        data.position = left.position;
        data.delta = left.delta;
        data.scrollDelta = left.scrollDelta;
        data.pointerCurrentRaycast = left.pointerCurrentRaycast;
        state.SetButtonState(button, StateForMouseButton(button), data);
    }
}

FramePressState StandaloneInputModule::StateForMouseButton(InputButton button) {
    // Indexed by the button's value, so the keys must stand in the order of InputButton.
    const Key key = std::array{Key::MouseLeft, Key::MouseRight, Key::MouseMiddle}[static_cast<std::size_t>(button)];
    const bool released = GetInput().WasReleased(key);
    if (GetInput().WasPressed(key)) {
        // Let go and pressed again within a frame: the new press ends the old one.
        return GetInput().IsHeld(key) || !released ? FramePressState::Pressed : FramePressState::PressedAndReleased;
    }
    return released ? FramePressState::Released : FramePressState::NotChanged;
}

void StandaloneInputModule::ProcessTouch(const Touch& touch) {
    PointerEventData& data = GetPointerData(touch.fingerId, touch.position);
    MovePointer(data, touch.position);
    m_focused = data.pointerCurrentRaycast.object;
    Hover(data, m_focused.Get());
    if (touch.phase == TouchPhase::Began) {
        Press(data);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // A cancelled touch still gets its up event, but no click.
        data.eligibleForClick &= touch.phase == TouchPhase::Ended;
        Release(data);
        Hover(data, nullptr);
        // Hover tells only the objects that were left. This sends the exit to the module's own
        // object as well.
        Deliver(nullptr, PointerEvent::Exit, data);
        // Last, because `data` refers to the entry that goes away here.
        m_pointers.erase(touch.fingerId);
    } else {
        Drag(data);
    }
}

void StandaloneInputModule::ProcessMouse() {
    const MouseState& state = GetMousePointerEventData(kMouseLeftId);
    // An override of GetMousePointerEventData must fill in the left button; the other two may be
    // left null, and ProcessButton skips them.
    PointerEventData& left = *state.GetButtonState(InputButton::Left).data;
    m_focused = left.pointerCurrentRaycast.object;
    Hover(left, m_focused.Get());
    for (const InputButton button : {InputButton::Left, InputButton::Right, InputButton::Middle}) {
        ProcessButton(state.GetButtonState(button));
    }
    if (left.scrollDelta != Vector2()) {
        Deliver(HandlerUnder(left, PointerEvent::Scroll), PointerEvent::Scroll, left);
    }
}

void StandaloneInputModule::ProcessButton(const MouseState::Button& button) {
    if (button.data == nullptr) {
        return;
    }
    if (IncludesPress(button.state)) {
        Press(*button.data);
    }
    // Between press and release, so that the movement of the releasing frame still reaches the
    // dragged object. After a press in this frame it does nothing, since Press clears the delta.
    Drag(*button.data);
    if (IncludesRelease(button.state)) {
        Release(*button.data);
    }
}

void StandaloneInputModule::Press(PointerEventData& data) {
    // Ends a press that is still open, so that each down event is closed before the next one. It
    // returns at once when nothing is down.
    Release(data);
    data.isDown = data.eligibleForClick = data.useDragThreshold = true;
    data.delta = {};
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    SceneObject* pressed = HandlerUnder(data, PointerEvent::Down);
    // An object that handles clicks but not presses is remembered too, or Release could not match
    // it for the click.
    data.pointerPress = pressed != nullptr ? pressed : HandlerUnder(data, PointerEvent::Click);
    // Pressing anything but the selected object clears the selection. This comes before the down
    // event, so a handler can select an object and keep it selected.
    if (data.pointerPress != GetEventSystem().SelectedObject()) {
        GetEventSystem().SetSelectedObject(nullptr);
    }
    Deliver(pressed, PointerEvent::Down, data);

    // A down handler may have led to ReleaseAll, for instance by disabling the module; then no
    // drag may start.
    data.pointerDrag = data.isDown ? HandlerUnder(data, PointerEvent::Drag) : nullptr;
    if (data.pointerDrag) {
        // The handler can still clear useDragThreshold here, as Slider does, to drag from the
        // first movement.
        Deliver(data.pointerDrag.Get(), PointerEvent::InitializePotentialDrag, data);
    }
}

void StandaloneInputModule::Drag(PointerEventData& data) {
    if (!data.pointerDrag || data.delta == Vector2()) {
        return;
    }
    if (!data.dragging) {
        const auto threshold = static_cast<float>(GetEventSystem().pixelDragThreshold);
        // With a threshold of 10, a press at (100, 100) starts to drag at (106, 108), which is
        // exactly 10 away.
        if (data.useDragThreshold && glm::distance(data.position, data.pressPosition) < threshold) {
            return;
        }
        data.dragging = true;
        ExecuteEvent(data.pointerDrag.Get(), PointerEvent::BeginDrag, data);
        // When another object takes the drag, such as a list around a button, the pressed one gets
        // its up event now and loses its click. It is forgotten before that event, so Release does
        // not send it a second one. An object that handles both stays pressed and can still be
        // clicked.
        if (data.pointerPress != data.pointerDrag) {
            data.eligibleForClick = false;
            ExecuteEvent(std::exchange(data.pointerPress, nullptr).Get(), PointerEvent::Up, data);
        }
    }
    ExecuteEvent(data.pointerDrag.Get(), PointerEvent::Drag, data);
}

void StandaloneInputModule::Release(PointerEventData& data) {
    // Cleared before any event, so a handler that gets back here through ReleaseAll finds nothing
    // left to release.
    if (!std::exchange(data.isDown, false)) {
        return;
    }
    Deliver(data.pointerPress.Get(), PointerEvent::Up, data);
    // The click needs the same handler under the pointer as at the press: sliding off a button
    // loses it, moving between two children of the button does not. Over empty space both are
    // null, and the module's own object still hears the click. A drag that ends in a click makes
    // no drop.
    if (data.eligibleForClick && data.pointerPress == HandlerUnder(data, PointerEvent::Click)) {
        Deliver(data.pointerPress.Get(), PointerEvent::Click, data);
    } else if (data.dragging) {
        Deliver(HandlerUnder(data, PointerEvent::Drop), PointerEvent::Drop, data);
    }
    if (data.dragging) {
        Deliver(data.pointerDrag.Get(), PointerEvent::EndDrag, data);
    }
    data.eligibleForClick = data.dragging = false;
    data.pointerPress = data.pointerDrag = nullptr;
}

void StandaloneInputModule::Deliver(SceneObject* target, PointerEvent event, PointerEventData& data) {
    ExecuteEvent(target, event, data);
    // The target's handler may have destroyed this module, and then its owner must not be touched.
    if (!IsExpired()) {
        ExecuteEvent(&Owner(), event, data);
    }
}

} // namespace Host
