#pragma once

#include "framework/ui/transitions/UIViewAnimation.h"

#include <string>

namespace M3Core {

/// Lets a controller appear or disappear with one of its own step animations, named as under its "Animations".
class UIToolAnimationFactory : public Orvane::GUIControl::UIViewAnimationFactory {
public:
    std::string AnimationName;

    std::shared_ptr<Orvane::GUIControl::UIViewAnimation> Create() const override;
    void Describe(Host::Fields& fields) override;
};

} // namespace M3Core
