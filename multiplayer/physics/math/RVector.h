#pragma once

#include "multiplayer/physics/math/RMath.h"

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace Rigid::LinearMath {

struct RMatrix;

/// A row vector of three floats.
struct RVector {
    static constexpr float EqualsEpsilon = 0.05f;
    static constexpr float ZeroEpsilonSq = RMath::Epsilon * RMath::Epsilon;
    static const RVector Zero, One, Left, Right, Up, Down, Backward, Forward, MinValue, MaxValue;

    float X = 0;
    float Y = 0;
    float Z = 0;

    constexpr RVector() = default;
    constexpr RVector(float x, float y, float z) : X(x), Y(y), Z(z) {}
    constexpr explicit RVector(float xyz) : X(xyz), Y(xyz), Z(xyz) {}

    constexpr void Set(float x, float y, float z) { *this = {x, y, z}; }
    constexpr void MakeZero() { *this = {}; }
    constexpr void Negate() { *this = -*this; }
    /// The length must not be zero; see RVectorExtensions::Normalized for the guarded form.
    void Normalize() { *this *= 1 / Length(); }

    /// The component on axis 0 (X), 1 (Y) or 2 (Z).
    [[nodiscard]] constexpr float operator[](int axis) const { return axis == 0 ? X : axis == 1 ? Y : Z; }
    [[nodiscard]] constexpr float& operator[](int axis) { return axis == 0 ? X : axis == 1 ? Y : Z; }

    [[nodiscard]] constexpr float LengthSquared() const { return X * X + Y * Y + Z * Z; }
    [[nodiscard]] float Length() const { return RMath::Sqrt(LengthSquared()); }
    [[nodiscard]] constexpr bool IsZero() const { return LengthSquared() == 0; }
    [[nodiscard]] constexpr bool IsNearlyZero() const { return LengthSquared() < ZeroEpsilonSq; }

    /// Tolerant, unlike ==: every component differs by less than EqualsEpsilon.
    [[nodiscard]] bool Equals(const RVector& other) const;
    [[nodiscard]] constexpr std::int32_t GetHashCode() const {
        return RMath::Hash(X) ^ RMath::Hash(Y) ^ RMath::Hash(Z);
    }
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] static constexpr float Dot(const RVector& a, const RVector& b) {
        return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
    }
    [[nodiscard]] static constexpr RVector Cross(const RVector& a, const RVector& b) {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }
    [[nodiscard]] static constexpr RVector Min(const RVector& a, const RVector& b) {
        return {RMath::Min(a.X, b.X), RMath::Min(a.Y, b.Y), RMath::Min(a.Z, b.Z)};
    }
    [[nodiscard]] static constexpr RVector Max(const RVector& a, const RVector& b) {
        return {RMath::Max(a.X, b.X), RMath::Max(a.Y, b.Y), RMath::Max(a.Z, b.Z)};
    }
    [[nodiscard]] static RVector Normalize(const RVector& v) { return v * (1 / v.Length()); }
    [[nodiscard]] static constexpr RVector Lerp(const RVector& from, const RVector& to, float t) {
        return from + (to - from) * t;
    }
    static constexpr void Swap(RVector& a, RVector& b) { std::swap(a, b); }

    /// v × m. With a body's orientation this turns body space into world space. Defined in RMatrix.h.
    [[nodiscard]] static constexpr RVector Transform(const RVector& v, const RMatrix& m);
    /// v × mᵀ: the way back. Defined in RMatrix.h.
    [[nodiscard]] static constexpr RVector TransposedTransform(const RVector& v, const RMatrix& m);

    friend constexpr bool operator==(const RVector&, const RVector&) = default;
    friend constexpr RVector operator-(const RVector& v) { return {-v.X, -v.Y, -v.Z}; }
    friend constexpr RVector operator+(const RVector& a, const RVector& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr RVector operator-(const RVector& a, const RVector& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend constexpr RVector operator*(const RVector& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
    friend constexpr RVector operator*(float s, const RVector& v) { return v * s; }
    /// A divisor closer to zero than 0.0001 leaves the vector as it is.
    friend constexpr RVector operator/(const RVector& v, float s) {
        return s > -0.0001f && s < 0.0001f ? v : v * (1 / s);
    }
    /// The dot product.
    friend constexpr float operator*(const RVector& a, const RVector& b) { return Dot(a, b); }
    /// The cross product.
    friend constexpr RVector operator%(const RVector& a, const RVector& b) { return Cross(a, b); }

    constexpr RVector& operator+=(const RVector& v) { return *this = *this + v; }
    constexpr RVector& operator-=(const RVector& v) { return *this = *this - v; }
    constexpr RVector& operator*=(float s) { return *this = *this * s; }
};

inline constexpr RVector RVector::Zero{0, 0, 0};
inline constexpr RVector RVector::One{1, 1, 1};
inline constexpr RVector RVector::Left{-1, 0, 0};
inline constexpr RVector RVector::Right{1, 0, 0};
inline constexpr RVector RVector::Up{0, 1, 0};
inline constexpr RVector RVector::Down{0, -1, 0};
inline constexpr RVector RVector::Backward{0, 0, -1};
inline constexpr RVector RVector::Forward{0, 0, 1};
inline constexpr RVector RVector::MinValue{std::numeric_limits<float>::lowest()};
inline constexpr RVector RVector::MaxValue{std::numeric_limits<float>::max()};

namespace RVectorExtensions {

/// Zero for a vector that is too short to have a useful direction.
[[nodiscard]] inline RVector Normalized(const RVector& v) {
    return v.LengthSquared() < 1e-5f ? RVector::Zero : RVector::Normalize(v);
}
[[nodiscard]] constexpr RVector ZeroYValue(const RVector& v) {
    return {v.X, 0, v.Z};
}
[[nodiscard]] constexpr float DistanceSQ(const RVector& v, const RVector& other) {
    return (v - other).LengthSquared();
}
[[nodiscard]] inline float LengthXZ(const RVector& v) {
    return RMath::Sqrt(v.X * v.X + v.Z * v.Z);
}
[[nodiscard]] constexpr bool NearlyEquals(const RVector& v, const RVector& other, float sqMagnitudePrecision) {
    return DistanceSQ(v, other) < sqMagnitudePrecision;
}

} // namespace RVectorExtensions

} // namespace Rigid::LinearMath
