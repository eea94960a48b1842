#include "engine/matching/ShapeResolver.h"

#include "engine/board/Board.h"
#include "engine/matching/MatchActivator.h"
#include "support/Algorithms.h"

namespace Vesk::Matches {

void ShapeResolver::Initialize(Board& board, Events::MatchEvents& events) {
    ColorGroupResolver::Initialize(board, events);
    m_waiting.clear();
}

void ShapeResolver::OnSlotStabilized(ISlot& slot) {
    ColorGroupResolver::OnSlotStabilized(slot);
    if (!ActivateMatchesOnSlot(slot) && WaitsForFallingPiece(slot) && !Support::Contains(m_waiting, &slot)) {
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
    const auto group = GetColorGroupDatabase().GetColorGroupAt(&slot);
    return group && group->Size() >= ShapeFinder::kSmallestGroup && !group->IsFullyExpanded();
}

bool ShapeResolver::ActivateMatchesOnSlot(ISlot& slot) {
    Board& board = GetBoard();
    const auto pin = board.Pin();
    const std::vector<FoundMatch> shapes = FindShapesAt(board, slot);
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
    const auto group = GetColorGroupDatabase().GetColorGroupAt(&slot);
    if (!group || group->Size() < ShapeFinder::kSmallestGroup || !group->IsFullyExpanded()) {
        return {};
    }
    return m_shapeFinder.FindShapes(board, *group, true);
}

} // namespace Vesk::Matches
