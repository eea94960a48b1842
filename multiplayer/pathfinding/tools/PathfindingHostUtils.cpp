/*
 * Collects render meshes from scene objects and turns them into pathfinding meshes, a combined
 * host mesh or a finished navigation mesh. Vertices first go through their renderer's transform,
 * so that parts share one space before they are joined. For generation, the renderers of an object
 * are merged first and the objects after that, with `NavMeshBuildUtils` shifting the indices both
 * times. It also gathers the volume markers below the same objects.
 */
#include "multiplayer/pathfinding/tools/PathfindingHostUtils.h"

#include "host/render/Shapes.h"
#include "host/scene/SceneObject.h"
#include "multiplayer/pathfinding/tools/ConvexVolumeMarker.h"
#include "multiplayer/pathfinding/tools/HostModelExtensions.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace Orvane::Pathfinding::PathfindingHostUtils {

using namespace Navigation;
using NavMeshBuildUtils::Mesh;

std::vector<Vector3> HostVectorsToPathfinding(std::span<const Host::Vector3> vectors) {
    std::vector<Vector3> converted;
    std::ranges::transform(vectors, std::back_inserter(converted), HostModelExtensions::ToPathfinding);
    return converted;
}

// The list is taken by value and rewritten in place, so a caller can move its list in and avoid a
// copy.
std::vector<Host::Vector3> TransformVertices(std::vector<Host::Vector3> vertices, const Host::Transform& transform) {
    for (Host::Vector3& vertex : vertices) {
        vertex = transform.TransformPoint(vertex);
    }
    return vertices;
}

Mesh HostMeshToPathfinding(const Host::MeshRenderer& mesh, const Host::Transform& transform) {
    std::vector<Host::Vector3> positions;
    std::ranges::transform(mesh.vertices, std::back_inserter(positions), &Host::MeshVertex::position);
    Mesh converted;
    // The transform comes before the conversion because it works on host vectors. Both steps keep
    // the number and order of the vertices, so the indices can be copied unchanged.
    converted.Vertices = HostVectorsToPathfinding(TransformVertices(std::move(positions), transform));
    converted.Triangles = mesh.indices;
    return converted;
}

Mesh CombineSubMeshesToPathfinding(const Host::SceneObject& object) {
    std::vector<Mesh> meshes;
    for (const Host::MeshRenderer* mesh : object.GetComponentsInChildren<Host::MeshRenderer>()) {
        // Uses the transform of the renderer, not that of `object`, so parts placed apart stay
        // apart in the merged mesh.
        meshes.push_back(HostMeshToPathfinding(*mesh, mesh->GetTransform()));
    }
    return NavMeshBuildUtils::CombineMeshes(meshes);
}

HostMesh CombineSubMeshesToHost(const Host::SceneObject& object) {
    HostMesh combined;
    for (const Host::MeshRenderer* mesh : object.GetComponentsInChildren<Host::MeshRenderer>()) {
        // This must come before the vertices are added, as the offset is the count so far. If the
        // first renderer has 24 vertices, index 0 of the second becomes 24.
        std::ranges::copy(NavMeshBuildUtils::Offset(mesh->indices, Support::Count(combined.Vertices)),
                          std::back_inserter(combined.Indices));
        // Each vertex is a copy, so moving it does not change the renderer's mesh.
        for (Host::MeshVertex vertex : mesh->vertices) {
            vertex.position = mesh->GetTransform().TransformPoint(vertex.position);
            combined.Vertices.push_back(vertex);
        }
    }
    return combined;
}

TiledNavMesh CreateNavMesh(SceneObjects objects, const NavMeshGenerationSettings& settings,
                           std::span<const ConvexVolume> areaVolumes, const AreaToFlagsMap& areaToFlags) {
    std::vector<Mesh> meshes;
    // The pointers are dereferenced without a test, so the list must not hold null. An object
    // listed twice adds its triangles twice.
    for (const Host::SceneObject* object : objects) {
        meshes.push_back(CombineSubMeshesToPathfinding(*object));
    }
    return NavMeshBuildUtils::CreateNavMesh(meshes, settings, areaVolumes, areaToFlags);
}

TiledNavMesh CreateNavMesh(const Host::SceneObject& object, const NavMeshGenerationSettings& settings,
                           std::span<const ConvexVolume> areaVolumes, const AreaToFlagsMap& areaToFlags) {
    // The array selects the overload for several objects, so this does not call itself. The
    // temporary lives until the call has returned.
    return CreateNavMesh(std::array{&object}, settings, areaVolumes, areaToFlags);
}

std::vector<ConvexVolumeMarker*> GetConvexVolumeMarkers(SceneObjects objects) {
    std::vector<ConvexVolumeMarker*> markers;
    for (const Host::SceneObject* object : objects) {
        // The result holds plain pointers and owns no markers, so they must not be used after
        // their objects are gone.
        std::ranges::copy(object->GetComponentsInChildren<ConvexVolumeMarker>(), std::back_inserter(markers));
    }
    return markers;
}

std::vector<ConvexVolumeMarker*> GetConvexVolumeMarkers(const Host::SceneObject& object) {
    // Wraps the object in a list of one, so single and multiple objects are searched in the same
    // way.
    return GetConvexVolumeMarkers(std::array{&object});
}

} // namespace Orvane::Pathfinding::PathfindingHostUtils
