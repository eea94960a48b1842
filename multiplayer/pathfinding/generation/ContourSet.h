#pragma once

#include "multiplayer/pathfinding/generation/NavMeshGenerationSettings.h"
#include "multiplayer/pathfinding/generation/VoxelGrid.h"

#include <vector>

namespace Navigation {

class CompactHeightfield;

/// A corner of a contour, with the edge that starts at it.
struct ContourVertex {
    /// Index into the set's corners, which regions that meet there share.
    int Corner = 0;
    /// The region behind the edge, or `CompactHeightfield::NoRegion` at a wall.
    int Neighbor = 0;
};

/// A closed line with its region on the left.
using Contour = std::vector<ContourVertex>;

/// The shape and marking of one region.
struct RegionContours {
    /// The outline, then the holes. No two edges cross or touch, other than consecutive ones.
    std::vector<Contour> Contours;
    Navigation::Area Area;
    GroundTag Tag;
};

/// The borders of all regions. Neighbouring regions agree on every corner of the border between them.
struct ContourSet {
    VoxelGrid Grid;
    std::vector<PolyVertex> Corners;
    std::vector<RegionContours> Regions;
};

/// Follows the borders of the regions cell by cell.
[[nodiscard]] ContourSet TraceContours(const CompactHeightfield& field);

/// Traces the borders and keeps only the corners that the settings need.
[[nodiscard]] ContourSet BuildContourSet(const CompactHeightfield& field, const NavMeshGenerationSettings& settings);

} // namespace Navigation
