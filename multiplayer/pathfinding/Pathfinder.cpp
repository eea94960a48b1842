/*
 * Answers path, proximity and ray questions in world points, by first snapping each point to the
 * nearest polygon within the extents. One filter holds the costs and flags for all calls, and
 * m_corridor is scratch space that path and ray queries overwrite.
 */
#include "multiplayer/pathfinding/Pathfinder.h"

#include "support/Exceptions.h"

namespace Orvane::Pathfinding {

using namespace Navigation;

Pathfinder::Pathfinder(const TiledNavMesh& mesh, Vector3 extents, int maxNodes)
    : m_mesh(mesh), m_extents(extents), m_query(mesh, maxNodes) {}

void Pathfinder::SetAreaCost(Area area, float cost) {
    if (area == Area::Null) {
        throw Support::ArgumentException("Cannot assign cost to null {0} area");
    }
    m_filter.SetAreaCost(area, cost);
}

bool Pathfinder::TryGetPath(Vector3 start, Vector3 end, StraightPath& path) {
    path.Clear();
    const auto from = m_query.FindNearestPoly(start, m_extents, m_filter);
    // The end is looked up only once the start is found; when either is missing, the path stays
    // cleared.
    const auto to = from ? m_query.FindNearestPoly(end, m_extents, m_filter) : std::nullopt;
    return to && m_query.FindPath(*from, *to, m_filter, m_corridor) &&
           m_query.FindStraightPath(from->Position, to->Position, m_corridor, path);
}

bool Pathfinder::IsPointInNavMesh(Vector3 point, float findRange, bool ignoreHeight) {
    const auto nearest = m_query.FindNearestPoly(point, m_extents, m_filter);
    if (!nearest) {
        return false;
    }
    Vector3 offset = nearest->Position - point;
    if (ignoreHeight) {
        offset.Y = 0;
    }
    // Strictly less, so a range of 0 never matches. An offset of (3, 5, 0) with range 4 fails at
    // 34 against 16, but passes at 9 when height is ignored.
    return offset.LengthSquared() < findRange * findRange;
}

bool Pathfinder::TryRayCast(Vector3 start, Vector3 end, RaycastHit& hit) {
    hit = {};
    const auto from = m_query.FindNearestPoly(start, m_extents, m_filter);
    return from && m_query.Raycast(*from, end, m_filter, RaycastOptions::None, hit, m_corridor);
}

std::vector<Vector3> PathExtensions::ToVector3Array(const StraightPath& path) {
    std::vector<Vector3> positions;
    for (const StraightPathVertex& vertex : path.Vertices()) {
        positions.push_back(vertex.Point.Position);
    }
    return positions;
}

} // namespace Orvane::Pathfinding
