#pragma once

#include "host/Math.h"
#include "host/animation/Ease.h"
#include "host/assets/Curve.h"
#include "support/Coroutine.h"

#include <functional>
#include <memory>
#include <vector>

namespace Host {

class CanvasGroup;
class Component;
class Graphic;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class Transform;

enum class LoopType { Restart, Yoyo };

/// A handle to a value that changes over time. The tween runs by itself, after each frame's routines, whether the
/// handle is kept or its object is active or not. It reads its start value when it first moves, and ends silently when
/// its target is destroyed. An empty or ended handle ignores every call.
class Tween {
public:
    /// Sets the value for an eased progress.
    using Apply = std::function<void(float progress)>;
    static constexpr int kForever = -1;

    Tween() = default;
    /// `begin` runs once the delay is over.
    static Tween Start(Component& target, float duration, std::function<Apply()> begin);

    Tween SetEase(Ease ease) const;
    /// The curve's whole length is fitted to the duration. One without keys is ignored.
    Tween SetEase(const Curve& curve) const;
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetUnscaledTime(bool unscaled = true) const;
    /// Not called for a tween that is killed. Wrap it in `Support::Weakly` if its owner may die before the target.
    Tween OnComplete(std::function<void()> callback) const;

    [[nodiscard]] bool IsActive() const;
    /// What to yield in order to wait until it has ended, in whatever way.
    [[nodiscard]] Support::WaitUntil WaitForCompletion() const;
    /// Ends it where it is.
    void Kill() const;
    /// Ends it at its start value.
    void Rewind() const;
    /// Ends it at its end value, with the callback.
    void Complete() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/// Kills the tweens of one component, or of all components of an object.
void KillTweens(const Component& target);
void KillTweens(const SceneObject& object);

/// Any number; `owner` only limits how long the tween lives.
Tween TweenValue(Component& owner, float from, float to, float duration, std::function<void(float)> set);

Tween TweenPosition(Transform& target, Vector3 to, float duration);
Tween TweenLocalPosition(Transform& target, Vector3 to, float duration);
/// One world coordinate; 0 is x.
Tween TweenPositionOnAxis(Transform& target, int axis, float to, float duration);
Tween TweenScale(Transform& target, Vector3 to, float duration);
Tween TweenAnchoredPosition(RectTransform& target, Vector2 to, float duration);
Tween TweenSizeDelta(RectTransform& target, Vector2 to, float duration);
Tween TweenFade(CanvasGroup& target, float alpha, float duration);
Tween TweenFade(Graphic& target, float alpha, float duration);
Tween TweenFade(SpriteRenderer& target, float alpha, float duration);
Tween TweenColor(Graphic& target, Color to, float duration);
Tween TweenColor(SpriteRenderer& target, Color to, float duration);

/// From where the object is through the points, on a Catmull-Rom curve, at an even pace before easing.
Tween TweenPath(Transform& target, std::vector<Vector3> points, float duration, int subdivisions = 10);
Tween TweenLocalPath(Transform& target, std::vector<Vector3> points, float duration, int subdivisions = 10);

/// Swings out by `punch` and dies down, `vibrato` times a second. At an elasticity of 0 it never swings back beyond
/// its start.
Tween TweenPunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

/// Jolts that die down, and end where they began.
struct Shake {
    Vector3 strength{1};
    /// Jolts a second.
    int vibrato = 10;
    /// By how many degrees a jolt may stray from going straight back.
    float randomness = 90;
};

Tween TweenShakePosition(Transform& target, const Shake& shake, float duration);
Tween TweenShakeRotation(Transform& target, const Shake& shake, float duration);
Tween TweenShakeScale(Transform& target, const Shake& shake, float duration);

} // namespace Host
