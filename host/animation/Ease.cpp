/*
 * Turns a tween's linear progress into eased progress, from a table that holds one "in" function
 * per family. `Evaluate` finds family and form by arithmetic on the enum's values, so the order of
 * `Ease`, `EnumNames` and `kFamilies` must agree. The flash eases fold the time first and then
 * reuse the quadratic ones.
 */
#include "host/animation/Ease.h"

#include "host/Math.h"

#include <cmath>

namespace Host {

float BounceOut(float t) {
    const auto arc = [t](float middle, float height) {
        // Every arc meets its neighbours at 1: the second is 0.25 + 0.75 at both of its edges.
        return 7.5625f * (t - middle / 2.75f) * (t - middle / 2.75f) + height;
    };
    return t < 1 / 2.75f      ? arc(0, 0)
           : t < 2 / 2.75f    ? arc(1.5f, 0.75f)
           : t < 2.5f / 2.75f ? arc(2.25f, 0.9375f)
                              : arc(2.625f, 0.984375f);
}

namespace {

/// The "in" form of each family from `InSine` on. The other two forms are its mirror images.
constexpr float (*kFamilies[])(float) = {
    [](float t) { return 1 - std::cos(t * kPi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kPi / 0.3f); },
    [](float t) { return t * t * (2.70158f * t - 1.70158f); },
    [](float t) { return 1 - BounceOut(1 - t); },
};

/// There, back and there again.
float Flashing(float t) {
    // Rises to 1 at a third, falls to 0 at two thirds and is back at 1 at the end.
    return 1 - std::abs(std::fmod(3 * t, 2.0f) - 1);
}

} // namespace

std::string_view EnumNames(Ease) {
    return "Unset Linear InSine OutSine InOutSine InQuad OutQuad InOutQuad InCubic OutCubic InOutCubic InQuart "
           "OutQuart InOutQuart InQuint OutQuint InOutQuint InExpo OutExpo InOutExpo InCirc OutCirc InOutCirc "
           "InElastic OutElastic InOutElastic InBack OutBack InOutBack InBounce OutBounce InOutBounce Flash InFlash "
           "OutFlash InOutFlash";
}

float Evaluate(Ease ease, float time) {
    // Keeps the ends exact: the exponential form, for one, gives 1/1024 at 0.
    if (time <= 0 || time >= 1 || ease == Ease::Linear) {
        return Clamp01(time);
    }
    if (ease == Ease::Flash) {
        return Flashing(time);
    }
    if (ease >= Ease::InFlash && ease <= Ease::InOutFlash) {
        const int form = static_cast<int>(ease) - static_cast<int>(Ease::InFlash);
        return Evaluate(static_cast<Ease>(static_cast<int>(Ease::InQuad) + form), Flashing(time));
    }
    // Catches `Unset` and values outside the enum, which would otherwise index past the table.
    if (ease < Ease::InSine || ease > Ease::InOutBounce) {
        return Evaluate(Ease::OutQuad, time);
    }
    // `OutCubic` is 7 places after `InSine`: family 2, form 1. At 0.5 it gives 1 - 0.125 = 0.875.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto in = kFamilies[index / 3];
    switch (index % 3) {
    case 0: return in(time);
    case 1: return 1 - in(1 - time);
    default: return time < 0.5f ? in(2 * time) / 2 : 1 - in(2 - 2 * time) / 2;
    }
}

} // namespace Host
