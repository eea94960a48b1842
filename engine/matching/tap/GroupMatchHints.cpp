/*
 * Keeps the look of the pieces in step with the colour groups. When the database announces a cell
 * for a group, the whole group there is drawn again, with the hint of the rule it now meets or
 * with its ordinary views. When a cell leaves a group, only its own piece gets its ordinary view
 * back. The handlers run only between subscribing and unsubscribing.
 */
#include "engine/matching/tap/GroupMatchHints.h"

#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "engine/data/MatchData.h"
#include "engine/view/ITransform.h"

namespace Vesk::Matches {

namespace {

/// The new view takes over the old one's place, which may be mid-fall, and the layers that hang under it.
void ExchangeView(const ISlot& slot, const Host::SceneObject* viewTemplate) {
    // The cell must hold a piece. Callers check this through its type or through its membership of
    // a group.
    IPiece& piece = *slot.GetPiece();
    const ViewRef former = piece.View();
    // Without an old view to copy from, or a cell view to create the new one under, the piece
    // stays as it is.
    if (!former || !slot.View()) {
        return;
    }
    const ViewRef view = slot.View()->AddChild(viewTemplate);
    view->SetPosition(former->Position());
    // A piece that has just changed cells may still hang under its old one.
    view->SetParent(former->Parent());
    for (const auto& layer : piece.Blockers()) {
        if (layer->View()) {
            layer->View()->SetParent(view);
        }
    }
    // This comes last, because the position, the parent and the layers are taken from the old view
    // above.
    former->Dispose();
    piece.SetView(view);
}

/// A big piece never shows a hint, and its view is more than its template.
void RestorePieceOriginalView(const ISlot& slot) {
    if (slot.PieceType() != nullptr && !slot.GetPiece()->IsBigPiece()) {
        ExchangeView(slot, slot.PieceType()->GetTemplate(slot.GetPiece()->Color()));
    }
}

} // namespace

GroupMatchHints::GroupMatchHints(IColorGroupDatabase& colorGroupDatabase, GroupMatchFinder groupMatchFinder,
                                 const Data::Piece::PieceTypeData* defaultPieceData)
    : m_colorGroupDatabase(colorGroupDatabase), m_groupMatchFinder(std::move(groupMatchFinder)),
      m_defaultPiece(defaultPieceData) {}

void GroupMatchHints::SuscribeHintsEvents() {
    // Removing the handlers first keeps a repeated call from registering them twice.
    UnsuscribeHintsEvents();
    m_colorGroupDatabase.SlotGoingToBeAddedToColorGroup.Add(this, &GroupMatchHints::AddHints);
    m_colorGroupDatabase.SlotRemovedFromColorGroup.Add(this, &GroupMatchHints::RemoveHints);
}

void GroupMatchHints::UnsuscribeHintsEvents() {
    m_colorGroupDatabase.SlotGoingToBeAddedToColorGroup.Remove(this, &GroupMatchHints::AddHints);
    m_colorGroupDatabase.SlotRemovedFromColorGroup.Remove(this, &GroupMatchHints::RemoveHints);
}

void GroupMatchHints::AddHints(ISlot* slot, const ColorGroup*) {
    if (slot != nullptr) {
        FindHintsAt(*slot);
    }
}

void GroupMatchHints::RemoveHints(ISlot* slot, const ColorGroup*) {
    // A piece about to be destroyed keeps the view it has.
    if (slot != nullptr && slot->GetPiece() != nullptr && !slot->GetPiece()->WillBeDestroyed()) {
        RestorePieceOriginalView(*slot);
    }
}

void GroupMatchHints::FindHintsAt(const ISlot& slot) const {
    const auto group = m_colorGroupDatabase.GetColorGroupAt(&slot);
    if (!group) {
        return;
    }
    const Data::GroupMatchData* rule = m_groupMatchFinder.FindMatchData(*group);
    // There is no hint when the group is too small for a rule, or when the rule has no template
    // for this colour. Both cases bring back the ordinary views, so a group that has shrunk loses
    // its old hint.
    const Host::SceneObject* hint = rule != nullptr ? rule->GetHintTemplate(slot.Color()) : nullptr;
    for (const ISlot* member : *group) {
        if (hint == nullptr) {
            RestorePieceOriginalView(*member);
        } else if (member->PieceType() == m_defaultPiece) {
            // Members of another type keep their own view, even though they count towards the size
            // of the group.
            ExchangeView(*member, hint);
        }
    }
}

} // namespace Vesk::Matches
