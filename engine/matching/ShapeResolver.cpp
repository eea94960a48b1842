#include "engine/matching/ShapeResolver.h"

#include "engine/board/Board.h"
#include "engine/matching/MatchActivator.h"
#include "support/Algorithms.h"

namespace Vesk::Matches {

void ShapeResolver::Initialize(Board& board, Events::MatchEvents& events) {
    ColorGroupResolver::Initialize(board, events);
    m_waiting.clear();
}

namespace {

/// The group may still grow into a match: a member waits for its piece to land.
bool WaitsForFallingPiece(const ColorGroup* group) {
    return group != nullptr && group->Size() >= ShapeFinder::kSmallestGroup && !group->IsFullyExpanded();
}

} // namespace

void ShapeResolver::OnSlotStabilized(ISlot& slot) {
    ColorGroupResolver::OnSlotStabilized(slot);
    // Where nothing is activated, the groups stay as they are, and the one group serves both questions.
    const auto group = GetColorGroupDatabase().GetColorGroupAt(&slot);
    if (!ActivateShapesIn(group.get()) && Matches::WaitsForFallingPiece(group.get()) &&
        !Support::Contains(m_waiting, &slot)) {
        m_waiting.push_back(&slot);
    }
}

// The piece that a group waits for may fall past it. Nothing else would then come back to the match that is left.
void ShapeResolver::OnSlotDestabilized(ISlot& slot) {
    ColorGroupResolver::OnSlotDestabilized(slot);
    std::erase_if(m_waiting, [this](ISlot* waiting) {
        if (WaitsForFallingPiece(*waiting)) {
            return false;
        }
        // It lands again at the end of the step: pieces must not be activated in the middle of gravity's work.
        if (!FindShapesAt(GetBoard(), *waiting).empty()) {
            waiting->SetUnstable();
        }
        return true;
    });
}

bool ShapeResolver::WaitsForFallingPiece(const ISlot& slot) const {
    return Matches::WaitsForFallingPiece(GetColorGroupDatabase().GetColorGroupAt(&slot).get());
}

bool ShapeResolver::ActivateMatchesOnSlot(ISlot& slot) {
    return ActivateShapesIn(GetColorGroupDatabase().GetColorGroupAt(&slot).get());
}

bool ShapeResolver::ActivateShapesIn(const ColorGroup* group) {
    Board& board = GetBoard();
    const auto pin = board.Pin();
    const std::vector<FoundMatch> shapes = FindShapesIn(board, group);
    for (const FoundMatch& shape : shapes) {
        MatchActivator::Activate(board, shape.ReplacementPiece, shape.Coords, shape.ReplacementCoords);
    }
    return !shapes.empty();
}

std::vector<Vector2Int> ShapeResolver::FindMatchFromSlot(Board& board, ISlot& slot) {
    GetColorGroupDatabase().OnSlotStabilized(&slot);
    const std::vector<FoundMatch> shapes = FindShapesAt(board, slot);
    return shapes.empty() ? std::vector<Vector2Int>() : shapes.front().Coords;
}

std::vector<FoundMatch> ShapeResolver::FindShapesAt(const Board& board, const ISlot& slot) const {
    return FindShapesIn(board, GetColorGroupDatabase().GetColorGroupAt(&slot).get());
}

std::vector<FoundMatch> ShapeResolver::FindShapesIn(const Board& board, const ColorGroup* group) const {
    if (group == nullptr || group->Size() < ShapeFinder::kSmallestGroup || !group->IsFullyExpanded()) {
        return {};
    }
    return m_shapeFinder.FindShapes(board, *group, true);
}

} // namespace Vesk::Matches
