#pragma once

#include "multiplayer/pathfinding/mesh/Geometry.h"

#include <array>

namespace Navigation {

/// The four sides of a cell are numbered round it: -X, +Z, +X, -Z.
inline constexpr int kCellSides = 4;
inline constexpr std::array<int, kCellSides> kSideStepX = {-1, 0, 1, 0};
inline constexpr std::array<int, kCellSides> kSideStepZ = {0, 1, 0, -1};

constexpr int NextSide(int side) {
    return (side + 1) % kCellSides;
}

constexpr int OppositeSide(int side) {
    return (side + 2) % kCellSides;
}

constexpr int PreviousSide(int side) {
    return (side + 3) % kCellSides;
}

/// A box of the world cut into voxels.
struct VoxelGrid {
    /// No voxel lies this high, so it serves as the ceiling of ground under the open sky.
    static constexpr int Sky = 1 << 24;

    /// Throws `Support::ArgumentException` when the sizes are not positive or the grid would be too large to hold.
    VoxelGrid(const BBox3& bounds, float cellSize, float cellHeight);

    [[nodiscard]] bool Contains(int x, int z) const { return x >= 0 && x < Width && z >= 0 && z < Length; }
    [[nodiscard]] int ColumnIndex(int x, int z) const { return z * Width + x; }
    [[nodiscard]] int ColumnCount() const { return Width * Length; }

    [[nodiscard]] Vector3 ToVoxels(Vector3 world) const;
    [[nodiscard]] Vector3 ToWorld(Vector3 voxels) const;

    BBox3 Bounds;
    float CellSize;
    float CellHeight;
    /// Cells along X and along Z.
    int Width = 0;
    int Length = 0;
};

} // namespace Navigation
