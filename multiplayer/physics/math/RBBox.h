#pragma once

#include "multiplayer/physics/math/RMatrix.h"
#include "multiplayer/physics/math/RQuaternion.h"
#include "multiplayer/physics/math/RVector.h"

#include <array>
#include <span>

namespace Rigid::LinearMath {

/// An axis-aligned box, bounds included. Only the point test looks at its rotation.
struct RBBox {
    enum class ContainmentType { Disjoint, Contains, Intersects };

    static const RBBox LargeBox;
    /// Empty: the first merge replaces it.
    static const RBBox SmallBox;

    RVector Min;
    RVector Max;
    /// Both the identity and the zero quaternion stand for no rotation.
    RQuaternion RotationInverse;

    constexpr RBBox() = default;
    constexpr RBBox(const RVector& min, const RVector& max)
        : Min(min), Max(max), RotationInverse(RQuaternion::Identity) {}
    RBBox(const RVector& min, const RVector& max, const RQuaternion& rotation);

    /// A box whose RotationInverse is zero, as the engine's own boxes are.
    [[nodiscard]] static constexpr RBBox FromBounds(const RVector& min, const RVector& max) {
        RBBox box;
        box.Min = min;
        box.Max = max;
        return box;
    }
    [[nodiscard]] static RBBox CreateFromPoints(std::span<const RVector> points);
    [[nodiscard]] static constexpr RBBox CreateMerged(const RBBox& a, const RBBox& b) {
        return FromBounds(RVector::Min(a.Min, b.Min), RVector::Max(a.Max, b.Max));
    }

    [[nodiscard]] constexpr RVector Center() const { return (Min + Max) * 0.5f; }
    [[nodiscard]] constexpr RVector Size() const { return Max - Min; }
    /// The surface area.
    [[nodiscard]] float Perimeter() const;
    [[nodiscard]] std::array<RVector, 8> GetCorners() const;

    [[nodiscard]] constexpr bool Overlaps(const RBBox& box) const {
        return Max.X >= box.Min.X && Min.X <= box.Max.X && Max.Y >= box.Min.Y && Min.Y <= box.Max.Y &&
               Max.Z >= box.Min.Z && Min.Z <= box.Max.Z;
    }
    [[nodiscard]] ContainmentType Contains(const RBBox& box) const;
    [[nodiscard]] ContainmentType Contains(const RVector& point) const;
    /// Whether the segment from origin to origin + direction meets the box.
    [[nodiscard]] bool SegmentIntersect(const RVector& origin, const RVector& direction) const;
    [[nodiscard]] bool RayIntersect(const RVector& origin, const RVector& direction) const;

    void AddPoint(const RVector& point);
    /// Moves every face outwards.
    void Grow(const RVector& margin);
    /// Stretches the box over everything that it covers while it moves by the displacement.
    void Sweep(const RVector& displacement);
    /// Refits the box around its rotated self.
    void Transform(const RMatrix& orientation);
    /// Refits a world-space box in the space of a body.
    void InverseTransform(const RVector& position, const RMatrix& orientation);
};

inline constexpr RBBox RBBox::LargeBox = FromBounds(RVector::MinValue, RVector::MaxValue);
inline constexpr RBBox RBBox::SmallBox = FromBounds(RVector::MaxValue, RVector::MinValue);

namespace RBBoxExtensions {

[[nodiscard]] float GetDistanceSquaredToPointIgnoreY(const RBBox& box, const RVector& point);

} // namespace RBBoxExtensions

} // namespace Rigid::LinearMath
