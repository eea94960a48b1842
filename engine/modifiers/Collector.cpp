/*
 * Matches the pieces in cells against a list of kinds and colours, gathered once in the
 * constructor from the collect goals of all stages. One subclass listens for a cell coming to
 * rest, the other for a piece entering a cell. Both filter the event by cell and then share
 * TryToCollect. Each subscribes in its constructor and unsubscribes in RemoveView, so collecting
 * goes on until the view is removed.
 */
#include "engine/modifiers/Collector.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/ObjectiveTypeData.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/ITransform.h"
#include "host/Console.h"
#include "support/Algorithms.h"

namespace Vesk::Modifiers {

using Data::Modifiers::ModifierTypeData;
using Data::Modifiers::PieceToCollectData;

namespace {

/// Each part of a big piece arrives by itself, but the whole counts once.
bool IsPartOfLeavingPiece(const IPiece& piece) {
    const IBigPiece* part = piece.AsBigPiece();
    // The part at column 0 and row Size().y - 1 answers for the whole, {0, 1} in a piece of 2 by
    // 2. A piece that is not big has no master, so the result is false.
    const IBigPiece* master = part != nullptr ? part->GetPiece(0, part->Size().y - 1) : nullptr;
    return master != nullptr && master->WillBeDestroyed();
}

} // namespace

BaseCollector::BaseCollector(const ModifierTypeData& type, Board& board) : BaseModifier(type, board) {
    for (const Data::StageData& stage : board.GetLevelData().Stages()) {
        for (const Data::GoalData& goal : stage.Goals()) {
            if (goal.Goal() == nullptr) {
                Host::LogWarning("A collector ignores a goal without a kind.");
                continue;
            }
            for (const auto& objective : goal.Goal()->Objectives()) {
                if (const auto* collect = dynamic_cast<const Data::Goals::CollectTypeData*>(objective.get())) {
                    // The same kind and colour may be added twice by two stages. That does no
                    // harm, as the list is only searched for a match.
                    m_piecesToCollect.emplace_back(collect->PieceType(), collect->Color());
                }
            }
        }
    }
}

bool BaseCollector::MustCollect(const IPiece* piece) const {
    return piece != nullptr && piece->Type() != nullptr &&
           Support::Contains(m_piecesToCollect, PieceToCollectData(piece->Type(), piece->Color()));
}

void BaseCollector::TryToCollect(ISlot& slot) {
    if (MustCollect(slot.GetPiece()) && !IsPartOfLeavingPiece(*slot.GetPiece())) {
        // A virtual call, so an AreaCollector plays the animations on the view of this slot. It
        // comes before Collect, while the piece is still in the cell.
        RunAnimations(slot, m_board);
        slot.Collect();
    }
}

Collector::Collector(const ModifierTypeData& type, ISlot& slot, Board& board)
    : BaseCollector(type, board), m_slot(slot) {
    board.Events().Slot.Stabilized.Add(this, &Collector::Collect);
}

ViewRef Collector::AddView(ISlot& slot, int, Direction) {
    // The index and direction passed in are ignored: the view faces against the fall.
    return BaseModifier::AddView(slot, 0, Opposite(FallDirection(slot)));
}

bool Collector::RemoveView(ISlot& slot) {
    m_board.Events().Slot.Stabilized.Remove(this, &Collector::Collect);
    return BaseModifier::RemoveView(slot);
}

void Collector::Collect(ISlot& slot) {
    // The event is shared by the cells of the board, so other cells must be filtered out here.
    if (&slot == &m_slot) {
        TryToCollect(slot);
    }
}

// m_slots is filled from m_area, so m_area must stay declared before it in the class.
AreaCollector::AreaCollector(const ModifierTypeData& type, const Data::Modifiers::AreaCollectorData& data, ISlot& slot,
                             Board& board)
    : BaseCollector(type, board), m_area{slot.Coords(), data.Size()}, m_slots(m_area.Slots(board)) {
    board.Events().Piece.EnteredSlot.Add(this, &AreaCollector::Collect);
}

ViewRef AreaCollector::AddView(ISlot& slot, int, Direction) {
    const ViewRef view = BaseModifier::AddView(slot);
    if (view) {
        ApplyTransformations(*view);
    }
    return view;
}

void AreaCollector::ApplyTransformations(View::ITransform& view) const {
    view.SetScale({m_area.size, 0});
    // The offset leads from the centre of the top left cell. An area of 3 by 2 moves one slot
    // width right and half a slot height down.
    view.SetLocalPosition(m_area.CenterOffset(SlotSize()));
}

bool AreaCollector::RemoveView(ISlot& slot) {
    m_board.Events().Piece.EnteredSlot.Remove(this, &AreaCollector::Collect);
    return BaseModifier::RemoveView(slot);
}

void AreaCollector::RunAnimations(ISlot& slot, Board& board, const AnimationList* animations) {
    if (const ViewRef view = slot.View()) {
        RunAnimationsOn(view, board, animations);
    }
}

void AreaCollector::Collect(ISlot& slot, IPiece& piece) {
    // A piece that is leaving already may still be carried into another cell, or lie in two areas.
    if (BelongsToModifier(slot.Coords()) && !piece.WillBeDestroyed()) {
        TryToCollect(slot);
    }
}

} // namespace Vesk::Modifiers
