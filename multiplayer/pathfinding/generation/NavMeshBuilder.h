#pragma once

#include "multiplayer/pathfinding/generation/PolyMesh.h"
#include "multiplayer/pathfinding/generation/PolyMeshDetail.h"

namespace Navigation {

/// Puts the polygons and their detail together into a tile, with links and a bounding-volume tree.
class NavMeshBuilder {
public:
    NavMeshBuilder(PolyMesh mesh, PolyMeshDetail detail, const NavMeshGenerationSettings& settings);

    [[nodiscard]] const BBox3& Bounds() const { return m_mesh.Grid.Bounds; }
    [[nodiscard]] int PolyCount() const { return static_cast<int>(m_mesh.Polys.size()); }

    [[nodiscard]] NavTile BuildTile(const NavPolyIdManager& idManager, NavPolyId baseRef) const;

private:
    PolyMesh m_mesh;
    PolyMeshDetail m_detail;
    NavMeshGenerationSettings m_settings;
};

} // namespace Navigation
