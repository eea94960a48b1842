#pragma once

#include "multiplayer/pathfinding/mesh/NavTile.h"

#include <vector>

namespace Navigation {

class CompactHeightfield;
struct NavMeshGenerationSettings;
struct PolyMesh;

/// For each polygon, triangles that follow the height of the ground under it.
struct PolyMeshDetail {
    PolyMeshDetail(const PolyMesh& mesh, const CompactHeightfield& field, const NavMeshGenerationSettings& settings);

    std::vector<Pathfinding::MeshData> Meshes;
    /// In world units; the polygons' own corners are not repeated here.
    std::vector<Vector3> Verts;
    std::vector<Pathfinding::TriangleData> Tris;
};

} // namespace Navigation
