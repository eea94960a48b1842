/*
 * Converts angles, directions and matrices to quaternions, and multiplies, applies and blends
 * them. A product applies its right operand first, the reverse of the matrix product, so the order
 * flips when code moves between the two. Rotating a vector assumes unit length and does not check
 * it; Normalize restores the length after rounding has worn it off.
 */
#include "multiplayer/physics/math/RQuaternion.h"

#include "support/Format.h"

#include <cmath>

namespace Rigid::LinearMath {

// Equals the product of yaw about Y, pitch about X and roll about Z, so the roll acts first and
// the yaw last. Each angle is halved because a quaternion acts twice on a vector.
RQuaternion RQuaternion::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
    const float sinR = std::sin(roll * 0.5f), cosR = std::cos(roll * 0.5f);
    const float sinP = std::sin(pitch * 0.5f), cosP = std::cos(pitch * 0.5f);
    const float sinY = std::sin(yaw * 0.5f), cosY = std::cos(yaw * 0.5f);
    return {sinR * cosP * sinY + cosR * sinP * cosY, cosR * cosP * sinY - sinR * sinP * cosY,
            sinR * cosP * cosY - cosR * sinP * sinY, sinR * sinP * sinY + cosR * cosP * cosY};
}

RQuaternion RQuaternion::CreateFromMatrix(const RMatrix& m) {
    // The largest component is solved for first, so that the divisor is never small.
    if (const float trace = m.Trace(); trace > 0) {
        // For a rotation, trace + 1 is 4W², so s is 2W. The identity has trace 3, which gives s =
        // 2 and W = 1.
        const float s = RMath::Sqrt(trace + 1);
        const float k = 0.5f / s;
        return {(m.M23 - m.M32) * k, (m.M31 - m.M13) * k, (m.M12 - m.M21) * k, s * 0.5f};
    }
    if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        // The same for X. A half turn about X has the diagonal 1, -1, -1, which gives s = 2, X = 1
        // and W = 0.
        const float s = RMath::Sqrt(1 + m.M11 - m.M22 - m.M33);
        const float k = 0.5f / s;
        return {s * 0.5f, (m.M12 + m.M21) * k, (m.M13 + m.M31) * k, (m.M23 - m.M32) * k};
    }
    if (m.M22 > m.M33) {
        const float s = RMath::Sqrt(1 + m.M22 - m.M11 - m.M33);
        const float k = 0.5f / s;
        return {(m.M21 + m.M12) * k, s * 0.5f, (m.M32 + m.M23) * k, (m.M31 - m.M13) * k};
    }
    const float s = RMath::Sqrt(1 + m.M33 - m.M11 - m.M22);
    const float k = 0.5f / s;
    return {(m.M31 + m.M13) * k, (m.M32 + m.M23) * k, s * 0.5f, (m.M12 - m.M21) * k};
}

// Uses only the heading: height is ignored and the length does not matter. (1, 0, 0) gives a yaw
// of 90°, which turns +Z to +X, and a vertical direction gives no rotation.
RQuaternion RQuaternion::LookAt(const RVector& direction) {
    return CreateFromYawPitchRoll(std::atan2(direction.X, direction.Z), 0, 0);
}

// Dividing by the squared length makes this right for quaternions of other lengths too, except
// zero, which gives NaN.
RQuaternion RQuaternion::Inverse(const RQuaternion& q) {
    const float lengthSquared = Dot(q, q);
    return {-q.X / lengthSquared, -q.Y / lengthSquared, -q.Z / lengthSquared, q.W / lengthSquared};
}

void RQuaternion::Normalize() {
    *this = *this * (1 / RMath::Sqrt(Dot(*this, *this)));
}

// Two cross products do the work of the matrix. With a zero quaternion both vanish and v comes
// back, which RBBox relies on for boxes without a rotation.
RVector RQuaternion::RotateVector(const RVector& v) const {
    const RVector axis(X, Y, Z);
    const RVector t = 2 * (axis % v);
    return v + W * t + axis % t;
}

// Compares components, so q and -q differ here although they stand for the same rotation.
bool RQuaternion::Equals(const RQuaternion& other) const {
    const RQuaternion d = *this - other;
    return std::abs(d.X) < EqualsEpsilon && std::abs(d.Y) < EqualsEpsilon && std::abs(d.Z) < EqualsEpsilon &&
           std::abs(d.W) < EqualsEpsilon;
}

std::string RQuaternion::ToString() const {
    return Support::Format("X={0} Y={1} Z={2} W={3}", X, Y, Z, W);
}

RQuaternion operator*(const RQuaternion& a, const RQuaternion& b) {
    const RVector va(a.X, a.Y, a.Z);
    const RVector vb(b.X, b.Y, b.Z);
    const RVector v = va % vb + a.W * vb + va * b.W;
    return {v.X, v.Y, v.Z, a.W * b.W - va * vb};
}

RVector operator*(const RQuaternion& q, const RVector& v) {
    return RVector::Transform(v, RMatrix::CreateFromQuaternion(q));
}

namespace RQuaternionUtils {

RQuaternion LookRotation(const RVector& forward) {
    return RQuaternion::LookAt(RVector::Normalize(forward));
}

RQuaternion Slerp(const RQuaternion& q1, const RQuaternion& q2, float amount) {
    const float dot = RQuaternion::Dot(q1, q2);
    float weight1 = 1 - amount;
    float weight2 = amount;
    // The absolute value and the sign flip below choose the shorter arc. A dot product of -0.5
    // gives 60°, and halfway both weights are 0.577, the second negated. Near 1 the linear weights
    // stay, as sin(angle) gets too small to divide by.
    if (const float cosine = std::abs(dot); cosine <= 0.999999f) {
        const float angle = acos(cosine);
        weight1 = sin(weight1 * angle) / sin(angle);
        weight2 = sin(weight2 * angle) / sin(angle);
    }
    return q1 * weight1 + q2 * (dot < 0 ? -weight2 : weight2);
}

RQuaternion SlerpQuaternion(const RQuaternion& a, const RQuaternion& b, float t) {
    // Keeps the sign of the dot product, unlike Slerp: -0.5 gives 120°, and b is not negated.
    const float angle = acos(RQuaternion::Dot(a, b));
    RQuaternion result = a * (sin((1 - t) * angle) / sin(angle)) + b * (sin(t * angle) / sin(angle));
    result.Normalize();
    return result;
}

RQuaternion LerpQuaternion(const RQuaternion& q1, const RQuaternion& q2, float t) {
    // Negating the weight blends towards whichever of q2 and -q2 is nearer. The blend cuts across
    // the arc and comes out short, hence the Normalize.
    RQuaternion result = q1 * (1 - t) + q2 * (RQuaternion::Dot(q1, q2) >= 0 ? t : -t);
    result.Normalize();
    return result;
}

// The unqualified calls in this namespace resolve to this function and to sin below, which compute
// in double and round once to float.
float acos(float value) {
    return static_cast<float>(std::acos(static_cast<double>(value)));
}

float sin(float radians) {
    return static_cast<float>(std::sin(static_cast<double>(radians)));
}

} // namespace RQuaternionUtils

} // namespace Rigid::LinearMath
