/*
 * Colours the pieces of a new board, then makes sure a move exists. InitializeColors runs a first
 * fill, a search for a move over the stages, and a second fill. The search leaves a stage alone if
 * it has a move; otherwise it tries to recolour a candidate cell, and only when no candidate
 * allows that does it paint the neighbours of one.
 */
#include "engine/matching/Match3BoardInitializer.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/SlotData.h"

#include <algorithm>

namespace Vesk {

using Matches::AvailableMatches;

namespace {

/// The first colour on those sides that differs from the cell's own, if one does.
int FindColor(const ISlot& slot, Direction validDirections) {
    // The cell and its neighbours on the given sides must exist and hold pieces, since nothing is
    // checked here. If all of them share one colour, that colour comes back.
    const int mainColor = slot.GetPiece()->Color();
    for (const Direction direction : AsCollection(validDirections)) {
        if (const int color = slot.GetSlotInDirection(direction)->GetPiece()->Color(); color != mainColor) {
            return color;
        }
    }
    return mainColor;
}

void OverrideColorOnSlots(const ISlot& slot, Direction validDirections, int color) {
    for (const Direction direction : AsCollection(validDirections)) {
        slot.GetSlotInDirection(direction)->GetPiece()->SetColor(color);
    }
}

} // namespace

// Each cell is painted before it is checked, so the later cells of the set are judged with the
// earlier ones already in the new colour. The accepted colour leaves `colors`, so the caller's
// next set cannot take that entry again. If no colour suits the whole set, its cells end with
// kNoColor, which also wipes the paint of failed tries.
void Match3BoardInitializer::AssignColorSetToSlots(const SlotList& slots, std::vector<int>& colors) {
    const auto accepted = std::ranges::find_if(colors, [&](int color) {
        return std::ranges::all_of(slots, [&](ISlot* slot) {
            GetBoard().ChangePieceColor(*slot, color);
            return Validator().IsColorValidForSlot(*slot, color, AvailableMatches::Allow);
        });
    });
    if (accepted != colors.end()) {
        colors.erase(std::ranges::find(colors, *accepted));
        return;
    }
    for (ISlot* slot : slots) {
        GetBoard().ChangePieceColor(*slot, kNoColor);
    }
}

bool Match3BoardInitializer::InitializeRandomColor(ISlot& slot) {
    return InitializeValidColor(slot, AvailableMatches::Allow);
}

void Match3BoardInitializer::InitializeColors() {
    InitializeRandomPieces(false);
    EnsureAvailableMatchesOnAllStages();
    InitializeRandomPieces(true);
}

/// Stops at the first stage that it repairs; a later one without a move is reshuffled when it is reached.
void Match3BoardInitializer::EnsureAvailableMatchesOnAllStages() {
    for (int stage = 0; stage < StageCount(); ++stage) {
        if (StageHasMove(stage)) {
            continue;
        }
        const SlotList candidates = ShuffledCandidates();
        if (std::ranges::any_of(candidates, [this](ISlot* slot) { return RecolorForMove(*slot); }) ||
            std::ranges::any_of(candidates, [this](ISlot* slot) { return OverrideNeighbors(*slot); })) {
            return;
        }
    }
}

// Takes null, so the result of a step off the board can be passed in directly.
bool Match3BoardInitializer::MayBeOverridden(const ISlot* slot) const {
    return slot != nullptr && !EntryOf(*slot).ForceNoMatch() && slot->CanBeMatched();
}

bool Match3BoardInitializer::OverrideNeighbors(ISlot& slot) {
    Direction valid = Direction::None;
    for (const Direction direction : kStraightDirections) {
        if (const ISlot* neighbor = slot.GetSlotInDirection(direction);
            MayBeOverridden(neighbor) && neighbor->CanBeSwapped(&slot)) {
            valid = Plus(valid, direction);
        }
    }
    // With all four sides usable, one is dropped at random, which leaves the case of three below.
    if (valid == Direction::Straight) {
        valid = Minus(valid, At(valid, GetBoard().GetRandomGenerator().Next(Length(valid))));
    }
    // Of three neighbours two face each other, and the third can step between them.
    if (Length(valid) == 3) {
        OverrideColorOnSlots(slot, valid, FindColor(slot, valid));
        return true;
    }
    // One side, or two at a corner, cannot make a line through the cell. With no side at all the
    // answer is false as well.
    if (valid != Opposite(valid)) {
        return false;
    }
    // Two that face each other need one more beyond them: c c x c.
    for (const Direction direction : AsCollection(valid)) {
        // With the cell at x = 2 and neighbours at 1 and 3, painting 0 as well lets the piece at 3
        // step to 2 and complete 0, 1, 2. The far piece stays where it is, so it is not asked
        // whether it can be swapped.
        if (const ISlot* far = slot.GetSlotInDirection(direction)->GetSlotInDirection(direction);
            MayBeOverridden(far)) {
            const int color = FindColor(slot, valid);
            far->GetPiece()->SetColor(color);
            OverrideColorOnSlots(slot, valid, color);
            return true;
        }
    }
    return false;
}

} // namespace Vesk
