/*
 * Implements what pieces have in common: protection counted in rendered frames, the combination
 * notice to behaviours, and the care of layers and views. The layer methods work on a list that
 * several parts of a big piece may share, so they compare list pointers to tell a part of the same
 * piece from a foreign one.
 */
#include "engine/board/IPiece.h"

#include "engine/board/IBlocker.h"
#include "engine/board/ISlot.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/PieceBehaviour.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "support/Numbers.h"

#include <utility>

namespace Vesk {

IPiece::IPiece(Board& board, const Data::Piece::PieceTypeData* type, int color, int targetColor)
    : m_board(board), m_type(type), m_color(color), m_targetColor(targetColor) {
    ProtectPiece();
}

void IPiece::ProtectPiece() {
    const double frame = Host::GetClock().FrameCount();
    // With 10 protection frames at frame 100 this is 110: frames 100 to 109 refuse activation, and
    // 110 allows it.
    m_protectUntil = m_type != nullptr ? Support::Truncate(frame + m_type->ProtectionFrames()) : 0;
}

void IPiece::UnprotectPiece() {
    m_protectUntil = Host::GetClock().FrameCount();
}

bool IPiece::IsProtected() const {
    return Host::GetClock().FrameCount() < m_protectUntil;
}

bool IPiece::MayBeActivated() const {
    return m_type != nullptr && !m_type->Indestructible() && !IsProtected();
}

bool IPiece::HasEffects() const {
    return m_type != nullptr && !m_type->Effects().empty();
}

bool IPiece::OnSpecialCombination(ISlot& origin, ISlot& target) {
    bool takenOver = false;
    if (m_type != nullptr) {
        // Keeps the piece alive should a behaviour drop its last other owner during the loop.
        const auto pin = Pin();
        for (const auto& behaviour : m_type->Behaviours()) {
            // `|=` does not short-circuit, so later behaviours are still told after one has taken
            // over.
            takenOver |= behaviour->OnCombineSpecials(m_board, origin, target, *this);
        }
    }
    return takenOver;
}

void IPiece::RegisterBlocker(IBlocker& blocker) {
    m_hadBlockers = true;
    AddLayer(*m_blockers, blocker);
}

void IPiece::UnregisterBlocker(IBlocker& blocker) {
    RemoveLayer(*m_blockers, blocker);
}

void IPiece::TakeOver(ISlot& slot) {
    IPiece* former = slot.GetPiece();
    // With a shared list, the steps below would dispose the very layers that are to be kept.
    if (former == nullptr || former->m_blockers == m_blockers) {
        return;
    }
    // Layers that lie on both pieces leave this list first, or `DisposeLayers` would dispose them
    // before they are taken over.
    std::erase_if(*m_blockers, [&](const auto& layer) { return HoldsLayer(former->Blockers(), *layer); });
    DisposeLayers();
    // Empties the former piece's list before that piece is destroyed below, so its layers do not
    // go with it.
    SetBlockers(std::exchange(*former->m_blockers, {}));
    for (const auto& layer : Blockers()) {
        if (layer->View() && m_view) {
            layer->View()->SetParent(m_view);
        }
    }
    slot.DestroyPiece();
}

void IPiece::AddLayerViews() {
    // Walks a copy, which also holds the layers alive if the list changes during a call.
    for (const auto& layer : BlockerList(Blockers())) {
        if (!layer->Slots().empty()) {
            layer->AddView(*layer->Slots().front());
        }
    }
}

void IPiece::DisposeLayers() {
    for (const auto& layer : BlockerList(Blockers())) {
        // A layer that spans several pieces must not stay behind on the others as a dead one.
        for (const ISlot* slot : layer->Slots()) {
            if (IPiece* other = slot->GetPiece(); other != nullptr && other->m_blockers != m_blockers) {
                other->UnregisterBlocker(*layer);
            }
        }
        layer->Dispose();
    }
}

void IPiece::DisposeView() {
    // The member is cleared before the call, so a repeated `DisposeView` finds nothing to dispose.
    if (const ViewRef view = std::exchange(m_view, nullptr)) {
        view->Dispose();
    }
}

} // namespace Vesk
