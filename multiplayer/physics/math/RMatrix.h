/*
 * Defines a 3×3 matrix and does most of its arithmetic on whole rows, treated as vectors. The
 * matrix product is built on RVector::Transform, so both follow the same row-vector convention and
 * have to change together. Column access goes through the transpose, which is also the inverse of
 * a pure rotation.
 */
#pragma once

#include "multiplayer/physics/math/RVector.h"

#include <cmath>
#include <cstdint>

namespace Rigid::LinearMath {

// The declaration is enough for a reference parameter and spares this header an include.
struct RQuaternion;

/// A row-major 3×3 matrix of floats. Vectors multiply from the left, so a * b applies a first.
struct RMatrix {
    // Only declared here, because the type is incomplete inside its own body. The constexpr
    // definitions follow the class.
    static const RMatrix Identity, Zero;

    // The first digit is the row and the second the column. A default-constructed matrix is Zero,
    // not Identity.
    float M11 = 0, M12 = 0, M13 = 0;
    float M21 = 0, M22 = 0, M23 = 0;
    float M31 = 0, M32 = 0, M33 = 0;

    // Aggregate initialization fills the fields in the order of their declaration, so they have to
    // stay declared row by row.
    [[nodiscard]] static constexpr RMatrix FromRows(const RVector& a, const RVector& b, const RVector& c) {
        return {a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z};
    }
    [[nodiscard]] static constexpr RMatrix Diagonal(const RVector& d) { return {d.X, 0, 0, 0, d.Y, 0, 0, 0, d.Z}; }
    [[nodiscard]] static RMatrix CreateRotationX(float radians);
    [[nodiscard]] static RMatrix CreateRotationY(float radians);
    [[nodiscard]] static RMatrix CreateRotationZ(float radians);
    [[nodiscard]] static RMatrix CreateFromAxisAngle(const RVector& unitAxis, float radians);
    [[nodiscard]] static RMatrix CreateFromQuaternion(const RQuaternion& q);
    [[nodiscard]] static RMatrix CreateFromYawPitchRoll(float yaw, float pitch, float roll);

    [[nodiscard]] constexpr RVector Row1() const { return {M11, M12, M13}; }
    [[nodiscard]] constexpr RVector Row2() const { return {M21, M22, M23}; }
    [[nodiscard]] constexpr RVector Row3() const { return {M31, M32, M33}; }
    [[nodiscard]] constexpr RVector Column1() const { return {M11, M21, M31}; }
    [[nodiscard]] constexpr RVector Column2() const { return {M12, M22, M32}; }
    [[nodiscard]] constexpr RVector Column3() const { return {M13, M23, M33}; }
    constexpr void SetRow1(const RVector& v) { *this = FromRows(v, Row2(), Row3()); }
    constexpr void SetRow2(const RVector& v) { *this = FromRows(Row1(), v, Row3()); }
    constexpr void SetRow3(const RVector& v) { *this = FromRows(Row1(), Row2(), v); }
    // Collects the columns as rows and transposes them back. With v = (1, 2, 3), M11, M21 and M31
    // become 1, 2 and 3.
    constexpr void SetColumn1(const RVector& v) { *this = Transpose(FromRows(v, Column2(), Column3())); }
    constexpr void SetColumn2(const RVector& v) { *this = Transpose(FromRows(Column1(), v, Column3())); }
    constexpr void SetColumn3(const RVector& v) { *this = Transpose(FromRows(Column1(), Column2(), v)); }

    [[nodiscard]] constexpr float Trace() const { return M11 + M22 + M33; }
    [[nodiscard]] float Determinant() const;
    // XOR ignores order, so matrices that differ only in the order of their rows share a hash
    // code.
    [[nodiscard]] constexpr std::int32_t GetHashCode() const {
        return Row1().GetHashCode() ^ Row2().GetHashCode() ^ Row3().GetHashCode();
    }

    [[nodiscard]] static constexpr RMatrix Transpose(const RMatrix& m) {
        return FromRows(m.Column1(), m.Column2(), m.Column3());
    }
    /// Divides each element of the adjugate by the determinant. A singular matrix gives non-finite elements.
    [[nodiscard]] static RMatrix Inverse(const RMatrix& m);
    /// As Inverse, with one division in place of nine and one more rounding.
    [[nodiscard]] static RMatrix Invert(const RMatrix& m);

    // Compares exactly, with no tolerance. A matrix that holds a NaN does not even equal itself.
    friend constexpr bool operator==(const RMatrix&, const RMatrix&) = default;
};

inline constexpr RMatrix RMatrix::Identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr RMatrix RMatrix::Zero{};

// Defined here because the body needs the complete matrix type. The result is the sum of the rows
// weighted by the components of v, so (1, 0, 0) gives the first row.
constexpr RVector RVector::Transform(const RVector& v, const RMatrix& m) {
    return {v.X * m.M11 + v.Y * m.M21 + v.Z * m.M31, v.X * m.M12 + v.Y * m.M22 + v.Z * m.M32,
            v.X * m.M13 + v.Y * m.M23 + v.Z * m.M33};
}

// Gives what Transform gives with the transposed matrix, without building it. For a pure rotation
// this undoes Transform.
constexpr RVector RVector::TransposedTransform(const RVector& v, const RMatrix& m) {
    return {v.X * m.M11 + v.Y * m.M12 + v.Z * m.M13, v.X * m.M21 + v.Y * m.M22 + v.Z * m.M23,
            v.X * m.M31 + v.Y * m.M32 + v.Z * m.M33};
}

// Sends each row of a through b. Transforming a vector by the product therefore equals
// transforming it by a and then by b, up to rounding.
constexpr RMatrix operator*(const RMatrix& a, const RMatrix& b) {
    return RMatrix::FromRows(RVector::Transform(a.Row1(), b), RVector::Transform(a.Row2(), b),
                             RVector::Transform(a.Row3(), b));
}
constexpr RMatrix operator*(const RMatrix& m, float s) {
    return RMatrix::FromRows(m.Row1() * s, m.Row2() * s, m.Row3() * s);
}
constexpr RMatrix operator+(const RMatrix& a, const RMatrix& b) {
    return RMatrix::FromRows(a.Row1() + b.Row1(), a.Row2() + b.Row2(), a.Row3() + b.Row3());
}
constexpr RMatrix operator-(const RMatrix& a, const RMatrix& b) {
    return RMatrix::FromRows(a.Row1() - b.Row1(), a.Row2() - b.Row2(), a.Row3() - b.Row3());
}

namespace RMath {

// Gives the matrix with which RBBox::Transform bounds a rotated box. The using declaration brings
// in the float overloads, as the C library's abs takes an int and would drop the fraction.
[[nodiscard]] inline RMatrix Absolute(const RMatrix& m) {
    using std::abs;
    return {abs(m.M11), abs(m.M12), abs(m.M13), abs(m.M21), abs(m.M22), abs(m.M23), abs(m.M31), abs(m.M32), abs(m.M33)};
}

} // namespace RMath

} // namespace Rigid::LinearMath
