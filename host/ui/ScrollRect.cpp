/*
 * Moves a larger rectangle behind a window in answer to drags and the wheel, and lets it coast or
 * spring back afterwards. A drag places the content from where pointer and content were at its
 * start, and its release turns the measured speed into velocity. From then on the late update
 * spends that velocity, once pending layouts are rebuilt, and reports changes last. Drags, wheel
 * and coasting ask WayBackInside how far the content would leave the window uncovered, and move
 * through SetContentAnchoredPosition, which honours the locked axes.
 */
#include "host/ui/ScrollRect.h"

#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/ui/Layout.h"

namespace Host {

namespace {

/// Distances and speeds below these count as none.
constexpr float kNegligibleDistance = 0.01f;
constexpr float kNegligibleSpeed = 5;
/// How quickly, per second between two sightings of the pointer, the measured speed follows its latest move.
constexpr float kSpeedSmoothing = 20;

/// How far content follows a pointer that is this far beyond an end: ever less, and never a whole window.
float RubberBand(float overshoot, float window) {
    // A window of 200 pulled 100 too far gives 200 - 200 / 1.275, about 43. The sign follows the
    // overshoot.
    return window > 0 ? std::copysign(window - window / (std::abs(overshoot) * 0.55f / window + 1), overshoot) : 0;
}

/// One step of a critically damped spring; returns the distance covered.
float SpringStep(float distanceToRest, float& speed, float smoothTime, float seconds) {
    // Solves the spring exactly for the whole step, so the frame rate does not change the path.
    // From 100 away at rest, with a smooth time and a step of 0.1, stiffness is 20, impulse -200
    // and decay 0.135, which leaves about 41 and covers 59.
    const float stiffness = 2 / std::max(smoothTime, 0.001f);
    const float decay = std::exp(-stiffness * seconds);
    const float impulse = (speed - stiffness * distanceToRest) * seconds;
    const float left = (distanceToRest - impulse) * decay;
    speed = (speed - stiffness * impulse) * decay;
    if (std::abs(left) < 0.5f && std::abs(speed) < 4 * kNegligibleSpeed) {
        speed = 0;
        return distanceToRest;
    }
    return distanceToRest - left;
}

} // namespace

Vector2 ScrollRect::NormalizedPosition() const {
    if (!content) {
        return {};
    }
    const Rect view = GetRectTransform().GetRect(), bounds = ContentBounds();
    // Content 500 high in a window of 200 hides 300; with the top edges aligned, 300 has passed
    // below the window, which gives 1.
    const Vector2 hidden = bounds.Size() - view.Size(), passed = view.Min() - bounds.Min();
    return {hidden.x > kNegligibleDistance ? passed.x / hidden.x : 0,
            hidden.y > kNegligibleDistance ? passed.y / hidden.y : 0};
}

void ScrollRect::SetNormalizedPosition(int axis, float position) {
    if (!content) {
        return;
    }
    RebuildPendingLayouts();
    const Rect view = GetRectTransform().GetRect(), bounds = ContentBounds();
    Vector2 shift;
    shift[axis] = (view.Min() - position * (bounds.Size() - view.Size()) - bounds.Min())[axis];
    // Goes round the locked axes and keeps a running drag in step. A position outside 0 to 1 is
    // not clamped here.
    ShiftContent(shift);
    velocity[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button == InputButton::Left) {
        StopMovement();
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    const auto pointer = GetRectTransform().ScreenToLocalPoint(data.position, data.PressEventCamera());
    // A second pointer cannot take over a running drag.
    if (data.button == InputButton::Left && content && pointer && !m_dragPointer) {
        m_dragPointer = data.pointerId;
        m_pointerAtDragStart = *pointer;
        m_contentAtDragStart = content->AnchoredPosition();
        m_dragVelocity = DragVelocity(kSpeedSmoothing);
        m_dragVelocity.Begin(GetClock().RealTime(), m_contentAtDragStart);
    }
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const auto pointer = GetRectTransform().ScreenToLocalPoint(data.position, data.PressEventCamera());
    if (m_dragPointer != data.pointerId || !content || !pointer) {
        return;
    }
    Vector2 position = m_contentAtDragStart + *pointer - m_pointerAtDragStart;
    // Asks about the whole move from where the content is now, then lands on the end; in elastic
    // mode the next step gives back the damped part of the overshoot.
    const Vector2 back = WayBackInside(position - content->AnchoredPosition());
    position += back;
    if (movementType == MovementType::Elastic) {
        const Vector2 window = GetRectTransform().Size();
        position -= Vector2(RubberBand(back.x, window.x), RubberBand(back.y, window.y));
    }
    SetContentAnchoredPosition(position);
    // Measures the content, not the pointer, so a locked axis or the rubber band counts in the
    // release speed.
    m_dragVelocity.Move(GetClock().RealTime(), content->AnchoredPosition());
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (m_dragPointer == data.pointerId) {
        m_dragPointer.reset();
        m_releasedAt = GetClock().RealTime();
        velocity = inertia ? m_dragVelocity.At(m_releasedAt) : Vector2();
    }
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!content) {
        return;
    }
    Vector2 move = -data.scrollDelta * scrollSensitivity;
    // With vertical movement off, a plain wheel scrolls sideways: a notch of -1 makes move.y 120
    // and so move.x -120.
    if (!vertical && move.x == 0) {
        move.x = -move.y;
    }
    StopMovement();
    SetContentAnchoredPosition(content->AnchoredPosition() + move + WayBackInside(move));
}

void ScrollRect::Describe(Fields& fields) {
    fields("content", content);
    fields("horizontal", horizontal);
    fields("vertical", vertical);
    fields("movementType", movementType);
    fields("elasticity", elasticity);
    fields("inertia", inertia);
    fields("decelerationRate", decelerationRate);
    fields("scrollSensitivity", scrollSensitivity);
}

void ScrollRect::OnEnable() {
    FindContent();
}

void ScrollRect::OnLoaded() {
    FindContent();
}

void ScrollRect::OnDisable() {
    m_dragPointer.reset();
    StopMovement();
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    RebuildPendingLayouts();
    if (!m_dragPointer) {
        // The time before the release was the drag's.
        Coast(std::min(GetClock().UnscaledDeltaTime(), static_cast<float>(GetClock().RealTime() - m_releasedAt)));
    }
    ReportChanges();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 now = content->AnchoredPosition();
    content->SetAnchoredPosition({horizontal ? position.x : now.x, vertical ? position.y : now.y});
}

void ScrollRect::ShiftContent(Vector2 shift) {
    content->SetAnchoredPosition(content->AnchoredPosition() + shift);
    // Without this the next OnDrag would put the content back, as it counts from the start of the
    // drag.
    m_contentAtDragStart += shift;
    m_dragVelocity.Shift(shift);
}

/// In the window's space, and grown to at least its size.
Rect ScrollRect::ContentBounds() const {
    // From local values, which also work while a popup around it is scaled to nothing.
    Vector2 a = content->GetRect().Min(), b = content->GetRect().Max();
    // Carries two opposite corners up from the content to the window, applying each link's scale
    // and then its position.
    for (const Transform* link = content.Get(); link != nullptr && link != &GetTransform(); link = link->Parent()) {
        a = a * Vector2(link->LocalScale()) + Vector2(link->LocalPosition());
        b = b * Vector2(link->LocalScale()) + Vector2(link->LocalPosition());
    }
    // Content 100 high in a window of 300 lacks 200; a pivot of 1 puts all of it below, so the
    // content rests at the top.
    const Vector2 missing = glm::max(GetRectTransform().Size() - glm::abs(b - a), Vector2());
    return Rect::FromCorners(glm::min(a, b) - missing * content->Pivot(),
                             glm::max(a, b) + missing * (1.0f - content->Pivot()));
}

/// The move that would make the content cover the window again.
Vector2 ScrollRect::WayBackInside(Vector2 afterMoving) const {
    if (movementType == MovementType::Unrestricted) {
        return {};
    }
    const Rect view = GetRectTransform().GetRect(), bounds = ContentBounds();
    // The way back may lie between least and most, and the value nearest to 0 is taken. With the
    // window at 0 to 200 and the content at 30 to 530, least is -330 and most is -30, so the way
    // back is -30.
    const Vector2 most = view.Min() - bounds.Min() - afterMoving, least = view.Max() - bounds.Max() - afterMoving;
    Vector2 back;
    for (const int axis : {kHorizontal, kVertical}) {
        const float distance = std::min(std::max(0.0f, least[axis]), most[axis]);
        back[axis] = Moves(axis) && std::abs(distance) > kNegligibleDistance ? distance : 0;
    }
    return back;
}

void ScrollRect::FindContent() {
    if (!content && GetTransform().ChildCount() > 0) {
        content = RectTransform::Of(&GetTransform().GetChild(0));
    }
}

void ScrollRect::Coast(float seconds) {
    const Vector2 back = WayBackInside();
    if (back == Vector2() && velocity == Vector2()) {
        return;
    }
    GetClock().AskForFrameWithin(0);
    Vector2 move;
    for (const int axis : {kHorizontal, kVertical}) {
        float& speed = velocity[axis];
        if (movementType == MovementType::Elastic && back[axis] != 0) {
            move[axis] = SpringStep(back[axis], speed, elasticity, seconds);
        } else {
            // At a rate of 0.135, half a second takes a speed of 1000 to about 367; below the
            // negligible speed it stops.
            speed = inertia && std::abs(speed) >= kNegligibleSpeed ? speed * std::pow(decelerationRate, seconds) : 0;
            move[axis] = speed * seconds;
        }
    }
    if (movementType == MovementType::Clamped) {
        move += WayBackInside(move);
    }
    SetContentAnchoredPosition(content->AnchoredPosition() + move);
}

void ScrollRect::ReportChanges() {
    const Rect view = GetRectTransform().GetRect(), bounds = ContentBounds();
    if (view != m_lastView || bounds != m_lastContent) {
        // Stored before raising, so that what a handler moves is noticed in the next late update.
        m_lastView = view;
        m_lastContent = bounds;
        ValueChanged.Raise(NormalizedPosition());
    }
}

} // namespace Host
