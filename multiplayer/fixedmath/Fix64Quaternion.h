#pragma once

#include "multiplayer/fixedmath/Fix64Math.h"

#include <string>

namespace Orvane::FixedMath {

struct Fix64Matrix;

/// A fixed-point rotation whose scalar part is w. It starts as all zeros, not as the identity.
struct Fix64Quaternion {
    static const Fix64Quaternion Identity;

    Fix64 x;
    Fix64 y;
    Fix64 z;
    Fix64 w;

    [[nodiscard]] static Fix64Quaternion CreateFromMatrix(const Fix64Matrix& m);
    [[nodiscard]] static constexpr Fix64Quaternion Conjugate(const Fix64Quaternion& q) {
        return {-q.x, -q.y, -q.z, q.w};
    }

    /// Throws for the zero quaternion.
    void Normalize();

    [[nodiscard]] constexpr int GetHashCode() const { return x.Hash() ^ y.Hash() ^ z.Hash() ^ w.Hash(); }
    [[nodiscard]] std::string ToString() const;

    friend constexpr bool operator==(const Fix64Quaternion&, const Fix64Quaternion&) = default;
    friend constexpr Fix64Quaternion operator+(const Fix64Quaternion& a, const Fix64Quaternion& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    friend constexpr Fix64Quaternion operator-(const Fix64Quaternion& a, const Fix64Quaternion& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    friend constexpr Fix64Quaternion operator*(const Fix64Quaternion& q, Fix64 s) {
        return {q.x * s, q.y * s, q.z * s, q.w * s};
    }
    /// The Hamilton product: b's rotation, then a's.
    friend Fix64Quaternion operator*(const Fix64Quaternion& a, const Fix64Quaternion& b);
};

inline constexpr Fix64Quaternion Fix64Quaternion::Identity{0, 0, 0, 1};

} // namespace Orvane::FixedMath
