/*
 * A three-component fixed-point vector with its arithmetic, lengths, interpolation and named
 * directions. Lengths all rest on Dot: SqrMagnitude feeds Magnitude, which in turn feeds
 * Normalized and Distance. The mutating methods assign the result of their value-returning
 * counterparts to the vector itself. Products with a matrix are only declared here.
 */
#pragma once

#include "multiplayer/fixedmath/Fix64Math.h"

#include <string>
#include <utility>

namespace Orvane::FixedMath {

// A declaration is enough for the references below, and Fix64Matrix.h itself includes this header.
struct Fix64Matrix;

/// A row vector of three fixed-point numbers.
struct Fix64Vector {
    /// Compared with the squared length, yet not squared itself.
    static constexpr Fix64 ZeroEpsilonSq = Fix64Math::Epsilon;
    // Defined below the struct, because a constexpr constant of the struct's own type needs the
    // complete type.
    static const Fix64Vector Zero, One, Left, Right, Up, Down, Back, Forward, MinValue, MaxValue;

    Fix64 x;
    Fix64 y;
    Fix64 z;

    constexpr Fix64Vector() = default;
    constexpr Fix64Vector(Fix64 x, Fix64 y, Fix64 z) : x(x), y(y), z(z) {}
    // Explicit, so that a lone number never turns into a vector unnoticed.
    constexpr explicit Fix64Vector(Fix64 xyz) : x(xyz), y(xyz), z(xyz) {}

    constexpr void Set(Fix64 newX, Fix64 newY, Fix64 newZ) { *this = {newX, newY, newZ}; }
    constexpr void MakeZero() { *this = {}; }
    constexpr void Negate() { *this = -*this; }
    constexpr void Scale(const Fix64Vector& other) { *this = Scale(*this, other); }
    /// Throws for a zero vector, as all forms of normalising do.
    void Normalize() { *this = Normalized(); }

    // The sum of the squares has to fit in a Fix64, so this and all that builds on it, Distance
    // included, cover a much smaller range than the components can hold.
    [[nodiscard]] constexpr Fix64 SqrMagnitude() const { return Dot(*this, *this); }
    [[nodiscard]] Fix64 Magnitude() const { return Fix64::Sqrt(SqrMagnitude()); }
    // Divides once and multiplies three times. The reciprocal may be rounded, so the length can
    // miss one slightly: (3, 0, 4) is multiplied by about 0.2 to give about (0.6, 0, 0.8).
    [[nodiscard]] Fix64Vector Normalized() const { return *this * (Fix64::One / Magnitude()); }
    // Looks at the squared length, so components small enough for their squares to come to zero
    // count as zero here, although the vector differs from Zero under ==.
    [[nodiscard]] constexpr bool IsZero() const { return SqrMagnitude() == Fix64::Zero; }
    [[nodiscard]] constexpr bool IsNearlyZero() const { return SqrMagnitude() < ZeroEpsilonSq; }
    // Equal vectors hash alike, but XOR ignores the order: (1, 2, 3) and (3, 2, 1) collide, and
    // two equal components cancel out.
    [[nodiscard]] constexpr int GetHashCode() const { return x.Hash() ^ y.Hash() ^ z.Hash(); }
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] static constexpr Fix64 Dot(const Fix64Vector& a, const Fix64Vector& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Swapping the arguments negates the result. Right × Up gives Forward.
    [[nodiscard]] static constexpr Fix64Vector Cross(const Fix64Vector& a, const Fix64Vector& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Works on each component separately, so the result may be neither argument: (1, 5, 0) and (2,
    // 3, 0) give (1, 3, 0).
    [[nodiscard]] static constexpr Fix64Vector Min(const Fix64Vector& a, const Fix64Vector& b) {
        return {Fix64Math::Min(a.x, b.x), Fix64Math::Min(a.y, b.y), Fix64Math::Min(a.z, b.z)};
    }
    [[nodiscard]] static constexpr Fix64Vector Max(const Fix64Vector& a, const Fix64Vector& b) {
        return {Fix64Math::Max(a.x, b.x), Fix64Math::Max(a.y, b.y), Fix64Math::Max(a.z, b.z)};
    }
    [[nodiscard]] static constexpr Fix64Vector Scale(const Fix64Vector& a, const Fix64Vector& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    [[nodiscard]] static Fix64Vector Normalize(const Fix64Vector& v) { return v.Normalized(); }
    /// Extrapolates when the percentage lies outside 0 to 1.
    [[nodiscard]] static constexpr Fix64Vector Lerp(const Fix64Vector& from, const Fix64Vector& to, Fix64 percent) {
        // The percentage is a fraction, with 1 for the whole way: from 0 to 8, 0.25 gives 2.
        return from + (to - from) * percent;
    }
    [[nodiscard]] static Fix64 Distance(const Fix64Vector& a, const Fix64Vector& b) { return (a - b).Magnitude(); }
    static constexpr void Swap(Fix64Vector& a, Fix64Vector& b) { std::swap(a, b); }

    /// v × m.
    [[nodiscard]] static Fix64Vector Transform(const Fix64Vector& v, const Fix64Matrix& m);
    /// v × mᵀ, which undoes a rotation.
    [[nodiscard]] static Fix64Vector TransposedTransform(const Fix64Vector& v, const Fix64Matrix& m);

    // Exact, without any tolerance. IsNearlyZero is the test that allows for rounding.
    friend constexpr bool operator==(const Fix64Vector&, const Fix64Vector&) = default;
    friend constexpr Fix64Vector operator-(const Fix64Vector& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Fix64Vector operator+(const Fix64Vector& a, const Fix64Vector& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Fix64Vector operator-(const Fix64Vector& a, const Fix64Vector& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Fix64Vector operator*(const Fix64Vector& v, Fix64 s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Fix64Vector operator*(Fix64 s, const Fix64Vector& v) { return v * s; }
    // Divides each component directly, so no rounded reciprocal is multiplied in as it is in
    // Normalized.
    friend Fix64Vector operator/(const Fix64Vector& v, Fix64 s) { return {v.x / s, v.y / s, v.z / s}; }
    /// The dot product.
    friend constexpr Fix64 operator*(const Fix64Vector& a, const Fix64Vector& b) { return Dot(a, b); }
    /// The cross product.
    friend constexpr Fix64Vector operator%(const Fix64Vector& a, const Fix64Vector& b) { return Cross(a, b); }
};

inline constexpr Fix64Vector Fix64Vector::Zero{0, 0, 0};
inline constexpr Fix64Vector Fix64Vector::One{1, 1, 1};
inline constexpr Fix64Vector Fix64Vector::Left{-1, 0, 0};
inline constexpr Fix64Vector Fix64Vector::Right{1, 0, 0};
inline constexpr Fix64Vector Fix64Vector::Up{0, 1, 0};
inline constexpr Fix64Vector Fix64Vector::Down{0, -1, 0};
inline constexpr Fix64Vector Fix64Vector::Back{0, 0, -1};
inline constexpr Fix64Vector Fix64Vector::Forward{0, 0, 1};
// The single-argument constructor puts the value into all three components.
inline constexpr Fix64Vector Fix64Vector::MinValue{Fix64::MinValue};
inline constexpr Fix64Vector Fix64Vector::MaxValue{Fix64::MaxValue};

} // namespace Orvane::FixedMath
