/*
 * Declares the frame-by-frame animations, each paired with a factory that holds its settings as
 * content. The factory's public fields are filled through Describe, and Create hands them to the
 * animation's constructor. An animation keeps those settings for its whole life, while the
 * component or transform it works on is replaced at each Load. One factory can therefore make
 * several animations that share no state of their own.
 */
#pragma once

#include "framework/ui/transitions/UIViewAnimation.h"
#include "host/Math.h"

#include <string>
#include <vector>

namespace Host {
// Declared only, since this header just refers to them. Code that uses their members needs the
// full headers.
class Animator;
class CanvasGroup;
class PlayableDirector;
} // namespace Host

// The animations that go frame by frame, and so keep their controller unstable for as long as they play.
namespace Orvane::GUIControl {

/// Fades the object's canvas group.
class FadeAnimation : public UIViewAnimation {
public:
    // A duration of 0 or less sets the final alpha on the first step.
    FadeAnimation(float duration, float initialAlpha, float finalAlpha)
        : m_duration(duration), m_initialAlpha(initialAlpha), m_finalAlpha(finalAlpha) {}

    void Load(Host::SceneObject& object) override;
    Support::Coroutine Animate() override;

private:
    float m_duration, m_initialAlpha, m_finalAlpha;
    // Empty until Load, which throws if the object has no canvas group.
    Host::Ref<Host::CanvasGroup> m_canvasGroup;
};

class FadeAnimationFactory : public UIViewAnimationFactory {
public:
    // Left at these defaults, the fade sets alpha to 0 at once.
    float Duration = 0, InitialAlpha = 0, FinalAlpha = 0;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

/// Never ends.
class RotateForEverAnimation : public UIViewAnimation {
public:
    /// In degrees a second.
    RotateForEverAnimation(Host::Vector3 eulerRotation, bool keepOriginalRotation)
        : m_eulerRotation(eulerRotation), m_keepOriginalRotation(keepOriginalRotation) {}

    void Load(Host::SceneObject& object) override;
    Support::Coroutine Animate() override;

private:
    Host::Vector3 m_eulerRotation;
    // When false, the local rotation is reset at the start of a play.
    bool m_keepOriginalRotation;
    Host::Ref<Host::Transform> m_transform;
};

class RotateForEverAnimationFactory : public UIViewAnimationFactory {
public:
    // At its default the object does not turn, yet the routine still runs on.
    Host::Vector3 EulerRotation;
    bool KeepOriginalRotation = false;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

/// Steps its members side by side, each once a frame whatever it waits for.
class CombinedAnimation : public UIViewAnimation {
public:
    // Null entries are accepted and dropped.
    explicit CombinedAnimation(std::vector<std::shared_ptr<UIViewAnimation>> animations);

    void Load(Host::SceneObject& object) override;
    Support::Coroutine Animate() override;

private:
    // Holds no nulls after construction. The order decides which member writes last within a
    // frame: the first one does.
    std::vector<std::shared_ptr<UIViewAnimation>> m_animations;
};

class CombinedAnimationFactory : public UIViewAnimationFactory {
public:
    // Needs at least one entry, or Create throws. Unset entries are skipped.
    std::vector<Host::AssetPtr<UIViewAnimationFactory>> Animations;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

/// Plays a clip of the object's animator.
class HostLegacyAnimation : public UIViewAnimation {
public:
    HostLegacyAnimation(Host::Animator* animation, float animSpeed, std::string animName);

    void Load(Host::SceneObject& object) override;
    Support::Coroutine Animate() override;

private:
    Host::Ref<Host::Animator> m_animation;
    // Applied to the named clip at the start of each play, before it is started.
    float m_animSpeed;
    std::string m_animName;
};

class HostLegacyAnimationFactory : public UIViewAnimationFactory {
public:
    Host::Ref<Host::Animator> Animation;
    // Described under the key "amimSpeed", so content has to use that same spelling.
    float AmimSpeed = 1;
    // Left empty, the animation ends without playing anything.
    std::string AnimName;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

/// Plays the timeline of the object's director.
class HostTimelineAnimation : public UIViewAnimation {
public:
    explicit HostTimelineAnimation(Host::PlayableDirector* director);

    void Load(Host::SceneObject& object) override;
    Support::Coroutine Animate() override;

private:
    // Comes from the constructor at first, then from the object given to Load.
    Host::Ref<Host::PlayableDirector> m_director;
};

class HostTimelineAnimationFactory : public UIViewAnimationFactory {
public:
    Host::Ref<Host::PlayableDirector> Director;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

} // namespace Orvane::GUIControl
