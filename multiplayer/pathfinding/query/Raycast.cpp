/*
 * Follows a straight segment over the ground from polygon to polygon until it ends or meets an
 * edge with no passable polygon behind it. FindExit names the edge where the segment leaves the
 * current polygon, and PolygonBehind picks the neighbour there, with LinkCovers deciding for links
 * that take up part of an edge. Raycast repeats the two and gathers the corridor, the hit and, on
 * request, the cost.
 */
#include "multiplayer/pathfinding/query/NavMeshQuery.h"
#include "multiplayer/pathfinding/query/Portal.h"

#include <algorithm>
#include <utility>

namespace Navigation {
namespace {

using Pathfinding::BoundarySide;
using Pathfinding::Link;

/// How far outside a polygon a ray may pass and still count as inside. Nearest points lie on edges only up to rounding.
constexpr double kGrazingDistance = 1e-4;

/// Where a segment leaves a polygon.
struct Exit {
    // These defaults stand for a segment that ends inside: its whole length is used and no edge is
    // crossed.
    double Fraction = 1;
    int Edge = Link::Null;
    Vector3 InwardNormal;
};

/// Empty when the segment misses the polygon; without an edge when it ends inside.
std::optional<Exit> FindExit(std::span<const Vector3> corners, Vector3 start, Vector3 end) {
    const double winding = Geometry::SignedArea(corners) < 0 ? -1 : 1;
    double entered = 0;
    double left = 1;
    Exit exit;
    for (std::size_t edge = 0; edge < corners.size(); ++edge) {
        const Vector3 a = corners[edge];
        const Vector3 b = corners[(edge + 1) % corners.size()];
        const double length = std::sqrt(GroundDistanceSquared(a, b));
        // Two corners at the same ground position make no line, and the depths below would be
        // divided by zero.
        if (length == 0) {
            continue;
        }
        const double startDepth = Turn(a, b, start) * winding / length;
        const double endDepth = Turn(a, b, end) * winding / length;
        const bool startsOutside = startDepth < -kGrazingDistance;
        const bool endsOutside = endDepth < -kGrazingDistance;
        if (startsOutside && endsOutside) {
            return std::nullopt;
        }
        if (startsOutside) {
            entered = std::max(entered, (startDepth + kGrazingDistance) / (startDepth - endDepth));
        } else if (endsOutside) {
            left = std::min(left, (startDepth + kGrazingDistance) / (startDepth - endDepth));
            // Depths are signed distances, positive inside. A start 3 inside and an end 1 outside
            // cross the edge at 3 / (3 + 1) = 0.75; the lowest such fraction is the exit.
            if (const double fraction = startDepth / (startDepth - endDepth); fraction < exit.Fraction) {
                exit = {fraction, static_cast<int>(edge),
                        Vector3{b.Z - a.Z, 0, a.X - b.X} * static_cast<float>(winding / length)};
            }
        }
    }
    return entered <= left ? std::optional(exit) : std::nullopt;
}

// Compares only the coordinate that runs along the tile border. With a portal from Z 2 to Z 6, a
// point at Z 7 is not covered.
bool LinkCovers(const TileAndPoly& from, const Link& link, Vector3 point) {
    if (link.CoversWholeEdge()) {
        return true;
    }
    const Portal portal = Portal::Of(from, link);
    const auto within = [&](float Vector3::* axis) {
        return point.*axis >= std::min(portal.First.*axis, portal.Second.*axis) &&
               point.*axis <= std::max(portal.First.*axis, portal.Second.*axis);
    };
    switch (link.Side) {
    case BoundarySide::PlusX:
    case BoundarySide::MinusX: return within(&Vector3::Z);
    case BoundarySide::PlusZ:
    case BoundarySide::MinusZ: return within(&Vector3::X);
    default: return false;
    }
}

std::optional<TileAndPoly> PolygonBehind(const TiledNavMesh& mesh, const NavQueryFilter& filter,
                                         const TileAndPoly& from, int edge, Vector3 point) {
    for (const Link& link : from.Poly->Links) {
        const auto target = link.Edge == edge ? mesh.TryGetTileAndPolyByRef(link.Reference) : std::nullopt;
        if (target && !target->Poly->IsOffMeshConnection() && filter.PassFilter(*target->Poly) &&
            LinkCovers(from, link, point)) {
            return target;
        }
    }
    return std::nullopt;
}

} // namespace

bool NavMeshQuery::Raycast(const NavPoint& start, Vector3 end, const NavQueryFilter& filter, RaycastOptions options,
                           RaycastHit& hit, Path& corridor) const {
    hit = {};
    corridor.Clear();
    auto current = m_mesh.TryGetTileAndPolyByRef(start.Polygon);
    if (!current) {
        return false;
    }
    Vector3 position = start.Position;
    // A line passes a convex polygon once; only links that contradict the geometry lead back to one.
    while (current && std::ranges::find(corridor.Polygons(), current->Reference) == corridor.Polygons().end()) {
        // Each polygon is cut against the whole segment, not the rest of it, so the fractions
        // share one scale.
        const auto exit = FindExit(current->Tile->Outline(*current->Poly).Points(), start.Position, end);
        if (!exit) {
            break;
        }
        hit.EdgeIndex = exit->Edge;
        // An exit computed slightly behind the last one must not move the hit back.
        hit.T = std::max(hit.T, static_cast<float>(exit->Fraction));
        corridor.Add(current->Reference);

        // The last exit point becomes the entry of this polygon, and the new exit takes its place.
        const Vector3 entry = std::exchange(position, Lerp(start.Position, end, hit.T));
        if (options == RaycastOptions::UseCosts) {
            position.Y = current->HeightAt(position);
            corridor.AddCost(filter.GetCost(entry, position, *current->Poly));
        }
        if (exit->Edge == Link::Null) {
            hit.T = RaycastHit::NoHit;
            break;
        }
        current = PolygonBehind(m_mesh, filter, *current, exit->Edge, position);
        if (!current) {
            // Without a neighbour the loop ends, and T and EdgeIndex still describe this edge.
            hit.Normal = exit->InwardNormal;
        }
    }
    return true;
}

} // namespace Navigation
