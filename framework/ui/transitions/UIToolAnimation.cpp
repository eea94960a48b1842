/*
 * Plays a named step animation found on the object: Load looks it up, Animate reverts it and then
 * passes to Play.
 */
#include "framework/ui/transitions/UIToolAnimation.h"

#include "framework/ui/stepanimation/Animation.h"

namespace Orvane::GUIControl {

void UIToolAnimation::Load(Host::SceneObject& object) {
    m_anim = GUIAnimation::GUIAnimationUtility::GetAnimation(object, m_name);
}

bool UIToolAnimation::Revert() {
    if (!m_anim) {
        return false;
    }
    m_anim->RevertToOriginal(false);
    return true;
}

Support::Coroutine UIToolAnimation::Animate() {
    if (!Revert()) {
        co_return;
    }
    // Forward play, after Revert has put back the start values.
    co_yield Play(false);
}

Support::Coroutine UIToolAnimation::Play(bool inverted) {
    // The animation belongs to the view and may go with it between frames.
    const Host::Ref<GUIAnimation::Animation> animation = m_anim;
    if (!animation) {
        co_return;
    }
    // Inverting toggles the direction, so it is done only when the present one differs.
    if (animation->IsInverted() != inverted) {
        animation->Invert();
    }
    animation->Play();
    while (animation && !animation->HasFinished()) {
        co_yield {};
    }
    if (animation) {
        animation->Stop();
    }
}

} // namespace Orvane::GUIControl
