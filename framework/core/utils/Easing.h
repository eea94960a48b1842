#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace Orvane::Utils {

enum class EaseType {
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
    OutTorvelBounce
};

[[nodiscard]] std::string_view EnumNames(EaseType);

/// A point of a custom curve: progress `y` at the fraction `x` of the duration.
struct EasePoint {
    float x = 0;
    float y = 0;

    void Describe(auto& fields) {
        fields("x", x);
        fields("y", y);
    }
};

} // namespace Orvane::Utils

/// Easing curves. Each gives the value at time `t` of a change by `c` from `b` that lasts `d`. None clamps the time.
/// They are the step animations' and timeline's own formulas, kind by kind; the tweens of the host (`Host::Evaluate`)
/// clamp to the ends and build their out and in-out forms by mirroring, so the two tables differ in places, and share
/// only the bounce.
namespace Orvane::Utils::Easing {

using Function = float (*)(float t, float b, float c, float d);

/// Null for a number that is no `EaseType`.
[[nodiscard]] Function ToFunction(EaseType type);

/// The progress along straight lines between points sorted by x. The first line extends backwards, and the last y
/// holds.
[[nodiscard]] float Custom(float t, float d, std::span<const EasePoint> points);
/// Turns a custom curve upside down and back to front.
void InvertCustom(std::vector<EasePoint>& points);

float Linear(float t, float b, float c, float d);
float InSine(float t, float b, float c, float d);
float OutSine(float t, float b, float c, float d);
float InOutSine(float t, float b, float c, float d);
float InQuad(float t, float b, float c, float d);
float OutQuad(float t, float b, float c, float d);
float InOutQuad(float t, float b, float c, float d);
float InCubic(float t, float b, float c, float d);
float OutCubic(float t, float b, float c, float d);
float InOutCubic(float t, float b, float c, float d);
float InQuart(float t, float b, float c, float d);
float OutQuart(float t, float b, float c, float d);
float InOutQuart(float t, float b, float c, float d);
float InQuint(float t, float b, float c, float d);
float OutQuint(float t, float b, float c, float d);
float InOutQuint(float t, float b, float c, float d);
float InExpo(float t, float b, float c, float d);
float OutExpo(float t, float b, float c, float d);
float InOutExpo(float t, float b, float c, float d);
float InCirc(float t, float b, float c, float d);
float OutCirc(float t, float b, float c, float d);
float InOutCirc(float t, float b, float c, float d);
float InElastic(float t, float b, float c, float d);
float OutElastic(float t, float b, float c, float d);
float InOutElastic(float t, float b, float c, float d);
float InBack(float t, float b, float c, float d);
float OutBack(float t, float b, float c, float d);
float InOutBack(float t, float b, float c, float d);
float InBounce(float t, float b, float c, float d);
float OutBounce(float t, float b, float c, float d);
float InOutBounce(float t, float b, float c, float d);
/// `OutBack` with a much larger overshoot.
float OutTorvelBounce(float t, float b, float c, float d);

// The same curves under their long names.
inline constexpr Function LinearEase = Linear;
inline constexpr Function SineEaseIn = InSine, SineEaseOut = OutSine, SineEaseInOut = InOutSine;
inline constexpr Function QuadEaseIn = InQuad, QuadEaseOut = OutQuad, QuadEaseInOut = InOutQuad;
inline constexpr Function CubicEaseIn = InCubic, CubicEaseOut = OutCubic, CubicEaseInOut = InOutCubic;
inline constexpr Function QuartEaseIn = InQuart, QuartEaseOut = OutQuart, QuartEaseInOut = InOutQuart;
inline constexpr Function QuintEaseIn = InQuint, QuintEaseOut = OutQuint, QuintEaseInOut = InOutQuint;
inline constexpr Function ExpoEaseIn = InExpo, ExpoEaseOut = OutExpo, ExpoEaseInOut = InOutExpo;
inline constexpr Function CircEaseIn = InCirc, CircEaseOut = OutCirc, CircEaseInOut = InOutCirc;
inline constexpr Function ElasticEaseIn = InElastic, ElasticEaseOut = OutElastic, ElasticEaseInOut = InOutElastic;
inline constexpr Function BackEaseIn = InBack, BackEaseOut = OutBack, BackEaseInOut = InOutBack;
inline constexpr Function BounceEaseIn = InBounce, BounceEaseOut = OutBounce, BounceEaseInOut = InOutBounce;

} // namespace Orvane::Utils::Easing
