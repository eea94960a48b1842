/*
 * Searches a grid by taking the most promising node, expanding it and queueing its accepted
 * neighbours, until the end test passes or the queue is empty. `expanded` and `parents` grow in
 * step, so one index names both a cell and where it was reached from, and `RouteToLast` follows
 * these indexes back from the last cell to the start.
 */
#include "engine/matching/Astar.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace Astar {

namespace {

using Vesk::Direction;

constexpr int kNoParent = -1;

struct Node {
    Vector2Int cell;
    int cost = 0;
    /// The cost plus the distance that is left.
    int estimate = 0;
    /// An index into the expanded cells.
    int parent = kNoParent;
};

int ManhattanDistance(Vector2Int start, Vector2Int end) {
    return std::abs(start.x - end.x) + std::abs(start.y - end.y);
}

Path GetSuccessors(Vector2Int cell, const Path& partialPath, const IsValidSuccessor& filter) {
    Path successors;
    for (const Direction direction : {Direction::Down, Direction::Right, Direction::Up, Direction::Left}) {
        if (const Vector2Int step = AsVector2Int(direction); !filter || filter(partialPath, cell, cell + step, step)) {
            successors.push_back(cell + step);
        }
    }
    return successors;
}

/// The earliest of the most promising nodes. Estimates from `bound` on all count as equal.
Node TakeBest(std::vector<Node>& open, int bound) {
    // `min_element` returns the first of equals, so ties go to the node queued earliest. With a
    // bound of 25, estimates of 27 and 30 tie.
    const auto best =
        std::ranges::min_element(open, {}, [&](const Node& node) { return std::min(node.estimate, bound); });
    const Node node = *best;
    // `erase` keeps the order of the rest, which that rule relies on.
    open.erase(best);
    return node;
}

Path RouteToLast(const Path& expanded, const std::vector<int>& parents) {
    Path route;
    for (int index = static_cast<int>(expanded.size()) - 1; index != kNoParent; index = parents[index]) {
        route.push_back(expanded[index]);
    }
    std::ranges::reverse(route);
    return route;
}

} // namespace

Path FindPath(int cols, int rows, Vector2Int start, Vector2Int end, const IsValidSuccessor& successorFilter,
              const IsValidEndNode& endNodeFilter) {
    std::vector<Node> open{{start}};
    std::unordered_set<Vector2Int, Host::Vector2IntHash> seen;
    Path expanded;
    std::vector<int> parents;
    while (!open.empty()) {
        const Node node = TakeBest(open, cols * rows);
        const int index = static_cast<int>(expanded.size());
        expanded.push_back(node.cell);
        parents.push_back(node.parent);
        if (endNodeFilter ? endNodeFilter(expanded, node.cell, cols) : node.cell == end) {
            return RouteToLast(expanded, parents);
        }
        for (const Vector2Int& cell : GetSuccessors(node.cell, expanded, successorFilter)) {
            // Cells are marked when they are queued, not when they are expanded, so a later route
            // to the same cell is ignored.
            if (seen.insert(cell).second) {
                // From a node of cost 3, a cell 5 steps from the end gets cost 4 and estimate 9.
                open.push_back({cell, node.cost + 1, node.cost + 1 + ManhattanDistance(cell, end), index});
            }
        }
    }
    return {};
}

} // namespace Astar
