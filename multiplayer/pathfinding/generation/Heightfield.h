#pragma once

#include "multiplayer/pathfinding/generation/VoxelGrid.h"
#include "multiplayer/pathfinding/mesh/Area.h"

#include <span>
#include <vector>

namespace Navigation {

/// The solid voxels of the geometry, as vertical runs in each column of a grid.
class Heightfield {
public:
    /// A run of solid voxels. Its area is that of the ground on top of it.
    struct Span {
        int Bottom = 0;
        int Top = 0;
        Navigation::Area Area;
    };

    explicit Heightfield(const VoxelGrid& grid);

    [[nodiscard]] const VoxelGrid& Grid() const { return m_grid; }

    /// From the lowest span up; empty outside the grid.
    [[nodiscard]] std::span<const Span> Column(int x, int z) const;

    /// Where the free space above a span of a column ends.
    [[nodiscard]] static int CeilingAbove(std::span<const Span> column, std::size_t index);

    /// Fills every voxel that the triangle touches, whatever its slope.
    void RasterizeTriangle(const Triangle3& triangle, Area area);

    /// Joins the span with those it touches; the highest top decides the area.
    void AddSpan(int x, int z, Span span);

    /// Rules out ground beside a drop, and ground too steep to cross within one climb.
    void FilterLedgeSpans(int agentHeight, int maxClimb);

    /// Lets the agent onto an obstacle that is a step above walkable ground.
    void FilterLowHangingWalkableObstacles(int maxClimb);

    /// Rules out ground without headroom.
    void FilterWalkableLowHeightSpans(int agentHeight);

private:
    [[nodiscard]] bool IsLedge(int x, int z, std::size_t index, int agentHeight, int maxClimb) const;

    VoxelGrid m_grid;
    std::vector<std::vector<Span>> m_columns;
};

} // namespace Navigation
