/*
 * Finds goal areas by tag, removes them and spreads those left over the full width of the board.
 * Removal takes the area off the list and its slot, raises GoalAreaRemoved, and only then resizes
 * the rest. The caller's callback runs after the last area reports back, or at once when none is
 * left.
 */
#include "engine/modifiers/GoalAreaController.h"

#include "engine/board/Board.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "engine/view/IBoardView.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {

TaggedGoalArea* GoalAreaController::FindByTag(std::string_view tag) const {
    const auto found = std::ranges::find(m_goalAreas, tag, &TaggedGoalArea::Tag);
    return found != m_goalAreas.end() ? found->get() : nullptr;
}

void GoalAreaController::RemoveAreaAndRedimension(std::string_view tag, Callback callback) {
    // Shares ownership, so the area outlives its removal from the list until the event has been
    // raised.
    const auto area = Support::Shared(FindByTag(tag));
    if (!area) {
        return;
    }
    Support::RemoveFirst(m_goalAreas, area);
    area->RemoveFromSlot();
    GoalAreaRemoved.Raise(*area);
    if (!m_goalAreas.empty()) {
        Redimension(std::move(callback));
    } else if (callback) {
        callback();
    }
}

void GoalAreaController::Redimension(Callback callback) {
    const auto areas = m_goalAreas;
    const int count = Support::Count(areas);
    // The copies of this callback share one counter, so only the last area to finish raises the
    // event.
    const auto done = [this, pending = std::make_shared<int>(count), callback = std::move(callback)] {
        if (--*pending == 0) {
            GoalAreasResized.Raise();
            if (callback) {
                callback();
            }
        }
    };
    const int boardWidth = m_board.GetBoardModel().Width();
    for (int index = 0, x = 0; index < count; ++index) {
        TaggedGoalArea& area = *areas[index];
        // The first areas take one column each of the remainder: width 10 for three areas gives 4,
        // 3 and 3, starting at x 0, 4 and 7.
        const int width = boardWidth / count + (index < boardWidth % count ? 1 : 0);
        area.UpdateArea({x, area.Coords().y}, {width, area.Size().y}, done);
        x += width;
    }
}

Host::Vector2 GoalAreaController::GetReferenceSlotSize() const {
    return m_board.View() != nullptr ? m_board.View()->SlotSize() : Host::Vector2(1);
}

} // namespace Vesk::Modifiers
