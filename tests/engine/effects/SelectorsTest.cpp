/*
 * Runs selectors on small boards and compares the cells they choose, and the order in which they
 * choose them, with pictures drawn as text. Select builds a selector from JSON, runs it and keeps
 * both it and its result; Groups then draws that result with the top row first, like the boards
 * given to Load. A digit is the group of a selected cell, and lower groups come first. The same
 * fixture serves plain boards and levels with goals.
 */
#include "engine/effects/SelectorData.h"
#include "tests/engine/effects/EffectsTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Data::Piece::Selection;
using Data::Piece::SelectorData;

// Holds no pieces or blockers, so the groups follow from the geometry alone.
const Rows kEmpty(5, ". . . . .");

template <class Base>
class Selecting : public WithEffects<Base> {
protected:
    /// Selects from these cells, after clearing the marks of the last selection.
    const Selection& Select(const std::string& type, const std::string& keys, std::vector<Vector2Int> cells) {
        // Must come before the result is cleared, as that result is the list of slots to unmark.
        // Marks left on the board would otherwise leak into the next case. The first call has
        // nothing to undo.
        if (m_selector) {
            m_selector->ResetSelected(m_selection.selected);
        }
        m_selection = {};
        m_selector = this->template Make<SelectorData>(type, keys);
        // The first cell supplies the piece that selects, while the whole list is the shape to
        // reach out from.
        m_selector->Run(this->SlotAt(cells.front()).GetPiece(), cells, this->GetBoard(), m_selection);
        // Refers to the member, so the next Select overwrites what the caller sees.
        return m_selection;
    }

    /// The group of each selected cell, and a '+' on the rest of the area of effect.
    Rows Groups() const {
        const BoardModel& grid = this->GetBoard().GetBoardModel();
        Rows rows(grid.Height(), std::string(grid.Width(), '.'));
        // Rows run from the top and y from the bottom: on a board 5 high, y = 4 lands in row 0.
        const auto at = [&](const ISlot* slot) -> char& {
            return rows[grid.Height() - 1 - slot->Coords().y][slot->Coords().x];
        };
        // Drawn first, so that the digits replace the '+' of selected cells. The other way round,
        // the area would wipe out the groups.
        for (const ISlot* slot : m_selection.areaOfEffect) {
            at(slot) = '+';
        }
        for (std::size_t index = 0; index < m_selection.selected.size(); ++index) {
            char& mark = at(m_selection.selected[index]);
            // A digit already in place means that the same slot was selected before.
            EXPECT_FALSE(std::isdigit(mark)) << "selected twice";
            // One character is enough for groups 0 to 9; group 10 would come out as ':'.
            mark = static_cast<char>('0' + m_selection.ordered.at(index));
        }
        return rows;
    }

private:
    Host::AssetPtr<SelectorData> m_selector;
    Selection m_selection;
};

using SelectorsTest = Selecting<BoardTest>;
using GoalTargetsTest = Selecting<LevelTest>;

TEST_F(SelectorsTest, GeometricSelectorsReachOutInWaves) {
    const std::vector<Vector2Int> one{{2, 2}};
    const std::vector<Vector2Int> four{{2, 3}, {2, 2}, {3, 3}, {3, 2}};
    // A length of -1 runs to the edge, with the distance as the group, while "width" and "height"
    // widen group 0 itself. For the radius, 0 covers the whole board in waves, where a corner at
    // distance 4 gets group 3, and -1 keeps to the cell itself. The diagonals of the four cells
    // cross at {2, 2}, although {2, 3} comes first, and {3, 3} stays in group 0 because it is one
    // of the four.
    const struct {
        std::string type, keys;
        std::vector<Vector2Int> cells;
        Rows groups;
    } cases[] = {
        {"LinearSelector", R"("horizontalLength": -1)", one, {".....", ".....", "21012", ".....", "....."}},
        {"LinearSelector", R"("width": 1, "height": 2)", one, {"..0..", "..0..", ".000.", "..0..", "..0.."}},
        {"LinearSelector",
         R"("verticalLength": 1, "width": 1, "areaOfEffectWidth": 2)",
         one,
         {".....", "+111+", "+000+", "+111+", "....."}},
        {"LinearSelector",
         R"("horizontalLength": -1, "verticalLength": -1)",
         four,
         {"..22.", "2101.", "20002", ".1012", ".22.."}},
        {"RadiusSelector", R"("areaOfEffectRange": 2)", one, {"+++++", "+000+", "+000+", "+000+", "+++++"}},
        {"RadiusSelector", R"("range": 0, "manhattan": true)", one, {"32123", "21012", "10001", "21012", "32123"}},
        {"RadiusSelector", R"("range": -1)", one, {".....", ".+++.", ".+0+.", ".+++.", "....."}},
        {"RadiusSelector", R"("manhattan": true)", four, {"..00.", ".0000", ".0000", "..00.", "....."}},
        {"DiagonalSelector", R"("range": 1)", one, {"2...2", ".1.1.", "..0..", ".1.1.", "2...2"}},
        {"DiagonalSelector", "", four, {"2...2", ".100.", "..00.", ".1.1.", "2...2"}},
    };
    Load(kEmpty);
    for (const auto& [type, keys, cells, groups] : cases) {
        SCOPED_TRACE(type + keys);
        EXPECT_TRUE(std::ranges::is_sorted(Select(type, keys, cells).ordered));
        EXPECT_EQ(Groups(), groups);
    }
}

TEST_F(SelectorsTest, ABlockerStopsOnlyItsOwnLaneAndHolesStopNone) {
    AddLayer('W').SetStopEffects(true);
    Load({". . W . .", //
          "W . _ . ."});

    // The upper lane ends with the blocker at {2, 1}, which is still selected. The lower one
    // passes over the hole, which uses up a number: 0, 1, then 3, 4. Without "avoidSelfStop", the
    // blocker on the starting cell ends the selection there.
    Select("LinearSelector", R"("horizontalLength": -1, "height": 1, "avoidSelfStop": true)", {{0, 0}});
    EXPECT_EQ(Groups(), (Rows{"012..", "01.34"}));
    EXPECT_TRUE(TopBlockerAt({2, 1}).StoppedEffect());
    EXPECT_EQ(SlotAt({1, 0}).EffectDirection(), Direction::Right);
    EXPECT_EQ(SlotAt({0, 0}).EffectDirection(), Direction::None);

    Select("LinearSelector", R"("horizontalLength": -1)", {{0, 0}});
    EXPECT_EQ(Groups(), (Rows{".....", "0...."}));
    // Select has unmarked the cells of the previous run, and this one does not reach {1, 0}.
    EXPECT_FALSE(SlotAt({1, 0}).IsSelected());
    EXPECT_EQ(SlotAt({1, 0}).EffectDirection(), Direction::None);
}

TEST_F(SelectorsTest, PreviewsShowTheReachInColumnOrder) {
    const auto text = [](const std::vector<bool>& mask) {
        std::string marks;
        std::ranges::transform(mask, std::back_inserter(marks), [](bool set) { return set ? 'x' : '.'; });
        return marks;
    };
    const auto line = Make<SelectorData>("LinearSelector", R"("verticalLength": -1, "areaOfEffectWidth": 1)");
    const auto radius = Make<SelectorData>("RadiusSelector", R"("manhattan": true, "areaOfEffectRange": -1)");
    const auto diagonal = Make<SelectorData>("DiagonalSelector", R"("areaOfEffectRange": 0)");

    // The 3 by 3 mask lists one column after another, each with three entries, so the three in the
    // middle are the middle column. Read by rows, they would be a horizontal line.
    EXPECT_EQ(text(line->GetEffectRange({3, 3})), "...xxx...");
    EXPECT_EQ(text(line->GetAreaOfEffectRange({3, 3})), "xxxxxxxxx");
    EXPECT_EQ(text(radius->GetEffectRange({3, 3})), ".x.xxx.x.");
    EXPECT_EQ(text(radius->GetAreaOfEffectRange({3, 3})), "....x....");
    EXPECT_EQ(text(diagonal->GetEffectRange({3, 3})), "x.x.x.x.x");
    EXPECT_EQ(text(diagonal->GetAreaOfEffectRange({3, 3})), "....x....");
}

TEST_F(SelectorsTest, MulticolorTakesItsColoursColumnByColumn) {
    AddLayer('I');
    Load({"g r  g  .", //
          "r gI rS b", //
          "b g  r  g"});
    // The origin has group 0; the others are numbered column by column, each from the bottom up.
    // In the third case the origin is empty, and red and green, the two most frequent colours, are
    // taken without the special: {0, 1} is 1, {0, 2} is 2 and {1, 0} is 3. In the last, the
    // specific colour overrides the piece's own.
    const struct {
        std::string keys;
        Vector2Int origin;
        Rows groups;
    } cases[] = {
        {R"("useSelfColor": true)", {2, 1}, {".2..", "1.0.", "..3."}},
        // Its target colour is its own, so the most common other one stands in.
        {R"("useTargetColor": true, "forbiddenBlockers": ["Blockers/I"])", {2, 1}, {"1.3.", "..0.", ".2.4"}},
        {R"("useSelfColor": true, "useTargetColor": true, "forbiddenPieces": ["Pieces/S"])",
         {3, 2},
         {"2570", "14..", ".368"}},
        {R"("useSelfColor": true, "useSpecificColor": 2)", {2, 1}, {"....", "..02", "1..."}},
    };
    for (const auto& [keys, origin, groups] : cases) {
        Select("MulticolorSelector", keys, {origin});
        EXPECT_EQ(Groups(), groups) << keys;
    }
}

TEST_F(SelectorsTest, TargetedPicksByStrategyAndFallsBack) {
    AddLayer('I', 1);
    AddLayer('H', 2);
    AddLayer('U', 3).SetDestroyBySpecial(false);
    Load({"I r . gS . H U b"});
    // The heavier H comes before I, unless a preferred radius of 2 around {2, 0} holds only I.
    // Where the choice is random, the filters leave a single candidate, which keeps the picture
    // certain: beyond a distance of 4 there is only the piece in column 7. If fewer candidates
    // than wanted exist, the selection is just shorter, and a count of 0 selects the origin.
    const std::pair<std::string, std::string> cases[] = {
        // No effect breaks the heaviest of all.
        {R"("targetsCount": 2, "bestBlockerAssistProbability": 1, "preferredArea": "allBoard")", "1....0.."},
        {R"("targetsCount": 2, "bestBlockerAssistProbability": 1, "preferredRadius": 2)", "0....1.."},
        {R"("targetsCount": 1, "randomBlockerAssistProbability": 1, "forbiddenBlockers": ["Blockers/H"])", "0......."},
        {R"("targetsCount": 1, "bestPieceAssistProbability": 1, "goalAssistProbability": 99)", "...0...."},
        {R"("targetsCount": 1, "randomPieceAssistProbability": 1, "preferredArea": "outsideRadius",
            "preferredRadius": 4, "radiusType": "manhattan")",
         ".......0"},
        {R"("targetsCount": 3, "willReplacePiece": true, "forbiddenColor": 2, "forbiddenPieces": ["Pieces/S"])",
         ".0......"},
        {R"("targetsCount": 0)", "..0....."},
    };
    for (const auto& [keys, groups] : cases) {
        Select("TargetedSelector", keys, {{2, 0}});
        EXPECT_EQ(Groups(), Rows{groups}) << keys;
    }

    // Seven of the eight cells qualify, though nine are wanted. "blockSlot" marks even the empty
    // cell {4, 0} as targeted, until the next Select takes the mark away.
    EXPECT_EQ(Select("TargetedSelector", R"("targetsCount": 9, "selectEmptySlots": true, "blockSlot": true)", {{2, 0}})
                  .selected.size(),
              7u);
    EXPECT_TRUE(SlotAt({4, 0}).IsTargeted() && SlotAt({4, 0}).IsSelected());
    Select("TargetedSelector", "", {{2, 0}});
    EXPECT_FALSE(GetBoard().FindTargetedPieces());
}

TEST_F(GoalTargetsTest, AGoalsTargetGivesWayToWhatItsOwnGoalWants) {
    BlockerType& ice = AddLayer('I');
    BlockerType& chest = AddLayer('C');
    chest.SetDestroyByGoal(true);
    Data::Blocker::BlockerData placement(chest);
    // The level wants the chest, but this chest first wants one ice broken. The selector therefore
    // goes for the ice in column 4 and not for the chest in column 5.
    placement.SetGoal(BlockerGoal(ice, 1));
    Legend('G', [&](SlotData& slot) { slot.AddBlocker(placement); });
    const std::string keys = R"("targetsCount": 1, "goalAssistProbability": 1, "preferredArea": "allBoard")";

    Load({"r r g r bI gG"}, {BlockerGoal(chest)});
    Select("TargetedSelector", keys, {{0, 0}});
    EXPECT_EQ(Groups(), Rows{"....0."});
}

} // namespace
} // namespace Testing
