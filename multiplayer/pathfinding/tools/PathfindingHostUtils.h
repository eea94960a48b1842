/*
 * Declares the bridge from host scene objects to navigation meshes. Vertices and meshes are
 * converted between host and pathfinding types, the meshes below an object are joined into one,
 * and CreateNavMesh turns objects, settings, convex volumes and an area-to-flags map into a tiled
 * navigation mesh. Inputs arrive as spans, references or values, and results are returned by
 * value.
 */
#pragma once

#include "host/render/DrawList.h"
#include "multiplayer/pathfinding/tools/NavMeshBuildUtils.h"

#include <span>
#include <vector>

namespace Host {
// Forward declarations are enough here because these types appear only behind references and
// pointers. Code that uses their members must include the full headers itself.
class MeshRenderer;
class SceneObject;
class Transform;
} // namespace Host

namespace Orvane::Pathfinding {

class ConvexVolumeMarker;

/// Gathers the inputs of generation from scene objects and their active descendants.
namespace PathfindingHostUtils {

using SceneObjects = std::span<const Host::SceneObject* const>;

/// Triangles in the form that a `Host::MeshRenderer` holds them.
struct HostMesh {
    // Indices point into this list, so removing or reordering vertices means rewriting Indices as
    // well.
    std::vector<Host::MeshVertex> Vertices;
    std::vector<int> Indices;
};

[[nodiscard]] std::vector<Navigation::Vector3> HostVectorsToPathfinding(std::span<const Host::Vector3> vectors);

/// From the transform's space to the world's.
[[nodiscard]] std::vector<Host::Vector3> TransformVertices(std::vector<Host::Vector3> vertices,
                                                           const Host::Transform& transform);

[[nodiscard]] NavMeshBuildUtils::Mesh HostMeshToPathfinding(const Host::MeshRenderer& mesh,
                                                            const Host::Transform& transform);

// All meshes below the object as one, in world space.
[[nodiscard]] NavMeshBuildUtils::Mesh CombineSubMeshesToPathfinding(const Host::SceneObject& object);
[[nodiscard]] HostMesh CombineSubMeshesToHost(const Host::SceneObject& object);

// SceneObjects is a span and owns nothing, so the array of pointers must stay alive for the whole
// call. By default there are no area volumes and the map is empty.
[[nodiscard]] Navigation::TiledNavMesh CreateNavMesh(SceneObjects objects,
                                                     const Navigation::NavMeshGenerationSettings& settings,
                                                     std::span<const Navigation::ConvexVolume> areaVolumes = {},
                                                     const Navigation::AreaToFlagsMap& areaToFlags = {});

[[nodiscard]] Navigation::TiledNavMesh CreateNavMesh(const Host::SceneObject& object,
                                                     const Navigation::NavMeshGenerationSettings& settings,
                                                     std::span<const Navigation::ConvexVolume> areaVolumes = {},
                                                     const Navigation::AreaToFlagsMap& areaToFlags = {});

// The pointers are raw, so an entry dangles once its marker is destroyed.
[[nodiscard]] std::vector<ConvexVolumeMarker*> GetConvexVolumeMarkers(SceneObjects objects);
[[nodiscard]] std::vector<ConvexVolumeMarker*> GetConvexVolumeMarkers(const Host::SceneObject& object);

} // namespace PathfindingHostUtils
} // namespace Orvane::Pathfinding
