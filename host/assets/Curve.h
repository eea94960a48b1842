#pragma once

#include <vector>

namespace Host {

class FieldReader;
class Json;

template <class T>
struct FieldTraits;

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A smooth curve through keyframes. Content writes it as a name ("Linear", "EaseIn", "EaseOut", "EaseInOut",
/// "BackIn", "BackOut"), as one constant, or as a list of [time, value] or [time, value, inTangent, outTangent].
/// Keys without tangents are joined smoothly and never overshoot.
struct Curve {
    /// In order of time.
    std::vector<Keyframe> keys;

    [[nodiscard]] static Curve Linear(float fromTime = 0, float from = 0, float toTime = 1, float to = 1);
    [[nodiscard]] static Curve EaseInOut(float fromTime = 0, float from = 0, float toTime = 1, float to = 1);

    /// Holds the end values outside the keys; 0 without keys.
    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] int Length() const { return static_cast<int>(keys.size()); }
};

template <>
struct FieldTraits<Curve> {
    static void Read(Curve& curve, const Json& json, FieldReader& reader);
    static Json Write(const Curve& curve);
};

} // namespace Host
