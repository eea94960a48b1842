/*
 * Makes a new `UIToolAnimation` on each `Create`, from the animation name that `Describe` exposes
 * as a field.
 */
#include "game/core/scenes/UIToolAnimationFactory.h"

#include "framework/ui/transitions/UIToolAnimation.h"
#include "host/assets/Fields.h"

namespace M3Core {

std::shared_ptr<Orvane::GUIControl::UIViewAnimation> UIToolAnimationFactory::Create() const {
    return std::make_shared<Orvane::GUIControl::UIToolAnimation>(AnimationName);
}

void UIToolAnimationFactory::Describe(Host::Fields& fields) {
    fields("animationName", AnimationName);
}

} // namespace M3Core
