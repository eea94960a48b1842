/*
 * Builds, multiplies and inverts 3 by 3 fixed-point matrices whose rows are the images of the
 * axes. The product carries the left matrix's rows through the right one, so in a * b the left
 * acts first. Both inverses rest on adjugate and determinant but round differently, so peers that
 * must agree on bits have to use the same one.
 */
#include "multiplayer/fixedmath/Fix64Matrix.h"

#include "multiplayer/fixedmath/Fix64Quaternion.h"

#include <fmt/format.h>

namespace Orvane::FixedMath {

Fix64Matrix Fix64Matrix::CreateFromQuaternion(const Fix64Quaternion& q) {
    const auto [x, y, z, w] = q;
    // Expects a unit quaternion. A quarter turn about z has z and w of about 0.707, which makes
    // the first row (0, 1, 0): x goes to y.
    return FromRows({1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (z * x - y * w)},
                    {2 * (x * y - z * w), 1 - 2 * (z * z + x * x), 2 * (y * z + x * w)},
                    {2 * (z * x + y * w), 2 * (y * z - x * w), 1 - 2 * (y * y + x * x)});
}

Fix64Matrix Fix64Matrix::CreateFromLookAt(const Fix64Vector& position, const Fix64Vector& target) {
    const Fix64Vector forward = (target - position).Normalized();
    const Fix64Vector right = (Fix64Vector::Up % forward).Normalized();
    // The two are perpendicular unit vectors, so their cross product needs no normalising.
    return FromRows(right, forward % right, forward);
}

Fix64Matrix Fix64Matrix::Inverse(const Fix64Matrix& m) {
    // Scales every product up, and cancels in the ratio.
    constexpr Fix64 c = 1024;
    // c comes first in each product because the multiplications round one by one: 0.001 cubed is
    // about 4 raw units, but about 4400 with c in front.
    const Fix64 determinant = c * m.M11 * m.M22 * m.M33 - c * m.M11 * m.M23 * m.M32 - c * m.M12 * m.M21 * m.M33 +
                              c * m.M12 * m.M23 * m.M31 + c * m.M13 * m.M21 * m.M32 - c * m.M13 * m.M22 * m.M31;
    if (determinant == Fix64::Zero) {
        // A singular matrix is answered with the largest values in place of an inverse.
        return FromRows(Fix64Vector::MaxValue, Fix64Vector::MaxValue, Fix64Vector::MaxValue);
    }
    const Fix64Vector row1(c * m.M22 * m.M33 - c * m.M23 * m.M32, c * m.M13 * m.M32 - c * m.M12 * m.M33,
                           c * m.M12 * m.M23 - c * m.M22 * m.M13);
    const Fix64Vector row2(c * m.M23 * m.M31 - c * m.M33 * m.M21, c * m.M11 * m.M33 - c * m.M31 * m.M13,
                           c * m.M13 * m.M21 - c * m.M23 * m.M11);
    const Fix64Vector row3(c * m.M21 * m.M32 - c * m.M31 * m.M22, c * m.M12 * m.M31 - c * m.M32 * m.M11,
                           c * m.M11 * m.M22 - c * m.M21 * m.M12);
    return FromRows(row1 / determinant, row2 / determinant, row3 / determinant);
}

Fix64Matrix Fix64Matrix::Invert(const Fix64Matrix& m) {
    // Cross products of the rows are the cofactors; transposed they form the adjugate.
    const Fix64Matrix adjugate = Transpose(FromRows(m.Row2() % m.Row3(), m.Row3() % m.Row1(), m.Row1() % m.Row2()));
    return adjugate * (Fix64::One / m.Determinant());
}

Fix64 Fix64Matrix::Determinant() const {
    return M11 * M22 * M33 + M12 * M23 * M31 + M13 * M21 * M32 - M31 * M22 * M13 - M32 * M23 * M11 - M33 * M21 * M12;
}

std::string Fix64Matrix::ToString() const {
    const auto text = [](const Fix64Vector& row) {
        // Raw values show the exact bits, with 1 as 4294967296.
        return fmt::format("{}|{}|{}", row.x.RawValue(), row.y.RawValue(), row.z.RawValue());
    };
    return fmt::format("{}|{}|{}", text(Row1()), text(Row2()), text(Row3()));
}

Fix64Matrix operator*(const Fix64Matrix& a, const Fix64Matrix& b) {
    return Fix64Matrix::FromRows(Fix64Vector::Transform(a.Row1(), b), Fix64Vector::Transform(a.Row2(), b),
                                 Fix64Vector::Transform(a.Row3(), b));
}

Fix64Matrix operator*(const Fix64Matrix& m, Fix64 s) {
    return Fix64Matrix::FromRows(m.Row1() * s, m.Row2() * s, m.Row3() * s);
}

Fix64Matrix operator+(const Fix64Matrix& a, const Fix64Matrix& b) {
    return Fix64Matrix::FromRows(a.Row1() + b.Row1(), a.Row2() + b.Row2(), a.Row3() + b.Row3());
}

Fix64Matrix Fix64Math::Absolute(const Fix64Matrix& m) {
    const auto absolute = [](const Fix64Vector& row) {
        return Fix64Vector(Fix64::Abs(row.x), Fix64::Abs(row.y), Fix64::Abs(row.z));
    };
    return Fix64Matrix::FromRows(absolute(m.Row1()), absolute(m.Row2()), absolute(m.Row3()));
}

} // namespace Orvane::FixedMath
