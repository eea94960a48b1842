/*
 * Chooses target cells for a blocker and runs an action and animations on them. Destruction and
 * the end of a move both lead to the same routine, and m_triggerOnStable decides which of the two
 * may start it. The routine marks its targets, starts the animations, waits for the action and
 * then clears the marks, so the cells stay targeted while the action runs. Cells given by the
 * level come first, and the selector, if there is one, fills the remaining places.
 */
#include "engine/effects/blockers/DefaultTargetsBehaviour.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/effects/Presentation.h"
#include "engine/effects/blockers/BlockerHelpers.h"
#include "host/assets/Fields.h"

namespace Vesk::Data::Blocker {

float DefaultTargetsBehaviour::Activate(ISlot& slot, IBlocker& blocker, Board& board) const {
    // Activation comes for each covered cell, so without the first-cell test a blocker of four
    // cells would fire four times.
    if (!m_triggerOnStable && IsFirstCell(slot, blocker)) {
        board.RunLogicRoutine(Run(board, Support::Shared(&blocker)));
    }
    return 0.0f;
}

void DefaultTargetsBehaviour::OnStartedIdling(Board& board, IBlocker& blocker,
                                              bool destabilizeStartedByMovement) const {
    // Idling that did not follow a movement is passed over entirely, which also leaves the hit
    // mark for the next one that did.
    if (destabilizeStartedByMovement) {
        UpdateBehaviour(board, blocker);
    }
}

void DefaultTargetsBehaviour::UpdateBehaviour(Board& board, IBlocker& blocker) const {
    const StableModes outcome = blocker.HasBeenHit() ? StableModes::OnHit : StableModes::OnNoHit;
    if (m_triggerOnStable && (m_stableMode == StableModes::Always || m_stableMode == outcome)) {
        board.RunLogicRoutine(Run(board, Support::Shared(&blocker)));
    }
    // Cleared even when nothing fired, so that the next outcome depends only on hits that come
    // after this point.
    blocker.SetHasBeenHit(false);
}

Support::Coroutine DefaultTargetsBehaviour::Run(Board& board, std::shared_ptr<IBlocker> blocker) const {
    // The piece is shared before the first wait because it may leave the cell while the action
    // runs. The cell may also be empty, in which case the animation gets colour 0.
    const auto piece = Support::Shared(blocker->Slots().front()->GetPiece());
    const Piece::Selection targets = SelectTargets(board, *blocker);
    if (m_animations) {
        board.RunVisualRoutine(m_animations->Run(blocker->View(), ColorIndexOf(piece.get()).value_or(0), board,
                                                 targets.selected, {}, targets.ordered, m_action.get()));
    }
    if (m_action) {
        co_yield m_action->Run(piece, board, targets.selected, targets.ordered);
    }
    // This waits for the action but not for the animations, which run as a routine of their own
    // and may still be playing.
    ResetSelected(targets.selected);
}

Piece::Selection DefaultTargetsBehaviour::SelectTargets(Board& board, const IBlocker& blocker) const {
    std::vector<Vector2Int> cells;
    for (const ISlot* slot : blocker.Slots()) {
        cells.push_back(slot->Coords());
    }
    std::vector<Vector2Int> offsets = blocker.DefaultTargetsOffset();
    // The order matters only when more cells pass the filter than are needed; the shuffle then
    // varies which of them are taken.
    Utils::Extensions::OrderByRandomKey(offsets, board.GetRandomGenerator());

    Piece::Selection targets;
    int missing = m_selector ? m_selector->TargetsCount() : m_numberOfTargets;
    for (const Vector2Int& offset : offsets) {
        // Offsets count from the blocker's first cell: from (3, 4), an offset of (1, -2) leads to
        // (4, 2). Once nothing is missing, the remaining offsets are passed over.
        if (ISlot* slot = board.GetSlot(cells.front() + offset); missing > 0 && Filter().RunOnOneSlot(slot)) {
            // Marked at once, so the mark is already there when the selector looks for the rest.
            slot->SetIsTargeted(true);
            targets.AddAlone(*slot);
            --missing;
        }
    }
    // If the selector wants 3 targets and 2 level cells passed, it is asked for 1 more. Without a
    // selector the selection simply stays short.
    if (missing > 0 && m_selector) {
        m_selector->AddTargets(missing, cells, board, targets);
    }
    return targets;
}

Piece::TargetedSelectorFilter DefaultTargetsBehaviour::Filter() const {
    if (m_selector) {
        return {m_selector->ForbiddenPieces(), m_selector->ForbiddenBlockers(), m_selector->ForbiddenColor()};
    }
    return {m_forbiddenPieces, m_forbiddenBlockers, m_forbiddenColor};
}

void DefaultTargetsBehaviour::ResetSelected(const SlotList& selected) const {
    if (m_selector) {
        m_selector->ResetSelected(selected);
        return;
    }
    for (ISlot* slot : selected) {
        slot->SetIsTargeted(false);
    }
}

void DefaultTargetsBehaviour::Describe(Host::Fields& fields) {
    fields("m_triggerOnStable", m_triggerOnStable);
    fields("m_stableMode", m_stableMode);
    fields("m_selector", m_selector);
    fields("m_action", m_action);
    fields("m_animations", m_animations);
    fields("m_numberOfTargets", m_numberOfTargets);
    fields("m_forbiddenPieces", m_forbiddenPieces);
    fields("m_forbiddenBlockers", m_forbiddenBlockers);
    fields("m_forbiddenColor", m_forbiddenColor);
}

} // namespace Vesk::Data::Blocker
