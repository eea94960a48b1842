/*
 * Builds quaternions from rotation matrices, scales them to unit length, composes them and prints
 * them. CreateFromMatrix relies on the rows being the images of the axes: with columns instead,
 * the differences would change sign and give the inverse rotation.
 */
#include "multiplayer/fixedmath/Fix64Quaternion.h"

#include "multiplayer/fixedmath/Fix64Matrix.h"

#include <fmt/format.h>

namespace Orvane::FixedMath {

Fix64Quaternion Fix64Quaternion::CreateFromMatrix(const Fix64Matrix& m) {
    using Fix64Math::Half;
    // The largest component is solved for first, so that the divisor is never small.
    if (const Fix64 trace = m.Trace(); trace > Fix64::Zero) {
        // For a rotation the trace plus one is 4w², so s is 2w and k is 1/(4w).
        const Fix64 s = Fix64::Sqrt(trace + Fix64::One);
        const Fix64 k = Half / s;
        return {(m.M23 - m.M32) * k, (m.M31 - m.M13) * k, (m.M12 - m.M21) * k, s * Half};
    }
    if (m.M11 >= m.M22 && m.M11 >= m.M33) {
        const Fix64 s = Fix64::Sqrt(Fix64::One + m.M11 - m.M22 - m.M33);
        const Fix64 k = Half / s;
        return {Half * s, (m.M12 + m.M21) * k, (m.M13 + m.M31) * k, (m.M23 - m.M32) * k};
    }
    if (m.M22 > m.M33) {
        const Fix64 s = Fix64::Sqrt(Fix64::One + m.M22 - m.M11 - m.M33);
        const Fix64 k = Half / s;
        return {(m.M21 + m.M12) * k, Half * s, (m.M32 + m.M23) * k, (m.M31 - m.M13) * k};
    }
    // Here M33 is the largest. A half turn about z has the diagonal -1, -1, 1, so s is 2, k is
    // 0.25 and the result is (0, 0, 1, 0).
    const Fix64 s = Fix64::Sqrt(Fix64::One + m.M33 - m.M11 - m.M22);
    const Fix64 k = Half / s;
    return {(m.M31 + m.M13) * k, (m.M32 + m.M23) * k, Half * s, (m.M12 - m.M21) * k};
}

void Fix64Quaternion::Normalize() {
    *this = *this * (Fix64::One / Fix64::Sqrt(x * x + y * y + z * z + w * w));
}

std::string Fix64Quaternion::ToString() const {
    return fmt::format("({}, {}, {}, {})", x.ToString(), y.ToString(), z.ToString(), w.ToString());
}

Fix64Quaternion operator*(const Fix64Quaternion& a, const Fix64Quaternion& b) {
    const Fix64Vector va(a.x, a.y, a.z);
    const Fix64Vector vb(b.x, b.y, b.z);
    // Only the cross product depends on the order of a and b.
    const Fix64Vector v = (va * b.w + vb * a.w) + va % vb;
    return {v.x, v.y, v.z, a.w * b.w - va * vb};
}

} // namespace Orvane::FixedMath
