/*
 * Builds rotation matrices from angles, axes and quaternions, and inverts matrices through the
 * adjugate. The builders write the image of each axis as a row, to suit vectors that multiply from
 * the left. None of them normalizes its input, and neither inverse tests the determinant before
 * dividing by it.
 */
#include "multiplayer/physics/math/RMatrix.h"

#include "multiplayer/physics/math/RQuaternion.h"

namespace Rigid::LinearMath {
namespace {

// The cross products of row pairs are the rows of the cofactor matrix, and its transpose is the
// adjugate. For a diagonal of 2, 3, 4 that gives 12, 8, 6, which the determinant 24 turns into
// 1/2, 1/3, 1/4.
RMatrix Adjugate(const RMatrix& m) {
    return RMatrix::Transpose(RMatrix::FromRows(m.Row2() % m.Row3(), m.Row3() % m.Row1(), m.Row1() % m.Row2()));
}

} // namespace

// A positive quarter turn takes Y to Z, as the second row becomes (0, 0, 1).
RMatrix RMatrix::CreateRotationX(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return FromRows({1, 0, 0}, {0, c, s}, {0, -s, c});
}

RMatrix RMatrix::CreateRotationY(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return FromRows({c, 0, -s}, {0, 1, 0}, {s, 0, c});
}

RMatrix RMatrix::CreateRotationZ(float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return FromRows({c, s, 0}, {-s, c, 0}, {0, 0, 1});
}

// The axis has to have unit length, or the result also scales and skews. The axis (0, 0, 1) gives
// the same rows as CreateRotationZ.
RMatrix RMatrix::CreateFromAxisAngle(const RVector& unitAxis, float radians) {
    const auto [x, y, z] = unitAxis;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return FromRows({x * x + (1 - x * x) * c, x * y * (1 - c) + z * s, x * z * (1 - c) - y * s},
                    {x * y * (1 - c) - z * s, y * y + (1 - y * y) * c, y * z * (1 - c) + x * s},
                    {x * z * (1 - c) + y * s, y * z * (1 - c) - x * s, z * z + (1 - z * z) * c});
}

// A rotation results only from a unit quaternion. The zero quaternion gives the identity, since
// every product vanishes.
RMatrix RMatrix::CreateFromQuaternion(const RQuaternion& q) {
    const auto [x, y, z, w] = q;
    return FromRows({1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                    {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                    {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)});
}

RMatrix RMatrix::CreateFromYawPitchRoll(float yaw, float pitch, float roll) {
    return CreateFromQuaternion(RQuaternion::CreateFromYawPitchRoll(yaw, pitch, roll));
}

float RMatrix::Determinant() const {
    return M11 * M22 * M33 + M12 * M23 * M31 + M13 * M21 * M32 - M22 * M31 * M13 - M11 * M23 * M32 - M12 * M33 * M21;
}

RMatrix RMatrix::Inverse(const RMatrix& m) {
    const RMatrix adjugate = Adjugate(m);
    const float determinant = m.Determinant();
    const auto divide = [determinant](const RVector& row) {
        return RVector(row.X / determinant, row.Y / determinant, row.Z / determinant);
    };
    return FromRows(divide(adjugate.Row1()), divide(adjugate.Row2()), divide(adjugate.Row3()));
}

RMatrix RMatrix::Invert(const RMatrix& m) {
    return Adjugate(m) * (1 / m.Determinant());
}

} // namespace Rigid::LinearMath
