/*
 * Computes points on Bézier curves between two positions, with control points derived from the
 * ends, so that a caller only supplies its progress.
 */
#include "engine/view/animation/Interpolation.h"

#include "host/assets/Fields.h"

namespace Vesk::Data::Piece {

using Host::Vector3;

Vector3 CubicBezierInterpolation::Run(Vector3 origin, Vector3 target, float t) const {
    const Vector3 takeOff(-5, 7, 0);
    const Vector3 bend(target.x > 0 ? 10 : -10, 7, 0);
    return CalculateCubicBezier(origin, origin + takeOff, origin + bend, target, t);
}

Vector3 CubicBezierInterpolation::CalculateCubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vector3 QuadraticBezierInterpolation::Run(Vector3 origin, Vector3 target, float t) const {
    const Vector3 half = (target - origin) * 0.5f;
    // Of the two perpendiculars, this picks the one whose y is not negative, whichever way the
    // flight goes.
    const Vector3 normal = origin.x <= target.x ? Vector3(-half.y, half.x, half.z) : Vector3(half.y, -half.x, half.z);
    const Vector3 middle = origin + half + Host::Normalized(normal) * m_midDeviation;
    // The curve passes through the middle point at t = 0.5, so the control point must lie further
    // out. From (0, 0) to (4, 0) with a deviation of 2, the middle is (2, 2) and the control point
    // (2, 4).
    return CalculateQuadraticBezier(origin, 2.0f * middle - (origin + target) * 0.5f, target, t);
}

Vector3 QuadraticBezierInterpolation::CalculateQuadraticBezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
    const float u = 1 - t;
    return t * t * p2 + 2.0f * p1 * u * t + u * u * p0;
}

void QuadraticBezierInterpolation::Describe(Host::Fields& fields) {
    fields("m_midDeviation", m_midDeviation);
}

} // namespace Vesk::Data::Piece
