/*
 * Implements the animations that hand their motion to the host's tweens. Load stores the object,
 * and Animate calls the subclass's StartTween, applies the easing and ends after one yield. A
 * subclass therefore only sets its starting state and returns the tween. The factories share
 * duration and easing through TweenAnimationFactory and add their own end points.
 */
#include "framework/ui/transitions/TweenAnimations.h"

#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "host/ui/RectTransform.h"

namespace Orvane::GUIControl {

using Host::RectTransform;

namespace {

// Gives the place beside the rectangle on the given side. With a size delta of (100, 50) and a
// size of (400, 300), Left gives x = -500 and Top gives y = 350. The coordinate is replaced, not
// shifted, and the other one is kept. Center returns the present position.
Host::Vector3 PositionAt(SlideAnimation::PosType side, const RectTransform& rect) {
    using enum SlideAnimation::PosType;
    const Host::Vector2 away = rect.SizeDelta() + rect.Size();
    Host::Vector3 position = rect.LocalPosition();
    if (side == Left || side == Right) {
        position.x = side == Left ? -away.x : away.x;
    } else if (side == Top || side == Down) {
        position.y = side == Down ? -away.y : away.y;
    }
    return position;
}

} // namespace

TweenAnimation::TweenAnimation(float duration, Host::Ease easeType, Host::Curve easeCurve)
    : m_duration(duration), m_easeType(easeType), m_easeCurve(std::move(easeCurve)) {}

void TweenAnimation::Load(Host::SceneObject& object) {
    m_object = object;
}

Support::Coroutine TweenAnimation::Animate() {
    // Needs a Load beforehand, as m_object is used unchecked. The curve is set after the ease so
    // that it can take its place. Keeping the tween lets GetTween reach it after the routine has
    // ended.
    m_tween = StartTween(*m_object, m_duration).SetEase(m_easeType).SetEase(m_easeCurve);
    co_yield {};
}

ScaleAnimation::ScaleAnimation(float duration, Host::Vector3 initialScale, Host::Vector3 finalScale,
                               Host::Ease easeType, Host::Curve easeCurve)
    : TweenAnimation(duration, easeType, std::move(easeCurve)), m_initialScale(initialScale), m_finalScale(finalScale) {
}

Host::Tween ScaleAnimation::StartTween(Host::SceneObject& object, float duration) const {
    // Set right away, so the object does not show its old scale before the tween begins.
    object.GetTransform().SetLocalScale(m_initialScale);
    return Host::TweenScale(object.GetTransform(), m_finalScale, duration);
}

SlideAnimation::SlideAnimation(float duration, PosType fromPos, PosType toPos, Host::Ease easeType,
                               Host::Curve easeCurve)
    : TweenAnimation(duration, easeType, std::move(easeCurve)), m_fromPos(fromPos), m_toPos(toPos) {}

Host::Tween SlideAnimation::StartTween(Host::SceneObject& object, float duration) const {
    auto& rect = object.RequireComponent<RectTransform>();
    // Taken before the rectangle is moved, because PositionAt reads its present position. Sliding
    // from Left to Center at x = 0, the end is 0; read after the move, it would be the left side
    // itself and nothing would slide.
    const Host::Vector2 end = PositionAt(m_toPos, rect);
    rect.SetLocalPosition(PositionAt(m_fromPos, rect));
    return Host::TweenAnchoredPosition(rect, end, duration);
}

AnchoredPositionAnimation::AnchoredPositionAnimation(float duration, Host::Vector2 finalPosition, Host::Ease easeType,
                                                     Host::Curve easeCurve)
    : TweenAnimation(duration, easeType, std::move(easeCurve)), m_finalPosition(finalPosition) {}

Host::Tween AnchoredPositionAnimation::StartTween(Host::SceneObject& object, float duration) const {
    // Sets no starting position, unlike the scale and slide animations, so only the end is fixed.
    return Host::TweenAnchoredPosition(object.RequireComponent<RectTransform>(), m_finalPosition, duration);
}

void TweenAnimationFactory::Describe(Host::Fields& fields) {
    fields("duration", Duration);
    fields("easeType", EaseType);
    fields("easeCurve", EaseCurve);
}

std::shared_ptr<UIViewAnimation> ScaleAnimationFactory::Create() const {
    return std::make_shared<ScaleAnimation>(Duration, InitialScale, FinalScale, EaseType, EaseCurve);
}

void ScaleAnimationFactory::Describe(Host::Fields& fields) {
    // Adds the shared duration and easing, which would otherwise be missing from the described
    // fields.
    TweenAnimationFactory::Describe(fields);
    fields("initialScale", InitialScale);
    fields("finalScale", FinalScale);
}

std::shared_ptr<UIViewAnimation> SlideAnimationFactory::Create() const {
    return std::make_shared<SlideAnimation>(Duration, FromPos, ToPos, EaseType, EaseCurve);
}

void SlideAnimationFactory::Describe(Host::Fields& fields) {
    TweenAnimationFactory::Describe(fields);
    fields("fromPos", FromPos);
    fields("toPos", ToPos);
}

std::shared_ptr<UIViewAnimation> AnchoredPositionAnimationFactory::Create() const {
    return std::make_shared<AnchoredPositionAnimation>(Duration, FinalPosition, EaseType, EaseCurve);
}

void AnchoredPositionAnimationFactory::Describe(Host::Fields& fields) {
    TweenAnimationFactory::Describe(fields);
    fields("finalPosition", FinalPosition);
}

} // namespace Orvane::GUIControl
