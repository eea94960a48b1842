/*
 * Implements the goals that are met by clearing things: pieces of a kind or colour, score, and
 * blockers. Each objective subscribes to the match events in its constructor, filters what is
 * reported, updates its count and then raises its own update. Piece objectives can also work for a
 * parent, which gets each counted piece and decides for itself what it is worth. Each goal can
 * also propose a target cell, or null when no cell qualifies.
 */
#include "engine/goals/DestroyObjectives.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/goals/Rotation.h"
#include "support/Algorithms.h"

namespace Vesk::Goals {

namespace {

// Activated is also raised for pieces that stay on the board, and those must not count.
bool IsLeaving(const IPiece& piece) {
    return piece.WillBeActivated() || piece.WillBeDestroyed();
}

} // namespace

// Pieces

PieceObjective::PieceObjective(Board& board, const Data::Piece::PieceTypeData* pieceType, int color, int counter,
                               CanUpdate canUpdate, IParentObjective* parent)
    : Objective(board, std::move(canUpdate)), m_pieceType(pieceType), m_objectiveColor(color), m_limit(counter),
      m_parentObjective(parent) {
    board.Events().Piece.Activated.Add(this, &PieceObjective::PieceActivated);
    board.Events().Piece.TaggedForActivation.Add(this, &PieceObjective::PieceWillBeActivated);
}

bool PieceObjective::Wants(const IPiece& piece) const {
    // With a limit of 10 the tenth piece still counts, as the count is 9 when it is asked about;
    // the eleventh is refused. A limit of 0 skips the check.
    return (m_limit == 0 || m_currentCount != m_limit) && MayCount() && Claims(piece);
}

bool PieceObjective::CollectedByParentObjective(const ISlot& slot) const {
    return m_parentObjective == nullptr || m_parentObjective->Covers(slot.Coords());
}

// A piece decides how to leave before it reports its activation, so the mark has to be there by then.
void PieceObjective::PieceWillBeActivated(ISlot& slot, IPiece& piece) {
    // Only marks the piece. The count waits for the activation, or the piece would count twice.
    if (piece.WillBeActivated() && Wants(piece)) {
        piece.SetCollectedByObjective(CollectedByParentObjective(slot));
    }
}

void PieceObjective::PieceActivated(ISlot& slot, IPiece& piece) {
    if (IsLeaving(piece) && Wants(piece)) {
        ++m_currentCount;
        // A piece outside the parent's area is still counted here, but it is marked as not
        // collected.
        piece.SetCollectedByObjective(CollectedByParentObjective(slot));
        OnObjectiveUpdated.Raise(*this, &piece);
        // Asked after the raise, because a handler may have taken the objective out of play.
        if (m_parentObjective != nullptr && IsInPlay()) {
            m_parentObjective->OnInternalObjectiveUpdated(slot, piece);
        }
    }
}

ISlot* PieceObjective::GetTargetSlot(Vector2Int, int randomOffset, const IsValidSlot& isValid) {
    return FirstValid(m_board.GetSlotsWithPiece(m_pieceType, m_objectiveColor, false, false, false), randomOffset,
                      isValid);
}

bool DestroyPieceObjective::Claims(const IPiece& piece) const {
    return piece.Type() == m_pieceType && (m_objectiveColor == kNoColor || piece.Color() == m_objectiveColor);
}

bool DestroyColorObjective::Claims(const IPiece& piece) const {
    return piece.Color() == m_objectiveColor;
}

// Score

ScoreObjective::ScoreObjective(Board& board, CanUpdate canUpdate) : Objective(board, std::move(canUpdate)) {
    board.Events().Piece.Activated.Add(this, &ScoreObjective::IncreaseScore);
}

void ScoreObjective::IncreaseScore(ISlot&, IPiece& piece) {
    if (IsLeaving(piece) && MayCount()) {
        m_currentCount += piece.Score();
        OnObjectiveUpdated.Raise(*this, &piece);
    }
}

ISlot* ScoreObjective::GetTargetSlot(Vector2Int, int randomOffset, const IsValidSlot& isValid) {
    ISlot* best = nullptr;
    int bestScore = 0;
    for (ISlot* slot : UntargetedSlots(randomOffset)) {
        const IPiece* piece = slot->GetPiece();
        // The strict comparison passes over pieces without a score and keeps the first of equals:
        // scores of 0, 30, 50 and 50 give the third cell. Validity is asked last, and only for a
        // cell that would beat the best so far.
        if (piece != nullptr && piece->Score() > bestScore && Accepts(isValid, *slot)) {
            best = slot;
            bestScore = piece->Score();
        }
    }
    return best;
}

// Blockers

DestroyBlockerObjective::DestroyBlockerObjective(Board& board, const Data::Goals::DestroyBlockerTypeData& data,
                                                 CanUpdate canUpdate)
    : Objective(board, std::move(canUpdate)), m_data(data) {
    if (data.DestroyAll()) {
        CountBlockersForCurrentStage();
    }
    board.Events().Blocker.Created.Add(this, &DestroyBlockerObjective::BlockerCreated);
    board.Events().Blocker.Destroyed.Add(this, &DestroyBlockerObjective::BlockerDestroyed);
}

bool DestroyBlockerObjective::HasCompleteness() const {
    return m_data.DestroyAll();
}

void DestroyBlockerObjective::CountBlockersForCurrentStage() {
    // Recounted from zero each time, in cells and not in blockers, so a blocker over four active
    // cells adds 4. Cells that are not active are left out.
    m_blockersCount = 0;
    for (const auto& type : m_data.BlockerTypes()) {
        if (type) {
            const SlotList covered = m_board.GetSlotsWithBlockersOfSameSet(*type, false);
            m_blockersCount += static_cast<int>(std::ranges::count_if(covered, &ISlot::IsActive));
        }
    }
}

void DestroyBlockerObjective::UpdateCompleteness() {
    CountBlockersForCurrentStage();
    // Follows the current count and does not latch: a blocker created later, while the goal may
    // still count, makes it incomplete again.
    m_isCompleted = m_blockersCount < 1;
    OnObjectiveUpdated.Raise(*this, nullptr);
    if (m_isCompleted) {
        OnObjectiveCompleted.Raise(*this);
    }
}

void DestroyBlockerObjective::BlockerCreated(ISlot&, IBlocker&, bool) {
    if (m_data.DestroyAll() && MayCount()) {
        UpdateCompleteness();
    }
}

void DestroyBlockerObjective::BlockerDestroyed(ISlot& slot, IBlocker& blocker, bool isGrowing) {
    // A growing layer leaves its cell bare only until the thicker one is reported.
    if (isGrowing || !MayCount()) {
        return;
    }
    // Only the last layer of a chain can uncover a cell. A layer with a replacement leaves the
    // number of covered cells as it was, so it goes on to be counted as a destroyed layer below.
    if (m_data.DestroyAll() && blocker.Type().ReplacementBlocker() == nullptr) {
        UpdateCompleteness();
        return;
    }
    // The event comes once for each covered cell, but the layer counts once, at its first cell:
    // one over four cells raises four events and adds 1. A blocker without cells adds nothing.
    const bool isFirstCell = !blocker.Slots().empty() && *blocker.Slots().front() == slot;
    for (const auto& type : m_data.BlockerTypes()) {
        if (isFirstCell && type.get() == &blocker.Type()) {
            ++m_currentCount;
            OnObjectiveUpdated.Raise(*this, nullptr);
        }
    }
}

ISlot* DestroyBlockerObjective::GetTargetSlot(Vector2Int, int randomOffset, const IsValidSlot& isValid) {
    const auto& types = m_data.BlockerTypes();
    // The offset varies which kind is tried first. A kind without a valid cell gives way to the
    // next, and null entries are skipped.
    for (const int index : Rotation(randomOffset, Support::Count(types))) {
        if (!types[index]) {
            continue;
        }
        const SlotList candidates =
            m_board.GetSlotsWithBlockersOfSameSet(*types[index], m_data.TargetPrioritizesHigherLayersInSet());
        if (ISlot* target = FirstValid(candidates, randomOffset, isValid)) {
            return target;
        }
    }
    return nullptr;
}

} // namespace Vesk::Goals
