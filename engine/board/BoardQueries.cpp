/*
 * Answers questions about the board by walking its cells, without changing them. Most list queries
 * pass a test to Find, whose results are in column order, and most counts pass one to CountSlots.
 * The shared tests HasExactPiece, HasPiece and HasBlocker settle what a null type or kNoColor
 * means. The remaining methods look up single cells, neighbours, and the sets and layers of
 * blockers.
 */
#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/LevelData.h"
#include "engine/modifiers/IModifier.h"
#include "engine/view/ITransform.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace Vesk {

namespace {

template <class Test>
void Find(const BoardModel& grid, SlotList& result, Test test) {
    // Clearing keeps the list's capacity, so room that the caller has reserved is still there.
    result.clear();
    for (ISlot* slot : grid.Slots()) {
        if (test(*slot)) {
            result.push_back(slot);
        }
    }
}

template <class Test>
SlotList Find(const BoardModel& grid, Test test) {
    SlotList result;
    Find(grid, result, test);
    return result;
}

template <class Test>
int CountSlots(const BoardModel& grid, Test test) {
    return static_cast<int>(std::ranges::count_if(grid.Slots(), [&](const ISlot* slot) { return test(*slot); }));
}

bool HasExactPiece(const ISlot& slot, const Board::PieceType* type, int color) {
    const IPiece* piece = slot.GetPiece();
    // A null type is no wildcard here: it fits only a piece whose own type is null. kNoColor
    // accepts every colour.
    return piece != nullptr && piece->Type() == type && (color == kNoColor || piece->Color() == color);
}

bool HasPiece(const ISlot& slot, const Board::PieceType* type, int color) {
    // A null type accepts any typed piece, since the cell's own type then stands in for it.
    return slot.PieceType() != nullptr && HasExactPiece(slot, type != nullptr ? type : slot.PieceType(), color);
}

bool HasBlocker(const ISlot& slot, const Board::BlockerType* type) {
    return type != nullptr ? slot.GetBlockerOfType(type) != nullptr
                           : !slot.Blockers().empty() || !slot.PieceBlockers().empty();
}

} // namespace

bool Board::FindMovingPieces() const {
    return std::ranges::any_of(m_slots.Slots(), [](const ISlot* slot) {
        const IPiece* piece = slot->GetPiece();
        // A piece that is due to be destroyed, or whose cell is selected, counts as moving too. An
        // empty cell does not count, even when selected.
        return piece != nullptr &&
               (piece->IsFalling() || piece->IsMoving() || piece->WillBeDestroyed() || slot->IsSelected());
    });
}

bool Board::FindTargetedPieces() const {
    return std::ranges::any_of(m_slots.Slots(), &ISlot::IsTargeted);
}

SlotList Board::GetActiveSlots() const {
    // Most cells are active, so room for all of them spares the list growing step by step.
    SlotList active;
    active.reserve(m_slots.Slots().size());
    Find(m_slots, active, [](const ISlot& slot) { return slot.IsActive(); });
    return active;
}

SlotList Board::GetSlotsWithPiece(const PieceType* type, int color, bool onlyActiveSlots, bool onlyCurrentStageSlots,
                                  bool checkActivationAvailability) const {
    return Find(m_slots, [&](const ISlot& slot) {
        return HasPiece(slot, type, color) && (!onlyActiveSlots || slot.IsActive()) &&
               (!onlyCurrentStageSlots || slot.BelongsToCurrentStage()) &&
               (!checkActivationAvailability ||
                (slot.CanActivatePiece(slot.Blockers()) && slot.CanActivatePiece(slot.PieceBlockers())));
    });
}

SlotList Board::GetSlotsWithPiece(const IPiece& piece) const {
    return Find(m_slots, [&](const ISlot& slot) { return slot.IsActive() && slot.GetPiece() == &piece; });
}

void Board::GetSlotsWithPiece(SlotList& result) const {
    Find(m_slots, result, [](const ISlot& slot) { return slot.PieceType() != nullptr; });
}

SlotList Board::GetSlotsWithBlocker(const BlockerType* type, bool onlyActiveSlots) const {
    return Find(m_slots,
                [&](const ISlot& slot) { return (!onlyActiveSlots || slot.IsActive()) && HasBlocker(slot, type); });
}

SlotList Board::GetSlotsWithPieceOrBlocker(const BlockerType* blockerType, const PieceType* pieceType, int color,
                                           bool onlyActiveSlots) const {
    return Find(m_slots, [&](const ISlot& slot) {
        // onlyActiveSlots narrows the piece half alone, so an inactive cell with the blocker is
        // still listed.
        return HasBlocker(slot, blockerType) ||
               (HasPiece(slot, pieceType, color) && (!onlyActiveSlots || slot.IsActive()));
    });
}

SlotList Board::GetSlotsWithBlockersOfSameSet(const BlockerType& type, bool filter) const {
    const BlockerSet* set = GetBlockerSetForType(type);
    // The set is copied so that filtering leaves m_blockerSets as it is. With thicknesses A 2, B 1
    // and C 0, a filtered query for B keeps only A.
    BlockerSet sought = set != nullptr ? *set : BlockerSet();
    if (filter) {
        std::erase_if(sought, [&](const BlockerType* kind) { return kind == &type || GetLayerThickness(*kind) == 0; });
    }
    SlotList result;
    for (ISlot* slot : m_slots.Slots()) {
        const auto count =
            std::ranges::count_if(sought, [&](const BlockerType* kind) { return HasBlocker(*slot, kind); });
        // A cell is listed once for each sought kind it has, so two kinds put it in twice, and
        // GetBlockerCountOfSameSet can count it twice.
        std::fill_n(std::back_inserter(result), count, slot);
    }
    return result;
}

SlotList Board::GetSlotsOfStage(bool onlyCurrentStageSlots, const Data::StageData* stage) const {
    return Find(m_slots, [&](const ISlot& slot) {
        return (!onlyCurrentStageSlots || slot.BelongsToCurrentStage()) &&
               (stage == nullptr || stage->BelongsToStage(slot.Coords()));
    });
}

SlotList Board::GetSlotsWithModifier(const ModifierType* type, bool onlyCurrentStageSlots,
                                     const Data::StageData* stage) const {
    SlotList slots = GetSlotsOfStage(onlyCurrentStageSlots, stage);
    std::erase_if(slots, [&](const ISlot* slot) { return slot->GetModifier(type) == nullptr; });
    return slots;
}

SlotList Board::GetSlotsWithAreaModifier(const ModifierType* type, bool onlyCurrentStageSlots,
                                         const Data::StageData* stage) const {
    SlotList result;
    for (const ISlot* slot : GetSlotsOfStage(onlyCurrentStageSlots, stage)) {
        // A null modifier fails the cast and is skipped. The area's cells are not checked against
        // the stage again, and overlapping areas put a cell in more than once.
        if (const auto* area = dynamic_cast<const Modifiers::IMultipleSlots*>(slot->GetModifier(type))) {
            std::ranges::copy(area->Slots(), std::back_inserter(result));
        }
    }
    return result;
}

int Board::GetPieceCount(const PieceType* type, int color) const {
    return CountSlots(
        m_slots, [&](const ISlot& slot) { return slot.BelongsToCurrentStage() && HasExactPiece(slot, type, color); });
}

int Board::GetCombinationCount(const PieceType* pieceType, int color, const BlockerType* blockerType) const {
    return CountSlots(m_slots, [&](const ISlot& slot) {
        return HasExactPiece(slot, pieceType, color) && HasBlocker(slot, blockerType);
    });
}

int Board::GetBlockerCountOfSameSet(const BlockerType& type) const {
    return static_cast<int>(
        std::ranges::count_if(GetSlotsWithBlockersOfSameSet(type, false), &ISlot::BelongsToCurrentStage));
}

int Board::GetMostCommonColor(int excludedColor) const {
    std::map<int, int> counts;
    int best = 0;
    for (const ISlot* slot : m_slots.Slots()) {
        const int color = slot->GetPiece() != nullptr ? slot->GetPiece()->Color() : kNoColor;
        if (color == kNoColor || color == excludedColor) {
            continue;
        }
        const int count = ++counts[color];
        // Only a higher count takes over, so in a tie the colour that got there first stays: 3, 2,
        // 2, 3 gives 2. The result stays 0 when no piece is counted.
        if (counts[best] < count) {
            best = color;
        }
    }
    return best;
}

bool Board::IsInAnyMultipleSlotsModifier(Vector2Int coords) const {
    return std::ranges::any_of(m_slots.Slots(), [&](const ISlot* slot) {
        return slot->IsActive() && slot->IsInMultipleSlotsModifier(coords);
    });
}

Host::Vector3 Board::GetSlotPosition(Vector2Int coords) const {
    const ISlot* slot = GetSlot(coords);
    const ViewRef view = slot != nullptr ? slot->View() : nullptr;
    // A missing cell and a cell without a view both give the zero vector, just like a view that
    // stands there.
    return view ? view->Position() : Host::Vector3(0.0f);
}

bool Board::AreNeighbors(const ISlot* first, const ISlot* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const Vector2Int offset = first->Coords() - second->Coords();
    // (2, 3) and (2, 4) add up to 1 and are neighbours; a diagonal step adds up to 2, and a cell
    // compared with itself to 0.
    return std::abs(offset.x) + std::abs(offset.y) == 1;
}

bool Board::AreConnected(const ISlot& origin, Direction direction, const ISlot* destiny) const {
    // The null test comes first because a null result from GetSlot would otherwise equal a null
    // destiny.
    return destiny != nullptr && destiny == GetSlot(origin.Coords() + AsVector2Int(direction));
}

const BlockerSet* Board::GetBlockerSetForType(const BlockerType& type) const {
    const auto found =
        std::ranges::find_if(m_blockerSets, [&](const BlockerSet& set) { return Support::Contains(set, &type); });
    // The pointer leads into m_blockerSets, so it holds only while that container is unchanged.
    // The first set with the type wins, and null means that none has it.
    return found != m_blockerSets.end() ? &*found : nullptr;
}

IBlocker* Board::GetBlockerInSlot(const ISlot* slot, const BlockerType* type) {
    return slot != nullptr ? slot->GetBlockerOfType(type) : nullptr;
}

int Board::GetLayerThickness(const BlockerType& type) {
    BlockerSet chain;
    // Follows the replacements to the end or to a kind already seen, so a loop cannot run forever.
    // A chain of A, B and C gives 3 - 1 = 2, and a type with no replacement gives 0.
    for (const BlockerType* layer = &type; layer != nullptr && !Support::Contains(chain, layer);
         layer = layer->ReplacementBlocker()) {
        chain.push_back(layer);
    }
    return Support::Count(chain) - 1;
}

} // namespace Vesk
