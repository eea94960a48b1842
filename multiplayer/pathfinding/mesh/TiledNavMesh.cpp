/*
 * Keeps a mesh's tiles in a sorted grid, which owns them, and in a slot list that points to the
 * same tiles. The tile index inside a reference picks the slot, while location and layer pick the
 * grid entry. The constructor fixes the bit widths of the references; when the limits leave too
 * little salt, the mesh takes no tile and resolves no reference.
 */
#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <bit>

namespace Navigation {
namespace {

constexpr int kMinSaltBits = 10;

// The bits that number `limit` things from 0: 1024 need 10, 1025 need 11, and 1 or fewer need
// none.
int BitsToCount(int limit) {
    return std::bit_width(static_cast<unsigned>(std::max(limit, 1) - 1));
}

} // namespace

TiledNavMesh::TiledNavMesh(Vector3 origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys)
    : m_origin(origin), m_tileWidth(tileWidth), m_tileHeight(tileHeight), m_maxTiles(maxTiles), m_maxPolys(maxPolys) {
    const int tileBits = BitsToCount(maxTiles);
    const int polyBits = BitsToCount(maxPolys);
    // Capped because a width of 32 would make the mask's shift undefined; 1024 tiles of 1024
    // polygons leave 12 bits.
    const int saltBits = std::min(31, 32 - tileBits - polyBits);
    if (saltBits >= kMinSaltBits) {
        m_idManager.emplace(polyBits, tileBits, saltBits);
    }
}

NavTile& TiledNavMesh::AddTileAt(NavTile tile, NavPolyId id) {
    if (!m_idManager) {
        throw Support::InvalidOperationException(
            "The mesh's tile and polygon limits are too large for 32-bit references");
    }
    if (FindLayer(tile)) {
        throw Support::ArgumentException("The mesh already has a tile at this location and layer");
    }
    std::vector<Layer>& layers = m_grid[{tile.Location.Y, tile.Location.X}];
    // Each tile has its own heap allocation, so the slot pointers hold when this vector grows.
    layers.push_back({std::make_unique<NavTile>(std::move(tile)), id});

    const int index = m_idManager->DecodeTileIndex(id);
    m_slots.resize(std::max(TileCount(), index + 1));
    m_slots[index] = layers.back().Tile.get();
    return *m_slots[index];
}

NavPolyId TiledNavMesh::GetTileRef(const NavTile* tile) const {
    const Layer* layer = tile ? FindLayer(*tile) : nullptr;
    return layer ? layer->Reference : NavPolyId::Null;
}

std::optional<TileAndPoly> TiledNavMesh::TryGetTileAndPolyByRef(NavPolyId reference) const {
    if (reference == NavPolyId::Null || !m_idManager) {
        return std::nullopt;
    }
    const auto [polyIndex, tileIndex, salt] = m_idManager->Decode(reference);
    const NavTile* tile = tileIndex < m_maxTiles && tileIndex < TileCount() ? m_slots[tileIndex] : nullptr;
    if (!tile || tile->Salt != salt || polyIndex >= tile->PolyCount) {
        return std::nullopt;
    }
    return TileAndPoly{reference, tile, &tile->Polys[polyIndex]};
}

std::vector<const NavTile*> TiledNavMesh::TilesUnder(const BBox3& box) const {
    const GridKey first = CellAt(box.Min);
    const GridKey last = CellAt(box.Max);
    std::vector<const NavTile*> tiles;
    // Keys sort by row, then column, so the range also holds cells beside the box: from (0, 2) to
    // (1, 3) it passes (0, 7), which the column test rejects.
    for (auto cell = m_grid.lower_bound(first); cell != m_grid.end() && cell->first <= last; ++cell) {
        const int column = cell->first.second;
        if (column >= first.second && column <= last.second) {
            for (const Layer& layer : cell->second) {
                tiles.push_back(layer.Tile.get());
            }
        }
    }
    return tiles;
}

TiledNavMesh::GridKey TiledNavMesh::CellAt(Vector3 position) const {
    // Rounding down first puts positions just before the origin in cell -1 rather than 0.
    return {Geometry::Truncate(std::floor((position.Z - m_origin.Z) / m_tileHeight)),
            Geometry::Truncate(std::floor((position.X - m_origin.X) / m_tileWidth))};
}

const TiledNavMesh::Layer* TiledNavMesh::FindLayer(const NavTile& tile) const {
    const auto cell = m_grid.find({tile.Location.Y, tile.Location.X});
    if (cell == m_grid.end()) {
        return nullptr;
    }
    const auto layer = std::ranges::find_if(cell->second, [&](const Layer& held) { return *held.Tile == tile; });
    return layer == cell->second.end() ? nullptr : &*layer;
}

} // namespace Navigation
