/*
 * Packs a polygon mesh and its detail into one tile in world units. Vertices are converted first,
 * then neighbour numbers become links, and the detail arrays are copied over as they are. The
 * bounding-volume tree comes last, because it reads the finished vertices, polygons, detail and
 * quantization factor of the tile.
 */
#include "multiplayer/pathfinding/generation/NavMeshBuilder.h"

#include <algorithm>
#include <utility>

namespace Navigation {
namespace {

using Pathfinding::BVTree;

NavPoly MakePoly(const PolyMesh::Polygon& source, const NavTile& tile) {
    NavPoly poly;
    poly.Verts = source.Vertices;
    poly.VertCount = static_cast<int>(source.Vertices.size());
    poly.Area = source.Area;
    poly.Tag = source.Tag;
    poly.Flags = source.Flags;
    for (int edge = 0; edge < poly.VertCount; ++edge) {
        const int neighbor = source.Neighbors[edge];
        // Numbers are shifted by one here, so 0 stands for no neighbour and 1 for polygon 0.
        poly.Neis.push_back(neighbor + 1);
        if (neighbor != PolyMesh::NoNeighbor) {
            // The neighbour may have a higher number than this polygon and not be in `tile.Polys`
            // yet, since the tile is still being filled.
            poly.Links.push_back({.Reference = tile.PolyRef(neighbor), .Edge = edge});
        }
    }
    return poly;
}

// The detail vertices hold only the points added between the corners, so the outline has to be
// included too. Those points can lie above or below the flat polygon.
BBox3 BoundsWithDetail(const NavTile& tile, int polyIndex) {
    BBox3 box = BBox3::Around(tile.Outline(tile.Polys[polyIndex]).Points());
    const Pathfinding::MeshData& detail = tile.DetailMeshes[polyIndex];
    for (const Vector3 vertex : std::span(tile.DetailVerts).subspan(detail.VertexIndex, detail.VertexCount)) {
        box.Include(vertex);
    }
    return box;
}

// Low corners round down and high corners up, so that a box can grow but not shrink. At a cell
// size of 0.3, an offset of 1.0 scales to 3.33 and becomes 3 as a low and 4 as a high corner.
BVTree BuildTree(const NavTile& tile) {
    const auto quantize = [&](Vector3 corner, auto round) {
        const Vector3 scaled = (corner - tile.Bounds.Min) * tile.BvQuantFactor;
        return PolyVertex{Geometry::Truncate(round(scaled.X)), Geometry::Truncate(round(scaled.Y)),
                          Geometry::Truncate(round(scaled.Z))};
    };
    std::vector<BVTree::Node> leaves;
    for (int index = 0; index < tile.PolyCount; ++index) {
        const BBox3 box = BoundsWithDetail(tile, index);
        const PolyVertex low = quantize(box.Min, [](float value) { return std::floor(value); });
        const PolyVertex high = quantize(box.Max, [](float value) { return std::ceil(value); });
        leaves.push_back({{low, high}, index});
    }
    return BVTree::Over(std::move(leaves));
}

} // namespace

NavMeshBuilder::NavMeshBuilder(PolyMesh mesh, PolyMeshDetail detail, const NavMeshGenerationSettings& settings)
    : m_mesh(std::move(mesh)), m_detail(std::move(detail)), m_settings(settings) {}

NavTile NavMeshBuilder::BuildTile(const NavPolyIdManager& idManager, NavPolyId baseRef) const {
    NavTile tile({0, 0}, 0, idManager, baseRef);
    tile.Salt = idManager.DecodeSalt(baseRef);
    // A copy, because the loop below may raise its top.
    tile.Bounds = Bounds();
    tile.WalkableClimb = m_settings.MaxClimb;
    for (const auto [x, y, z] : m_mesh.Verts) {
        tile.Verts.push_back(
            m_mesh.Grid.ToWorld({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}));
        // Heights round up, which takes the highest ground out of the box when cells are taller than wide.
        tile.Bounds.Max.Y = std::max(tile.Bounds.Max.Y, tile.Verts.back().Y);
    }
    for (const PolyMesh::Polygon& polygon : m_mesh.Polys) {
        tile.Polys.push_back(MakePoly(polygon, tile));
    }
    // `BuildTree` counts its leaves by this, so it has to be set before the tree is built.
    tile.PolyCount = PolyCount();
    tile.DetailMeshes = m_detail.Meshes;
    tile.DetailVerts = m_detail.Verts;
    tile.DetailTris = m_detail.Tris;

    // One quantized unit is one cell wide, on the vertical axis too. The factor is set even when
    // no tree is wanted.
    tile.BvQuantFactor = 1 / m_mesh.Grid.CellSize;
    if (m_settings.BuildBoundingVolumeTree) {
        tile.BVTree = BuildTree(tile);
        tile.BvNodeCount = tile.BVTree.Count();
    }
    return tile;
}

} // namespace Navigation
