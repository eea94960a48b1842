/*
 * Fills and reads the selection that a selector builds, and clears the marks on its cells
 * afterwards. The lists of selected cells and of their groups grow together in Add, so an index
 * means the same cell in both.
 */
#include "engine/effects/SelectorData.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "support/Algorithms.h"

namespace Vesk::Data::Piece {

bool Selection::Holds(const ISlot& slot) const {
    return Support::Contains(selected, &slot);
}

void Selection::Add(ISlot& slot, int group) {
    selected.push_back(&slot);
    ordered.push_back(group);
}

void Selection::AddAlone(ISlot& slot) {
    // With three cells selected, the new one gets group 3. That number is unused only while the
    // groups given to Add stay below the count of cells.
    Add(slot, Support::Count(selected));
}

void Selection::AddToArea(ISlot* slot) {
    if (slot != nullptr && !Support::Contains(areaOfEffect, slot)) {
        areaOfEffect.push_back(slot);
    }
}

void SelectorData::ResetSelected(const SlotList& selected) const {
    for (ISlot* slot : selected) {
        slot->SetIsSelected(false);
        slot->SetEffectDirection(Direction::None);
    }
}

const Modifiers::ModifierTypeData* LastSpreadIn(std::span<const Vector2Int> cells, const Board& board) {
    const Modifiers::ModifierTypeData* spread = nullptr;
    for (const Vector2Int& coords : cells) {
        if (const ISlot* slot = board.GetSlot(coords); slot != nullptr && slot->IsSpread()) {
            spread = slot->SpreadModifier();
        }
    }
    return spread;
}

} // namespace Vesk::Data::Piece
