#pragma once

#include "engine/board/Forward.h"
#include "host/Math.h"
#include "host/assets/Stored.h"

namespace Vesk::Data::Piece::Behaviour {

/// Hooks into the life of the pieces of a kind. Every behaviour of the kind is called, in order; of their delays the
/// longest counts. One asset serves every board, so it keeps what it must remember in `Board::StateOf`.
class PieceBehaviour : public Host::Asset {
public:
    virtual void OnViewAdded(Board&, ISlot&, IPiece&) const {}
    /// The piece has just taken another one's place.
    virtual void OnReplaced(Board&, ISlot&, IPiece&) const {}
    virtual void OnGenerated(Board&, ISlot&, IPiece&) const {}
    virtual void OnTouched(Board&, ISlot&, IPiece&) const {}
    /// Only the piece that the player moved hears of a swap.
    virtual void OnMadeValidSwap(Board&, ISlot&, IPiece&) const {}
    virtual void OnMadeInvalidSwap(Board&, ISlot&, IPiece&) const {}

    /// True takes over the animation and the outcome. The combined piece is in no cell yet: share it to keep it.
    virtual bool OnCombineSpecials(Board&, ISlot& /*origin*/, ISlot& /*target*/, IPiece& /*combinedPiece*/) const {
        return false;
    }

    // The ways to leave, each asked only when the one before did not apply. Delays are seconds that the piece stays.

    /// An objective counted the piece. True when this behaviour removes it. `delay` comes in as 0.
    virtual bool OnCollected(Board&, ISlot&, IPiece&, float& /*delay*/) const { return false; }
    /// Its match makes a special at that world position.
    virtual float OnReplacedByMatch(Board&, ISlot&, IPiece&, Host::Vector3 /*targetPosition*/) const { return 0.0f; }
    virtual float OnActivated(Board&, ISlot&, IPiece&) const { return 0.0f; }

protected:
    PieceBehaviour() = default;
};

} // namespace Vesk::Data::Piece::Behaviour
