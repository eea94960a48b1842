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
[[nodiscard]] float Evaluate(Ease ease, float time);

} // namespace Host
