#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"

namespace Vesk::Data::Blocker {

/// Hooks into the life of the blockers of a kind, and a say in their rules. Hooks are called on every behaviour of the
/// kind, in order. One asset serves every board, so it keeps what it must remember in `Board::StateOf`.
class ABlockerBehaviour : public Host::Asset {
public:
    /// The blocker has just been made. It has no cells yet, and a size of one cell.
    virtual void Enable(Board&, IBlocker&) const {}
    /// After the first fill, before any view exists; once for each covered cell. Later blockers never get it.
    virtual void Initialize(Board&, IBlocker&, Matches::IColorValidator&) const {}
    virtual void OnBlockerViewAddedToSlot(ISlot&, Board&, IBlocker&) const {}
    /// The blocker has left the board and is no longer counted; its view, if it has one, goes right after.
    virtual void OnBlockerViewDispose(IBlocker&, Board&) const {}

    virtual void Touch(ISlot&, Board&, IBlocker&) const {}
    /// It lost a hit and survives.
    virtual void Hit(ISlot&, Board&, IBlocker&) const {}
    /// It is being destroyed; called once for each covered cell. The longest answer, in seconds, delays its removal.
    virtual float Activate(ISlot&, IBlocker&, Board&) const { return 0.0f; }
    /// It stopped the effect that now hits it.
    virtual void PlayStopEffectAnimation(ISlot&, IBlocker&, Board&, int /*matchColor*/) const {}
    /// Only the kind's first behaviour is called.
    virtual void PlayRevealAnimation(Board&, IBlocker&) const {}
    virtual void Stable(Board&, IBlocker&) const {}

    // Both come after the blocker has counted the move.
    virtual void OnStartedIdling(Board&, IBlocker&, bool /*destabilizeStartedByMovement*/) const {}
    virtual void OnMoveDone(Board&, IBlocker&, bool /*byMovement*/, bool /*isBoardStable*/) const {}

    // Rules. The first answer that differs from the one given here decides, and later behaviours are not asked.
    // `blocker.GetBoard()` leads to the behaviour's state.

    /// `slot` is the blocker's cell, and `origin` the other cell of the swap, if there is one.
    virtual bool CanSwap(const ISlot* /*origin*/, const ISlot& /*slot*/, IBlocker&) const { return true; }
    virtual bool CanActivate(const ISlot&, IBlocker&, const SlotList* /*slots*/) const { return true; }
    virtual bool BlocksMatches(const ISlot& /*origin*/, const ISlot* /*destination*/, IBlocker&) const { return false; }
    virtual bool BlockContainPiece(const ISlot& /*origin*/, const IPiece*, IBlocker&) const { return false; }
    virtual bool CanStopEffect(ISlot&, Direction, IBlocker&) const { return false; }
    virtual bool ProtectsPiece(IBlocker&) const { return false; }

    /// Whether this hit breaks the layer although its kind's flags say no. Every behaviour is asked.
    /// `adjacentSlot` is the neighbour from which the damage comes; null for a direct hit.
    virtual bool EvaluateBreakingRules(IBlocker&, bool /*isEffect*/, int /*matchColor*/,
                                       const ISlot* /*adjacentSlot*/) const {
        return false;
    }

protected:
    ABlockerBehaviour() = default;
};

} // namespace Vesk::Data::Blocker
