/*
 * Matches the shape rules against a colour group by measuring, for a member, how far the group
 * reaches in each direction. The constructor flattens the shape assets into one rule per pattern
 * and sorts the rule indices by group size, so that a search tries only patterns small enough to
 * fit. ForEachFit drives both searches: FindShapes collects every fit, sorts by weight and may
 * filter overlaps, while FindBestFit keeps one and stops early. The tables are not changed after
 * construction.
 */
#include "engine/matching/ShapeFinder.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/MatchData.h"
#include "host/assets/Resources.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cstdlib>

namespace Vesk {

// Anything but a horizontal swap gives VerticalType. Either type may be null, and the match then
// leaves no special.
const Data::Piece::PieceTypeData* MatchRule::ReplacementFor(const IPiece& start) const {
    return start.HorizontalSwap() ? HorizontalType : VerticalType;
}

} // namespace Vesk

namespace Vesk::Matches {

namespace {

Data::AssetList<Data::ShapeData> LoadShapes() {
    const auto shapes = Host::GetResources().LoadAll<Data::ShapeData>("Shapes");
    return {shapes.begin(), shapes.end()};
}

/// `None` unless the cells touch, at a side or a corner.
Direction DirectionTo(const ISlot& from, const ISlot& to) {
    using enum Direction;
    // Indexed by x + 1, then y + 1, with y growing upwards: an offset of (1, -1) reads [2][0],
    // DownRight. The cell itself, offset (0, 0), gives None. The range test below must come before
    // the lookup.
    static constexpr Direction kByOffset[3][3] = {
        {DownLeft, Left, UpLeft}, {Down, None, Up}, {DownRight, Right, UpRight}};
    const Vector2Int offset = to.Coords() - from.Coords();
    return std::abs(offset.x) <= 1 && std::abs(offset.y) <= 1 ? kByOffset[offset.x + 1][offset.y + 1] : None;
}

/// `first` is the member beside the start in that direction.
int CountAtDirection(const ColorGroup& group, const ISlot& start, const ISlot& first, Direction direction) {
    // Each step asks whether the next cell can be matched coming from the one before it. With two
    // members in a row and then the edge, the first pass raises the count to 1 and the second
    // returns 1 + 1 = 2, as the early return skips the loop's increment. If the second member
    // cannot be matched, the loop ends with 1.
    int count = 0;
    for (const ISlot *slot = &start, *next = &first; next->CanBeMatched(slot); ++count) {
        slot = next;
        next = slot->GetSlotInDirection(direction);
        if (next == nullptr || !group.Contains(*next)) {
            return count + 1;
        }
    }
    return count;
}

/// The special goes to the piece that moved last, which after a swap is the player's.
Vector2Int GetReplacementCoords(const Board& board, const std::vector<Vector2Int>& coordsList) {
    // Each cell in the list must hold a piece, and the list must not be empty. On equal times the
    // earliest in the list wins.
    return *std::ranges::max_element(
        coordsList, {}, [&](Vector2Int coords) { return board.GetSlot(coords)->GetPiece()->LastMovementTime(); });
}

FoundMatch MakeMatch(const Board& board, const ISlot& slot, const MatchRule& rule) {
    std::vector<Vector2Int> coords = rule.Shape.GetCoords(slot.Coords());
    // The fields are filled in this order, so the replacement cell is picked while `coords` still
    // has its contents; the move has to stay last. The type follows the piece at the pattern's
    // start, which need not be the cell that receives the special.
    return {.Weight = rule.Weight,
            .ReplacementPiece = rule.ReplacementFor(*slot.GetPiece()),
            .ReplacementCoords = GetReplacementCoords(board, coords),
            .Coords = std::move(coords)};
}

bool ContainsRepeatedPieces(const std::vector<Vector2Int>& usedPieces, const std::vector<Vector2Int>& coords) {
    return std::ranges::find_first_of(coords, usedPieces) != coords.end();
}

// Expects the heaviest first, as an earlier shape beats a later one. A dropped shape does not
// block its cells: of 0-1-2, 2-3-4 and 3-4-5, the second falls to the first and the third stays.
void FilterOverlappings(std::vector<FoundMatch>& shapes) {
    std::vector<Vector2Int> used;
    for (auto shape = shapes.begin(); shape != shapes.end();) {
        if (ContainsRepeatedPieces(used, shape->Coords)) {
            shape = shapes.erase(shape);
        } else {
            used.insert(used.end(), shape->Coords.begin(), shape->Coords.end());
            ++shape;
        }
    }
}

} // namespace

ShapeFinder::ShapeFinder() : ShapeFinder(LoadShapes()) {}

ShapeFinder::ShapeFinder(Data::AssetList<Data::ShapeData> shapes) : m_shapeDataConfig(std::move(shapes)) {
    for (const auto& data : m_shapeDataConfig) {
        for (const Shape& pattern : data->Shapes()) {
            m_rules.push_back({pattern, data->Weight(), data->HorizontalPieceType(), data->VerticalPieceType()});
        }
    }
    std::vector<std::size_t> cells;
    for (const MatchRule& rule : m_rules) {
        cells.push_back(rule.Shape.GetCoords({0, 0}).size());
    }
    // Patterns of 3 and 5 cells give entries 0 to 5: 3 and 4 list the first rule, 5 lists both.
    // Without rules one empty entry remains, so that CandidatesFor has something to return.
    m_candidatesBySize.resize(cells.empty() ? 1 : std::ranges::max(cells) + 1);
    for (std::size_t size = 0; size < m_candidatesBySize.size(); ++size) {
        Candidates& candidates = m_candidatesBySize[size];
        for (std::size_t rule = 0; rule < m_rules.size(); ++rule) {
            if (cells[rule] <= size) {
                candidates.rules.push_back(rule);
                candidates.heaviest = std::max(candidates.heaviest, m_rules[rule].Weight);
            }
        }
    }
}

Shape ShapeFinder::ShapeAt(const ISlot& slot, const ColorGroup& colorGroup) {
    Shape shape;
    // Arms start at the members next to the cell, and there are far fewer of those than directions.
    for (const ISlot* member : colorGroup) {
        if (const Direction direction = DirectionTo(slot, *member); direction != Direction::None) {
            shape[direction] = CountAtDirection(colorGroup, slot, *member, direction);
        }
    }
    return shape;
}

// A group larger than the largest pattern is clamped to the last entry, where every rule is
// listed.
const ShapeFinder::Candidates& ShapeFinder::CandidatesFor(const ColorGroup& group) const {
    return m_candidatesBySize[std::min<std::size_t>(group.Size(), m_candidatesBySize.size() - 1)];
}

template <class Visit>
void ShapeFinder::ForEachFit(const ColorGroup& group, Visit visit) const {
    const std::vector<std::size_t>& rules = CandidatesFor(group).rules;
    if (rules.empty()) {
        return;
    }
    for (const ISlot* slot : group) {
        if (!slot->CanBeMatched()) {
            continue;
        }
        // Measured once per member and shared by all its rules.
        const Shape arms = ShapeAt(*slot, group);
        for (const std::size_t rule : rules) {
            if (m_rules[rule].Matches(arms) && !visit(*slot, m_rules[rule])) {
                return;
            }
        }
    }
}

std::vector<FoundMatch> ShapeFinder::FindShapes(const Board& board, const ColorGroup& group,
                                                bool filterOverlappings) const {
    std::vector<FoundMatch> shapes;
    ForEachFit(group, [&](const ISlot& slot, const MatchRule& rule) {
        shapes.push_back(MakeMatch(board, slot, rule));
        return true;
    });
    // The sort must be stable: equal weights keep the order in which they were found, which
    // FindBestFit relies on to agree with the first entry here.
    std::ranges::stable_sort(shapes, std::greater(), &FoundMatch::Weight);
    if (filterOverlappings) {
        FilterOverlappings(shapes);
    }
    return shapes;
}

std::optional<ShapeFinder::Fit> ShapeFinder::FindBestFit(const ColorGroup& group) const {
    std::optional<Fit> best;
    // Only a heavier rule takes the place of the best, so the search is over once no candidate is heavier.
    const int heaviest = CandidatesFor(group).heaviest;
    ForEachFit(group, [&](const ISlot& slot, const MatchRule& rule) {
        // Strictly heavier, so the first of equals stays. With weights 10, 10 and 30 the first 10
        // holds until the 30 replaces it, and the search stops there if 30 is the heaviest
        // candidate.
        if (!best || rule.Weight > best->Rule->Weight) {
            best = {&slot, &rule};
        }
        return best->Rule->Weight < heaviest;
    });
    // Empty if nothing fitted. The fit points into `m_rules`, so it must not outlive this finder.
    return best;
}

} // namespace Vesk::Matches
