/*
 * Implements boxes, nearest points and height lookup for the navigation code. Float boxes and
 * whole-voxel boxes share the same two templates for growing and overlapping. Nearest points are
 * chosen in the ground plane, and their height comes along from the segment.
 */
#include "multiplayer/pathfinding/mesh/Geometry.h"

#include "support/Numbers.h"

#include <algorithm>
#include <limits>

namespace Navigation::Geometry {
namespace {

template <typename Box, typename Point>
void Grow(Box& box, const Point& low, const Point& high) {
    box.Min = {std::min(box.Min.X, low.X), std::min(box.Min.Y, low.Y), std::min(box.Min.Z, low.Z)};
    box.Max = {std::max(box.Max.X, high.X), std::max(box.Max.Y, high.Y), std::max(box.Max.Z, high.Z)};
}

// Boxes that merely touch count as overlapping.
template <typename Box>
bool BoxesOverlap(const Box& a, const Box& b) {
    return a.Min.X <= b.Max.X && b.Min.X <= a.Max.X && a.Min.Y <= b.Max.Y && b.Min.Y <= a.Max.Y && a.Min.Z <= b.Max.Z &&
           b.Min.Z <= a.Max.Z;
}

} // namespace

BBox3 BBox3::Around(std::span<const Vector3> points) {
    constexpr float far = std::numeric_limits<float>::infinity();
    // Starts inside out, so the first point sets both corners.
    BBox3 box{{far, far, far}, {-far, -far, -far}};
    for (const Vector3 point : points) {
        box.Include(point);
    }
    return box;
}

void BBox3::Include(Vector3 point) {
    Grow(*this, point, point);
}

bool BBox3::Overlaps(const BBox3& other) const {
    return BoxesOverlap(*this, other);
}

void PolyBounds::Include(const PolyBounds& other) {
    Grow(*this, other.Min, other.Max);
}

bool PolyBounds::Overlaps(const PolyBounds& other) const {
    return BoxesOverlap(*this, other);
}

int Truncate(float value) {
    constexpr int limit = 1'000'000'000;
    return std::clamp(Support::Truncate(value), -limit, limit);
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point) {
    const Vector3 along = b - a;
    const float lengthSquared = along.X * along.X + along.Z * along.Z;
    const float reach = along.X * (point.X - a.X) + along.Z * (point.Z - a.Z);
    // Also catches ends that coincide on the ground, where the division below would be by zero.
    if (reach <= 0) {
        return a;
    }
    // For a length of 4 and a point 1 along it, 4 / 16 gives a quarter of the way.
    return reach >= lengthSquared ? b : Lerp(a, b, reach / lengthSquared);
}

// An empty outline gives back the point itself; between equal distances the earlier edge wins.
Vector3 ClosestPointOnOutline(std::span<const Vector3> outline, Vector3 point) {
    Vector3 closest = point;
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector3 candidate = ClosestPointOnSegment(outline[i], outline[(i + 1) % outline.size()], point);
        if (const double distance = GroundDistanceSquared(candidate, point); distance < least) {
            least = distance;
            closest = candidate;
        }
    }
    return closest;
}

// Weighs the corners by the areas opposite them; dividing by the signed area makes either winding
// work. The least weight is negative outside the triangle, so the highest one marks the best fit.
// With heights 10, 20, 30 and weights 0.3 for b and 0.2 for c, the result is 10 + 3 + 4 = 17.
void HeightProbe::Add(Vector3 a, Vector3 b, Vector3 c) {
    const double area = Turn(a, b, c);
    if (area == 0) {
        return;
    }
    const double weightB = Turn(c, a, m_point) / area;
    const double weightC = Turn(a, b, m_point) / area;
    const double insideness = std::min({1 - weightB - weightC, weightB, weightC});
    // The first triangle is taken even when its insideness is negative.
    if (!m_height || insideness > m_insideness) {
        m_insideness = insideness;
        m_height = static_cast<float>(a.Y + (b.Y - a.Y) * weightB + (c.Y - a.Y) * weightC);
    }
}

} // namespace Navigation::Geometry
