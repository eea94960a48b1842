/*
 * Sweeps several board layouts over many seeds and compares the engine's list of possible moves
 * with a brute-force search on bare colours. Each load fills the drawn level from a seed. The
 * colours are then copied out of the board, every swap is tried on the copy, and the two sets of
 * moves must be equal. One level object serves a whole test and is reseeded before each load. The
 * copy does not follow the board, so each check builds a fresh one.
 */
#include "tests/fixtures/engine/BoardTest.h"

#include <set>

namespace Vesk {
namespace {

using namespace Testing;

struct Layout {
    // Becomes part of the test's name through the suite's name generator, so it must be unique and
    // made of letters and digits.
    const char* name;
    Rows rows;
    int colors;
    /// Where no recolouring gives a move, one is painted, and that may complete a line.
    bool mayNeedPaint = false;
};

const Layout kLayouts[] = {
    {"Square", Rows(9, "? ? ? ? ? ? ? ? ?"), 5},
    {"ThreeColours", Rows(6, "? ? ? ? ? ?"), 3},
    {"Tiny", Rows(3, "? ? ?"), 6},
    {"Corridor", {"? ? ? ? ? ? ? ?"}, 5, true},
    {"Ring", {"_ ? ? ? ? _", "? ? ? ? ? ?", "? ? _ _ ? ?", "? ? _ _ ? ?", "? ? ? ? ? ?", "_ ? ? ? ? _"}, 6},
    {"Locked", {"? ? ?L ? ?", "? ?L ? ?L ?", "?L ? ? ? ?L", "? ? ?L ? ?"}, 4},
};

/// The rules of the game on bare colours, written without the engine's searches.
class Reference {
public:
    using Swap = std::pair<std::size_t, std::size_t>;

    // Missing cells are stored as kNoColor rather than skipped, which keeps positions in m_colors
    // equal to the grid's IndexOf.
    explicit Reference(const BoardModel& grid) : m_grid(grid) {
        for (const ISlot* slot : grid) {
            m_colors.push_back(slot != nullptr ? slot->Color() : kNoColor);
        }
    }

    [[nodiscard]] bool HasLine() const {
        return std::ranges::any_of(m_grid.Slots(), [this](const ISlot* slot) { return IsInLine(slot->Coords()); });
    }

    /// From and to, for every piece that would be in a line after a swap.
    [[nodiscard]] std::set<Swap> TryEverySwap() {
        std::set<Swap> swaps;
        for (const ISlot* slot : m_grid.Slots()) {
            for (const Direction direction : kStraightDirections) {
                const Vector2Int to = slot->Coords() + AsVector2Int(direction);
                if (!IsFree(slot->Coords()) || !IsFree(to)) {
                    continue;
                }
                const Swap swap{m_grid.IndexOf(slot->Coords()), m_grid.IndexOf(to)};
                std::swap(m_colors[swap.first], m_colors[swap.second]);
                // Only the piece that arrives at `to` is tested. If its partner would be the one
                // in a line, that counts as a different entry with the two ends reversed.
                if (IsInLine(to)) {
                    swaps.insert(swap);
                }
                // Undoes the trial, since later trials must start from the real board.
                std::swap(m_colors[swap.first], m_colors[swap.second]);
            }
        }
        return swaps;
    }

private:
    [[nodiscard]] int ColorAt(Vector2Int coords) const {
        return m_grid.IsInside(coords) ? m_colors[m_grid.IndexOf(coords)] : kNoColor;
    }

    [[nodiscard]] bool IsFree(Vector2Int coords) const {
        // The colour is tested first because it is kNoColor for cells outside the grid or missing,
        // and those must not be dereferenced.
        return ColorAt(coords) != kNoColor && m_grid[coords]->Blockers().empty();
    }

    [[nodiscard]] bool IsInLine(Vector2Int coords) const {
        const int color = ColorAt(coords);
        // Counts equal neighbours in one direction, up to two, and a gap ends the run. Placing r
        // in the gap of "r r . r" gives 2 to the left and 1 to the right. Two or more along one
        // axis make a line of three with the cell itself.
        const auto run = [&](int x, int y) {
            const auto same = [&](int steps) { return ColorAt({coords.x + x * steps, coords.y + y * steps}) == color; };
            return same(1) ? (same(2) ? 2 : 1) : 0;
        };
        // Cells outside the grid also read as kNoColor, so without the first test an empty corner
        // would pass as a line.
        return color != kNoColor && (run(1, 0) + run(-1, 0) >= 2 || run(0, 1) + run(0, -1) >= 2);
    }

    const BoardModel& m_grid;
    std::vector<int> m_colors;
};

class SeedSweepTest : public BoardTest, public testing::WithParamInterface<Layout> {
protected:
    SeedSweepTest() {
        // IsFree takes any blocker as a bar to swapping, so a kind used in these layouts has to
        // block swaps for both sides to agree.
        AddBlockerKind('L').SetBlockSwap(true);
        m_level = Draw(GetParam().rows);
        std::vector<Data::Modifiers::StartPieceGenerationData> colors;
        for (int color = 0; color < GetParam().colors; ++color) {
            colors.emplace_back(color, 1);
        }
        m_level->SetAvailablePieces(std::move(colors));
    }

    void Fill(int seed, bool withView) {
        m_level->SetSeed(seed);
        LoadLevel(m_level, withView);
    }

    void ExpectTheFinderToAgreeWithTheRules() {
        const BoardModel& grid = GetBoard().GetBoardModel();
        Reference reference(grid);
        std::set<Reference::Swap> found;
        for (const auto& move : GetBoard().AvailableMatchFinder().GetAvailableMatches()) {
            found.emplace(grid.IndexOf(move.Origin->Coords()),
                          grid.IndexOf(move.Origin->Coords() + AsVector2Int(move.Direction)));
        }
        // Comparing moves presumes a settled board. The sets ignore the order in which the finder
        // lists its moves.
        EXPECT_FALSE(reference.HasLine());
        EXPECT_EQ(found, reference.TryEverySwap());
        EXPECT_EQ(GetBoard().AvailableMatchFinder().HasAvailableMatches(false), !found.empty());
    }

private:
    std::shared_ptr<Data::LevelData> m_level;
};

TEST_P(SeedSweepTest, AFillRepeatsHasAMoveAndNoMatch) {
    for (int seed = 0; seed < 500 && !HasFailure(); ++seed) {
        Fill(seed, false);
        const Rows first = Picture();
        SCOPED_TRACE(testing::PrintToString(first));
        EXPECT_TRUE(GetBoard().AvailableMatchFinder().HasAvailableMatches(false));
        // A painted fill may already hold a line, which the full check would reject. Such a fill
        // still has to offer a move and repeat.
        if (!GetParam().mayNeedPaint || !Reference(GetBoard().GetBoardModel()).HasLine()) {
            ExpectTheFinderToAgreeWithTheRules();
        }
        Fill(seed, false);
        EXPECT_EQ(Picture(), first);
    }
}

TEST_P(SeedSweepTest, EverySuggestedMoveIsAcceptedAndLeavesNoMatchBehind) {
    Settings().SetDiagonalFalling(true);
    Settings().SetInitialSpeed(8);
    for (int seed = 0; seed < 5 && !HasFailure(); ++seed) {
        Fill(seed, true);
        auto& finder = GetBoard().AvailableMatchFinder();
        for (auto moves = finder.GetAvailableMatches(); !moves.empty(); moves = finder.GetAvailableMatches()) {
            SCOPED_TRACE(testing::PrintToString(Picture()));
            // Has to end the test on failure: a refused swap leaves the board as it was, so the
            // finder would offer the same move again without end.
            ASSERT_TRUE(Swap(moves.front().Origin->Coords(), moves.front().Direction));
            RunUntilIdle();
            ExpectTheFinderToAgreeWithTheRules();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SeedSweepTest, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Vesk
