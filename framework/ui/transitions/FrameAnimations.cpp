/*
 * Runs the animations that advance inside their own coroutine, one step a frame. A factory's
 * Create copies its settings into a new animation, Load binds that to a scene object, and Animate
 * does the work between yields. Load has to come before Animate takes its first step. The routines
 * copy the bound reference into a local, so a later Load for another object does not redirect a
 * play already under way, and they test it again after a yield because the object may be gone by
 * then.
 */
#include "framework/ui/transitions/FrameAnimations.h"

#include "framework/ui/MissingComponentException.h"
#include "host/Clock.h"
#include "host/animation/Animator.h"
#include "host/animation/Timeline.h"
#include "host/assets/Fields.h"
#include "host/scene/SceneObject.h"
#include "host/ui/UIComponent.h"

namespace Orvane::GUIControl {

using Support::Coroutine;

namespace {

// Turns a missing component into an exception at Load, so that Animate does not start without it.
template <class T>
T& Require(const Host::SceneObject& object, const char* message) {
    T* component = object.GetComponent<T>();
    if (component == nullptr) {
        throw MissingComponentException(message);
    }
    return *component;
}

} // namespace

void FadeAnimation::Load(Host::SceneObject& object) {
    m_canvasGroup = Require<Host::CanvasGroup>(object, "Missing CanvasGroup component in UIViewAnimation Load");
}

Coroutine FadeAnimation::Animate() {
    const auto group = m_canvasGroup;
    // Writes the final value directly, which also keeps the division below away from a zero
    // duration.
    if (m_duration <= 0) {
        group->alpha = m_finalAlpha;
        co_yield {};
        co_return;
    }
    // The test comes before the time is added, so the last pass reaches or passes the end. With a
    // duration of 1 and frames of 0.4 the factor goes 0.4, 0.8, 1.2.
    for (float elapsed = 0; elapsed <= m_duration && group;) {
        elapsed += Host::GetClock().DeltaTime();
        group->alpha = Host::Lerp(m_initialAlpha, m_finalAlpha, elapsed / m_duration);
        co_yield {};
    }
}

std::shared_ptr<UIViewAnimation> FadeAnimationFactory::Create() const {
    return std::make_shared<FadeAnimation>(Duration, InitialAlpha, FinalAlpha);
}

void FadeAnimationFactory::Describe(Host::Fields& fields) {
    fields("duration", Duration);
    fields("initialAlpha", InitialAlpha);
    fields("finalAlpha", FinalAlpha);
}

void RotateForEverAnimation::Load(Host::SceneObject& object) {
    m_transform = object.GetTransform();
}

Coroutine RotateForEverAnimation::Animate() {
    const auto transform = m_transform;
    // Done once per play, so a replay starts from no rotation unless the original is to be kept.
    if (!m_keepOriginalRotation) {
        transform->SetLocalRotation({});
    }
    while (transform) {
        // Scaled by the frame time to keep the speed independent of the frame rate: 90 degrees a
        // second over 0.02 seconds turns it by 1.8.
        transform->Rotate(m_eulerRotation * Host::GetClock().DeltaTime());
        co_yield {};
    }
}

std::shared_ptr<UIViewAnimation> RotateForEverAnimationFactory::Create() const {
    return std::make_shared<RotateForEverAnimation>(EulerRotation, KeepOriginalRotation);
}

void RotateForEverAnimationFactory::Describe(Host::Fields& fields) {
    fields("eulerRotation", EulerRotation);
    fields("keepOriginalRotation", KeepOriginalRotation);
}

CombinedAnimation::CombinedAnimation(std::vector<std::shared_ptr<UIViewAnimation>> animations)
    : m_animations(std::move(animations)) {
    // Create passes null for an unset factory. Dropping it here lets Load and Animate use the
    // members unchecked.
    std::erase(m_animations, nullptr);
}

void CombinedAnimation::Load(Host::SceneObject& object) {
    for (const auto& animation : m_animations) {
        animation->Load(object);
    }
}

Coroutine CombinedAnimation::Animate() {
    std::vector<Coroutine> routines;
    // Members are stepped from last to first. If two of them write the same property, the one
    // earlier in the list writes later in the frame and prevails.
    for (const auto& animation : m_animations | std::views::reverse) {
        routines.push_back(animation->Animate());
    }
    while (!routines.empty()) {
        for (const Coroutine& routine : routines) {
            routine.Step();
        }
        // Finished routines leave after the step, so the whole lasts as long as its longest
        // member. One that never ends, such as a RotateForEverAnimation, keeps it going.
        std::erase_if(routines, std::mem_fn(&Coroutine::IsDone));
        co_yield {};
    }
}

std::shared_ptr<UIViewAnimation> CombinedAnimationFactory::Create() const {
    // Only an empty list is refused. A list of nothing but unset factories passes and gives an
    // animation that ends at its first step.
    if (Animations.empty()) {
        throw Support::Exception("Combined UIViewAnimation needs some simple animations to work properly");
    }
    std::vector<std::shared_ptr<UIViewAnimation>> members;
    for (const auto& factory : Animations) {
        members.push_back(factory ? factory->Create() : nullptr);
    }
    return std::make_shared<CombinedAnimation>(std::move(members));
}

void CombinedAnimationFactory::Describe(Host::Fields& fields) {
    fields("animations", Animations);
}

HostLegacyAnimation::HostLegacyAnimation(Host::Animator* animation, float animSpeed, std::string animName)
    : m_animation(animation), m_animSpeed(animSpeed), m_animName(std::move(animName)) {}

// Replaces the animator given to the constructor with the one on the object.
void HostLegacyAnimation::Load(Host::SceneObject& object) {
    m_animation = Require<Host::Animator>(object, "Missing Animation component in UIViewAnimation Load");
}

Coroutine HostLegacyAnimation::Animate() {
    const auto animator = m_animation;
    // Without an animator or a clip name the routine ends at once and nothing is played.
    if (!animator || m_animName.empty()) {
        co_return;
    }
    animator->SetSpeed(m_animName, m_animSpeed);
    animator->Play(m_animName);
    while (animator && animator->IsPlaying(m_animName)) {
        co_yield {};
    }
}

std::shared_ptr<UIViewAnimation> HostLegacyAnimationFactory::Create() const {
    return std::make_shared<HostLegacyAnimation>(Animation.Get(), AmimSpeed, AnimName);
}

void HostLegacyAnimationFactory::Describe(Host::Fields& fields) {
    fields("animation", Animation);
    fields("amimSpeed", AmimSpeed);
    fields("animName", AnimName);
}

HostTimelineAnimation::HostTimelineAnimation(Host::PlayableDirector* director) : m_director(director) {}

void HostTimelineAnimation::Load(Host::SceneObject& object) {
    m_director = Require<Host::PlayableDirector>(object, "Missing TimeLine director component in UIViewAnimation Load");
}

Coroutine HostTimelineAnimation::Animate() {
    const auto director = m_director;
    if (director) {
        director->Play();
    }
    while (director && director->State() == Host::PlayState::Playing) {
        co_yield {};
    }
    // Reached once the director leaves the Playing state, or is gone, in which case there is
    // nothing left to stop.
    if (director) {
        director->Stop();
    }
}

std::shared_ptr<UIViewAnimation> HostTimelineAnimationFactory::Create() const {
    return std::make_shared<HostTimelineAnimation>(Director.Get());
}

void HostTimelineAnimationFactory::Describe(Host::Fields& fields) {
    fields("director", Director);
}

} // namespace Orvane::GUIControl
