/*
 * Turns a match, an effect or a neighbour's activation into hits on a cell's piece and layers. A
 * match or an effect goes through ActivateNonAdjacent, which sets off the piece, passes the hit on
 * to the neighbours and then damages this cell; a hit from a neighbour goes straight to
 * ApplyDamage and does not activate the piece. Each hit travels as a Hit: non-null slots mark an
 * effect, a colour other than kNoColor marks a match, and a non-null adjacentSlot marks a hit from
 * next door.
 */
#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/Slot.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/PieceBehaviour.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/IBoardView.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <algorithm>

namespace Vesk {

using Data::Blocker::BlockerTypeData;

namespace {

int ColorOf(const IPiece* piece) {
    return piece != nullptr ? piece->Color() : kNoColor;
}

} // namespace

void Slot::ActivateByMatch(Board&, int matchColor) {
    if (m_piece) {
        m_piece->UnprotectPiece();
    }
    ActivateNonAdjacent(matchColor, 1, nullptr, nullptr);
    // Raised even when the cell is inactive and nothing was hit, unlike the event in
    // ActivateByAdjacency.
    m_events.Slot.OnActivatedByMatch(*this);
}

void Slot::ActivateByEffect(int damage, const SlotList* slots, IPiece* pieceThatCreatedTheEffect) {
    // A matched cell ignores the effect: no damage and no event, only the piece's mark is lowered.
    if (IsMatched()) {
        if (m_piece) {
            m_piece->SetWillBeActivated(false);
        }
        return;
    }
    // Owning the piece keeps it alive through the activation, as its colour is read again
    // afterwards.
    const auto source = Support::Shared(pieceThatCreatedTheEffect);
    ActivateNonAdjacent(kNoColor, damage, slots, source.get());
    m_events.Slot.OnActivatedByEffect(*this, source.get());
    if (View::IBoardView* boardView = m_board.View()) {
        m_board.RunVisualRoutine(boardView->AnimateSlot(View(), ColorOf(source.get())));
    }
}

void Slot::ActivateByAdjacency(Board&, ISlot& slotThatWasDirectlyActivated, int matchColor, int damage,
                               const SlotList* slots, IPiece* effectSource) {
    if (IsActive()) {
        ApplyDamage({matchColor, kNoColor, &slotThatWasDirectlyActivated, slots, effectSource}, damage);
        m_events.Slot.OnActivatedByAdjacency(*this);
    }
}

void Slot::ActivateNonAdjacent(int matchColor, int damage, const SlotList* slots, IPiece* source) {
    if (!IsActive()) {
        return;
    }
    // The local copy keeps the piece alive should Activate empty the cell. The piece is asked
    // before ApplyDamage, so the layers still stand as they did before this hit.
    if (const auto piece = m_piece; piece && piece->CanBeActivated(this)) {
        piece->SetWillBeActivated(true);
        m_events.Piece.OnTaggedForActivation(*this, *piece);
        piece->Activate(*this);
        m_board.ActivateAdjecentToSlot(Coords(), matchColor, damage, slots, source);
    }
    // Runs even when there is no piece or it refused, so layers on an empty cell still take hits.
    ApplyDamage({matchColor, ColorOf(source), nullptr, slots, source}, damage);
}

void Slot::ApplyDamage(Hit hit, int damage) {
    // A kind comes back only in a chain that leads to itself, whose refunds would never end.
    std::vector<const BlockerTypeData*> refunded;
    // Each point picks its layer anew, because the one before may have changed the stack. The
    // source counts for the first point only.
    for (; damage > 0; --damage, hit.source = nullptr) {
        auto layer = Support::Shared(FindLayerToHit(hit));
        if (!layer) {
            return;
        }
        bool isFree = false;
        // With no layers on the cell, a piece's layer of zero hits is hit as it is. Otherwise the
        // hit moves to a zero-hit layer that can activate, or failing that to the back of the
        // cell's stack, which costs the point as usual.
        if (layer->Hits() == 0 && !m_blockers.empty()) {
            IBlocker* zeroHitLayer = FindZeroHitLayer(hit.slots);
            isFree = zeroHitLayer != nullptr;
            layer = isFree ? Support::Shared(zeroHitLayer) : m_blockers.back();
        }
        const bool accepted = layer->Activate(*this, hit.slots, hit.activatedByColor);
        // With damage 1, an accepted hit on a free layer raises it to 2 and the loop brings it
        // back to 1, so one more layer is hit. A second free layer of the same kind gives no
        // refund, and the loop ends.
        if (isFree && accepted && !Support::Contains(refunded, &layer->Type())) {
            refunded.push_back(&layer->Type());
            damage = Support::WrappingAdd(damage, 1);
        }
    }
}

IBlocker* Slot::FindLayerToHit(const Hit& hit) const {
    const bool cellBreaks = EvaluateBreakingRules(m_blockers, hit);
    const bool pieceBreaks = EvaluateBreakingRules(PieceBlockers(), hit);
    // One breakable layer is enough to expose the whole stack, yet the hit lands on its front. A
    // true result also proves that the stack is not empty.
    if (cellBreaks) {
        IBlocker& onCell = *m_blockers.front();
        // On equal weight the piece's layer is hit first.
        const bool pieceIsOnTop = pieceBreaks && onCell.CompareTo(*PieceBlockers().front()) <= 0;
        return pieceIsOnTop ? PieceBlockers().front().get() : &onCell;
    }
    const auto shields = [](const auto& layer) { return layer->Type().ProtectsPiece(); };
    // When nothing on the cell breaks, a single protecting layer there is enough to shield the
    // piece's layers.
    return pieceBreaks && std::ranges::none_of(m_blockers, shields) ? PieceBlockers().front().get() : nullptr;
}

IBlocker* Slot::FindZeroHitLayer(const SlotList* slots) const {
    const auto found = std::ranges::find_if(
        m_blockers, [&](const auto& layer) { return layer->Hits() == 0 && layer->CanActivate(*this, slots); });
    return found != m_blockers.end() ? found->get() : nullptr;
}

bool Slot::EvaluateBreakingRules(const BlockerList& layers, const Hit& hit) {
    bool breaks = false;
    for (const auto& layer : layers) {
        for (const auto& behaviour : layer->Type().Behaviours()) {
            // The |= does not short-circuit, so every behaviour is asked even after one has said
            // yes.
            breaks |= behaviour->EvaluateBreakingRules(*layer, hit.slots != nullptr, hit.matchColor, hit.adjacentSlot);
        }
        breaks |= BreaksByFlags(layer->Type(), hit);
    }
    return breaks;
}

bool Slot::BreaksByFlags(const BlockerTypeData& type, const Hit& hit) {
    const bool isEffect = hit.slots != nullptr;
    const bool isMatch = hit.matchColor != kNoColor;
    // A hit with neither slots nor a match colour breaks nothing by flags; only a behaviour can
    // let it through.
    if (hit.adjacentSlot == nullptr) {
        return (isEffect && type.DestroyBySpecial()) || (isMatch && type.DestroyByMatch());
    }
    const bool fearsEffect =
        type.DestroyByNearbySpecial() ||
        (hit.source != nullptr && Data::Holds(type.DestroyByNearbySelectedSpecials(), hit.source->Type()));
    return (isEffect && fearsEffect) || (isMatch && type.DestroyByNearbyMatch());
}

void Slot::Touch() {
    TouchLayers(m_blockers);
    TouchLayers(PieceBlockers());
    if (const auto piece = m_piece; piece && piece->Type() != nullptr) {
        for (const auto& behaviour : piece->Type()->Behaviours()) {
            behaviour->OnTouched(m_board, *this, *piece);
        }
    }
}

// Takes the list by value, so a behaviour may change the cell's own list without upsetting the
// loop.
void Slot::TouchLayers(BlockerList layers) {
    for (const auto& layer : layers) {
        for (const auto& behaviour : layer->Type().Behaviours()) {
            behaviour->Touch(*this, m_board, *layer);
        }
    }
}

} // namespace Vesk
