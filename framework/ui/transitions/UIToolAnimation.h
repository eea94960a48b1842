#pragma once

#include "framework/ui/transitions/UIViewAnimation.h"

#include <string>

namespace Orvane::GUIAnimation {
class Animation;
}

namespace Orvane::GUIControl {

/// Plays the step animation of that name under the object's "Animations", from its start values.
class UIToolAnimation : public UIViewAnimation {
public:
    explicit UIToolAnimation(std::string name) : m_name(std::move(name)) {}

    void Load(Host::SceneObject& object) override;
    /// Does nothing when the object has no such animation.
    Support::Coroutine Animate() override;

    /// Plays it in that direction until it has finished.
    Support::Coroutine Play(bool inverted);
    /// Back to the start values, without turning it round; false without the animation.
    bool Revert();

private:
    std::string m_name;
    Host::Ref<GUIAnimation::Animation> m_anim;
};

} // namespace Orvane::GUIControl
