/*
 * Animates a view's position, scale, sprite size, alpha or rotation over time. Each Animate waits
 * for the delay and then hands Drive a callback that sets its one property. Drive keeps the time
 * and decides whether the view may still be touched; the callback turns the share of time into a
 * value through the ease curve. The sprite animations look for their renderer before the delay and
 * end at once without it.
 */
#include "engine/view/animation/TransformAnimations.h"

#include "engine/effects/ActionData.h"
#include "engine/view/ITransform.h"
#include "engine/view/animation/ViewWatch.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/render/SpriteRenderer.h"

namespace Vesk::Data::Piece::Animation {
namespace {

Host::Ref<Host::SpriteRenderer> SpriteOf(const ViewRef& view) {
    return view ? view->GetComponent<Host::SpriteRenderer>() : nullptr;
}

bool IsShown(const ViewRef& view) {
    return view && view->IsActive();
}

} // namespace

void EasedAnimation::Describe(Host::Fields& fields) {
    AnimationData::Describe(fields);
    fields("m_ease", m_ease);
}

void EasedAnimation::SetTiming(Host::Curve ease, float duration, float delay) {
    m_ease = std::move(ease);
    SetDuration(duration);
    SetDelay(delay);
}

float EasedAnimation::Eased(float t) const {
    return View::Ease(m_ease, t);
}

Support::Coroutine EasedAnimation::Drive(ViewRef view, const ActionData* action,
                                         std::function<void(float)> apply) const {
    // Watches Drive's own copy of the view. The callbacks use the caller's run.view without a
    // check, which holds because they run right after IsShown has passed on this copy.
    const auto watch = ForgetOnDisposal(view);
    // An action's delay stretches the animation rather than postponing it: a duration of 0.3 and a
    // delay of 0.2 make 0.5, so the half-way value comes at 0.25.
    const float duration = Duration() + (action != nullptr ? action->Delay() : 0);
    for (float elapsed = 0; elapsed < duration && IsShown(view);) {
        apply(elapsed / duration);
        elapsed += Host::GetClock().DeltaTime();
        co_yield {};
    }
    // Checked again, since the loop also ends when the view is hidden. With a total duration of 0
    // this is the one call, and nothing is divided by zero.
    if (IsShown(view)) {
        apply(1);
    }
}

void PositionAnimation::Describe(Host::Fields& fields) {
    EasedAnimation::Describe(fields);
    fields("m_from", m_from);
    fields("m_to", m_to);
}

Support::Coroutine PositionAnimation::Animate(AnimationRun run) const {
    co_yield WaitForDelay(run.view);
    co_yield Drive(run.view, run.action, [&](float t) { run.view->SetLocalPosition(ValueAt(t)); });
}

void ScaleAnimation::Describe(Host::Fields& fields) {
    EasedAnimation::Describe(fields);
    fields("m_from", m_from);
    fields("m_to", m_to);
}

Support::Coroutine ScaleAnimation::Animate(AnimationRun run) const {
    co_yield WaitForDelay(run.view);
    co_yield Drive(run.view, run.action, [&](float t) { run.view->SetScale(ValueAt(t)); });
}

void SlicedSpriteSizeAnimation::Describe(Host::Fields& fields) {
    EasedAnimation::Describe(fields);
    fields("m_from", m_from);
    fields("m_to", m_to);
}

Support::Coroutine SlicedSpriteSizeAnimation::Animate(AnimationRun run) const {
    const auto renderer = SpriteOf(run.view);
    // A sprite whose border is zero on every side has no slices, so its size is left alone.
    if (!renderer || !renderer->sprite || renderer->sprite->border == Host::Vector4()) {
        co_return;
    }
    co_yield WaitForDelay(run.view);
    co_yield Drive(run.view, run.action, [&](float t) { run.view->SetSize(ValueAt(t)); });
}

void FadeAnimation::Describe(Host::Fields& fields) {
    EasedAnimation::Describe(fields);
    // The stored names differ from the members here, so the alphas are found in content under
    // these keys and not under m_from and m_to.
    fields("m_startAlpha", m_from);
    fields("m_endAlpha", m_to);
}

Support::Coroutine FadeAnimation::Animate(AnimationRun run) const {
    const auto renderer = SpriteOf(run.view);
    if (!renderer) {
        co_return;
    }
    const auto setAlpha = [&](float alpha) {
        // The renderer was fetched before the delay, and either it or the view may have gone
        // since.
        if (renderer && run.view) {
            renderer->color.a = alpha;
        }
    };
    co_yield WaitForDelay(run.view);
    // Sets the raw start alpha, without the ease curve. It also reaches a view that is hidden, for
    // which Drive would apply nothing.
    setAlpha(m_from);
    co_yield Drive(run.view, run.action, [&](float t) { setAlpha(ValueAt(t)); });
}

Host::Quaternion RotationAnimation::Lerp(Host::Quaternion start, Host::Quaternion end, float t) const {
    return BlendRotations(start, end, Eased(t));
}

void RotationAnimation::Describe(Host::Fields& fields) {
    EasedAnimation::Describe(fields);
    // This spelling is the stored key and has to match the content, whatever the member is called.
    fields("m_continous", m_continuous);
    fields("m_from", m_from);
    fields("m_to", m_to);
}

Support::Coroutine RotationAnimation::Animate(AnimationRun run) const {
    co_yield WaitForDelay(run.view);
    if (!run.view) {
        co_return;
    }
    // A continuous turn ignores m_from. From 30 degrees about z, an m_to of 90 ends at 120, but
    // one of 270 ends at 300 and is reached by turning back 90, as the blend takes the short way.
    const Host::Quaternion start = m_continuous ? run.view->Rotation() : Host::FromEuler(m_from);
    const Host::Quaternion end = Host::FromEuler(m_continuous ? m_to + Host::ToEuler(start) : m_to);
    co_yield Drive(run.view, run.action, [&](float t) { run.view->SetRotation(Lerp(start, end, t)); });
}

Host::Quaternion BlendRotations(Host::Quaternion from, Host::Quaternion to, float t) {
    // A quaternion and its negative are the same rotation, and a negative dot product means the
    // long way round. From 0 to 270 degrees about z the sign is flipped, so half-way is -45 and
    // not 135. Normalising is needed because a straight blend of two unit quaternions is shorter
    // than one.
    const Host::Quaternion nearer = glm::dot(from, to) < 0 ? -to : to;
    return glm::normalize(from * (1 - t) + nearer * t);
}

} // namespace Vesk::Data::Piece::Animation
