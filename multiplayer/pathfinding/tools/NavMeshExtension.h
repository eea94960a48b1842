#pragma once

#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include <concepts>
#include <type_traits>

namespace Orvane::Pathfinding::NavMeshExtension {

/// Calls `action(tile, polygon)` for every polygon in use, by tile index. Both are constant when the mesh is.
template <std::derived_from<Navigation::TiledNavMesh> Mesh, class Action>
void IteratePolys(Mesh& mesh, Action action) {
    using Tile = std::conditional_t<std::is_const_v<Mesh>, const Navigation::NavTile, Navigation::NavTile>;
    for (Tile* tile : mesh.Tiles()) {
        for (int index = 0; tile && index < tile->PolyCount; ++index) {
            action(*tile, tile->Polys[index]);
        }
    }
}

/// Unlike generation, this asks the map about the null area too.
inline void SetFlags(Navigation::TiledNavMesh& mesh, const Navigation::AreaToFlagsMap& areaToFlags) {
    IteratePolys(mesh, [&](Navigation::NavTile&, Navigation::NavPoly& poly) { poly.Flags = areaToFlags(poly.Area); });
}

} // namespace Orvane::Pathfinding::NavMeshExtension
