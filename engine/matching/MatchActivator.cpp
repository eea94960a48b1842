/*
 * Turns the coordinates of a match into cells and uses those cells up. Both entry points pin the
 * board, note the origin's colour and mark the origin's piece with its replacement before any cell
 * is touched. Activate then activates each cell as matched, while ReplaceAndActivate destroys the
 * pieces around the origin, puts a new piece there and fires it. In both, a spread modifier found
 * on one cell is offered to the whole list.
 */
#include "engine/matching/MatchActivator.h"

#include "engine/board/Board.h"
#include "engine/board/Piece.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/IBoardView.h"

#include <algorithm>

namespace Vesk::Matches {

namespace {

using SpreadKind = const Board::ModifierType*;

SlotList SlotsAt(const Board& board, std::span<const Vector2Int> coordsList) {
    SlotList slots(coordsList.size());
    std::ranges::transform(coordsList, slots.begin(), [&](Vector2Int coords) { return board.GetSlot(coords); });
    return slots;
}

// Only the first spread cell in the list counts, even if others carry a different modifier. Null
// when there is none.
SpreadKind HasSpread(const SlotList& slots) {
    const auto found = std::ranges::find_if(slots, &ISlot::IsSpread);
    return found != slots.end() ? (*found)->SpreadModifier() : nullptr;
}

int PieceColor(const ISlot& slot) {
    return slot.PieceType() != nullptr ? slot.GetPiece()->Color() : kNoColor;
}

// False when the cell is empty or no type is given; Activate then goes on as a plain match.
bool SetReplacementPiece(const ISlot& slot, const Board::PieceType* type) {
    if (slot.PieceType() == nullptr || type == nullptr) {
        return false;
    }
    slot.GetPiece()->SetReplacementPiece(type);
    return true;
}

// The spread comes before the piece is looked at, so a cell without a piece gets its share too.
void Prepare(ISlot& slot, SpreadKind spread, ISlot* replacementSlot) {
    slot.TryToSpreadModifier(spread);
    if (IPiece* piece = slot.GetPiece()) {
        piece->SetReplacementPieceSlot(replacementSlot);
        piece->UnprotectPiece();
    }
}

// The modifier is looked up once, before the loop, so activating the first cells cannot change
// what the later ones receive. `replacementSlot` is null when the match leaves no special.
void ActivateSlotsAndSpread(Board& board, const SlotList& slots, ISlot* replacementSlot, int color) {
    const SpreadKind spread = HasSpread(slots);
    for (ISlot* slot : slots) {
        Prepare(*slot, spread, replacementSlot);
        slot->ActivateByMatch(board, color);
    }
}

/// The piece in `replacementSlot` counts as used too, but stays to hand its layers on to the one that replaces it.
void DestroyPiecesAndSpread(Board& board, const SlotList& slots, ISlot& replacementSlot) {
    const SpreadKind spread = HasSpread(slots);
    for (ISlot* slot : slots) {
        Prepare(*slot, spread, &replacementSlot);
        if (slot->GetPiece() == nullptr) {
            continue;
        }
        // The event takes the piece by reference, so it has to go out before the piece is
        // destroyed.
        board.Events().Piece.OnActivated(*slot, *slot->GetPiece());
        if (slot != &replacementSlot) {
            slot->DestroyPiece();
            slot->ActivateByMatch(board, kNoColor);
            board.Events().Slot.OnDestabilized(*slot);
        }
    }
}

// Sent for each matched cell, not just for the one that gets the special. Without a view the
// events still go out and only the animation is left out.
void ThrowReplacedPieceEvents(Board& board, const Board::PieceType& type, int color, const SlotList& slots) {
    for (ISlot* slot : slots) {
        board.Events().Piece.OnCreatedByShape(*slot, type, color);
        if (View::IBoardView* view = board.View()) {
            board.RunVisualRoutine(view->AnimateSlot(slot->View(), color));
        }
    }
}

} // namespace

void MatchActivator::Activate(Board& board, const Board::PieceType* replacementType,
                              std::span<const Vector2Int> matchCoords, Vector2Int originCoords) {
    const auto pin = board.Pin();
    const SlotList slots = SlotsAt(board, matchCoords);
    ISlot& origin = *board.GetSlot(originCoords);
    // Read before the activation, so that the cells and the later events get the colour the origin
    // had when it was matched.
    const int color = PieceColor(origin);
    const bool isReplaced = SetReplacementPiece(origin, replacementType);
    ActivateSlotsAndSpread(board, slots, isReplaced ? &origin : nullptr, color);
    if (isReplaced) {
        ThrowReplacedPieceEvents(board, *replacementType, color, slots);
    }
}

void MatchActivator::ReplaceAndActivate(Board& board, const Board::PieceType& replacementType,
                                        std::span<const Vector2Int> matchCoords, Vector2Int originCoords, int color,
                                        int targetColor) {
    const auto pin = board.Pin();
    const SlotList slots = SlotsAt(board, matchCoords);
    ISlot& origin = *board.GetSlot(originCoords);
    // The events report the colour that the origin had, while the new piece is built with the
    // `color` passed in.
    const int originColor = PieceColor(origin);
    SetReplacementPiece(origin, &replacementType);
    DestroyPiecesAndSpread(board, slots, origin);
    ThrowReplacedPieceEvents(board, replacementType, originColor, slots);

    std::make_shared<Piece>(board, &replacementType, color, targetColor)->AddToSlot(origin);
    // The cell is asked again instead of relying on the piece just added, and nothing fires if it
    // holds none.
    if (IPiece* combined = origin.GetPiece()) {
        combined->UnprotectPiece();
        board.ActivatePieceInSlot(originCoords);
    }
}

} // namespace Vesk::Matches
