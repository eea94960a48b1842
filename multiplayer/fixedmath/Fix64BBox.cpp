/*
 * Keeps boxes in fixed point and tests them against points, other boxes and lines. Growing goes
 * through CreateMerged, a line test narrows a LineSpan axis by axis until a slab is missed or all
 * three are passed, and rotation refits the box around its centre. Bounds count as inside
 * throughout, so boxes that merely touch intersect.
 */
#include "multiplayer/fixedmath/Fix64BBox.h"

#include "multiplayer/fixedmath/Fix64Matrix.h"

#include <algorithm>

namespace Orvane::FixedMath {
namespace {

bool AtMost(const Fix64Vector& a, const Fix64Vector& b) {
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
}

/// The stretch of a line that lies within every slab that it was clipped to.
struct LineSpan {
    Fix64 enter;
    Fix64 exit;

    bool Clip(Fix64 start, Fix64 direction, Fix64 min, Fix64 max) {
        // Below 0.001 the line counts as parallel to the slab, so nothing is divided and its start
        // alone decides.
        if (direction * direction < Fix64Math::Epsilon * Fix64Math::Epsilon) {
            return start >= min && start <= max;
        }
        // The list overload returns copies; the one for two arguments would leave references to
        // dead temporaries. A slab of 2 to 4, met from 0 with direction 8, gives 0.25 and 0.5.
        const auto [first, last] = std::minmax({(min - start) / direction, (max - start) / direction});
        if (first > exit || last < enter) {
            return false;
        }
        enter = Fix64Math::Max(first, enter);
        exit = Fix64Math::Min(last, exit);
        return true;
    }

    bool Clip(const Fix64BBox& box, const Fix64Vector& origin, const Fix64Vector& direction) {
        return Clip(origin.x, direction.x, box.Min.x, box.Max.x) && Clip(origin.y, direction.y, box.Min.y, box.Max.y) &&
               Clip(origin.z, direction.z, box.Min.z, box.Max.z);
    }
};

} // namespace

Fix64BBox Fix64BBox::CreateFromPoints(std::span<const Fix64Vector> points) {
    // Starting inverted makes the first point set both bounds; without points the empty box is
    // returned.
    Fix64BBox box = SmallBox;
    for (const Fix64Vector& point : points) {
        box.AddPoint(point);
    }
    return box;
}

Fix64BBox Fix64BBox::CreateMerged(const Fix64BBox& first, const Fix64BBox& second) {
    return {Fix64Vector::Min(first.Min, second.Min), Fix64Vector::Max(first.Max, second.Max)};
}

Fix64 Fix64BBox::Perimeter() const {
    const auto [dx, dy, dz] = Max - Min;
    return 2 * (dx * dy + dx * dz + dz * dy);
}

std::array<Fix64Vector, 8> Fix64BBox::GetCorners() const {
    return {{{Min.x, Max.y, Max.z},
             {Max.x, Max.y, Max.z},
             {Max.x, Min.y, Max.z},
             {Min.x, Min.y, Max.z},
             {Min.x, Max.y, Min.z},
             {Max.x, Max.y, Min.z},
             {Max.x, Min.y, Min.z},
             {Min.x, Min.y, Min.z}}};
}

Fix64BBox::ContainmentType Fix64BBox::Contains(const Fix64Vector& point) const {
    return AtMost(Min, point) && AtMost(point, Max) ? ContainmentType::Contains : ContainmentType::Disjoint;
}

Fix64BBox::ContainmentType Fix64BBox::Contains(const Fix64BBox& box) const {
    if (!AtMost(box.Min, Max) || !AtMost(Min, box.Max)) {
        return ContainmentType::Disjoint;
    }
    return AtMost(Min, box.Min) && AtMost(box.Max, Max) ? ContainmentType::Contains : ContainmentType::Intersects;
}

bool Fix64BBox::SegmentIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const {
    // The span counts in lengths of direction, so 1 is the segment's far end.
    return LineSpan{Fix64::Zero, Fix64::One}.Clip(*this, origin, direction);
}

bool Fix64BBox::RayIntersect(const Fix64Vector& origin, const Fix64Vector& direction) const {
    return LineSpan{Fix64::Zero, Fix64::MaxValue}.Clip(*this, origin, direction);
}

void Fix64BBox::AddPoint(const Fix64Vector& point) {
    *this = CreateMerged(*this, {point, point});
}

void Fix64BBox::Transform(const Fix64Matrix& orientation) {
    const Fix64Vector center = Fix64Vector::Transform(Center(), orientation);
    // Absolute entries stop the signs from cancelling: half extents (1, 2, 3) turned a quarter
    // about z become (2, 1, 3).
    const Fix64Vector halfExtents = Fix64Vector::Transform((Max - Min) * Fix64::Half, Fix64Math::Absolute(orientation));
    *this = {center - halfExtents, center + halfExtents};
}

void Fix64BBox::InverseTransform(const Fix64Vector& position, const Fix64Matrix& orientation) {
    *this = {Min - position, Max - position};
    // The transpose undoes a pure rotation only, and must follow the move to the body's origin.
    Transform(Fix64Matrix::Transpose(orientation));
}

} // namespace Orvane::FixedMath
