#pragma once

#include "multiplayer/fixedmath/Fix64Vector.h"

#include <string>

namespace Orvane::FixedMath {

struct Fix64Quaternion;

/// A row-major 3×3 fixed-point matrix. The rows of a rotation are the images of the axes, and a * b applies a first.
struct Fix64Matrix {
    static const Fix64Matrix Identity, Zero;

    Fix64 M11, M12, M13;
    Fix64 M21, M22, M23;
    Fix64 M31, M32, M33;

    [[nodiscard]] static constexpr Fix64Matrix FromRows(const Fix64Vector& a, const Fix64Vector& b,
                                                        const Fix64Vector& c) {
        return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    }
    [[nodiscard]] static Fix64Matrix CreateFromQuaternion(const Fix64Quaternion& q);
    /// Turns the forward axis towards the target. Throws when that lies at, straight above or straight below position.
    [[nodiscard]] static Fix64Matrix CreateFromLookAt(const Fix64Vector& position, const Fix64Vector& target);

    [[nodiscard]] static constexpr Fix64Matrix Transpose(const Fix64Matrix& m) {
        return {m.M11, m.M21, m.M31, m.M12, m.M22, m.M32, m.M13, m.M23, m.M33};
    }
    /// Keeps the precision of small elements. A singular matrix gives MaxValue everywhere.
    [[nodiscard]] static Fix64Matrix Inverse(const Fix64Matrix& m);
    /// Needs a single division. Throws for a singular matrix.
    [[nodiscard]] static Fix64Matrix Invert(const Fix64Matrix& m);

    [[nodiscard]] constexpr Fix64Vector Row1() const { return {M11, M12, M13}; }
    [[nodiscard]] constexpr Fix64Vector Row2() const { return {M21, M22, M23}; }
    [[nodiscard]] constexpr Fix64Vector Row3() const { return {M31, M32, M33}; }
    [[nodiscard]] constexpr Fix64 Trace() const { return M11 + M22 + M33; }
    [[nodiscard]] Fix64 Determinant() const;
    /// The raw values, joined by "|".
    [[nodiscard]] std::string ToString() const;

    friend constexpr bool operator==(const Fix64Matrix&, const Fix64Matrix&) = default;
    friend Fix64Matrix operator*(const Fix64Matrix& a, const Fix64Matrix& b);
    friend Fix64Matrix operator*(const Fix64Matrix& m, Fix64 s);
    friend Fix64Matrix operator+(const Fix64Matrix& a, const Fix64Matrix& b);
    friend Fix64Matrix operator-(const Fix64Matrix& a, const Fix64Matrix& b) { return a + b * -Fix64::One; }
    /// Takes the vector as a column, so this is TransposedTransform and not Transform.
    friend Fix64Vector operator*(const Fix64Vector& v, const Fix64Matrix& m) {
        return Fix64Vector::TransposedTransform(v, m);
    }
};

inline constexpr Fix64Matrix Fix64Matrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr Fix64Matrix Fix64Matrix::Zero{};

namespace Fix64Math {

[[nodiscard]] Fix64Matrix Absolute(const Fix64Matrix& m);

} // namespace Fix64Math

} // namespace Orvane::FixedMath
