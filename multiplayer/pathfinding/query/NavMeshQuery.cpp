/*
 * Finds the polygon nearest to a point and the corridor of polygons between two points. The
 * nearest search collects candidates by box and filter, then measures each by its closest point;
 * the point and reference it returns can serve as an end of a path search. That search is A* over
 * a node pool that the query owns and each run clears, so its nodes hold only until the next run.
 * The corridor is read from the last node back to the start, then reversed.
 */
#include "multiplayer/pathfinding/query/NavMeshQuery.h"

#include "multiplayer/pathfinding/query/Portal.h"

#include <algorithm>

namespace Navigation {
namespace {

constexpr std::size_t kNearPolygonCapacity = 128;

/// One A* search over polygons, each entered at the midpoint of the portal by which it was first seen.
class CorridorSearch {
public:
    CorridorSearch(const TiledNavMesh& mesh, const NavQueryFilter& filter, NodePool& nodes, const NavPoint& end)
        : m_mesh(mesh), m_filter(filter), m_nodes(nodes), m_end(end) {}

    /// The node of the end, or failing that the one closest to it.
    const SearchNode& Run(const TileAndPoly& startPolygon, Vector3 startPosition) {
        m_nodes.Clear();
        // The pool was just cleared and has room for at least one node, so this cannot be null.
        SearchNode& start = *m_nodes.GetNode(startPolygon);
        start.Position = startPosition;
        start.Total = Estimate(startPosition);
        m_nodes.Open(start);
        m_best = &start;
        m_bestEstimate = start.Total;

        while (const SearchNode* node = m_nodes.CloseCheapest()) {
            // Tested when the node is taken out, not when it is first seen, since a cheaper way in
            // may turn up while it is still open.
            if (node->Polygon.Reference == m_end.Polygon) {
                return *node;
            }
            Expand(*node);
        }
        return *m_best;
    }

private:
    [[nodiscard]] float Estimate(Vector3 position) const {
        return Distance(position, m_end.Position) * NavMeshQuery::HeuristicScale;
    }

    /// Never negative: the search would circle for ever where walking pays.
    [[nodiscard]] float CostAcross(const SearchNode& node, Vector3 to) const {
        return std::max(0.0f, m_filter.GetCost(node.Position, to, *node.Polygon.Poly));
    }

    void Expand(const SearchNode& node) {
        for (const Pathfinding::Link& link : node.Polygon.Poly->Links) {
            if (node.Parent && link.Reference == node.Parent->Polygon.Reference) {
                continue;
            }
            const auto target = m_mesh.TryGetTileAndPolyByRef(link.Reference);
            if (SearchNode* next = target && m_filter.PassFilter(*target->Poly) ? m_nodes.GetNode(*target) : nullptr) {
                Reach(node, *next);
            }
        }
    }

    void Reach(const SearchNode& from, SearchNode& node) {
        const bool isNew = node.Status == SearchNode::State::New;
        if (isNew) {
            const auto portal = Portal::Between(from.Polygon, node.Polygon);
            if (!portal) {
                // The node stays new, so another neighbour can still enter it.
                return;
            }
            // Set once: a cheaper way in found later changes the parent but not this point.
            node.Position = portal->Midpoint();
        }
        const bool isEnd = node.Polygon.Reference == m_end.Polygon;
        // For the end polygon the last stretch is part of the cost, so nothing is left to
        // estimate: 10 so far, 4 to the portal and 3 inside make a total of 17.
        const float cost = from.Cost + CostAcross(from, node.Position) + (isEnd ? CostAcross(node, m_end.Position) : 0);
        const float estimate = isEnd ? 0 : Estimate(node.Position);
        // A node's estimate is the same each time, so comparing totals compares costs. A node
        // already closed is opened again if it improves.
        if (isNew || cost + estimate < node.Total) {
            node.Parent = &from;
            node.Cost = cost;
            node.Total = cost + estimate;
            m_nodes.Open(node);
            if (estimate < m_bestEstimate) {
                m_best = &node;
                m_bestEstimate = estimate;
            }
        }
    }

    const TiledNavMesh& m_mesh;
    const NavQueryFilter& m_filter;
    NodePool& m_nodes;
    NavPoint m_end;
    const SearchNode* m_best = nullptr;
    float m_bestEstimate = 0;
};

} // namespace

NavMeshQuery::NavMeshQuery(const TiledNavMesh& mesh, int maxNodes) : m_mesh(mesh), m_nodes(maxNodes) {
    // `QueryPolygons` takes its limit from the list's capacity, so this bounds the nearest search
    // as well; `clear` keeps it.
    m_nearPolygons.reserve(kNearPolygonCapacity);
}

std::optional<NavPoint> NavMeshQuery::FindNearestPoly(Vector3 center, Vector3 extents, const NavQueryFilter& filter) {
    m_nearPolygons.clear();
    QueryPolygons(center, extents, filter, m_nearPolygons);

    std::optional<NavPoint> nearest;
    float least = 0;
    for (const NavPolyId reference : m_nearPolygons) {
        const auto closest = ClosestPointOnPoly(reference, center);
        if (!closest) {
            continue;
        }
        const Vector3 offset = center - closest->Position;
        const float beyondStep =
            std::max(0.0f, std::abs(offset.Y) - m_mesh.TryGetTileAndPolyByRef(reference)->Tile->WalkableClimb);
        // With a climb of 0.5, a polygon 0.4 straight below measures 0, and so beats one at the
        // same height whose closest point is 0.3 to the side, which measures 0.09.
        const float measure = closest->IsOverPolygon ? beyondStep * beyondStep : offset.LengthSquared();
        if (!nearest || measure < least) {
            nearest = NavPoint{reference, closest->Position};
            least = measure;
        }
    }
    return nearest;
}

bool NavMeshQuery::QueryPolygons(Vector3 center, Vector3 extents, const NavQueryFilter& filter,
                                 std::vector<NavPolyId>& polygons) {
    const BBox3 box = {center - extents, center + extents};
    std::size_t reported = 0;
    for (const NavTile* tile : m_mesh.TilesUnder(box)) {
        m_tilePolygons.clear();
        tile->CollectOverlapping(box, m_tilePolygons);
        for (const int index : m_tilePolygons) {
            if (filter.PassFilter(tile->Polys[index])) {
                polygons.push_back(tile->PolyRef(index));
            }
        }
        reported += polygons.size();
        if (reported >= polygons.capacity()) {
            break;
        }
    }
    return !polygons.empty();
}

std::optional<ClosestPoint> NavMeshQuery::ClosestPointOnPoly(NavPolyId reference, Vector3 position) const {
    const auto found = m_mesh.TryGetTileAndPolyByRef(reference);
    if (!found || found->Poly->VertCount == 0) {
        return std::nullopt;
    }
    const Pathfinding::PolyOutline outline = found->Tile->Outline(*found->Poly);
    const std::span<const Vector3> corners = outline.Points();
    if (found->Poly->IsOffMeshConnection()) {
        const float toFirst = Distance(position, corners.front());
        const float toBoth = toFirst + Distance(position, corners.back());
        // The distances to the two ends set the share: 1 from the first and 3 from the second
        // gives a quarter of the way. If both are 0, the first end is taken instead of dividing by
        // zero.
        return ClosestPoint{Lerp(corners.front(), corners.back(), toBoth > 0 ? toFirst / toBoth : 0), false};
    }
    const bool isOver = OutlineContains(corners, position);
    Vector3 closest = isOver ? position : ClosestPointOnOutline(corners, position);
    closest.Y = found->HeightAt(closest);
    return ClosestPoint{closest, isOver};
}

bool NavMeshQuery::FindPath(const NavPoint& start, const NavPoint& end, const NavQueryFilter& filter, Path& corridor) {
    corridor.Clear();
    const auto startPolygon = m_mesh.TryGetTileAndPolyByRef(start.Polygon);
    if (!startPolygon || !m_mesh.TryGetTileAndPolyByRef(end.Polygon)) {
        return false;
    }
    if (start.Polygon == end.Polygon) {
        corridor.Add(start.Polygon);
        corridor.AddCost(filter.GetCost(start.Position, end.Position, *startPolygon->Poly));
        return true;
    }
    // The node lives in the query's pool, so the reference outlasts the temporary search.
    const SearchNode& last = CorridorSearch(m_mesh, filter, m_nodes, end).Run(*startPolygon, start.Position);
    for (const SearchNode* node = &last; node; node = node->Parent) {
        corridor.Add(node->Polygon.Reference);
    }
    corridor.Reverse();
    // Short of the end, this is the cost up to where the last polygon was entered.
    corridor.AddCost(last.Cost);
    return true;
}

} // namespace Navigation
