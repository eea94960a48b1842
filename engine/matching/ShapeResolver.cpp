#include "engine/matching/ShapeResolver.h"

#include "engine/board/Board.h"
#include "engine/matching/MatchActivator.h"

namespace Vesk::Matches {

void ShapeResolver::OnSlotStabilized(ISlot& slot) {
    ColorGroupResolver::OnSlotStabilized(slot);
    ActivateMatchesOnSlot(slot);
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
