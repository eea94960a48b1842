#pragma once

#include "multiplayer/pathfinding/generation/NavMeshGenerationSettings.h"
#include "multiplayer/pathfinding/generation/VoxelGrid.h"

#include <array>
#include <ranges>
#include <span>
#include <vector>

namespace Navigation {

class Heightfield;

/// The ground of a heightfield as a graph: one span for each place to stand, joined to those a step away.
class CompactHeightfield {
public:
    static constexpr int NoSpan = -1;
    static constexpr int NoRegion = -1;

    /// The free space above one cell of ground.
    struct Span {
        int X = 0;
        int Z = 0;
        int Floor = 0;
        int Ceiling = 0;
        /// The span a step away on each side. Steps are always mutual.
        std::array<int, kCellSides> Neighbors = {NoSpan, NoSpan, NoSpan, NoSpan};
        Navigation::Area Area;
        /// Stands for the span's tag; see `TagOf`.
        int TagIndex = 0;
        /// Distance to the edge of the ground of this area and tag, in half cells.
        int Distance = 0;
        int Region = NoRegion;

        [[nodiscard]] bool IsMarkedLike(const Span& other) const {
            return Area == other.Area && TagIndex == other.TagIndex;
        }
    };

    CompactHeightfield(const Heightfield& solid, int agentHeight, int maxClimb);

    [[nodiscard]] const VoxelGrid& Grid() const { return m_grid; }
    [[nodiscard]] std::span<const Span> Spans() const { return m_spans; }
    [[nodiscard]] const GroundTag& TagOf(const Span& span) const { return m_tags[span.TagIndex]; }
    [[nodiscard]] int RegionCount() const { return m_regionCount; }

    /// The indices of a column's spans, from the lowest up; none outside the grid.
    [[nodiscard]] std::ranges::iota_view<int, int> Column(int x, int z) const;

    /// The span of a region in a column, of which there is one at most, or `NoSpan`.
    [[nodiscard]] int SpanOfRegion(int x, int z, int region) const;

    /// The region a step away, or `NoRegion` at a wall.
    [[nodiscard]] int RegionBeside(int span, int side) const;

    /// Rules out every cell that comes nearer than `radius` cells to a wall or a drop.
    void Erode(int radius);

    void MarkConvexPolyArea(const ConvexVolume& volume);

    void BuildDistanceField();

    /// Divides the walkable ground, but for a frame of `borderSize` cells, along the ridges of the distance field.
    /// Islands below `minRegionSize` cells are dropped, and regions below `mergedRegionSize` join a neighbour.
    void BuildRegions(int borderSize, int minRegionSize, int mergedRegionSize);

private:
    class RegionBuilder;

    void Connect(int index, int side, int agentHeight, int maxClimb);
    [[nodiscard]] int WalkableNeighbor(int span, int side) const;
    [[nodiscard]] bool TouchesWall(int span) const;
    [[nodiscard]] int TagIndexOf(const GroundTag& tag);
    void RelaxDistance(Span& span, int firstSide);
    void SmoothDistances();

    VoxelGrid m_grid;
    std::vector<Span> m_spans;
    std::vector<int> m_columnStarts;
    std::vector<GroundTag> m_tags = {nullptr};
    int m_regionCount = 0;
};

} // namespace Navigation
