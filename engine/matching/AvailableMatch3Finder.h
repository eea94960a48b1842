#pragma once

#include "engine/matching/ShapeFinder.h"
#include "engine/matching/SwapSieve.h"
#include "engine/matching/WeightedColorValidator.h"

namespace Vesk::Matches {

/// Tells which moves the swap board offers, and which colours would make a match or a move.
/// It tries moves out on the board itself, silently, and leaves everything as it was.
class AvailableMatch3Finder final : public IAvailableMatchFinder, public WeightedColorValidator {
public:
    using WeightedColorValidator::Initialize;
    void Initialize(Board& board) override { m_board = &board; }
    void Initialize(IColorGroupDatabase&) override {}

    /// Combinations rank above activations, and those above swaps. Equals come in column order.
    std::vector<AvailableMatch> GetAvailableMatches() override;
    SlotList GetSlotsWithAvailableMatches() override;
    /// The cheap test: it knows specials and lines of three, but no other shape.
    bool HasAvailableMatches(bool searchNewColorGroups) override;
    bool WillCreateMatchBySwapping(ISlot& origin, ISlot& destination, SlotList& matchedSlots) override;
    bool IsColorValidForSlot(ISlot& slot, int color, AvailableMatches availableMatches) override;
    /// False when, by the colours alone, no cell of the board can hold a match: a quick test before a search.
    [[nodiscard]] bool MayHoldReadyMatch();

    [[nodiscard]] bool HasAvailableMatchesOnSlot(const ISlot* slot) const;
    /// Whether the cell's special can fire, or a piece of that colour can be swapped into it to make a line.
    [[nodiscard]] bool HasAvailableMatchesOnSlotForColor(const ISlot* slot, int color, bool checkSlot) const;
    /// Whether that colour in the cell would complete a line or a square.
    [[nodiscard]] static bool WillHaveMatchesOnSlotForColor(const ISlot& slot, int color);
    /// Whether that colour in the cell would give a move next to it.
    [[nodiscard]] bool WillHaveAvailableMatchesOnSlotForColor(const ISlot& slot, int color) const;

private:
    using Moves = std::vector<AvailableMatch>;

    [[nodiscard]] bool MayTakePart(const ISlot* slot) const;
    void FindAvailableActivations(Moves& moves, ISlot& slot) const;
    void FindAvailableMatchWithSwap(Moves& moves, ISlot& slot);
    /// What a move needs of the best shape at a cell: it is found while the move is tried out, and kept once the
    /// trial is undone.
    struct TriedShape {
        const MatchRule* rule = nullptr;
        Vector2Int start;
        /// Null when the match leaves none.
        const Data::Piece::PieceTypeData* special = nullptr;
    };

    /// The best shape at `slot` once the piece of `source` has come there.
    [[nodiscard]] std::optional<TriedShape> TryBringing(ISlot& source, ISlot& slot);
    [[nodiscard]] std::optional<TriedShape> FindBestShapeAt(ISlot& slot);
    void AppendOtherSlots(SlotList& slots, const TriedShape& shape, const ISlot& leftOut) const;

    Board* m_board = nullptr;
    ShapeFinder m_shapeFinder;
    SwapSieve m_sieve{m_shapeFinder.Rules()};
    /// Scratch space.
    ColorGroup m_group;
};

} // namespace Vesk::Matches
