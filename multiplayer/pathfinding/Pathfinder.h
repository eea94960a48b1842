#pragma once

#include "multiplayer/pathfinding/query/NavMeshQuery.h"

#include <cstdint>
#include <vector>

namespace Orvane::Pathfinding {

/// Answers the everyday questions about a navigation mesh, which must outlive it. It serves one call at a time.
class Pathfinder {
public:
    /// `extents` is half the size of the box in which a point looks for its polygon.
    Pathfinder(const Navigation::TiledNavMesh& mesh, Navigation::Vector3 extents, int maxNodes);

    [[nodiscard]] const Navigation::TiledNavMesh& NavMesh() const { return m_mesh; }

    /// Throws `Support::ArgumentException` for the null area.
    void SetAreaCost(Navigation::Area area, float cost);
    void SetIncludeFlags(std::uint16_t flags) { m_filter.SetIncludeFlags(flags); }
    void SetExcludeFlags(std::uint16_t flags) { m_filter.SetExcludeFlags(flags); }

    /// The path between the points of the mesh nearest to the two given. Where the end cannot be reached, the path
    /// stops as close to it as it can; the call fails only when a point is off the mesh.
    bool TryGetPath(Navigation::Vector3 start, Navigation::Vector3 end, Navigation::StraightPath& path);

    [[nodiscard]] bool IsPointInNavMesh(Navigation::Vector3 point, float findRange, bool ignoreHeight);

    /// Fails, with a cleared hit, when the start is off the mesh.
    bool TryRayCast(Navigation::Vector3 start, Navigation::Vector3 end, Navigation::RaycastHit& hit);

private:
    const Navigation::TiledNavMesh& m_mesh;
    Navigation::Vector3 m_extents;
    Navigation::NavQueryFilter m_filter;
    Navigation::NavMeshQuery m_query;
    Navigation::Path m_corridor;
};

namespace PathExtensions {

[[nodiscard]] std::vector<Navigation::Vector3> ToVector3Array(const Navigation::StraightPath& path);

} // namespace PathExtensions
} // namespace Orvane::Pathfinding
