/*
 * Passes reports about pieces, blockers and modifiers on to the handlers of the matching event.
 * Nearly all go through one helper, which holds the reported object until the last handler has
 * returned, so a handler may remove it from the board while later ones still receive a valid
 * reference.
 */
#include "engine/events/MatchEvents.h"

#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/modifiers/IModifier.h"

namespace Vesk::Events {

namespace {

template <class... Parameters, class... Args>
void RaisePinning(const Support::Object& subject, const Event<Parameters...>& event, Args&&... args) {
    // Without handlers nothing can drop the object during the raise, so the pin is spared.
    if (event.HasHandlers()) {
        // Must be a named local: a temporary would let go before the raise on the next line.
        const auto pin = subject.Pin();
        event.Raise(std::forward<Args>(args)...);
    }
}

} // namespace

void PieceEvents::OnActivated(ISlot& slot, IPiece& piece) const {
    RaisePinning(piece, Activated, slot, piece);
}

void PieceEvents::OnCreatedByShape(ISlot& slot, const Data::Piece::PieceTypeData& pieceType, int color) const {
    // Raised directly, since it reports a kind and a colour and there is no piece to hold.
    CreatedByShape.Raise(slot, pieceType, color);
}

void PieceEvents::OnCollected(IPiece& piece) const {
    RaisePinning(piece, Collected, piece);
}

void PieceEvents::OnTaggedForActivation(ISlot& slot, IPiece& piece) const {
    RaisePinning(piece, TaggedForActivation, slot, piece);
}

void PieceEvents::OnEnteredSlot(ISlot& slot, IPiece& piece) const {
    RaisePinning(piece, EnteredSlot, slot, piece);
}

void PieceEvents::OnFellIntoSlot(IPiece& piece) const {
    RaisePinning(piece, FellIntoSlot, piece);
}

void BlockerEvents::OnCreated(ISlot& slot, IBlocker& blocker, bool isGrowing) const {
    RaisePinning(blocker, Created, slot, blocker, isGrowing);
}

void BlockerEvents::OnDestroyed(ISlot& slot, IBlocker& blocker, bool isGrowing) const {
    RaisePinning(blocker, Destroyed, slot, blocker, isGrowing);
}

void ModifierEvents::OnCreated(Modifiers::IModifier& modifier) const {
    RaisePinning(modifier, Created, modifier);
}

void ModifierEvents::OnDestroyed(Modifiers::IModifier& modifier) const {
    RaisePinning(modifier, Destroyed, modifier);
}

void ModifierEvents::OnStabilized(Modifiers::IModifier& modifier) const {
    RaisePinning(modifier, Stabilized, modifier);
}

void ModifierEvents::OnDestabilized(Modifiers::IModifier& modifier) const {
    RaisePinning(modifier, Destabilized, modifier);
}

void ModifierEvents::OnAreaResized(Modifiers::IModifier& modifier) const {
    RaisePinning(modifier, AreaResized, modifier);
}

} // namespace Vesk::Events
