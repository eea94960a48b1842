/*
 * Marks a cell with its type on construction, clears that mark in RemoveView, and redraws edges
 * whenever a view is added.
 */
#include "engine/modifiers/Spread.h"

#include "engine/board/ISlot.h"
#include "engine/view/ITransform.h"

namespace Vesk::Modifiers {

Spread::Spread(const Data::Modifiers::ModifierTypeData& type, ISlot& slot, Board& board) : BaseModifier(type, board) {
    slot.SetSpreadModifier(&type);
}

ViewRef Spread::AddView(ISlot& slot, int index, Direction direction) {
    const ViewRef view = BaseModifier::AddView(slot, index, direction);
    // The base call comes first, so that the edges are set up after the cell's own view was added.
    SetupModifierEdges(*this, slot, m_board);
    UpdateNeighborModifierEdges(slot, m_board);
    return view;
}

bool Spread::RemoveView(ISlot& slot) {
    slot.SetSpreadModifier(nullptr);
    return BaseModifier::RemoveView(slot);
}

} // namespace Vesk::Modifiers
