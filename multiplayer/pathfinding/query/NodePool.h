#pragma once

#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include <utility>
#include <vector>

namespace Navigation {

/// What a search knows of one polygon.
struct SearchNode {
    enum class State { New, Open, Closed };

    TileAndPoly Polygon;
    Vector3 Position;
    float Cost = 0;
    /// The cost so far and the estimate of the rest.
    float Total = 0;
    const SearchNode* Parent = nullptr;
    State Status = State::New;
};

/// A fixed number of search nodes, found by polygon, and the open ones among them in order of total cost.
class NodePool {
public:
    /// Throws `Support::ArgumentException` unless there is room for a node.
    explicit NodePool(int maxNodes);

    void Clear();

    /// The polygon's node, made on first request; null when the pool is exhausted.
    [[nodiscard]] SearchNode* GetNode(const TileAndPoly& polygon);

    /// Opens the node, or moves it forward after its total has fallen.
    void Open(SearchNode& node);

    /// Closes and returns the open node of lowest total; null when none is open.
    [[nodiscard]] SearchNode* CloseCheapest();

private:
    static constexpr int kFree = -1;

    std::vector<SearchNode> m_nodes;
    std::size_t m_maxNodes;
    /// An open-addressed table of node indices, never more than half full, and the entries in use.
    std::vector<int> m_table;
    std::vector<std::size_t> m_usedEntries;
    /// A heap of totals and node indices. A node that moved forward leaves its old entry behind, to be skipped.
    std::vector<std::pair<float, int>> m_openList;
};

} // namespace Navigation
