/*
 * Turns a list of triangles into a navigation mesh of a single tile. The geometry becomes voxels,
 * the voxels become regions, and the regions become polygons with detail heights, which a builder
 * finally packs into the tile. Each stage reads what the one before it left, so their order is
 * fixed. Input that cannot be used ends in an exception rather than in a partial mesh. A separate
 * helper unpacks indexed vertex arrays into the triangle list.
 */
#include "multiplayer/pathfinding/generation/NavMesh.h"

#include "multiplayer/pathfinding/generation/CompactHeightfield.h"
#include "multiplayer/pathfinding/generation/Heightfield.h"
#include "multiplayer/pathfinding/generation/NavMeshBuilder.h"
#include "support/Exceptions.h"

#include <utility>

namespace Navigation {
namespace {

constexpr int kBorderSize = 2;
/// Not 0, or the first polygon would have the null reference.
constexpr int kFirstSalt = 1;

void Require(bool condition, const char* message) {
    if (!condition) {
        throw Support::ArgumentException(message);
    }
}

// The conditions state what must hold, not what must not, so a NaN fails them as well.
void CheckSettings(const NavMeshGenerationSettings& settings) {
    Require(settings.AgentHeight > 0 && settings.AgentRadius >= 0 && settings.MaxClimb >= 0,
            "The agent needs a height, and its radius and climb cannot be negative");
    Require(settings.MaxEdgeError >= 0 && settings.SampleDistance >= 0 && settings.MaxSampleError >= 0,
            "Errors and the sample distance cannot be negative");
    // A triangle is the smallest piece that the partition into polygons starts from, so a limit
    // below 3 could not hold even one.
    Require(settings.VertsPerPoly >= 3 && settings.VertsPerPoly <= Pathfinding::VERTS_PER_POLYGON,
            "Polygons have three to six corners");
}

// The box around all corners, grown by `padding` on each side. With a padding of 0.3, geometry
// from 0 to 10 gets a box from -0.3 to 10.3.
BBox3 PaddedBounds(std::span<const Triangle3> triangles, float padding) {
    Require(!triangles.empty(), "There is no geometry to generate a navigation mesh from");
    BBox3 box = BBox3::Around({});
    for (const Triangle3& triangle : triangles) {
        for (const Vector3 corner : {triangle.A, triangle.B, triangle.C}) {
            // One NaN or infinite corner would spoil the box, and with it the grid that is sized
            // from it.
            Require(corner.IsFinite(), "A vertex of the geometry is not finite");
            box.Include(corner);
        }
    }
    const Vector3 margin = {padding, padding, padding};
    return {box.Min - margin, box.Max + margin};
}

CompactHeightfield FindGround(std::span<const Triangle3> triangles, const NavMeshGenerationSettings& settings) {
    Heightfield solid(VoxelGrid(PaddedBounds(triangles, settings.CellSize), settings.CellSize, settings.CellHeight));
    for (const Triangle3& triangle : triangles) {
        // All triangles enter with the same area. Other areas come later, from the volumes in
        // `SetAreas`.
        solid.RasterizeTriangle(triangle, Area::Default);
    }
    // The filters change the same spans in turn, so a later one sees what the earlier ones left.
    // Swapping them can change which ground counts as walkable.
    solid.FilterLedgeSpans(settings.VoxelAgentHeight(), settings.VoxelMaxClimb());
    solid.FilterLowHangingWalkableObstacles(settings.VoxelMaxClimb());
    solid.FilterWalkableLowHeightSpans(settings.VoxelAgentHeight());
    return {solid, settings.VoxelAgentHeight(), settings.VoxelMaxClimb()};
}

// Positions are signed and 64 bits wide, so that negative and oversized ones are both caught
// before the cast to an unsigned index.
template <typename T>
const T& At(std::span<const T> items, std::int64_t position) {
    if (position < 0 || position >= std::ssize(items)) {
        throw Support::ArgumentOutOfRangeException(
            "A triangle refers to an index or a vertex that the mesh does not have");
    }
    return items[static_cast<std::size_t>(position)];
}

} // namespace

NavMesh::NavMesh(const NavMeshBuilder& builder)
    : TiledNavMesh(builder.Bounds().Min, builder.Bounds().Max.X - builder.Bounds().Min.X,
                   builder.Bounds().Max.Z - builder.Bounds().Min.Z, 1, builder.PolyCount()) {
    // This has to precede the first dereference of the optional below.
    Require(IdManager().has_value(), "The mesh has more polygons than references can tell apart");
    const NavPolyId baseRef = IdManager()->Encode(kFirstSalt, 0, 0);
    // The links inside the tile are made from `baseRef`, so the tile must be added under the same
    // reference.
    AddTileAt(builder.BuildTile(*IdManager(), baseRef), baseRef);
}

TiledNavMesh NavMesh::Generate(std::span<const Triangle3> triangles, const NavMeshGenerationSettings& settings,
                               std::span<const ConvexVolume> areaVolumes, const AreaToFlagsMap& areaToFlags) {
    CheckSettings(settings);
    CompactHeightfield ground = FindGround(triangles, settings);
    // With the default settings this is 0.6 / 0.2, or 3 cells.
    ground.Erode(settings.VoxelAgentRadius());
    SetAreas(ground, areaVolumes);
    ground.BuildDistanceField();
    ground.BuildRegions(kBorderSize, settings.MinRegionSize, settings.MergedRegionSize);
    Require(ground.RegionCount() > 0, "The geometry has no ground that the agent can stand on");

    // The contours are a temporary, which is enough because the polygon mesh copies the grid and
    // corners it needs.
    PolyMesh mesh(BuildContourSet(ground, settings), settings.VertsPerPoly);
    PolyMeshDetail detail(mesh, ground, settings);
    // Flags must be set before the mesh is moved into the builder, which copies them into the
    // tile's polygons.
    SetPolyFlags(mesh, areaToFlags);
    // The result is cut down to its base class, which loses nothing because `NavMesh` has no
    // fields of its own.
    return NavMesh(NavMeshBuilder(std::move(mesh), std::move(detail), settings));
}

std::uint16_t NavMesh::DefaultAreaToFlagsMap(Area /*area*/) {
    return 0xFFFF;
}

void NavMesh::SetAreas(CompactHeightfield& field, std::span<const ConvexVolume> volumes) {
    for (const ConvexVolume& volume : volumes) {
        field.MarkConvexPolyArea(volume);
    }
}

void NavMesh::SetPolyFlags(PolyMesh& mesh, const AreaToFlagsMap& areaToFlags) {
    for (PolyMesh::Polygon& polygon : mesh.Polys) {
        if (polygon.Area.IsWalkable()) {
            polygon.Flags = areaToFlags ? areaToFlags(polygon.Area) : DefaultAreaToFlagsMap(polygon.Area);
        }
    }
}

std::vector<Triangle3> TriangleEnumerable::FromIndexedVector3(std::span<const Vector3> vertices,
                                                              std::span<const int> indices, int vertexOffset,
                                                              int vertexStride, int indexOffset, int triangleCount) {
    // With an index offset of 6, triangle 1 reads indices 9 to 11. With a vertex offset of 10 and
    // a stride of 2, an index of 4 then means vertex 10 + 4 * 2 = 18. The sums are done in 64
    // bits, so they reach the range check without overflowing.
    const auto corner = [&](std::int64_t number) {
        return At(vertices, vertexOffset + std::int64_t{At(indices, indexOffset + number)} * vertexStride);
    };
    std::vector<Triangle3> triangles;
    // A count of zero or less gives an empty list.
    for (std::int64_t i = 0; i < triangleCount; ++i) {
        triangles.push_back({corner(3 * i), corner(3 * i + 1), corner(3 * i + 2)});
    }
    return triangles;
}

} // namespace Navigation
