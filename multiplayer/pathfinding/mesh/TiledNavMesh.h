#pragma once

#include "multiplayer/pathfinding/mesh/NavTile.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Navigation {

/// What a polygon reference stands for.
struct TileAndPoly {
    NavPolyId Reference;
    const NavTile* Tile = nullptr;
    const NavPoly* Poly = nullptr;

    [[nodiscard]] float HeightAt(Vector3 point) const {
        return Tile->HeightAt(static_cast<int>(Poly - Tile->Polys.data()), point);
    }
};

/// A navigation mesh cut into tiles, which are found by grid location, by index and by reference.
class TiledNavMesh {
public:
    TiledNavMesh(Vector3 origin, float tileWidth, float tileHeight, int maxTiles, int maxPolys);
    TiledNavMesh(TiledNavMesh&&) = default;
    TiledNavMesh& operator=(TiledNavMesh&&) = default;

    [[nodiscard]] Vector3 Origin() const { return m_origin; }
    [[nodiscard]] float TileWidth() const { return m_tileWidth; }
    [[nodiscard]] float TileHeight() const { return m_tileHeight; }
    [[nodiscard]] int MaxTiles() const { return m_maxTiles; }
    [[nodiscard]] int MaxPolys() const { return m_maxPolys; }

    /// Absent when the limits leave fewer than ten bits of salt; such a mesh takes no tiles.
    [[nodiscard]] const std::optional<NavPolyIdManager>& IdManager() const { return m_idManager; }

    /// The slots by tile index; one that was never filled is null.
    [[nodiscard]] const std::vector<NavTile*>& Tiles() const { return m_slots; }
    [[nodiscard]] int TileCount() const { return static_cast<int>(m_slots.size()); }

    /// Throws, changing nothing, without an id manager or when the tile's location and layer are taken.
    NavTile& AddTileAt(NavTile tile, NavPolyId id);

    /// The reference of the tile that was added at the location and layer of this one, or the null reference.
    [[nodiscard]] NavPolyId GetTileRef(const NavTile* tile) const;

    [[nodiscard]] std::optional<TileAndPoly> TryGetTileAndPolyByRef(NavPolyId reference) const;

    /// The tiles of the grid cells that the box touches, row by row.
    [[nodiscard]] std::vector<const NavTile*> TilesUnder(const BBox3& box) const;

    /// Free for the caller's use.
    std::any Tag;

private:
    struct Layer {
        std::unique_ptr<NavTile> Tile;
        NavPolyId Reference;
    };

    /// Row first, so that the map is in row order.
    using GridKey = std::pair<int, int>;

    [[nodiscard]] GridKey CellAt(Vector3 position) const;
    [[nodiscard]] const Layer* FindLayer(const NavTile& tile) const;

    Vector3 m_origin;
    float m_tileWidth;
    float m_tileHeight;
    int m_maxTiles;
    int m_maxPolys;
    std::optional<NavPolyIdManager> m_idManager;
    std::map<GridKey, std::vector<Layer>> m_grid;
    std::vector<NavTile*> m_slots;
};

} // namespace Navigation
