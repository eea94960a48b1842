#pragma once

#include "engine/matching/ShapeFinder.h"

namespace Vesk::Matches {

/// Rules out, from a copy of the board's colours alone, the swaps after which no pattern could fit. That is nearly all
/// of them, and spares each a flood fill. What passes may still be no move.
class SwapSieve {
public:
    explicit SwapSieve(const std::vector<MatchRule>& rules);

    /// Where the colours and cells are those of the last read, the cells that a pattern may fit stay known: autoplay
    /// reads the board at rest again after the list of moves has.
    void Read(const BoardModel& grid);
    /// Whether a pattern fits already on the board last read. Where none does, no cell holds a match.
    [[nodiscard]] bool HasReadyPattern() const { return m_hasReadyPattern; }
    /// Whether a shape may be found at `slot` once the piece of `source` has come there.
    [[nodiscard]] bool MayMatch(const ISlot& slot, const ISlot& source) const;

private:
    /// The rest of a pattern, as seen from one of its cells.
    using Companions = std::vector<Vector2Int>;

    /// A cell that each of the sets holds: where it is not of the colour, none of them needs looking at.
    struct Key {
        Vector2Int offset;
        std::vector<Companions> sets;
        /// The same as steps through the colours, for the board last read.
        int step = 0;
        std::vector<std::vector<int>> setSteps;
    };

    [[nodiscard]] int IndexOf(Vector2Int coords) const { return coords.x * m_stride + coords.y; }
    /// `vacated` is the offset of a cell that does not count.
    [[nodiscard]] bool HasCompanions(const ISlot& slot, int color, Vector2Int vacated) const;

    /// Mostly the cells beside the centre. Every set of companions is under the first key that it holds, and none
    /// contains another: where four in a row fit, three do as well.
    std::vector<Key> m_keys;
    /// A pattern of one cell leaves no companions, and so fits anywhere.
    bool m_fitsAnywhere = false;
    /// The colours have a margin this wide, so that no offset needs a bounds check.
    int m_reach = 0;
    int m_stride = 0;
    std::vector<int> m_colors;
    /// A cell that was read into the colours, and its place there.
    struct ReadCell {
        const ISlot* slot = nullptr;
        int place = 0;

        bool operator==(const ReadCell&) const = default;
    };

    /// The cells read, in their order.
    std::vector<ReadCell> m_cells;
    /// The cells read whose colour a pattern fits around: a ready pattern wants one that can join a group.
    std::vector<const ISlot*> m_patternCells;
    /// A pattern that fits already may be found from any swap that joins its group.
    bool m_hasReadyPattern = false;
};

} // namespace Vesk::Matches
