/*
 * Evaluates curves as cubic pieces between keyframes, and reads and writes them as JSON. A name, a
 * list of keys and a single number are all turned into the same list of keys, so evaluation knows
 * only one form. Tangents that a list leaves out are worked out once, while reading. Evaluation
 * relies on the keys being in order of time: reading checks this, but code that fills `keys`
 * itself must see to it.
 */
#include "host/assets/Curve.h"

#include "host/assets/Fields.h"

namespace Host {
namespace {

/// Curves from 0 to 1, by their slopes at both ends.
struct NamedCurve {
    std::string_view name;
    float startSlope, endSlope;
};

// With these slopes "EaseIn" is exactly the square of time. The steep 4.7 pushes the "Back" curves
// out of the range from 0 to 1: "BackIn" is about -0.09 halfway.
constexpr NamedCurve kNamedCurves[] = {{"Linear", 1, 1},    {"EaseIn", 0, 2},    {"EaseOut", 2, 0},
                                       {"EaseInOut", 0, 0}, {"BackIn", 0, 4.7f}, {"BackOut", 4.7f, 0}};

// Two keys at the same time form a step; their slope counts as 0 instead of dividing by zero.
float Slope(const Keyframe& from, const Keyframe& to) {
    return to.time > from.time ? (to.value - from.value) / (to.time - from.time) : 0;
}

/// The harmonic mean of the slopes on both sides, which keeps the curve between its keys.
float SmoothTangent(const std::vector<Keyframe>& keys, std::size_t i) {
    const float before = i > 0 ? Slope(keys[i - 1], keys[i]) : 0;
    const float after = i + 1 < keys.size() ? Slope(keys[i], keys[i + 1]) : 0;
    // An end key has a slope on one side only and the other is 0, so the sum is that one slope.
    if (i == 0 || i + 1 == keys.size()) {
        return before + after;
    }
    // Slopes of 1 and 3 give 1.5. At a peak, a dip or beside a flat stretch the tangent is 0, so
    // the curve does not run past the key.
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

std::vector<Keyframe> ReadKeys(const Json& json, FieldReader& reader) {
    std::vector<std::vector<float>> rows;
    FieldTraits<decltype(rows)>::Read(rows, json, reader);
    std::vector<Keyframe> keys;
    for (const std::vector<float>& row : rows) {
        if ((row.size() != 2 && row.size() != 4) || (!keys.empty() && row[0] < keys.back().time)) {
            reader.Expected("[time, value] or [time, value, inTangent, outTangent] keys in order of time", json);
        }
        keys.push_back({row[0], row[1]});
    }
    // A second pass, because a smooth tangent needs the key that follows as well.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool given = rows[i].size() == 4;
        keys[i].inTangent = given ? rows[i][2] : SmoothTangent(keys, i);
        keys[i].outTangent = given ? rows[i][3] : keys[i].inTangent;
    }
    return keys;
}

} // namespace

Curve Curve::Linear(float fromTime, float from, float toTime, float to) {
    const float slope = Slope({fromTime, from}, {toTime, to});
    return {{{fromTime, from, slope, slope}, {toTime, to, slope, slope}}};
}

Curve Curve::EaseInOut(float fromTime, float from, float toTime, float to) {
    // The tangents stay at 0, which makes the curve level at both ends.
    return {{{fromTime, from}, {toTime, to}}};
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    // Finds the first key strictly later than `time`. Of several keys at the same time the last
    // one therefore counts, and `span` below cannot be 0.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float t = (time - a.time) / span;
    const float rest = 1 - t;
    return a.value + (b.value - a.value) * t * t * (3 - 2 * t) +
           span * t * rest * (a.outTangent * rest - b.inTangent * t);
}

void FieldTraits<Curve>::Read(Curve& curve, const Json& json, FieldReader& reader) {
    if (const auto* name = json.As<std::string>()) {
        const auto* named = std::ranges::find(kNamedCurves, *name, &NamedCurve::name);
        if (named == std::end(kNamedCurves)) {
            reader.Expected("Linear, EaseIn, EaseOut, EaseInOut, BackIn or BackOut", json);
        }
        curve.keys = {{0, 0, 0, named->startSlope}, {1, 1, named->endSlope, 0}};
    } else if (json.As<Json::Array>() != nullptr) {
        curve.keys = ReadKeys(json, reader);
    } else {
        // A plain number becomes a single key, whose value `Evaluate` returns for any time.
        curve.keys.assign(1, {});
        FieldTraits<float>::Read(curve.keys[0].value, json, reader);
    }
}

Json FieldTraits<Curve>::Write(const Curve& curve) {
    Json::Array rows;
    for (const Keyframe& key : curve.keys) {
        rows.push_back(FieldTraits<std::vector<float>>::Write({key.time, key.value, key.inTangent, key.outTangent}));
    }
    return rows;
}

} // namespace Host
