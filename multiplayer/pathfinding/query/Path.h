#pragma once

#include "multiplayer/pathfinding/mesh/NavTile.h"

#include <span>
#include <vector>

namespace Navigation::Pathfinding {

/// A position on a polygon.
struct NavPoint {
    static const NavPoint Null;

    NavPolyId Polygon;
    Vector3 Position;

    bool operator==(const NavPoint&) const = default;
};

inline constexpr NavPoint NavPoint::Null{};

/// A corridor: polygons in walking order.
class Path {
public:
    void Clear();
    void Add(NavPolyId polygon) { m_polygons.push_back(polygon); }
    void Reverse();

    [[nodiscard]] int Count() const { return static_cast<int>(m_polygons.size()); }
    [[nodiscard]] NavPolyId operator[](int index) const { return m_polygons.at(index); }
    [[nodiscard]] std::span<const NavPolyId> Polygons() const { return m_polygons; }

    [[nodiscard]] float Cost() const { return m_cost; }
    void AddCost(float cost) { m_cost += cost; }

private:
    std::vector<NavPolyId> m_polygons;
    float m_cost = 0;
};

enum class StraightPathFlags { None = 0, Start = 1, End = 2, OffMeshConnection = 4 };

/// A point of a straight path, with the polygon that is entered there.
struct StraightPathVertex {
    NavPoint Point;
    StraightPathFlags Flags = StraightPathFlags::None;
};

/// The points to walk between in straight lines.
class StraightPath {
public:
    /// Positions closer than this are the same.
    static constexpr float SamePositionDistance = 1.0f / 16384;

    void Clear() { m_vertices.clear(); }

    /// Replaces the last vertex when it is at the same position. Returns whether more vertices may follow.
    bool AppendVertex(const StraightPathVertex& vertex);

    [[nodiscard]] int Count() const { return static_cast<int>(m_vertices.size()); }
    [[nodiscard]] const StraightPathVertex& operator[](int index) const { return m_vertices.at(index); }
    [[nodiscard]] std::span<const StraightPathVertex> Vertices() const { return m_vertices; }

private:
    std::vector<StraightPathVertex> m_vertices;
};

} // namespace Navigation::Pathfinding

namespace Navigation {

using Pathfinding::NavPoint;
using Pathfinding::Path;
using Pathfinding::StraightPath;
using Pathfinding::StraightPathFlags;
using Pathfinding::StraightPathVertex;

} // namespace Navigation
