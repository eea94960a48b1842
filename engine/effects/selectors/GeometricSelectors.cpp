/*
 * Works out which cells an effect hits, as four beams, as rings or as diagonals. Each selector
 * walks outwards from the firing cells and passes what it meets to Pick, which adds a cell once,
 * in a group that grows with the distance. A wider area of effect is collected beside the
 * selection in the same Selection. Spread modifiers found on the way are handed on to further
 * cells. The range methods use no board: they answer with a mask for a grid with the effect at its
 * middle.
 */
#include "engine/effects/selectors/GeometricSelectors.h"

#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/data/modifiers/ModifierData.h"
#include "host/assets/Fields.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <array>

namespace Vesk::Data::Piece {

using Modifiers::ModifierTypeData;

namespace {

/// The middle of some cells. An offset of 1 says that it lies half a cell further right or up than `origin`.
struct Center {
    Vector2Int origin;
    Vector2Int offset;
};

// Cells (2, 3) and (3, 3) add up to (5, 6), which gives origin (2, 3) and offset (1, 0). The
// starting values lie outside the board, so the first cell replaces them. With no cells they add
// up to the board size, and the origin is half of that.
Center CenterOf(std::span<const Vector2Int> cells, const Board& board) {
    Vector2Int min = board.GetBoardModel().Size() + 1;
    Vector2Int max(-1);
    for (const Vector2Int& cell : cells) {
        min = glm::min(min, cell);
        max = glm::max(max, cell);
    }
    return {(min + max) / 2, (min + max) % 2};
}

/// `reaches` is given each cell's distances from the centre.
std::vector<bool> MaskOf(Vector2Int gridSize, const std::function<bool(Vector2Int)>& reaches) {
    // Filled column by column, so cell (x, y) has the index x * gridSize.y + y. In a 5x5 grid the
    // centre is (2, 2), and cell (0, 1) has index 1 and the distances (2, 1).
    std::vector<bool> mask;
    for (int x = 0; x < gridSize.x; ++x) {
        for (int y = 0; y < gridSize.y; ++y) {
            mask.push_back(reaches(glm::abs(Vector2Int(x, y) - gridSize / 2)));
        }
    }
    return mask;
}

std::vector<bool> DiagonalMask(Vector2Int gridSize, int range) {
    // -1 reaches over the whole grid. Any other negative range becomes 0, which leaves just the
    // centre.
    const int reach = range == -1 ? gridSize.x : std::max(range, 0);
    return MaskOf(gridSize, [&](Vector2Int distance) { return distance.x == distance.y && distance.x <= reach; });
}

void AddOrigins(std::span<const Vector2Int> cells, const Board& board, Selection& selection) {
    for (const Vector2Int& coords : cells) {
        if (ISlot* slot = board.GetSlot(coords); slot != nullptr && !selection.Holds(*slot)) {
            // Firing cells go in directly and not through Pick, so they are neither marked as
            // selected nor offered a spread modifier.
            selection.Add(*slot, 0);
        }
    }
}

/// False for a cell that is selected already.
bool Pick(ISlot& slot, int group, const ModifierTypeData* spread, Selection& selection) {
    if (selection.Holds(slot)) {
        return false;
    }
    selection.Add(slot, group);
    slot.SetIsSelected(true);
    slot.TryToCacheSpreadModifier(spread);
    return true;
}

} // namespace

/// One firing of the four beams.
class LinearSelector::Shot {
public:
    Shot(const LinearSelector& selector, const Board& board, Selection& selection, Center center,
         std::span<const Vector2Int> firingCells)
        : m_selector(selector), m_board(board), m_selection(selection), m_center(center), m_self(firingCells),
          m_spread(selector.m_spreadType.get()) {
        // The origin may be missing from the cells, as when none are given or when they leave a
        // gap at their middle. The span then points at this object's own m_center, so a copy of a
        // Shot would point into the one it was copied from.
        if (!Support::Contains(m_self, m_center.origin)) {
            m_self = {&m_center.origin, 1};
        }
    }

    void Fire() {
        const BoardModel& grid = m_board.GetBoardModel();
        const int horizontal = m_selector.m_horizontalLength == -1 ? grid.Width() : m_selector.m_horizontalLength;
        const int vertical = m_selector.m_verticalLength == -1 ? grid.Height() : m_selector.m_verticalLength;
        const ISlot* origin = grid[m_center.origin];
        const bool startsSpread = origin != nullptr && origin->IsSpread();
        // An origin that is spread already overrides the selector's own kind, and its beams spread
        // from their first cell.
        if (startsSpread) {
            m_spread = origin->SpreadModifier();
        }
        std::array beams{
            MakeBeam(Direction::Up, vertical, startsSpread), MakeBeam(Direction::Down, vertical, startsSpread),
            MakeBeam(Direction::Right, horizontal, startsSpread), MakeBeam(Direction::Left, horizontal, startsSpread)};
        // The beams advance together, one step at a time, because they share the selection and the
        // spread kind. The sum is just a bound that covers both lengths: with 3 and 5 the loop
        // runs to 8, and Advance ignores the steps past a beam's own length.
        for (int step = 0; step <= horizontal + vertical; ++step) {
            for (Beam& beam : beams) {
                Advance(beam, step);
            }
        }
    }

private:
    // One line of cells within a beam. It is stopped on its own, so the lanes beside it go on.
    struct Lane {
        Vector2Int start;
        bool spreads;
        bool isStopped = false;
    };

    struct Beam {
        Direction direction;
        int length;
        Vector2Int across;
        /// How much further than the lanes the area of effect reaches across.
        int areaExtension;
        std::vector<Lane> lanes;
    };

    /// The extra lane of a wide piece lies on the clockwise side, so its opposite beams do not line up.
    Beam MakeBeam(Direction direction, int length, bool spreads) const {
        const bool isVertical = AsVector2Int(direction).x == 0;
        const int side = isVertical ? m_selector.m_width : m_selector.m_height;
        const int areaSide = isVertical ? m_selector.m_areaOfEffectWidth : m_selector.m_areaOfEffectHeight;
        const int extra = isVertical ? m_center.offset.x : m_center.offset.y;
        const Vector2Int clockwise = AsVector2Int(NextStraight(direction));

        Beam beam{direction, length, glm::abs(clockwise), areaSide - side, {{m_center.origin, spreads}}};
        // With m_width 1, an offset of 1 and the origin at x 4, the beam going up gets the lanes
        // 4, 5, 6 and 3, and the one going down gets 4, 3, 2 and 5. Without the offset both cover
        // 3 to 5.
        for (int lane = 1; lane <= extra + side; ++lane) {
            beam.lanes.push_back({m_center.origin + lane * clockwise, spreads});
        }
        for (int lane = 1; lane <= side; ++lane) {
            beam.lanes.push_back({m_center.origin - lane * clockwise, spreads});
        }
        return beam;
    }

    void Advance(Beam& beam, int step) {
        if (step > beam.length) {
            return;
        }
        for (Lane& lane : beam.lanes) {
            ISlot* slot = m_board.GetSlot(lane.start + step * AsVector2Int(beam.direction));
            // A missing or inactive cell is skipped without stopping the lane, so beams cross gaps
            // in the board.
            if (slot == nullptr || !slot->IsActive() || lane.isStopped) {
                continue;
            }
            // A cell that is selected already adds no area again, but it can still stop the lane
            // and pass on a spread. The modifier is left to CarrySpread, hence the null.
            if (Pick(*slot, step, nullptr, m_selection)) {
                AddArea(*slot, beam);
            }
            PassThrough(*slot, beam.direction, lane);
            CarrySpread(*slot, lane);
        }
    }

    void AddArea(ISlot& slot, const Beam& beam) {
        m_selection.AddToArea(&slot);
        // An area no wider than the beam makes the extension 0 or negative, and the loop does not
        // run.
        for (int distance = 1; distance <= beam.areaExtension; ++distance) {
            m_selection.AddToArea(m_board.GetSlot(slot.Coords() + distance * beam.across));
            m_selection.AddToArea(m_board.GetSlot(slot.Coords() - distance * beam.across));
        }
    }

    void PassThrough(ISlot& slot, Direction direction, Lane& lane) const {
        // The firing cells neither stop the beam nor take on its direction.
        if (m_selector.m_avoidSelfStop && Support::Contains(m_self, slot.Coords())) {
            return;
        }
        // The cell was picked before this, so one that stops the lane is still hit. It does not
        // get the direction, since the beam does not pass through it. Directions are added up
        // because beams can cross in one cell.
        lane.isStopped = slot.CanStopEffect(direction);
        if (!lane.isStopped) {
            slot.SetEffectDirection(Plus(slot.EffectDirection(), direction));
        }
    }

    /// All lanes carry the kind that any of them met last.
    void CarrySpread(ISlot& slot, Lane& lane) {
        if (lane.spreads) {
            slot.TryToCacheSpreadModifier(m_spread);
            return;
        }
        // The cell that starts the spread is not given the modifier here; those after it are. If
        // the cell at step 2 is the first that is spread, the lane offers the modifier from step 3
        // on.
        lane.spreads = slot.IsSpread();
        if (slot.SpreadModifier() != nullptr) {
            m_spread = slot.SpreadModifier();
        }
    }

    const LinearSelector& m_selector;
    const Board& m_board;
    Selection& m_selection;
    Center m_center;
    std::span<const Vector2Int> m_self;
    const ModifierTypeData* m_spread;
};

void LinearSelector::Run(const IPiece*, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
                         int heightOffset) const {
    // No firing cells are passed, so the Shot counts the origin as its own.
    Shot(*this, board, selection, {coords, {widthOffset, heightOffset}}, {}).Fire();
}

void LinearSelector::Run(const IPiece*, std::span<const Vector2Int> cells, Board& board, Selection& selection) const {
    Shot(*this, board, selection, CenterOf(cells, board), cells).Fire();
}

std::vector<bool> LinearSelector::GetEffectRange(Vector2Int gridSize) const {
    return Preview(gridSize, m_width, m_height);
}

std::vector<bool> LinearSelector::GetAreaOfEffectRange(Vector2Int gridSize) const {
    return Preview(gridSize, m_areaOfEffectWidth, m_areaOfEffectHeight);
}

std::vector<bool> LinearSelector::Preview(Vector2Int gridSize, int width, int height) const {
    return MaskOf(gridSize, [&](Vector2Int distance) {
        // The first half is the horizontal bar and the second the vertical one. In a 5x5 grid with
        // height 0, an endless horizontal length and a vertical length of 0, this marks the whole
        // middle row.
        return (distance.y <= height && (m_horizontalLength < 0 || distance.x <= m_horizontalLength)) ||
               (distance.x <= width && (m_verticalLength < 0 || distance.y <= m_verticalLength));
    });
}

void LinearSelector::Describe(Host::Fields& fields) {
    fields("m_horizontalLength", m_horizontalLength);
    fields("m_verticalLength", m_verticalLength);
    fields("m_width", m_width);
    fields("m_height", m_height);
    fields("m_areaOfEffectWidth", m_areaOfEffectWidth);
    fields("m_areaOfEffectHeight", m_areaOfEffectHeight);
    fields("m_avoidSelfStop", m_avoidSelfStop);
    fields("m_spreadType", m_spreadType);
}

void RadiusSelector::Run(const IPiece*, Vector2Int coords, Board& board, Selection& selection, int, int) const {
    const ISlot* origin = board.GetSlot(coords);
    Select({&coords, 1}, origin != nullptr ? origin->SpreadModifier() : nullptr, board, selection);
}

void RadiusSelector::Run(const IPiece*, std::span<const Vector2Int> cells, Board& board, Selection& selection) const {
    Select(cells, LastSpreadIn(cells, board), board, selection);
}

void RadiusSelector::Select(std::span<const Vector2Int> cells, const ModifierTypeData* spread, const Board& board,
                            Selection& selection) const {
    // Must come before the rings: with several firing cells, one can lie in a ring around another
    // and would be picked as a target.
    AddOrigins(cells, board, selection);
    WalkRings(cells, m_range, board, [&](ISlot& slot, int ring) {
        // Rings count from 1 and groups from 0, so the first ring shares group 0 with the firing
        // cells.
        if (Pick(slot, ring - 1, spread, selection)) {
            // A ring comes from no single side, so the direction is set outright and not added to
            // as a beam does.
            slot.SetEffectDirection(Direction::Straight);
        }
    });
    WalkRings(cells, m_areaOfEffectRange, board, [&](ISlot& slot, int) { selection.AddToArea(&slot); });
}

void RadiusSelector::WalkRings(std::span<const Vector2Int> cells, int range, const Board& board,
                               const std::function<void(ISlot&, int ring)>& visit) const {
    // No cell is further away than this. On a 9x9 board it is 9, or 18 when counted in Manhattan
    // steps.
    const int wholeBoard = RingOf(board.GetBoardModel().Size());
    // 0 means the whole board here, for the area as well as for the effect. A negative range
    // visits nothing.
    const int rings = range == 0 ? wholeBoard : std::min(range, wholeBoard);
    const SlotList active = board.GetActiveSlots();
    // Rings are the outer loop so that a cell is first visited for its nearest centre. With
    // centres at x 2 and 5 in one row, the cell at x 4 comes in ring 1, and Pick turns it down
    // when ring 2 reaches it again.
    for (int ring = 1; ring <= rings; ++ring) {
        for (const Vector2Int& center : cells) {
            for (ISlot* slot : active) {
                if (RingOf(glm::abs(slot->Coords() - center)) == ring) {
                    visit(*slot, ring);
                }
            }
        }
    }
}

int RadiusSelector::RingOf(Vector2Int distance) const {
    // A distance of (2, 1) lies in ring 3 by Manhattan steps and in ring 2 otherwise.
    return m_manhattan ? distance.x + distance.y : std::max(distance.x, distance.y);
}

std::vector<bool> RadiusSelector::GetEffectRange(Vector2Int gridSize) const {
    return Preview(gridSize, m_range);
}

std::vector<bool> RadiusSelector::GetAreaOfEffectRange(Vector2Int gridSize) const {
    return Preview(gridSize, m_areaOfEffectRange);
}

std::vector<bool> RadiusSelector::Preview(Vector2Int gridSize, int range) const {
    // As in WalkRings, 0 covers everything; a negative range leaves just the centre.
    return MaskOf(gridSize, [&](Vector2Int distance) { return range == 0 || RingOf(distance) <= std::max(range, 0); });
}

void RadiusSelector::Describe(Host::Fields& fields) {
    fields("m_range", m_range);
    fields("m_manhattan", m_manhattan);
    fields("m_areaOfEffectRange", m_areaOfEffectRange);
}

void DiagonalSelector::Run(const IPiece*, Vector2Int coords, Board& board, Selection& selection, int, int) const {
    AddOrigins({&coords, 1}, board, selection);
    const BoardModel& grid = board.GetBoardModel();
    // One kind for each diagonal, so a spread met on one does not pass to the others.
    std::array<const ModifierTypeData*, Length(Direction::Diagonals)> spreads{};
    // The shorter side of the board is enough, since no diagonal is longer.
    for (int step = 0; step <= std::min(grid.Width(), grid.Height()); ++step) {
        for (int index = 0; index < Support::Count(spreads); ++index) {
            const Vector2Int stride = AsVector2Int(At(Direction::Diagonals, index));
            // The kind comes from the cell one step back, so a spread cell affects those beyond it
            // and not itself. Step 0 has nothing behind it.
            const ISlot* behind = step > 0 ? grid[coords + (step - 1) * stride] : nullptr;
            if (behind != nullptr && behind->IsSpread()) {
                spreads[index] = behind->SpreadModifier();
            }
            if (ISlot* slot = grid[coords + step * stride]; slot != nullptr && slot->IsActive()) {
                // At step 0 the centre is held already, so Pick turns it down and it just joins
                // the area.
                Pick(*slot, step, spreads[index], selection);
                selection.AddToArea(slot);
            }
        }
    }
}

void DiagonalSelector::Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board,
                           Selection& selection) const {
    AddOrigins(cells, board, selection);
    const Center center = CenterOf(cells, board);
    // The centre need not be a firing cell: (0, 0) and (2, 2) give (1, 1). The other Run adds it
    // as an origin too.
    Run(piece, center.origin, board, selection, center.offset.x, center.offset.y);
}

std::vector<bool> DiagonalSelector::GetEffectRange(Vector2Int gridSize) const {
    return DiagonalMask(gridSize, m_range);
}

std::vector<bool> DiagonalSelector::GetAreaOfEffectRange(Vector2Int gridSize) const {
    return DiagonalMask(gridSize, m_areaOfEffectRange);
}

void DiagonalSelector::Describe(Host::Fields& fields) {
    fields("m_range", m_range);
    fields("m_areaOfEffectRange", m_areaOfEffectRange);
}

} // namespace Vesk::Data::Piece
