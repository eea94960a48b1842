#pragma once

#include "multiplayer/pathfinding/mesh/Area.h"
#include "multiplayer/pathfinding/mesh/Geometry.h"

#include <vector>

namespace Navigation {

/// Which contour edges are cut down to `MaxEdgeLength`.
enum class ContourBuildFlags { None = 0, TessellateWallEdges = 1, TessellateAreaEdges = 2 };

constexpr ContourBuildFlags operator|(ContourBuildFlags a, ContourBuildFlags b) {
    return static_cast<ContourBuildFlags>(static_cast<int>(a) | static_cast<int>(b));
}

/// The agent that a mesh is generated for, and how finely.
struct NavMeshGenerationSettings {
    static const NavMeshGenerationSettings Default;

    // In world units.
    float CellSize = 0.3f;
    float CellHeight = 0.2f;
    float MaxClimb = 0.9f;
    float AgentHeight = 2.0f;
    float AgentRadius = 0.6f;

    // In cells.
    int MinRegionSize = 8;
    int MergedRegionSize = 20;
    int MaxEdgeLength = 12;
    float MaxEdgeError = 1.8f;

    ContourBuildFlags ContourFlags = ContourBuildFlags::None;
    int VertsPerPoly = 6;
    /// In cells; 0 samples nothing, which leaves the polygons flat.
    int SampleDistance = 6;
    /// In cell heights.
    int MaxSampleError = 1;
    bool BuildBoundingVolumeTree = true;

    [[nodiscard]] int VoxelAgentHeight() const { return Geometry::Truncate(AgentHeight / CellHeight); }
    [[nodiscard]] int VoxelMaxClimb() const { return Geometry::Truncate(MaxClimb / CellHeight); }

    /// Divided by the cell's height although it is applied across cells: existing settings are tuned to that.
    [[nodiscard]] int VoxelAgentRadius() const { return Geometry::Truncate(AgentRadius / CellHeight); }
};

inline constexpr NavMeshGenerationSettings NavMeshGenerationSettings::Default{};

/// An upright prism that gives its area and tag to the ground inside it.
struct ConvexVolume {
    std::vector<Vector3> Vertices;
    float Hmin = 0;
    float Hmax = 0;
    Navigation::Area Area;
    GroundTag Tag = nullptr;
};

} // namespace Navigation
