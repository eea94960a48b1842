#pragma once

#include "engine/effects/blockers/BlockerAnimations.h"

namespace Vesk::Data::Blocker {

/// Sends a destroyed blocker off to the first blocker on the board whose own goal counts its kind.
/// The piece in its cell is held as if it were leaving, until the blocker has gone.
class CollectedByBoardObjectiveAnimation final : public CollectedAnimation {
public:
    void Initialize(Board& board, IBlocker& blocker, Matches::IColorValidator& colorValidator) const override;
    float Activate(ISlot& slot, IBlocker& blocker, Board& board) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;
};

} // namespace Vesk::Data::Blocker
