#pragma once

#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include <optional>

namespace Navigation {

/// The opening between two polygons, with its ends in the order of the first polygon's corners.
struct Portal {
    Vector3 First;
    Vector3 Second;

    /// The part of its edge that a link of a ground polygon covers.
    [[nodiscard]] static Portal Of(const TileAndPoly& from, const Pathfinding::Link& link);

    /// Empty when the polygons are not linked. The opening to or from an off-mesh connection is a point.
    [[nodiscard]] static std::optional<Portal> Between(const TileAndPoly& from, const TileAndPoly& to);

    [[nodiscard]] Vector3 Midpoint() const { return (First + Second) * 0.5f; }
};

} // namespace Navigation
