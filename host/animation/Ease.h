#pragma once

#include <string_view>

namespace Host {

/// How a tween speeds up and slows down. `Unset` is `OutQuad`.
enum class Ease {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash
};

[[nodiscard]] std::string_view EnumNames(Ease);

/// The eased progress for a time from 0 to 1. It is exactly 0 and 1 at the ends, and may overshoot between them.
/// Each "out" and "in-out" curve is the mirror image of its family's "in" curve. The UI step animations use a table of
/// their own instead (`Orvane::Utils::Easing`), whose curves run past the ends and differ in some in-out forms.
[[nodiscard]] float Evaluate(Ease ease, float time);

/// The landing that the bounce curves are made of, for a time from 0 to 1: four arcs of one parabola, each lower than
/// the one before. It does not clamp the time.
[[nodiscard]] float BounceOut(float time);

} // namespace Host
