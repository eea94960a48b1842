#pragma once

#include "multiplayer/physics/math/RMatrix.h"
#include "multiplayer/physics/math/RVector.h"

#include <cstdint>
#include <string>

namespace Rigid::LinearMath {

/// A quaternion of floats whose scalar part is W. It starts as all zeros, not as the identity.
struct RQuaternion {
    static constexpr float EqualsEpsilon = 0.05f;
    static const RQuaternion Identity;

    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    /// Yaw turns about Y, pitch about X and roll about Z.
    [[nodiscard]] static RQuaternion CreateFromYawPitchRoll(float yaw, float pitch, float roll);
    [[nodiscard]] static RQuaternion CreateFromMatrix(const RMatrix& m);
    /// The yaw that faces the direction; its height plays no part.
    [[nodiscard]] static RQuaternion LookAt(const RVector& direction);

    [[nodiscard]] static constexpr float Dot(const RQuaternion& a, const RQuaternion& b) {
        return a.X * b.X + a.Y * b.Y + a.Z * b.Z + a.W * b.W;
    }
    [[nodiscard]] static constexpr RQuaternion Conjugate(const RQuaternion& q) { return {-q.X, -q.Y, -q.Z, q.W}; }
    [[nodiscard]] static RQuaternion Inverse(const RQuaternion& q);
    /// Not normalised.
    [[nodiscard]] static constexpr RQuaternion Lerp(const RQuaternion& from, const RQuaternion& to, float t) {
        return from + (to - from) * t;
    }

    void Normalize();

    /// The zero quaternion leaves the vector as it is.
    [[nodiscard]] RVector RotateVector(const RVector& v) const;

    /// Tolerant, unlike ==: every component differs by less than EqualsEpsilon.
    [[nodiscard]] bool Equals(const RQuaternion& other) const;
    [[nodiscard]] constexpr std::int32_t GetHashCode() const { return RVector(X, Y, Z).GetHashCode() ^ RMath::Hash(W); }
    [[nodiscard]] std::string ToString() const;

    friend constexpr bool operator==(const RQuaternion&, const RQuaternion&) = default;
    friend constexpr RQuaternion operator+(const RQuaternion& a, const RQuaternion& b) {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W};
    }
    friend constexpr RQuaternion operator-(const RQuaternion& a, const RQuaternion& b) {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W};
    }
    friend constexpr RQuaternion operator*(const RQuaternion& q, float s) {
        return {q.X * s, q.Y * s, q.Z * s, q.W * s};
    }
    /// The Hamilton product: b's rotation, then a's.
    friend RQuaternion operator*(const RQuaternion& a, const RQuaternion& b);
    /// The vector rotated by the quaternion.
    friend RVector operator*(const RQuaternion& q, const RVector& v);
};

inline constexpr RQuaternion RQuaternion::Identity{0, 0, 0, 1};

namespace RQuaternionUtils {

[[nodiscard]] RQuaternion LookRotation(const RVector& forward);

/// Spherical interpolation along the shorter arc, for any two rotations. Not normalised.
[[nodiscard]] RQuaternion Slerp(const RQuaternion& q1, const RQuaternion& q2, float amount);

/// Normalised spherical interpolation of two quaternions that are neither nearly equal nor opposite.
[[nodiscard]] RQuaternion SlerpQuaternion(const RQuaternion& a, const RQuaternion& b, float t);

/// Normalised linear interpolation along the shorter arc.
[[nodiscard]] RQuaternion LerpQuaternion(const RQuaternion& q1, const RQuaternion& q2, float t);

/// Computed in double precision.
[[nodiscard]] float acos(float value);
[[nodiscard]] float sin(float radians);

} // namespace RQuaternionUtils

} // namespace Rigid::LinearMath
