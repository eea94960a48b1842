#pragma once

#include "engine/view/animation/AnimationData.h"
#include "host/Math.h"
#include "host/assets/Curve.h"

namespace Vesk::Data::Piece::Animation {

/// Drives one property of a view from a start to an end, over its duration plus the action's delay.
/// It gives up, without the end value, as soon as the view is hidden or gone.
class EasedAnimation : public AnimationData {
public:
    /// Linear with fewer than two keys. It may overshoot.
    [[nodiscard]] const Host::Curve& Ease() const { return m_ease; }
    void SetEase(Host::Curve value) { m_ease = std::move(value); }

    void Describe(Host::Fields& fields) override;

protected:
    void SetTiming(Host::Curve ease, float duration, float delay);
    [[nodiscard]] float Eased(float t) const;
    /// Calls `apply` once a frame with the share of the time that has passed, and last with 1.
    Support::Coroutine Drive(ViewRef view, const ActionData* action, std::function<void(float)> apply) const;

private:
    Host::Curve m_ease;
};

/// An animation between two values that are blended along a straight line.
template <class Value>
class LinearAnimation : public EasedAnimation {
public:
    void Setup(Value from, Value to, Host::Curve ease, float duration, float delay) {
        m_from = from;
        m_to = to;
        SetTiming(std::move(ease), duration, delay);
    }

    [[nodiscard]] Value Lerp(Value start, Value end, float t) const {
        return Host::LerpUnclamped(start, end, Eased(t));
    }

protected:
    [[nodiscard]] Value ValueAt(float t) const { return Lerp(m_from, m_to, t); }

    Value m_from{};
    Value m_to{};
};

/// Moves a view relative to its parent.
class PositionAnimation final : public LinearAnimation<Host::Vector3> {
public:
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;
};

/// Scales a view.
class ScaleAnimation final : public LinearAnimation<Host::Vector3> {
public:
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;
};

/// Resizes a view's sprite, if that is a sliced one.
class SlicedSpriteSizeAnimation final : public LinearAnimation<Host::Vector2> {
public:
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;
};

/// Fades a view's sprite.
class FadeAnimation final : public LinearAnimation<float> {
public:
    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;
};

/// Turns a view the short way between two sets of angles, or when it is continuous, by `m_to` from where it is.
class RotationAnimation final : public EasedAnimation {
public:
    [[nodiscard]] Host::Quaternion Lerp(Host::Quaternion start, Host::Quaternion end, float t) const;

    void Describe(Host::Fields& fields) override;

private:
    Support::Coroutine Animate(AnimationRun run) const override;

    bool m_continuous = false;
    Host::Vector3 m_from;
    Host::Vector3 m_to;
};

/// The normalised blend of two rotations, the short way round. `t` is not clamped.
[[nodiscard]] Host::Quaternion BlendRotations(Host::Quaternion from, Host::Quaternion to, float t);

} // namespace Vesk::Data::Piece::Animation
