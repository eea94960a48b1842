#pragma once

#include "engine/board/Direction.h"

#include <functional>
#include <vector>

/// A* over a grid with four-way steps of equal cost. It keeps no state, so a filter may start searches of its own.
namespace Astar {

using Host::Vector2Int;
using Path = std::vector<Vector2Int>;

/// Both filters see the cells that have been expanded so far, which is more than the route to the current one.
using IsValidSuccessor =
    std::function<bool(const Path& partialPath, Vector2Int origin, Vector2Int candidate, Vector2Int direction)>;
using IsValidEndNode = std::function<bool(const Path& partialPath, Vector2Int current, int columns)>;

/// The route from `start` to the end, both included; empty when there is none. Only `successorFilter` keeps the search
/// on the grid. With an `endNodeFilter`, `end` merely steers. Steps are tried downwards, right, upwards and left, and
/// a cell keeps the route by which it was first seen.
[[nodiscard]] Path FindPath(int cols, int rows, Vector2Int start, Vector2Int end,
                            const IsValidSuccessor& successorFilter = {}, const IsValidEndNode& endNodeFilter = {});

} // namespace Astar
