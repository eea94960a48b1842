#pragma once

#include "multiplayer/pathfinding/generation/NavMeshGenerationSettings.h"
#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Navigation {

class CompactHeightfield;
class NavMeshBuilder;
struct PolyMesh;

/// A mesh of one tile, generated from triangles.
class NavMesh : public TiledNavMesh {
public:
    explicit NavMesh(const NavMeshBuilder& builder);

    /// Throws `Support::ArgumentException` for unusable settings, and for geometry that is empty, not finite, too large
    /// or without any room for the agent.
    [[nodiscard]] static TiledNavMesh Generate(std::span<const Triangle3> triangles,
                                               const NavMeshGenerationSettings& settings,
                                               std::span<const ConvexVolume> areaVolumes = {},
                                               const AreaToFlagsMap& areaToFlags = {});

    [[nodiscard]] static std::uint16_t DefaultAreaToFlagsMap(Area area);

    /// Where volumes overlap, the later one wins.
    static void SetAreas(CompactHeightfield& field, std::span<const ConvexVolume> volumes);

    /// Leaves polygons of the null area alone. An empty map stands for `DefaultAreaToFlagsMap`.
    static void SetPolyFlags(PolyMesh& mesh, const AreaToFlagsMap& areaToFlags);
};

namespace TriangleEnumerable {

/// The triangles of an indexed mesh. Throws `Support::ArgumentOutOfRangeException` when an index leads outside either
/// array.
[[nodiscard]] std::vector<Triangle3> FromIndexedVector3(std::span<const Vector3> vertices, std::span<const int> indices,
                                                        int vertexOffset, int vertexStride, int indexOffset,
                                                        int triangleCount);

} // namespace TriangleEnumerable
} // namespace Navigation
