#pragma once

#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"
#include "multiplayer/pathfinding/query/NavQueryFilter.h"
#include "multiplayer/pathfinding/query/NodePool.h"
#include "multiplayer/pathfinding/query/Path.h"

#include <limits>
#include <optional>
#include <vector>

namespace Navigation {

/// Which polygon edges get a vertex of their own where a straight path crosses them.
enum class PathBuildFlags { None = 0, AreaCrossingVertices = 1, AllCrossingVertices = 2 };

enum class RaycastOptions { None = 0, UseCosts = 1 };

/// Where a walk along the ground ended.
struct RaycastHit {
    /// `T` of a ray that reached its end.
    static constexpr float NoHit = std::numeric_limits<float>::max();

    /// The fraction of the ray that was walked.
    float T = 0;
    /// Points from the wall that was hit into the mesh.
    Vector3 Normal;
    /// The edge by which the last polygon was left, or `Link::Null` when the ray ended inside it.
    int EdgeIndex = 0;

    bool operator==(const RaycastHit&) const = default;
};

/// The point of a polygon that is closest to a position.
struct ClosestPoint {
    Vector3 Position;
    /// Whether the position lies straight above or below the polygon.
    bool IsOverPolygon = false;
};

/// Searches a mesh, which must outlive it. It reuses its buffers, so it serves one call at a time.
class NavMeshQuery {
public:
    /// Just below 1, so that rounding cannot make the estimate exceed the real cost.
    static constexpr float HeuristicScale = 0.999f;

    NavMeshQuery(const TiledNavMesh& mesh, int maxNodes);

    /// Among polygons within a step of the centre's height, one that it lies over beats any other.
    [[nodiscard]] std::optional<NavPoint> FindNearestPoly(Vector3 center, Vector3 extents,
                                                          const NavQueryFilter& filter);

    /// Appends the polygons that overlap the box. The list's capacity limits how many tiles are searched.
    bool QueryPolygons(Vector3 center, Vector3 extents, const NavQueryFilter& filter, std::vector<NavPolyId>& polygons);

    [[nodiscard]] std::optional<ClosestPoint> ClosestPointOnPoly(NavPolyId reference, Vector3 position) const;

    /// Fails only for an invalid start or end. When the end cannot be reached, or the nodes run out first, the
    /// corridor leads as close to it as the search came.
    bool FindPath(const NavPoint& start, const NavPoint& end, const NavQueryFilter& filter, Path& corridor);

    /// Pulls a string tight through the corridor. A corridor with a gap gives the path up to the gap, without an end.
    bool FindStraightPath(Vector3 start, Vector3 end, const Path& corridor, StraightPath& path,
                          PathBuildFlags options = PathBuildFlags::None) const;

    /// Walks from the start straight towards the end, whatever the end's height. Fails only for an invalid start.
    bool Raycast(const NavPoint& start, Vector3 end, const NavQueryFilter& filter, RaycastOptions options,
                 RaycastHit& hit, Path& corridor) const;

private:
    const TiledNavMesh& m_mesh;
    NodePool m_nodes;
    std::vector<NavPolyId> m_nearPolygons;
    std::vector<int> m_tilePolygons;
};

} // namespace Navigation
