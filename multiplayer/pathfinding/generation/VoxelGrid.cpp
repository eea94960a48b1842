/*
 * Lays a grid of voxels over a box of the world and converts positions between the two, measuring
 * voxels from the box's lowest corner.
 */
#include "multiplayer/pathfinding/generation/VoxelGrid.h"

#include "support/Exceptions.h"

namespace Navigation {
namespace {

constexpr float kMaxColumns = 1 << 26;

} // namespace

VoxelGrid::VoxelGrid(const BBox3& bounds, float cellSize, float cellHeight)
    : Bounds(bounds), CellSize(cellSize), CellHeight(cellHeight) {
    // Written as a negated test so that NaN is refused too.
    if (!(cellSize > 0 && cellHeight > 0)) {
        throw Support::ArgumentException("The cell size and cell height must be positive");
    }
    const Vector3 size = ToVoxels(bounds.Max);
    const float width = std::ceil(size.X);
    const float length = std::ceil(size.Z);
    // Checked while still in floats, because converting an oversized value to int is undefined.
    // Part cells count whole: a size of 33.3 cells needs 34.
    if (!(width >= 1 && length >= 1 && width * length <= kMaxColumns && size.Y < Sky / 2)) {
        throw Support::ArgumentException("The geometry is too large for the cell size");
    }
    Width = static_cast<int>(width);
    Length = static_cast<int>(length);
}

Vector3 VoxelGrid::ToVoxels(Vector3 world) const {
    const Vector3 offset = world - Bounds.Min;
    return {offset.X / CellSize, offset.Y / CellHeight, offset.Z / CellSize};
}

Vector3 VoxelGrid::ToWorld(Vector3 voxels) const {
    return Bounds.Min + Vector3{voxels.X * CellSize, voxels.Y * CellHeight, voxels.Z * CellSize};
}

} // namespace Navigation
