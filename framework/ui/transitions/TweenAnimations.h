#pragma once

#include "framework/ui/transitions/UIViewAnimation.h"
#include "host/animation/Tween.h"

#include <string_view>

namespace Orvane::GUIControl {

/// The base of the animations that start a tween. Their routine ends a frame later, while the tween runs on by itself.
class TweenAnimation : public UIViewAnimation {
public:
    void Load(Host::SceneObject& object) final;
    Support::Coroutine Animate() final;

    /// The tween of the latest play.
    [[nodiscard]] const Host::Tween& GetTween() const { return m_tween; }

protected:
    /// A curve with keys is used in place of the ease.
    TweenAnimation(float duration, Host::Ease easeType, Host::Curve easeCurve);

    virtual Host::Tween StartTween(Host::SceneObject& object, float duration) const = 0;

private:
    float m_duration;
    Host::Ease m_easeType;
    Host::Curve m_easeCurve;
    Host::Ref<Host::SceneObject> m_object;
    Host::Tween m_tween;
};

class ScaleAnimation : public TweenAnimation {
public:
    ScaleAnimation(float duration, Host::Vector3 initialScale, Host::Vector3 finalScale,
                   Host::Ease easeType = Host::Ease::Linear, Host::Curve easeCurve = {});

private:
    Host::Tween StartTween(Host::SceneObject& object, float duration) const override;

    Host::Vector3 m_initialScale, m_finalScale;
};

/// Slides a rectangle between its own place and the sides around it.
class SlideAnimation : public TweenAnimation {
public:
    enum class PosType { Left, Right, Top, Down, Center };
    friend std::string_view EnumNames(PosType) { return "Left Right Top Down Center"; }

    SlideAnimation(float duration, PosType fromPos, PosType toPos, Host::Ease easeType = Host::Ease::Linear,
                   Host::Curve easeCurve = {});

private:
    Host::Tween StartTween(Host::SceneObject& object, float duration) const override;

    PosType m_fromPos, m_toPos;
};

class AnchoredPositionAnimation : public TweenAnimation {
public:
    AnchoredPositionAnimation(float duration, Host::Vector2 finalPosition, Host::Ease easeType = Host::Ease::Linear,
                              Host::Curve easeCurve = {});

private:
    Host::Tween StartTween(Host::SceneObject& object, float duration) const override;

    Host::Vector2 m_finalPosition;
};

/// The settings that all tween animations have.
class TweenAnimationFactory : public UIViewAnimationFactory {
public:
    float Duration = 0;
    Host::Ease EaseType = Host::Ease::Linear;
    Host::Curve EaseCurve;

    void Describe(Host::Fields& fields) override;
};

class ScaleAnimationFactory : public TweenAnimationFactory {
public:
    Host::Vector3 InitialScale{0}, FinalScale{1};

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

class SlideAnimationFactory : public TweenAnimationFactory {
public:
    SlideAnimation::PosType FromPos = SlideAnimation::PosType::Center, ToPos = SlideAnimation::PosType::Center;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

class AnchoredPositionAnimationFactory : public TweenAnimationFactory {
public:
    Host::Vector2 FinalPosition;

    std::shared_ptr<UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

} // namespace Orvane::GUIControl
