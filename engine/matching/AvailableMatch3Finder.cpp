/*
 * Finds the moves open to the player and judges colours for a cell. `GetAvailableMatches` tries
 * promising swaps on the live board, fits a shape to the group that results and gives every move
 * an order; `HasAvailableMatches` only counts runs of colour around the cells and stops at the
 * first success. Trials change real pieces and are undone when their guard leaves its scope, so
 * results are copied out before that. `m_sieve` has to be read again once the board has changed,
 * and `m_group` is overwritten by each search.
 */
#include "engine/matching/AvailableMatch3Finder.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/SettingsData.h"
#include "engine/matching/SpecialCombinationsFactory.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Vesk::Matches {

namespace {

// With a weight of 30, an activation ranks at 1030 and a combination at 2030, whereas a swap that
// makes a shape uses its rule's weight unchanged.
constexpr int kActivationPriority = 1000;
constexpr int kCombinationPriority = 2000;

int Rank(int priority, const Board::PieceType& type) {
    // The sum is made in 64 bits and capped, so a huge weight ends at the largest `int` instead of
    // overflowing.
    return static_cast<int>(
        std::min<std::int64_t>(std::int64_t{priority} + type.Weight(), std::numeric_limits<int>::max()));
}

/// Exchanges the pieces of two cells, unnoticed, until the end of the scope.
auto TrialSwap(ISlot& first, ISlot& second) {
    first.TrialSwap(second);
    // The same exchange a second time restores the cells. The guard must be kept in a named
    // variable, or it would run at once.
    return Support::ScopeExit([&] { first.TrialSwap(second); });
}

// Leaves the starting cell out of the count and does not compare its colour, so a caller can ask
// about a colour that the cell does not hold yet. A missing cell or piece, another colour or a
// cell that refuses the match ends the run.
int CountMatchingColorAtDirection(const ISlot& start, Direction direction, int color) {
    int count = 0;
    for (const ISlot* slot = &start;; ++count) {
        const ISlot* next = slot->GetSlotInDirection(direction);
        if (next == nullptr || next->GetPiece() == nullptr || next->GetPiece()->Color() != color ||
            !next->CanBeMatched(slot)) {
            return count;
        }
        slot = next;
    }
}

bool CanSwapAdjacent(const ISlot& origin, Direction direction) {
    const ISlot* neighbor = origin.GetSlotInDirection(direction);
    return neighbor != nullptr && origin.CanBeSwapped(neighbor);
}

/// The unbroken runs of one colour that start beside a cell.
Shape StraightRuns(const ISlot& slot, int color) {
    Shape runs;
    for (const Direction direction : kStraightDirections) {
        runs[direction] = CountMatchingColorAtDirection(slot, direction, color);
    }
    return runs;
}

/// Whether the first piece of that run makes a line once it has stepped into the cell.
bool CompletesLine(const Shape& runs, Direction from) {
    // The arriving piece leaves the `from` side, so the rest of that run does not count. One piece
    // on the left with two on the right makes three; so does one on the left with one above and
    // one below.
    const Direction side = NextStraight(from);
    return runs[from] > 0 && (runs[Opposite(from)] >= 2 || runs[side] + runs[Opposite(side)] >= 2);
}

/// Whether exchanging the colours of two swappable pieces is as good as exchanging the pieces.
bool DifferOnlyInColor(const IPiece* first, const IPiece& second) {
    return first != nullptr && first->Type() == second.Type() && first->Blockers().empty() &&
           second.Blockers().empty() && first->WillBeActivated() == second.WillBeActivated();
}

void FindAvailableCombinations(std::vector<AvailableMatch>& moves, ISlot& slot) {
    if (!SpecialCombinationsFactory::IsCombinable(slot.PieceType())) {
        return;
    }
    for (const Direction direction : kStraightDirections) {
        ISlot* neighbor = slot.GetSlotInDirection(direction);
        if (neighbor == nullptr || neighbor->PieceType() == nullptr) {
            continue;
        }
        const auto* result = SpecialCombinationsFactory::GetCombination(slot.PieceType(), neighbor->PieceType());
        if (result != nullptr && slot.CanBeSwapped(neighbor)) {
            moves.push_back({Rank(kCombinationPriority, *result), &slot, direction, {&slot, neighbor}});
        }
    }
}

} // namespace

// All moves

std::vector<AvailableMatch> AvailableMatch3Finder::GetAvailableMatches() {
    m_sieve.Read(m_board->GetBoardModel());
    Moves moves;
    // About as many moves as cells are usual, and a list that grows moves every move it holds.
    moves.reserve(m_board->GetBoardModel().Slots().size());
    for (ISlot* slot : m_board->GetBoardModel().Slots()) {
        if (!slot->IsActive()) {
            continue;
        }
        if (slot->PieceType() != nullptr) {
            FindAvailableActivations(moves, *slot);
            FindAvailableCombinations(moves, *slot);
        }
        FindAvailableMatchWithSwap(moves, *slot);
    }
    // The highest order comes first. The sort is stable, so equal moves stay in the order of the
    // cells.
    std::ranges::stable_sort(moves, std::greater(), &AvailableMatch::Order);
    return moves;
}

bool AvailableMatch3Finder::MayHoldReadyMatch() {
    m_sieve.Read(m_board->GetBoardModel());
    return m_sieve.HasReadyPattern();
}

SlotList AvailableMatch3Finder::GetSlotsWithAvailableMatches() {
    // The cells of the best move come first, and a cell shared by several moves appears once.
    SlotList slots;
    for (const AvailableMatch& move : GetAvailableMatches()) {
        for (ISlot* slot : move.Slots) {
            if (!Support::Contains(slots, slot)) {
                slots.push_back(slot);
            }
        }
    }
    return slots;
}

void AvailableMatch3Finder::FindAvailableActivations(Moves& moves, ISlot& slot) const {
    const Board::PieceType& type = *slot.PieceType();
    const int order = Rank(kActivationPriority, type);
    if (type.ActivateOnDoubleTap()) {
        // No direction means that the piece is activated in place, as `BoardDiagnostics::Move`
        // understands it.
        moves.push_back({order, &slot, Direction::None, {&slot}});
    }
    if (!type.ActivateOnSwap() && !type.ActivateOnSwapWithColor()) {
        return;
    }
    for (const Direction direction : kStraightDirections) {
        ISlot* neighbor = slot.GetSlotInDirection(direction);
        if (neighbor == nullptr || !neighbor->CanBeSwapped(&slot)) {
            continue;
        }
        const IPiece* partner = neighbor->GetPiece();
        // A kind that activates on any swap needs nothing more. The colour-bound one needs a
        // partner with a colour, and that colour must have a use at this cell.
        if (type.ActivateOnSwap() || (partner != nullptr && partner->Color() != kNoColor &&
                                      HasAvailableMatchesOnSlotForColor(&slot, partner->Color(), false))) {
            moves.push_back({order, &slot, direction, {&slot, neighbor}});
        }
    }
}

void AvailableMatch3Finder::FindAvailableMatchWithSwap(Moves& moves, ISlot& slot) {
    if (slot.GetPiece() == nullptr && !m_board->GetSettingsData().SwapOnEmptySlots()) {
        return;
    }
    for (const Direction direction : kStraightDirections) {
        ISlot* source = m_board->GetSlot(slot.Coords() + AsVector2Int(direction));
        if (source == nullptr || source->GetPiece() == nullptr || !m_sieve.MayMatch(slot, *source)) {
            continue;
        }
        const auto shape = TryBringing(*source, slot);
        if (!shape || !slot.CanBeSwapped(source)) {
            continue;
        }
        // That trial moved only the colours, whereas a swap moves the pieces with their kinds and layers.
        if (SlotList matched; !DifferOnlyInColor(slot.GetPiece(), *source->GetPiece()) &&
                              !WillCreateMatchBySwapping(slot, *source, matched)) {
            continue;
        }
        // The move is told from the piece that travels: a source to the right of `slot` gives a
        // move to the left. `slot` is left out of the cells, as the piece it holds now is not part
        // of the match.
        AvailableMatch& move = moves.emplace_back(shape->rule->Weight, source, Opposite(direction));
        AppendOtherSlots(move.Slots, *shape, slot);
        if (const Host::Asset* special = shape->special) {
            move.ReplacementPiece = special->Name();
        }
    }
}

std::optional<AvailableMatch3Finder::TriedShape> AvailableMatch3Finder::TryBringing(ISlot& source, ISlot& slot) {
    // Only a coloured piece can borrow a colour.
    if (slot.PieceType() == nullptr || !slot.PieceType()->Colored()) {
        const auto moved = TrialSwap(source, slot);
        return FindBestShapeAt(slot);
    }
    // Read before `arriving` overwrites it, or the source would be given its own colour again.
    const int ownColor = slot.GetPiece()->Color();
    const TrialColor arriving(*slot.GetPiece(), source.GetPiece()->Color());
    const TrialColor leaving(*source.GetPiece(), ownColor);
    return FindBestShapeAt(slot);
}

std::optional<AvailableMatch3Finder::TriedShape> AvailableMatch3Finder::FindBestShapeAt(ISlot& slot) {
    ColorGroupFinder::FindGroupAt(&slot, m_group);
    const auto fit = m_group.Size() >= ShapeFinder::kSmallestGroup ? m_shapeFinder.FindBestFit(m_group) : std::nullopt;
    if (!fit) {
        return std::nullopt;
    }
    // These values are taken while the trial still stands: afterwards the cells hold their old
    // pieces or colours, and the next search refills `m_group`.
    return TriedShape{fit->Rule, fit->Slot->Coords(), fit->Rule->ReplacementFor(*fit->Slot->GetPiece())};
}

void AvailableMatch3Finder::AppendOtherSlots(SlotList& slots, const TriedShape& shape, const ISlot& leftOut) const {
    const Shape& pattern = shape.rule->Shape;
    slots.reserve(slots.size() + pattern.CellCount());
    pattern.ForEachCoord(shape.start, [&](Vector2Int coords) {
        if (coords != leftOut.Coords()) {
            slots.push_back(m_board->GetSlot(coords));
        }
    });
}

bool AvailableMatch3Finder::WillCreateMatchBySwapping(ISlot& origin, ISlot& destination, SlotList& matchedSlots) {
    matchedSlots.clear();
    bool matches = false;
    const auto swapped = TrialSwap(origin, destination);
    for (ISlot* side : {&origin, &destination}) {
        if (const auto shape = FindBestShapeAt(*side)) {
            AppendOtherSlots(matchedSlots, *shape, *side);
            matches = true;
        }
    }
    return matches;
}

// Any move

bool AvailableMatch3Finder::HasAvailableMatches(bool) {
    return std::ranges::any_of(m_board->GetBoardModel().Slots(),
                               [this](const ISlot* slot) { return HasAvailableMatchesOnSlot(slot); });
}

bool AvailableMatch3Finder::MayTakePart(const ISlot* slot) const {
    return slot != nullptr && (slot->GetPiece() != nullptr || m_board->GetSettingsData().SwapOnEmptySlots()) &&
           slot->CanBeSwapped();
}

bool AvailableMatch3Finder::HasAvailableMatchesOnSlot(const ISlot* slot) const {
    const auto colors = std::views::iota(0, Support::Count(m_board->GetSettingsData().PieceColors()));
    return MayTakePart(slot) && std::ranges::any_of(colors, [&](int color) {
               return HasAvailableMatchesOnSlotForColor(slot, color, false);
           });
}

// Asks whether one swap could complete a line of this colour at the cell, or whether the piece
// there can be set off. With `checkSlot` false the slot must not be null, because it is used
// without a test.
bool AvailableMatch3Finder::HasAvailableMatchesOnSlotForColor(const ISlot* slot, int color, bool checkSlot) const {
    if (checkSlot && !MayTakePart(slot)) {
        return false;
    }
    const Board::PieceType* type = slot->PieceType();
    if (type != nullptr && type->ActivateOnDoubleTap()) {
        return true;
    }
    const Shape runs = StraightRuns(*slot, color);
    return std::ranges::any_of(kStraightDirections, [&](Direction direction) {
        // A kind that goes off on any swap needs no run, while one bound to a colour needs that
        // colour right beside it in this direction. Either way, as for a line, the swap itself
        // must be allowed.
        const bool fires =
            type != nullptr && (type->ActivateOnSwap() || (type->ActivateOnSwapWithColor() && runs[direction] > 0));
        return (fires || CompletesLine(runs, direction)) && CanSwapAdjacent(*slot, direction);
    });
}

// Colours

bool AvailableMatch3Finder::WillHaveMatchesOnSlotForColor(const ISlot& slot, int color) {
    const Shape runs = StraightRuns(slot, color);
    if (runs.Up + runs.Down > 1 || runs.Right + runs.Left > 1) {
        return true;
    }
    return std::ranges::any_of(kStraightDirections, [&](Direction side) {
        // Past the test above, opposite runs add up to at most 1, so a sum of 2 means one piece on
        // each of two adjoining sides. With the diagonal between them, the cell closes a square of
        // four.
        return runs[side] + runs[NextStraight(side)] == 2 && CountMatchingColorAtDirection(slot, Next(side), color) > 0;
    });
}

bool AvailableMatch3Finder::WillHaveAvailableMatchesOnSlotForColor(const ISlot& slot, int color) const {
    if (slot.GetPiece() == nullptr) {
        return false;
    }
    // Runs are counted from the colours on the board, so the piece has to wear the new one during
    // the search.
    const TrialColor trial(*slot.GetPiece(), color);
    return std::ranges::any_of(kStraightDirections, [&](Direction direction) {
        const ISlot* gap = slot.GetSlotInDirection(direction);
        // If the neighbour already has the colour, the pair needs a third piece beyond it: with
        // the slot at 0 and its match at 1, the gap is 2. A gap off the board is null, which
        // `checkSlot` turns away.
        if (gap != nullptr && gap->GetPiece() != nullptr && gap->GetPiece()->Color() == color) {
            gap = gap->GetSlotInDirection(direction);
        }
        return HasAvailableMatchesOnSlotForColor(gap, color, true);
    });
}

bool AvailableMatch3Finder::IsColorValidForSlot(ISlot& slot, int color, AvailableMatches availableMatches) {
    if (WillHaveMatchesOnSlotForColor(slot, color)) {
        return false;
    }
    // `Force` accepts the colour only if it opens a move, and a choice other than these two only
    // if it opens none. A colour that matches at once was refused above, even under `Allow`.
    return availableMatches == AvailableMatches::Allow ||
           WillHaveAvailableMatchesOnSlotForColor(slot, color) == (availableMatches == AvailableMatches::Force);
}

} // namespace Vesk::Matches
