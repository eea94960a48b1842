#pragma once

#include "multiplayer/fixedmath/Fix64Vector.h"

#include <array>
#include <span>

namespace Orvane::FixedMath {

/// An axis-aligned fixed-point box, bounds included. It is empty when Min lies above Max on some axis.
struct Fix64BBox {
    enum class ContainmentType { Disjoint, Contains, Intersects };

    static const Fix64BBox LargeBox;
    /// The empty box that growing starts from.
    static const Fix64BBox SmallBox;

    Fix64Vector Min;
    Fix64Vector Max;

    [[nodiscard]] static Fix64BBox CreateFromPoints(std::span<const Fix64Vector> points);
    [[nodiscard]] static Fix64BBox CreateMerged(const Fix64BBox& first, const Fix64BBox& second);

    [[nodiscard]] constexpr Fix64Vector Center() const { return (Min + Max) * Fix64::Half; }
    /// The surface area.
    [[nodiscard]] Fix64 Perimeter() const;
    [[nodiscard]] std::array<Fix64Vector, 8> GetCorners() const;

    [[nodiscard]] ContainmentType Contains(const Fix64Vector& point) const;
    [[nodiscard]] ContainmentType Contains(const Fix64BBox& box) const;
    /// Whether the segment from origin to origin + direction meets the box.
    [[nodiscard]] bool SegmentIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const;
    [[nodiscard]] bool RayIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const;

    void AddPoint(const Fix64Vector& point);
    /// Refits the box around its rotated self.
    void Transform(const Fix64Matrix& orientation);
    /// Refits a world-space box in the space of a body.
    void InverseTransform(const Fix64Vector& position, const Fix64Matrix& orientation);

    friend constexpr bool operator==(const Fix64BBox&, const Fix64BBox&) = default;
};

inline constexpr Fix64BBox Fix64BBox::LargeBox{Fix64Vector::MinValue, Fix64Vector::MaxValue};
inline constexpr Fix64BBox Fix64BBox::SmallBox{Fix64Vector::MaxValue, Fix64Vector::MinValue};

} // namespace Orvane::FixedMath
