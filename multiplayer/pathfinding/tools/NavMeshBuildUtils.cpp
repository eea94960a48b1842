/*
 * Stores indexed triangle meshes, joins several into one and passes the result to navigation mesh
 * generation. The overload for several meshes combines them first and then takes the same path as
 * a single mesh. Joining relies on shifting each mesh's indices past the vertices gathered before
 * it.
 */
#include "multiplayer/pathfinding/tools/NavMeshBuildUtils.h"

#include "multiplayer/pathfinding/storage/NavRecords.h"
#include "support/Numbers.h"

#include <algorithm>
#include <utility>

namespace Orvane::Pathfinding::NavMeshBuildUtils {

using namespace Navigation;

void Mesh::Serialize(IO::IWriter& writer) const {
    // `Deserialize` reads the lists in this same order, vertices first.
    IO::SerializeList(NavVector3Serializer::Instance, Vertices, writer);
    IO::WriteInt32List(writer, Triangles);
}

void Mesh::Deserialize(IO::IReader& reader) {
    std::vector<Vector3> vertices = IO::ReadList(NavVector3Parser::Instance, reader);
    std::vector<int> triangles = IO::ReadInt32List(reader);
    // The check runs on local lists, so a failed read leaves the mesh as it was. With 4 vertices,
    // the indices 0 to 3 pass.
    if (std::ranges::any_of(triangles, [&](int index) { return index < 0 || index >= std::ssize(vertices); })) {
        throw Support::FormatException("A triangle refers to a vertex that the mesh does not have");
    }
    Vertices = std::move(vertices);
    Triangles = std::move(triangles);
}

TiledNavMesh CreateNavMesh(const Mesh& mesh, const NavMeshGenerationSettings& settings,
                           std::span<const ConvexVolume> areaVolumes, const AreaToFlagsMap& areaToFlags) {
    // The last argument counts triangles, not indices: 6 indices make 2.
    const auto triangles = TriangleEnumerable::FromIndexedVector3(mesh.Vertices, mesh.Triangles, 0, 1, 0,
                                                                  Support::Count(mesh.Triangles) / 3);
    return NavMesh::Generate(triangles, settings, areaVolumes, areaToFlags);
}

TiledNavMesh CreateNavMesh(std::span<const Mesh> meshes, const NavMeshGenerationSettings& settings,
                           std::span<const ConvexVolume> areaVolumes, const AreaToFlagsMap& areaToFlags) {
    return CreateNavMesh(CombineMeshes(meshes), settings, areaVolumes, areaToFlags);
}

Mesh CombineMeshes(std::span<const Mesh> meshes) {
    Mesh combined;
    for (const Mesh& mesh : meshes) {
        // The indices go first, while the vertex count is still that of the earlier meshes. After
        // a mesh of 4 vertices, the triangle 0, 1, 2 becomes 4, 5, 6.
        std::ranges::copy(Offset(mesh.Triangles, Support::Count(combined.Vertices)),
                          std::back_inserter(combined.Triangles));
        std::ranges::copy(mesh.Vertices, std::back_inserter(combined.Vertices));
    }
    return combined;
}

std::vector<int> Offset(std::vector<int> indices, int offset) {
    for (int& index : indices) {
        index = Support::WrappingAdd(index, offset);
    }
    return indices;
}

} // namespace Orvane::Pathfinding::NavMeshBuildUtils
