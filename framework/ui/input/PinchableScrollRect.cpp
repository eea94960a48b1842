/*
 * Zooms the content of a scroll view in two stages: the pinch handlers set the target
 * m_currentZoom, and Update moves the content's scale towards it frame by frame. While
 * m_isPinching is set, the scroll view's own moves of the content are ignored, so that dragging
 * does not compete with the pinch.
 */
#include "framework/ui/input/PinchableScrollRect.h"

#include "framework/core/base/IEnumerableExtensions.h"
#include "framework/core/dependency/Services.h"
#include "framework/ui/input/GestureDetector.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/render/Screen.h"
#include "host/ui/Canvas.h"

namespace Orvane::GestureDetector {

using Host::Vector2;
using Host::Vector3;

void PinchableScrollRect::Describe(Host::Fields& fields) {
    ScrollRect::Describe(fields);
    fields("minZoom", m_minZoom);
    fields("maxZoom", m_maxZoom);
    fields("zoomLerpSpeed", m_zoomLerpSpeed);
    fields("doNotScaleChildren", m_doNotScaleChildren);
}

void PinchableScrollRect::Start() {
    if (const auto detector = Dependency::Services::Resolve<IGestureDetector>()) {
        detector->OnPinchStart().Add(this, &PinchableScrollRect::OnPinchStart);
        detector->OnPinch().Add(this, &PinchableScrollRect::OnPinch);
        detector->OnPinchEnd().Add(this, &PinchableScrollRect::OnPinchEnd);
    }
}

void PinchableScrollRect::Update() {
    if (!content || content->LocalScale().x == m_currentZoom) {
        return;
    }
    const float step = m_zoomLerpSpeed * Host::GetClock().DeltaTime();
    // Each frame covers a share of the remaining gap: speed 10 and a frame of 0.02 s give a step
    // of 0.2, so a scale of 1 heading for 2 becomes 1.2, then 1.36.
    content->SetLocalScale(Host::Lerp(content->LocalScale(), Vector3(m_currentZoom), step));
    // The children's target is 1 / m_currentZoom, which a zoom of 0 would break.
    if (m_doNotScaleChildren && m_currentZoom != 0) {
        DoNotScaleChildren(step);
    }
}

void PinchableScrollRect::DoNotScaleChildren(float step) const {
    for (Host::Transform* child : content->Children()) {
        if (child->Owner().Tag() == kNotScalableTag) {
            child->SetLocalScale(Host::Lerp(child->LocalScale(), Vector3(1 / m_currentZoom), step));
        }
    }
}

void PinchableScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (!m_isPinching) {
        ScrollRect::SetContentAnchoredPosition(position);
    }
}

void PinchableScrollRect::OnPinchStart(Vector2 first, Vector2 second) {
    // Only the first finger has to be in the safe area. A refused start leaves m_isPinching unset,
    // so OnPinch ignores the rest of that gesture.
    if (!content || !Host::GetScreen().SafeArea().Contains(first)) {
        return;
    }
    m_isPinching = true;
    m_startPinchDist = Distance(first, second);
    m_startPinchZoom = m_currentZoom;
    SetPivot((first + second) / 2.0f);
}

void PinchableScrollRect::OnPinch(Vector2 first, Vector2 second) {
    if (m_isPinching && content && m_startPinchDist > 0) {
        // Measured against the start of the pinch, not the previous frame: fingers going from 100
        // to 150 apart at a zoom of 1.6 ask for 2.4, which the default maximum cuts to 2.
        m_currentZoom =
            Base::Clamp(Distance(first, second) / m_startPinchDist * m_startPinchZoom, m_minZoom, m_maxZoom);
    }
}

Host::Camera* PinchableScrollRect::GetCamera() const {
    const Host::Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->EventCamera() : nullptr;
}

float PinchableScrollRect::Distance(Vector2 first, Vector2 second) const {
    const auto local = [this](Vector2 screen) { return Vector2(content->InverseTransformPoint({screen, 0})); };
    // The inverse transform divides by the content's scale; multiplying by it again keeps the zoom
    // in progress from feeding back into the measure.
    return glm::distance(local(first), local(second)) * content->LocalScale().x;
}

void PinchableScrollRect::SetPivot(Vector2 screenPosition) {
    const auto local = content->ScreenToLocalPoint(screenPosition, GetCamera());
    const Vector2 size = content->Size();
    if (!local || size.x == 0 || size.y == 0) {
        return;
    }
    const Vector3 position = content->LocalPosition();
    content->SetPivot(content->Pivot() + *local / size);
    // Compensates for the new pivot so that the content stays where it was. With a width of 400, a
    // local x of 100 moves the pivot by 0.25, and at a scale of 2 the position moves by 200.
    content->SetLocalPosition(position + Vector3(*local, 0) * content->LocalScale().x);
}

} // namespace Orvane::GestureDetector
