/*
 * Sends destroyed blockers towards an uncovered blocker whose goal counts tracked kinds, and keeps
 * the piece in the cell marked as leaving in the meantime. Initialize feeds a tracker in board
 * state, which follows the created and destroyed events to keep its candidates current, and
 * Activate asks that tracker for a target. Activate also records the pieces it has marked, and
 * OnBlockerViewDispose must come later to release them.
 */
#include "engine/effects/blockers/CollectedByBoardObjectiveAnimation.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/events/MatchEvents.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <map>

namespace Vesk::Data::Blocker {

namespace {

// Goal data that is missing, or that names no goal, counts as no match; otherwise one objective
// that lists the counted kind is enough.
bool ValidGoal(const GoalData* goal, const BlockerTypeData& counted) {
    return goal != nullptr && goal->Goal() != nullptr &&
           std::ranges::any_of(goal->Goal()->Objectives(), [&](const auto& objective) {
               const auto* destroy = dynamic_cast<const Goals::DestroyBlockerTypeData*>(objective.get());
               return destroy != nullptr && Holds(destroy->BlockerTypes(), &counted);
           });
}

/// Follows the uncovered blockers of one board whose goals count some kinds, in the order in which they were found.
class GoalTracker final : public Support::Object {
public:
    void SearchForBlockerGoals(Board& board, const BlockerTypeData& counted) {
        // An empty list of kinds also means that the handlers are not registered yet, so this must
        // be tested before the kind is added below. Later calls then do not subscribe twice.
        if (m_counted.empty()) {
            m_board = &board;
            board.Events().Blocker.Created.Add(this, &GoalTracker::OnCreated);
            board.Events().Blocker.Destroyed.Add(this, &GoalTracker::OnDestroyed);
        }
        if (!Support::Contains(m_counted, &counted)) {
            m_counted.push_back(&counted);
        }
        m_currentGoal.clear();
        for (const ISlot* slot : board.GetSlotsWithBlocker(nullptr, false)) {
            CheckIfHasGoalAndAddToList(*slot, counted);
        }
    }

    [[nodiscard]] const IBlocker* First() const {
        // A layer that goes with its piece does so unannounced.
        const auto found = std::ranges::find(m_currentGoal, false, &IBlocker::IsDisposed);
        return found != m_currentGoal.end() ? found->get() : nullptr;
    }

private:
    void OnCreated(ISlot& slot, IBlocker&, bool) {
        // The new blocker may have covered what was tracked in this cell. All tracked layers of
        // the cell are dropped, and the check puts the top one back, at the end of the list, if it
        // still qualifies.
        std::erase_if(m_currentGoal, [&](const auto& tracked) { return HoldsLayer(slot.Blockers(), *tracked); });
        Check(slot);
    }

    void OnDestroyed(ISlot& slot, IBlocker& blocker, bool) {
        // The cell is checked again after the removal because a layer beneath may have come to the
        // top with a goal of its own.
        RemoveLayer(m_currentGoal, blocker);
        Check(slot);
    }

    void Check(const ISlot& slot) {
        // The events are the level's, and go on with its next board.
        if (m_board->IsDestroyed()) {
            m_board->Events().Blocker.Created.Remove(this, &GoalTracker::OnCreated);
            m_board->Events().Blocker.Destroyed.Remove(this, &GoalTracker::OnDestroyed);
            return;
        }
        for (const BlockerTypeData* counted : m_counted) {
            CheckIfHasGoalAndAddToList(slot, *counted);
        }
    }

    void CheckIfHasGoalAndAddToList(const ISlot& slot, const BlockerTypeData& counted) {
        // Only the top layer can become a candidate. A blocker that covers several cells is met
        // once for each of them, and the last test keeps it in the list once.
        IBlocker* top = slot.GetSlotInfoProvider().GetTopBlocker();
        if (top != nullptr && top->Type().DestroyByGoal() && ValidGoal(top->Goal(), counted) &&
            !HoldsLayer(m_currentGoal, *top)) {
            m_currentGoal.push_back(Support::Shared(top));
        }
    }

    Board* m_board = nullptr;
    BlockerSet m_counted;
    // Shared ownership keeps a blocker that was disposed unannounced readable, so that First can
    // skip it.
    BlockerList m_currentGoal;
};

/// The pieces that each leaving blocker holds. Only looked up.
using HeldPieces = std::map<const IBlocker*, std::vector<std::shared_ptr<IPiece>>>;

} // namespace

void CollectedByBoardObjectiveAnimation::Initialize(Board& board, IBlocker& blocker, Matches::IColorValidator&) const {
    board.StateOf<GoalTracker>(*this).SearchForBlockerGoals(board, blocker.Type());
}

float CollectedByBoardObjectiveAnimation::Activate(ISlot& slot, IBlocker& blocker, Board& board) const {
    // A piece that is already leaving is not taken over, because its mark was set elsewhere and
    // must not be cleared when this blocker's view goes. A blocker over several cells gathers
    // their pieces under one key.
    if (IPiece* piece = slot.GetPiece(); piece != nullptr && !piece->WillBeDestroyed() && !blocker.IsDisposed()) {
        piece->SetWillBeDestroyed(true);
        board.StateOf<HeldPieces>(*this)[&blocker].push_back(Support::Shared(piece));
    }
    const IBlocker* target = board.StateOf<GoalTracker>(*this).First();
    if (target == nullptr) {
        // Nothing flies, so there is nothing to wait for; a piece marked above is still released
        // at the view's disposal.
        return 0.0f;
    }
    SendOff(slot, blocker, kNoColor, {target->Slots().front()});
    return m_clearSlotDelay;
}

void CollectedByBoardObjectiveAnimation::OnBlockerViewDispose(IBlocker& blocker, Board& board) const {
    // Nothing else would remove or release these, and the board would never settle.
    if (const auto held = board.StateOf<HeldPieces>(*this).extract(&blocker)) {
        for (const auto& piece : held.mapped()) {
            piece->SetWillBeDestroyed(false);
        }
    }
}

} // namespace Vesk::Data::Blocker
