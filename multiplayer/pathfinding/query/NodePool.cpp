/*
 * Holds the nodes of one search, finds them by polygon through a hash table and hands out the open
 * one with the least total through a heap. The node storage is reserved once and never outgrows
 * that, so node pointers stay valid until `Clear`.
 */
#include "multiplayer/pathfinding/query/NodePool.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace Navigation {

NodePool::NodePool(int maxNodes) : m_maxNodes(static_cast<std::size_t>(maxNodes)) {
    if (maxNodes < 1) {
        throw Support::ArgumentException("A search needs at least one node");
    }
    m_nodes.reserve(m_maxNodes);
    // Twice the nodes, rounded up to a power of two, lets a mask wrap the index and leaves free
    // entries that end the probing: 100 nodes get 256.
    m_table.assign(std::bit_ceil(2 * m_maxNodes), kFree);
}

void NodePool::Clear() {
    for (const std::size_t entry : m_usedEntries) {
        m_table[entry] = kFree;
    }
    m_usedEntries.clear();
    m_nodes.clear();
    m_openList.clear();
}

SearchNode* NodePool::GetNode(const TileAndPoly& polygon) {
    const std::size_t mask = m_table.size() - 1;
    const std::uint64_t hash = static_cast<std::uint32_t>(polygon.Reference.Id) * 0x9E3779B97F4A7C15ULL;
    std::size_t entry = (hash >> 32) & mask;
    for (; m_table[entry] != kFree; entry = (entry + 1) & mask) {
        if (SearchNode& node = m_nodes[m_table[entry]]; node.Polygon.Reference == polygon.Reference) {
            return &node;
        }
    }
    if (m_nodes.size() == m_maxNodes) {
        return nullptr;
    }
    m_table[entry] = static_cast<int>(m_nodes.size());
    m_usedEntries.push_back(entry);
    SearchNode& node = m_nodes.emplace_back();
    node.Polygon = polygon;
    return &node;
}

void NodePool::Open(SearchNode& node) {
    node.Status = SearchNode::State::Open;
    m_openList.emplace_back(node.Total, static_cast<int>(&node - m_nodes.data()));
    // `std::greater` puts the smallest total at the front.
    std::push_heap(m_openList.begin(), m_openList.end(), std::greater());
}

SearchNode* NodePool::CloseCheapest() {
    while (!m_openList.empty()) {
        std::pop_heap(m_openList.begin(), m_openList.end(), std::greater());
        SearchNode& node = m_nodes[m_openList.back().second];
        m_openList.pop_back();
        // Opening a node again while it is open leaves two entries; the cheaper comes out first,
        // and the other is dropped here once the node is closed.
        if (node.Status == SearchNode::State::Open) {
            node.Status = SearchNode::State::Closed;
            return &node;
        }
    }
    return nullptr;
}

} // namespace Navigation
