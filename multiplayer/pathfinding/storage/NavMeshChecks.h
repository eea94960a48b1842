#pragma once

#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

/// What a mesh from outside must satisfy before it is queried. Each check throws `Support::FormatException`.
namespace Orvane::Pathfinding::NavMeshChecks {

void CheckHeader(const Navigation::TiledNavMesh& mesh, int tileCount);

/// Everything that concerns the tile alone.
void CheckTile(const Navigation::NavTile& tile);

/// Whether the tile may be added to the mesh under this reference.
void CheckPlacement(const Navigation::TiledNavMesh& mesh, const Navigation::NavTile& tile,
                    Navigation::NavPolyId reference);

/// Needs all tiles in place.
void CheckLinks(const Navigation::TiledNavMesh& mesh);

} // namespace Orvane::Pathfinding::NavMeshChecks
