#pragma once

#include "engine/board/Forward.h"
#include "support/OrderedMap.h"

#include <span>

namespace Vesk::Modifiers {

class MovingPanelPathNode;
class MovingPanelPlatform;

/// A cell at which a platform's top left cell stops.
struct PathNodeEntry {
    Vector2Int coords;
    Direction direction;
};

/// The outline, clockwise, of what a platform of `size` cells sweeps along a path, relative to the centre of the
/// path's first cell.
[[nodiscard]] std::vector<Host::Vector2> PathOutline(std::span<const PathNodeEntry> path, Vector2Int size,
                                                     Host::Vector2 slotSize);

/// One path, chained from its nodes, and the platform that travels it.
class MovingPanelArrangement {
public:
    MovingPanelArrangement(int id, const Board& board) : m_id(id), m_board(board) {}

    [[nodiscard]] int PanelID() const { return m_id; }
    [[nodiscard]] int NodeCount() const { return static_cast<int>(m_pathNodes.size()); }
    /// May be null.
    [[nodiscard]] MovingPanelPlatform* Platform() const { return m_platform.get(); }
    /// From the head to the tail, to where it breaks off, or around a ring to the node before the head.
    [[nodiscard]] const std::vector<PathNodeEntry>& Path() const { return m_path; }

    void AddNode(std::shared_ptr<const MovingPanelPathNode> node);
    void AddPlatform(std::shared_ptr<MovingPanelPlatform> platform) { m_platform = std::move(platform); }
    /// Leaves the path empty when there is no head, or when the nodes run into a ring without it.
    void BuildPath();
    void Dispose();

    // These need a platform, and the first a path of two entries or more.

    /// Takes the traversal one stop further: around for `Loop`, and back and forth for every other strategy.
    [[nodiscard]] Vector2Int GetNextNodeInPath();
    /// The platform has gone all the way: it is at either end, or on a loop back at the start.
    [[nodiscard]] bool IsAtEnd() const;
    /// Of the platform's cells from its top left one, column by column.
    [[nodiscard]] std::vector<Vector2Int> GetPlatformOffsets() const;
    [[nodiscard]] std::vector<Host::Vector2> GetPathVertices() const;

private:
    [[nodiscard]] const MovingPanelPathNode* FindNext(const MovingPanelPathNode& node) const;
    [[nodiscard]] bool IsLoop() const;

    int m_id;
    const Board& m_board;
    Support::OrderedMap<const ISlot*, std::shared_ptr<const MovingPanelPathNode>> m_pathNodes;
    std::shared_ptr<const MovingPanelPathNode> m_pathHead;
    std::vector<PathNodeEntry> m_path;
    std::shared_ptr<MovingPanelPlatform> m_platform;
    std::size_t m_currentIdx = 0;
    bool m_reverseOrder = false;
};

} // namespace Vesk::Modifiers
