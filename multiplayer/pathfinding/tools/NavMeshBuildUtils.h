/*
 * Declares a serializable triangle mesh and the functions that merge such meshes and generate a
 * tiled navigation mesh from them.
 */
#pragma once

#include "framework/core/serialization/INetworkShareable.h"
#include "multiplayer/pathfinding/generation/NavMesh.h"

#include <span>
#include <vector>

namespace Orvane::Pathfinding::NavMeshBuildUtils {

/// Indexed triangles to generate a navigation mesh from.
struct Mesh : IO::INetworkShareable {
    // A vertex is known by its position in this list, so removing or reordering entries means
    // renumbering `Triangles`.
    std::vector<Navigation::Vector3> Vertices;
    /// Three vertex indices for each triangle.
    std::vector<int> Triangles;

    void Serialize(IO::IWriter& writer) const override;

    /// Throws `Support::FormatException` for an index without a vertex.
    void Deserialize(IO::IReader& reader) override;
};

[[nodiscard]] Navigation::TiledNavMesh CreateNavMesh(const Mesh& mesh,
                                                     const Navigation::NavMeshGenerationSettings& settings,
                                                     std::span<const Navigation::ConvexVolume> areaVolumes = {},
                                                     const Navigation::AreaToFlagsMap& areaToFlags = {});

// Generates one navigation mesh from all the meshes together, not one for each.
[[nodiscard]] Navigation::TiledNavMesh CreateNavMesh(std::span<const Mesh> meshes,
                                                     const Navigation::NavMeshGenerationSettings& settings,
                                                     std::span<const Navigation::ConvexVolume> areaVolumes = {},
                                                     const Navigation::AreaToFlagsMap& areaToFlags = {});

// No meshes give an empty mesh. Equal vertices are not merged, so a point shared by two meshes
// appears twice.
[[nodiscard]] Mesh CombineMeshes(std::span<const Mesh> meshes);
// The list is taken by value, so a caller that passes a named list keeps its own indices
// unchanged.
[[nodiscard]] std::vector<int> Offset(std::vector<int> indices, int offset);

} // namespace Orvane::Pathfinding::NavMeshBuildUtils
