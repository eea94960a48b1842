#pragma once

#include "framework/core/utils/CryptographyUtils.h"

#include <fmt/format.h>

#include <string>

// What the float and the fixed-point transforms share: their hash, their text and their movement rules. `Vector`
// offers `-`, `*` by its number, and the number offers `*` and `<=`; the caller gives the square root, the squared
// length and the normalisation.
namespace Orvane::Multiplayer::TransformMath {

template <class Transform>
int HashOf(const Transform& t) {
    using Utils::CryptographyUtils::HashCombine;
    return HashCombine(HashCombine(t.Position.GetHashCode(), t.Rotation.GetHashCode()), t.Scale.GetHashCode());
}

template <class Transform>
std::string Text(const Transform& t) {
    return fmt::format("[Transform: Position={}, Rotation={}, Scale={}]", t.Position.ToString(), t.Rotation.ToString(),
                       t.Scale.ToString());
}

/// The step from `position` towards `target` at `speed` for `dt`, which never overshoots the target.
template <class Vector, class Number, class SqrMagnitude, class Sqrt, class Normalize>
Vector LinearMovement(const Vector& position, const Vector& target, Number speed, Number dt, SqrMagnitude sqrMagnitude,
                      Sqrt sqrt, Normalize normalize) {
    Vector d = target - position;
    const Number squared = sqrMagnitude(d);
    Number step = speed * dt;
    if (squared <= step * step) {
        step = sqrt(squared);
    }
    if (Number{} < squared) {
        d = normalize(d);
    }
    return d * step;
}

/// Whether each scale component times the squared distance stays within `deltaSqr`.
template <class Number>
bool WithinScaled(Number scaleX, Number scaleY, Number scaleZ, Number squaredDistance, Number deltaSqr) {
    return scaleX * squaredDistance <= deltaSqr && scaleY * squaredDistance <= deltaSqr &&
           scaleZ * squaredDistance <= deltaSqr;
}

} // namespace Orvane::Multiplayer::TransformMath
