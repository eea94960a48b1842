/*
 * Tests the numbers, indices, counts and references of a mesh that is being read. The header check
 * comes first, because the placement check uses the id manager it requires. Each tile is then
 * checked alone and against its slot, and links come last, since they may lead to a tile that is
 * read later. The first failed condition throws through Require.
 */
#include "multiplayer/pathfinding/storage/NavMeshChecks.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <string>

namespace Orvane::Pathfinding::NavMeshChecks {
namespace {

using namespace Navigation;
using namespace Navigation::Pathfinding;

void Require(bool condition, const char* what) {
    if (!condition) {
        throw Support::FormatException(std::string("The navigation mesh has an invalid ") + what);
    }
}

bool IsIndex(int index, std::int64_t count) {
    return index >= 0 && index < count;
}

// The sum is taken in 64 bits: 2147483647 and 1 would overflow an int. An empty slice may start
// right at the end.
bool IsSlice(int first, int count, std::int64_t total) {
    return first >= 0 && count >= 0 && std::int64_t{first} + count <= total;
}

void CheckPolygon(const NavTile& tile, const NavPoly& poly) {
    Require(poly.PolyType == NavPolyType::Ground || poly.IsOffMeshConnection(), "polygon type");
    // Arrays are stored whole, so they may end in polygons that were never used.
    const bool isUnused = poly.VertCount == 0 && poly.Links.empty();
    const bool hasCorners =
        poly.IsOffMeshConnection() ? poly.VertCount == 2 : poly.VertCount >= 3 && poly.VertCount <= VERTS_PER_POLYGON;
    // The count must be settled before the span below is cut, as a count beyond the array would be
    // undefined behaviour.
    Require((isUnused || hasCorners) && poly.VertCount <= std::ssize(poly.Verts), "corner count");
    for (const int vertex : std::span(poly.Verts).first(poly.VertCount)) {
        Require(IsIndex(vertex, std::ssize(tile.Verts)), "vertex index");
    }
}

void CheckDetail(const NavTile& tile) {
    // Triangles that no detail mesh has claimed yet. Of 10 triangles, a mesh of 6 leaves 4 and a
    // second of 6 leaves -2, which fails, so overlapping slices cannot multiply the work of the
    // inner loop.
    std::int64_t unclaimed = std::ssize(tile.DetailTris);
    for (int index = 0; index < std::min<std::int64_t>(tile.PolyCount, std::ssize(tile.DetailMeshes)); ++index) {
        const MeshData& detail = tile.DetailMeshes[index];
        unclaimed -= detail.TriangleCount;
        Require(IsSlice(detail.VertexIndex, detail.VertexCount, std::ssize(tile.DetailVerts)) &&
                    IsSlice(detail.TriangleIndex, detail.TriangleCount, std::ssize(tile.DetailTris)) && unclaimed >= 0,
                "detail mesh");
        for (const TriangleData& triangle :
             std::span(tile.DetailTris).subspan(detail.TriangleIndex, detail.TriangleCount)) {
            for (const int vertex : {triangle.VertexHash0, triangle.VertexHash1, triangle.VertexHash2}) {
                // The polygon's corners and the detail vertices share one range: 4 corners and 2
                // detail vertices allow 0 to 5.
                Require(IsIndex(vertex, std::int64_t{tile.Polys[index].VertCount} + detail.VertexCount),
                        "detail triangle");
            }
        }
    }
}

void CheckTree(const NavTile& tile) {
    Require(IsSlice(0, tile.BvNodeCount, tile.BVTree.Count()) && std::isfinite(tile.BvQuantFactor), "tree");
    for (int position = 0; position < tile.BvNodeCount; ++position) {
        const int index = tile.BVTree[position].Index;
        // A negative index may reach no further than the end of the nodes: at position 7 of 10 the
        // lowest is -3, since 7 + 3 = 10.
        Require(index < tile.PolyCount && index >= position - tile.BvNodeCount, "tree node");
    }
}

void CheckLink(const TiledNavMesh& mesh, const NavPoly& poly, const Link& link) {
    if (link.Reference == NavPolyId::Null) {
        return;
    }
    const auto target = mesh.TryGetTileAndPolyByRef(link.Reference);
    // An unused polygon passes CheckPolygon with no corners, but no link may lead to it.
    Require(target && target->Poly->VertCount > 0, "link target");
    const bool startsJump =
        link.Edge == Link::NoEdge && !poly.IsOffMeshConnection() && target->Poly->IsOffMeshConnection();
    Require(IsIndex(link.Edge, poly.VertCount) || startsJump, "link edge");
    Require(link.Side == BoundarySide::Internal ||
                (link.Side >= BoundarySide::PlusX && link.Side <= BoundarySide::PlusXMinusZ),
            "link side");
    // The 1 is added because EdgeEnd itself is a valid portion.
    Require(IsIndex(link.BMin, Link::EdgeEnd + 1) && IsIndex(link.BMax, Link::EdgeEnd + 1), "link portion");
}

} // namespace

void CheckHeader(const TiledNavMesh& mesh, int tileCount) {
    const Vector3 tileSize = {mesh.TileWidth(), 0, mesh.TileHeight()};
    Require(mesh.Origin().IsFinite() && tileSize.IsFinite() && tileSize.X > 0 && tileSize.Z > 0, "tile grid");
    // Only a mesh without tiles may lack an id manager.
    Require(mesh.MaxPolys() >= 0 && tileCount <= mesh.MaxTiles() && (tileCount == 0 || mesh.IdManager()), "limit");
}

void CheckTile(const NavTile& tile) {
    Require(tile.Bounds.Min.IsFinite() && tile.Bounds.Max.IsFinite() && std::isfinite(tile.WalkableClimb), "tile size");
    Require(std::ranges::all_of(tile.Verts, &Vector3::IsFinite) &&
                std::ranges::all_of(tile.DetailVerts, &Vector3::IsFinite),
            "vertex");
    for (const NavPoly& poly : tile.Polys) {
        CheckPolygon(tile, poly);
    }
    for (const OffMeshConnection& connection : tile.OffMeshConnections) {
        Require(IsIndex(connection.Poly, tile.PolyCount), "off-mesh connection");
    }
    CheckDetail(tile);
    CheckTree(tile);
}

void CheckPlacement(const TiledNavMesh& mesh, const NavTile& tile, NavPolyId reference) {
    const auto [polyIndex, slot, salt] = mesh.IdManager()->Decode(reference);
    // Encoding the parts again must give the same reference, which catches what decoding would
    // drop.
    Require(polyIndex == 0 && slot < mesh.MaxTiles() && salt == tile.Salt &&
                reference == mesh.IdManager()->Encode(salt, slot, 0),
            "tile reference");
    // The count is tested first, so Tiles is indexed only by a slot below it.
    Require((slot >= mesh.TileCount() || !mesh.Tiles()[slot]) && mesh.GetTileRef(&tile) == NavPolyId::Null,
            "second tile in one place");
    Require(tile.PolyCount <= mesh.MaxPolys(), "polygon count");
}

void CheckLinks(const TiledNavMesh& mesh) {
    for (const NavTile* tile : mesh.Tiles()) {
        for (const NavPoly& poly : tile ? tile->Polys : std::span<const NavPoly>()) {
            for (const Link& link : poly.Links) {
                CheckLink(mesh, poly, link);
            }
        }
    }
}

} // namespace Orvane::Pathfinding::NavMeshChecks
