#pragma once

#include <cmath>
#include <optional>
#include <span>

namespace Navigation::Geometry {

/// A position or direction; Y is up.
struct Vector3 {
    float X = 0;
    float Y = 0;
    float Z = 0;

    [[nodiscard]] float LengthSquared() const { return X * X + Y * Y + Z * Z; }
    [[nodiscard]] float Length() const { return std::sqrt(LengthSquared()); }
    [[nodiscard]] bool IsFinite() const { return std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z); }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend Vector3 operator*(Vector3 v, float scale) { return {v.X * scale, v.Y * scale, v.Z * scale}; }
    bool operator==(const Vector3&) const = default;
};

/// A cell of the tile grid.
struct Vector2i {
    int X = 0;
    int Y = 0;

    bool operator==(const Vector2i&) const = default;
};

/// An axis-aligned box.
struct BBox3 {
    Vector3 Min;
    Vector3 Max;

    /// The box around the points; without points, one that overlaps nothing.
    [[nodiscard]] static BBox3 Around(std::span<const Vector3> points);

    void Include(Vector3 point);
    [[nodiscard]] bool Overlaps(const BBox3& other) const;

    bool operator==(const BBox3&) const = default;
};

/// A position in whole voxels.
struct PolyVertex {
    int X = 0;
    int Y = 0;
    int Z = 0;

    bool operator==(const PolyVertex&) const = default;
};

/// An axis-aligned box in whole voxels.
struct PolyBounds {
    PolyVertex Min;
    PolyVertex Max;

    void Include(const PolyBounds& other);
    [[nodiscard]] bool Overlaps(const PolyBounds& other) const;

    bool operator==(const PolyBounds&) const = default;
};

/// One triangle of the geometry that a mesh is generated from.
struct Triangle3 {
    Vector3 A;
    Vector3 B;
    Vector3 C;
};

[[nodiscard]] inline float Distance(Vector3 a, Vector3 b) {
    return (b - a).Length();
}

[[nodiscard]] inline Vector3 Lerp(Vector3 from, Vector3 to, float fraction) {
    return from + (to - from) * fraction;
}

/// Truncates toward zero, and stops at a billion so that two results can still be added.
[[nodiscard]] int Truncate(float value);

// The functions below work in the ground plane: heights play no part in their decisions.

/// Twice the signed area of the triangle: positive when c lies to the left of the line from a to b.
template <typename Point>
[[nodiscard]] double Turn(const Point& a, const Point& b, const Point& c) {
    const double x = a.X;
    const double z = a.Z;
    return (b.Z - z) * (c.X - x) - (b.X - x) * (c.Z - z);
}

template <typename Point>
[[nodiscard]] double GroundDistanceSquared(const Point& a, const Point& b) {
    const double x = static_cast<double>(b.X) - a.X;
    const double z = static_cast<double>(b.Z) - a.Z;
    return x * x + z * z;
}

/// Twice the signed area of an outline: positive when its inside lies to the left of its edges.
template <typename Points>
[[nodiscard]] double SignedArea(const Points& outline) {
    double area = 0;
    for (std::size_t i = 2; i < outline.size(); ++i) {
        area += Turn(outline[0], outline[i - 1], outline[i]);
    }
    return area;
}

/// Whether the point lies inside an outline of either winding, convex or not.
template <typename Points, typename Point>
[[nodiscard]] bool OutlineContains(const Points& outline, const Point& point) {
    bool inside = false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        const bool rises = b.Z > point.Z;
        if (rises != (a.Z > point.Z) && (rises ? Turn(a, b, point) < 0 : Turn(a, b, point) > 0)) {
            inside = !inside;
        }
    }
    return inside;
}

[[nodiscard]] Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 point);
[[nodiscard]] Vector3 ClosestPointOnOutline(std::span<const Vector3> outline, Vector3 point);

/// Finds the height of a surface of triangles at one point. A point that rounding has put just outside all of
/// them takes the height of the triangle it misses least.
class HeightProbe {
public:
    explicit HeightProbe(Vector3 point) : m_point(point) {}

    void Add(Vector3 a, Vector3 b, Vector3 c);

    /// Empty while no triangle with an area has been added.
    [[nodiscard]] std::optional<float> Height() const { return m_height; }

private:
    Vector3 m_point;
    std::optional<float> m_height;
    double m_insideness = 0;
};

} // namespace Navigation::Geometry

namespace Navigation {

using Geometry::BBox3;
using Geometry::PolyBounds;
using Geometry::PolyVertex;
using Geometry::Triangle3;
using Geometry::Vector2i;
using Geometry::Vector3;

} // namespace Navigation
