/*
 * Orders the nodes of a moving panel's track into a path, steps the platform along it, and
 * computes the outline of the surface it covers. Nodes are collected by AddNode in any order, and
 * BuildPath then follows them from the header, so it has to run after they have been added.
 * GetNextNodeInPath, with its index and direction, and GetPathVertices both work on the path built
 * there. The outline comes from pushing a rectangle of the platform's size from node to node.
 */
#include "engine/modifiers/panels/MovingPanelArrangement.h"

#include "engine/board/Board.h"
#include "engine/modifiers/panels/MovingPanelPathNode.h"
#include "engine/modifiers/panels/MovingPanelPlatform.h"
#include "host/Console.h"
#include "support/Algorithms.h"

#include <list>

namespace Vesk::Modifiers {

using Host::Vector2;

namespace {

/// A polygon that grows as a rectangle is pushed along a path.
class Sweep {
public:
    Sweep(Vector2Int size, Vector2 slotSize) : m_slotSize(slotSize), m_extent(Vector2(size) * slotSize) {
        const Vector2 topLeft = slotSize * Vector2(-0.5f, 0.5f);
        int index = 0;
        for (const Vector2& corner : {Vector2(0, 0), Vector2(1, 0), Vector2(1, -1), Vector2(0, -1)}) {
            m_corners[index++] = m_vertices.insert(m_vertices.end(), topLeft + corner * m_extent);
        }
    }

    [[nodiscard]] std::vector<Vector2> Vertices() const { return {m_vertices.begin(), m_vertices.end()}; }

    // Both front corners move by the same step, so a straight leg stretches the polygon without
    // adding vertices.
    void ExtendAlong(const PathNodeEntry& from, const PathNodeEntry& to) {
        if (Support::Contains(kStraightDirections, from.direction)) {
            *Corner(from.direction, 0) += Step(from, to);
            *Corner(from.direction, 1) += Step(from, to);
        }
    }

    /// Anything but a quarter turn changes nothing.
    void CreateBend(const PathNodeEntry& from, const PathNodeEntry& to) {
        // Take a 1 by 1 rectangle around (0, 0) that goes 3 to the right and then turns down. The
        // outer corner moves to (3.5, 0.5), the far vertex appears at (3.5, -0.5), and the inner
        // corner and the near vertex both end at (2.5, -0.5). The next leg pushes far and near
        // down, while the inner corner stays behind as the notch of the bend.
        const Direction heading = from.direction;
        const bool turnsRight = to.direction == NextStraight(heading);
        if (!Support::Contains(kStraightDirections, heading) ||
            (!turnsRight && to.direction != PreviousStraight(heading))) {
            return;
        }
        const Vector2 step = Step(from, to);
        // Axis has no sign, so the direction of travel is taken from the step, which has one
        // nonzero component at most.
        const Vector2 sign = step.x + step.y >= 0 ? Axis(heading) : -Axis(heading);
        const Vertex outer = Corner(heading, turnsRight ? 0 : 1);
        const Vertex inner = Corner(heading, turnsRight ? 1 : 0);

        // The two new vertices are the leading corners of the next leg.
        const Vertex far = m_vertices.insert(turnsRight ? std::next(outer) : outer, *inner + step);
        *outer += step;
        *inner += step - sign * m_extent;
        const Vertex near = m_vertices.insert(turnsRight ? inner : std::next(inner), *inner);

        // The order is that of Corner for the old heading: front left, front right, back right,
        // back left. Seen from the new heading, far and near are then at the front.
        const auto corners = turnsRight ? std::array{outer, far, near, inner} : std::array{far, outer, inner, near};
        for (int index = 0; index < 4; ++index) {
            Corner(heading, index) = corners[index];
        }
    }

private:
    using Vertex = std::list<Vector2>::iterator;

    /// Counted clockwise from the front left corner of a rectangle that heads that way.
    Vertex& Corner(Direction heading, int index) { return m_corners[(ClockwiseIndex(heading) / 2 + index) % 4]; }
    static Vector2 Axis(Direction heading) { return glm::abs(AsVector2Int(heading)); }
    [[nodiscard]] Vector2 Step(const PathNodeEntry& from, const PathNodeEntry& to) const {
        return Vector2(to.coords - from.coords) * Axis(from.direction) * m_slotSize;
    }

    Vector2 m_slotSize;
    Vector2 m_extent;
    // A list, because m_corners holds iterators that must stay valid when a bend inserts vertices
    // in the middle.
    std::list<Vector2> m_vertices;
    /// The vertices that stand for the rectangle's corners, clockwise from the top left.
    std::array<Vertex, 4> m_corners;
};

} // namespace

std::vector<Vector2> PathOutline(std::span<const PathNodeEntry> path, Vector2Int size, Vector2 slotSize) {
    if (path.empty()) {
        return {};
    }
    Sweep sweep(size, slotSize);
    for (std::size_t index = 1; index < path.size(); ++index) {
        // The last node has no leg after it, so the polygon is only stretched up to it, even if
        // its direction differs.
        if (path[index].direction == path[index - 1].direction || index + 1 == path.size()) {
            sweep.ExtendAlong(path[index - 1], path[index]);
        } else {
            sweep.CreateBend(path[index - 1], path[index]);
        }
    }
    return sweep.Vertices();
}

void MovingPanelArrangement::AddNode(std::shared_ptr<const MovingPanelPathNode> node) {
    if (node->IsHeader()) {
        m_pathHead = node;
    }
    m_pathNodes.Set(&node->GetSlot(), node);
}

void MovingPanelArrangement::BuildPath() {
    m_path.clear();
    for (const MovingPanelPathNode* node = m_pathHead.get(); node != nullptr;) {
        // Having as many entries as there are nodes and still another to visit means that the path
        // runs in a ring past its header. With A, B, C and then B again, it stops after three
        // entries and clears them. A path that just finds no next node keeps its entries, and both
        // cases reach the warning.
        if (m_path.size() == m_pathNodes.size()) {
            m_path.clear();
            break;
        }
        m_path.push_back({node->GetSlot().Coords(), node->GetDirection()});
        if (node->IsTail()) {
            return;
        }
        node = FindNext(*node);
        if (node == m_pathHead.get()) {
            return;
        }
    }
    Host::LogWarning("Broken path " + std::to_string(m_id));
}

const MovingPanelPathNode* MovingPanelArrangement::FindNext(const MovingPanelPathNode& node) const {
    // Teleports can link cells into a ring without a node.
    const ISlot* slot = node.GetSlot().GetNeighbor(node.GetDirection());
    // The count of the board's cells bounds the walk, since a longer one would have to visit some
    // cell twice.
    for (int left = Support::Count(m_board.GetBoardModel().Slots()); slot != nullptr && left > 0; --left) {
        if (const auto* next = m_pathNodes.Find(slot)) {
            return next->get();
        }
        slot = slot->GetNeighbor(node.GetDirection());
    }
    return nullptr;
}

void MovingPanelArrangement::Dispose() {
    m_path.clear();
    m_pathNodes.Clear();
    m_pathHead = nullptr;
    if (m_platform) {
        m_platform->Dispose();
    }
}

bool MovingPanelArrangement::IsLoop() const {
    return m_platform->GetData().PathFinishStrategy() == Data::Modifiers::PathFinishedStrategy::Loop;
}

bool MovingPanelArrangement::IsAtEnd() const {
    return m_currentIdx == 0 || (!IsLoop() && m_currentIdx + 1 == m_path.size());
}

Vector2Int MovingPanelArrangement::GetNextNodeInPath() {
    // The direction is chosen only at an end. For three nodes without a loop the index runs 0, 1,
    // 2, 1, 0, and with a loop 0, 1, 2, 0. The path must not be empty, because its size is the
    // divisor below.
    if (IsAtEnd()) {
        m_reverseOrder = m_currentIdx != 0;
    }
    m_currentIdx = m_reverseOrder ? m_currentIdx - 1 : (m_currentIdx + 1) % m_path.size();
    return m_path[m_currentIdx].coords;
}

std::vector<Vector2Int> MovingPanelArrangement::GetPlatformOffsets() const {
    const Vector2Int size = m_platform->GetData().Size();
    std::vector<Vector2Int> offsets;
    for (int x = 0; x < size.x; ++x) {
        for (int y = 0; y < size.y; ++y) {
            // Rows go downwards from the top left cell, hence the minus. A 2 by 2 platform gives
            // (0, 0), (0, -1), (1, 0), (1, -1).
            offsets.emplace_back(x, -y);
        }
    }
    return offsets;
}

std::vector<Vector2> MovingPanelArrangement::GetPathVertices() const {
    return PathOutline(m_path, m_platform->GetData().Size(), m_platform->SlotSize());
}

} // namespace Vesk::Modifiers
