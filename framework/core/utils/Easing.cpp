/*
 * Computes eased values from plain formulas without state. ToFunction picks a curve by its enum
 * number, while Custom follows a list of points and gives a bare progress. Most formulas first
 * turn the time into a fraction by dividing by d, so d has to be nonzero. The "in" forms work on
 * u, which runs from 0 to 1, many "out" forms on v = u - 1, and the two-sided forms on h, which
 * runs from 0 to 2 and changes branch at 1.
 */
#include "framework/core/utils/Easing.h"

#include "host/animation/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Orvane::Utils {

// The names stand in the order of the enumerators, so a new kind needs its name at the same place
// here and its function at the same place in ToFunction.
std::string_view EnumNames(EaseType) {
    return "Linear InSine OutSine InOutSine InQuad OutQuad InOutQuad InCubic OutCubic InOutCubic InQuart OutQuart "
           "InOutQuart InQuint OutQuint InOutQuint InExpo OutExpo InOutExpo InCirc OutCirc InOutCirc InElastic "
           "OutElastic InOutElastic InBack OutBack InOutBack InBounce OutBounce InOutBounce OutTorvelBounce";
}

namespace Easing {
namespace {

// Some curves compare the time itself with this, others the fraction of the duration.
constexpr float kEpsilon = 0.0001f;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;
constexpr float kDoublePi = kPi * 2;

bool IsNearZero(float value) {
    return std::abs(value) <= kEpsilon;
}

// A sine shifted back by a quarter period, so it is -1 at time 0. The elastic curves rely on that
// to meet their end values and to join at the middle.
float Wave(float time, float period) {
    return std::sin((time - period / 4) * kDoublePi / period);
}

} // namespace

Function ToFunction(EaseType type) {
    static constexpr std::array kFunctions{
        Linear,       InSine,     OutSine,   InOutSine, InQuad,     OutQuad,   InOutQuad,   InCubic,
        OutCubic,     InOutCubic, InQuart,   OutQuart,  InOutQuart, InQuint,   OutQuint,    InOutQuint,
        InExpo,       OutExpo,    InOutExpo, InCirc,    OutCirc,    InOutCirc, InElastic,   OutElastic,
        InOutElastic, InBack,     OutBack,   InOutBack, InBounce,   OutBounce, InOutBounce, OutTorvelBounce};
    // A negative number becomes a huge index, so the one comparison rejects it too.
    const auto index = static_cast<std::size_t>(type);
    return index < kFunctions.size() ? kFunctions[index] : nullptr;
}

float Custom(float t, float d, std::span<const EasePoint> points) {
    if (points.empty()) {
        return 0;
    }
    const float x = t / d;
    std::size_t index = points.size() - 1;
    // Searching from the back finds the last point at or before x. Where two points share an x,
    // the later one wins, so a vertical step has already happened at its own x.
    while (index > 0 && points[index].x > x) {
        --index;
    }
    const EasePoint from = points[index];
    const EasePoint to = points[std::min(index + 1, points.size() - 1)];
    // On the last point both ends are the same, and the check avoids dividing by zero and gives
    // its y. Between (0, 0) and (0.5, 1), x = 0.25 gives 0.25 / 0.5 * 1 = 0.5.
    return std::abs(to.x - from.x) < 0.00001f ? to.y : from.y + (x - from.x) / (to.x - from.x) * (to.y - from.y);
}

void InvertCustom(std::vector<EasePoint>& points) {
    for (EasePoint& point : points) {
        // The point (0.2, 0.7) becomes (0.8, 0.3), which turns an "in" curve into its "out" form.
        point = {1 - point.x, 1 - point.y};
    }
    // Reversing first keeps the two points of a vertical step in their order along the curve.
    std::ranges::reverse(points);
    std::ranges::stable_sort(points, {}, &EasePoint::x);
}

float Linear(float t, float b, float c, float d) {
    const float u = t / d;
    return (b + c) * u + (1 - u) * b;
}

float InSine(float t, float b, float c, float d) {
    return c - c * std::cos(t / d * kHalfPi) + b;
}

float OutSine(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}

float InOutSine(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(kPi * t / d) - 1) + b;
}

float InQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u + b;
}

float OutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    return -c * u * (u - 2) + b;
}

float InOutQuad(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    // Both branches give b + c / 2 at h = 1, and the second reaches b + c at h = 2.
    return h < 1 ? c / 2 * h * h + b : -c / 2 * ((h - 1) * (h - 3) - 1) + b;
}

float InCubic(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u + b;
}

float OutCubic(float t, float b, float c, float d) {
    const float v = t / d - 1;
    // The cube of v rises from -1 to 0, hence the + 1. Halfway, v = -0.5 gives 0.875 of the
    // change.
    return c * (v * v * v + 1) + b;
}

float InOutCubic(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    const float g = h - 2;
    return h < 1 ? c / 2 * h * h * h + b : c / 2 * (g * g * g + 2) + b;
}

float InQuart(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u + b;
}

float OutQuart(float t, float b, float c, float d) {
    const float v = t / d - 1;
    // An even power loses the sign of v, so this falls from 1 to 0 and the factor is negated,
    // unlike in the cubic and quintic forms.
    return -c * (v * v * v * v - 1) + b;
}

float InOutQuart(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    const float g = h - 2;
    return h < 1 ? c / 2 * h * h * h * h + b : -c / 2 * (g * g * g * g - 2) + b;
}

float InQuint(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u * u + b;
}

float OutQuint(float t, float b, float c, float d) {
    const float v = t / d - 1;
    return c * (v * v * v * v * v + 1) + b;
}

float InOutQuint(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    const float g = h - 2;
    return h < 1 ? c / 2 * h * h * h * h * h + b : c / 2 * (g * g * g * g * g + 2) + b;
}

float InExpo(float t, float b, float c, float d) {
    // The power is still 1/1024 at time 0, so the start is set by hand. At t = d it is exactly 1.
    return IsNearZero(t) ? b : c * std::exp2(10 * (t / d - 1)) + b;
}

float OutExpo(float t, float b, float c, float d) {
    // Here it is the end that the power misses by 1/1024 of the change.
    return IsNearZero(t - d) ? b + c : c * (1 - std::exp2(-10 * t / d)) + b;
}

float InOutExpo(float t, float b, float c, float d) {
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(t - d)) {
        return b + c;
    }
    const float h = t / (d / 2);
    return h < 1 ? c / 2 * std::exp2(10 * (h - 1)) + b : c / 2 * (2 - std::exp2(-10 * (h - 1))) + b;
}

float InCirc(float t, float b, float c, float d) {
    const float u = t / d;
    // The time must not pass d, or the root is taken of a negative number and gives NaN.
    return -c * (std::sqrt(1 - u * u) - 1) + b;
}

float OutCirc(float t, float b, float c, float d) {
    const float v = t / d - 1;
    return c * std::sqrt(1 - v * v) + b;
}

float InOutCirc(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    const float g = h - 2;
    return h < 1 ? -c / 2 * (std::sqrt(1 - h * h) - 1) + b : c / 2 * (std::sqrt(1 - g * g) + 1) + b;
}

float InElastic(float t, float b, float c, float d) {
    const float v = t / d - 1;
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(v)) {
        return b + c;
    }
    // The period is a fraction of d, so the number of swings does not depend on the duration.
    return b - c * std::exp2(10 * v) * Wave(v * d, 0.3f * d);
}

float OutElastic(float t, float b, float c, float d) {
    const float u = t / d;
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(u - 1)) {
        return b + c;
    }
    return c * std::exp2(-10 * u) * Wave(u * d, 0.3f * d) + c + b;
}

float InOutElastic(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    if (IsNearZero(t)) {
        return b;
    }
    if (IsNearZero(h - 2)) {
        return b + c;
    }
    const float v = h - 1;
    const float wave = Wave(v * d, 0.45000002f * d);
    // The wave is -1 at h = 1, so both branches meet at b + c / 2.
    return h < 1 ? b - c / 2 * std::exp2(10 * v) * wave : c / 2 * std::exp2(-10 * v) * wave + c + b;
}

float InBack(float t, float b, float c, float d) {
    const float u = t / d;
    // The factor is negative until u is about 0.63, so the value first dips below b by about a
    // tenth of c.
    return c * u * u * (2.70158f * u - 1.70158f) + b;
}

float OutBack(float t, float b, float c, float d) {
    const float v = t / d - 1;
    return c * (v * v * (2.70158f * v + 1.70158f) + 1) + b;
}

float InOutBack(float t, float b, float c, float d) {
    const float h = t / (d / 2);
    const float g = h - 2;
    // Each half covers only c / 2, and the larger constants keep the dip and the overshoot near a
    // tenth of the whole c.
    return h < 1 ? c / 2 * h * h * (3.5949094f * h - 2.5949094f) + b
                 : c / 2 * (g * g * (3.5949094f * g + 2.5949094f) + 2) + b;
}

float InBounce(float t, float b, float c, float d) {
    // The "out" bounce run backwards in time and subtracted from c. It is called with a start of
    // 0, so that b is added just once.
    return c - OutBounce(d - t, 0, c, d) + b;
}

float OutBounce(float t, float b, float c, float d) {
    return Host::BounceOut(t / d) * c + b;
}

float InOutBounce(float t, float b, float c, float d) {
    // Each half runs a full bounce at double speed and half height. With d = 2, t = 1.5 asks
    // OutBounce for time 1.
    return t < d / 2 ? InBounce(2 * t, 0, c, d) / 2 + b : OutBounce(2 * t - d, 0, c, d) / 2 + c / 2 + b;
}

float OutTorvelBounce(float t, float b, float c, float d) {
    const float v = t / d - 1;
    // The peak comes at v = -5/9, about 1.51 times the change.
    return c * (v * v * (6 * v + 5) + 1) + b;
}

} // namespace Easing
} // namespace Orvane::Utils
