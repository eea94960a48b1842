#pragma once

#include "engine/effects/ABlockerBehaviour.h"

namespace Vesk::Data::Blocker {

/// Makes a blocker of two cells a wall on the line between them. Its first cell is the upper or the left one.
class WallBehaviour final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;

    bool CanSwap(const ISlot* origin, const ISlot& slot, IBlocker& blocker) const override;
    bool BlocksMatches(const ISlot& origin, const ISlot* destination, IBlocker& blocker) const override;
    bool CanStopEffect(ISlot& slot, Direction direction, IBlocker& blocker) const override;
    /// Any match hits it. An effect must cross it, unless the wall has stopped one before.
    bool CanActivate(const ISlot& slot, IBlocker& blocker, const SlotList* slots) const override;

    void Describe(Host::Fields& fields) override;

private:
    bool m_blockGravityThroughWall = false;
    bool m_protectFromAdjacent = false;
    bool m_blockMatchesThroughWall = false;
    bool m_blockSwappingThroughWall = false;
    bool m_stopEffectsThroughWall = false;
};

} // namespace Vesk::Data::Blocker
