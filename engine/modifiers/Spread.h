#pragma once

#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

/// The mark that matches and effects paint from cell to cell, outlined by edge pieces.
class Spread final : public BaseModifier {
public:
    Spread(const Data::Modifiers::ModifierTypeData& type, ISlot& slot, Board& board);

    /// Also redraws the edges of its neighbours.
    ViewRef AddView(ISlot& slot, int index = 0, Direction direction = Direction::None) override;
    bool RemoveView(ISlot& slot) override;
};

} // namespace Vesk::Modifiers
