#pragma once

#include "multiplayer/pathfinding/generation/ContourSet.h"

#include <cstdint>
#include <vector>

namespace Navigation {

/// The regions cut into convex polygons, in voxel coordinates.
struct PolyMesh {
    static constexpr int NoNeighbor = -1;

    /// A strictly convex polygon with its inside on the left of its edges.
    struct Polygon {
        std::vector<int> Vertices;
        /// The polygon behind the edge that starts at each vertex.
        std::vector<int> Neighbors;
        int Region = 0;
        Navigation::Area Area;
        GroundTag Tag;
        std::uint16_t Flags = 0;
    };

    PolyMesh(const ContourSet& contours, int vertsPerPoly);

    VoxelGrid Grid;
    std::vector<PolyVertex> Verts;
    std::vector<Polygon> Polys;
};

} // namespace Navigation
