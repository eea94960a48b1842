/*
 * Checks what generators put into empty cells: which kinds they draw, how limits and goals
 * restrict the draw, and what happens when nothing can be made. Each test writes a generator as
 * JSON, binds it to a letter and draws it on a board, where pieces enter at the generator's cell
 * and fall. A column therefore fills from the bottom, and its picture, read from top to bottom,
 * lists the newest piece first. Very uneven weights make the random draws practically certain.
 */
#include "engine/modifiers/Generator.h"

#include "tests/engine/modifiers/ModifierTest.h"
#include "tests/fixtures/engine/LevelTest.h"

namespace Testing {
namespace {

using namespace Vesk;

class GeneratorTest : public ModifierTest {
protected:
    Rows Settle(const Rows& rows) {
        Load(rows);
        RunUntilIdle();
        return Picture();
    }
};

TEST_F(GeneratorTest, RefillsWhatAMatchTookAndLetsItFallInFromOutside) {
    Place('G', "Generator");
    Load({"rG rG bG", "g y r"});
    ASSERT_TRUE(Swap({2, 1}, Direction::Down));
    // The piece has to be caught in mid-fall. Its height above the cell shows where it came from,
    // and that is gone once the board is idle.
    ASSERT_TRUE(RunUntil([&] { return SlotAt({0, 1}).GetPiece() != nullptr && PieceAt({0, 1}).IsFalling(); }));
    EXPECT_GT(PieceAt({0, 1}).View()->LocalPosition().y, 0.5f);
    RunUntilIdle();
    // The match removes the three pieces of the top row, so a count of 6 means that each cell has
    // been filled again.
    EXPECT_EQ(GetBoard().GetPieceCount(&Plain(), kNoColor), 6);
}

TEST_F(GeneratorTest, DrawsAgainWithoutEntriesThatAreAtALimit) {
    AddPieceKind('A');
    AddPieceKind('B');
    AddPieceKind('C');
    // A is the near-certain first draw, but one on the board is its limit. B then wins twice and
    // is used up, and C takes what is left: A, B, B, C from the bottom.
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/A", "weight": 1000000, "concurrentAmount": 1},
        {"type": "Pieces/B", "weight": 1000, "fixedCount": 2}, {"type": "Pieces/C"}])");
    EXPECT_EQ(Settle({"G", ".", ".", "."}), (Rows{"C", "B", "B", "A"}));

    Strike({0, 0});
    Strike({0, 1});
    RunUntilIdle();
    // With A gone from the board its limit allows another. B has spent its fixed count of two, so
    // the last cell gets C even though just one B remains.
    EXPECT_EQ(Picture(), (Rows{"C", "A", "C", "B"}));
    EXPECT_EQ(Settle({"G", ".", ".", "."}), (Rows{"C", "B", "B", "A"})) << "the level's own counts must not run down";
}

TEST_F(GeneratorTest, PutsABlockerOnThePieceOrInItsPlace) {
    AddPieceKind('A');
    AddBlockerKind('I').SetPieceBlocker(true);
    AddBlockerKind('X').SetBlockContainPiece(true);
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/A"}],
        "blockers": [{"type": "Blockers/I", "concurrentAmount": 1}])");
    Place('H', "Generator", R"("pieces": [{"type": "Pieces/A"}], "blockers": [{"type": "Blockers/X"}])");
    EXPECT_EQ(Settle({"G H", ". ."}), (Rows{"A X", "AI ."}));
}

TEST_F(GeneratorTest, ABigPieceTakesItsAreaOnlyWhereThatIsFree) {
    AddPieceKind('B').SetBigPiece(true);
    AddBlockerKind('I');
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/B", "size": [2, 2]}])");
    // The r and g inside the area do not stop the big piece and are gone afterwards. A blocker
    // there does stop it, and so does a board one column wide.
    EXPECT_EQ(Settle({"G r", ". g", ". ."}), (Rows{". .", "B B", "B B"}));
    EXPECT_EQ(Settle({"G r", ". gI"}), (Rows{". r", ". gI"}));
    EXPECT_EQ(Settle({"G", "."}), (Rows{".", "."}));
}

TEST_F(GeneratorTest, GivesPlainPiecesOnceTheLevelIsWonUnlessToldNotTo) {
    AddPieceKind('A');
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/A"}])");
    Place('H', "Generator", R"("pieces": [{"type": "Pieces/A"}], "randomizeOnLevelComplete": false)");
    Settle({"G H"});
    // Announced after the first fill, so only the pieces that replace the struck ones can be
    // affected.
    Events().Level.OnCompletedAllStages();
    Strike({0, 0});
    Strike({1, 0});
    RunUntilIdle();
    EXPECT_EQ(SlotAt({0, 0}).PieceType(), &Plain());
    // The plain piece's colour is random, so only the second column is compared by letter.
    EXPECT_THAT(Picture()[0], testing::EndsWith(" A"));
}

TEST_F(GeneratorTest, ASequenceTakesItsGroupsInTurn) {
    Place('G', "SequenceGenerator", R"("sequence": [{"elements": [{"piece": "Pieces/?", "color": 0, "weight": 1}]},
        {"elements": [{"piece": "Pieces/?", "color": 1, "weight": 1}, {"piece": "Pieces/S", "weight": 0}]},
        {"elements": [{"piece": "Pieces/?", "color": 2, "weight": 1}]}])");
    // The fourth piece starts the sequence again with colour 0. S has weight 0 and must not come
    // up in the second group.
    EXPECT_EQ(Settle({"G", ".", ".", "."}), (Rows{"r", "b", "g", "r"}));
}

TEST_F(GeneratorTest, ASequenceLeavesATurnEmptyAtALimitAndMovesOn) {
    AddPieceKind('A');
    AddPieceKind('B');
    for (const std::string limit : {"fixedCount", "maxCount"}) {
        Place('G', "SequenceGenerator",
              R"("sequence": [{"elements": [{"piece": "Pieces/A", "weight": 1, ")" + limit +
                  R"(": 1}]}, {"elements": [{"piece": "Pieces/B", "weight": 1}]}])");
        // The third turn belongs to A again, which is at its limit, so the top cell stays empty.
        // That turn is spent all the same: the next request, raised by hand below, gets B.
        EXPECT_EQ(Settle({"G", ".", "."}), (Rows{".", "B", "A"})) << limit;
        Events().Slot.OnDestabilized(SlotAt({0, 2}));
        EXPECT_EQ(Picture(), (Rows{"B", "B", "A"})) << limit;
    }
}

TEST_F(GeneratorTest, ASequenceThatCannotBeDrawnIsReported) {
    // One sequence has no groups, the other an element without a weight. Both must leave the cell
    // empty and name the generator's position in a warning.
    for (const char* sequence : {R"("sequence": [])", R"("sequence": [{"elements": [{"piece": "Pieces/?"}]}])"}) {
        Place('G', "SequenceGenerator", sequence);
        EXPECT_EQ(Settle({"G"}), Rows{"."});
        EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("generator at (0, 0)")));
    }
}

using GoalGeneratorTest = WithModifiers<LevelTest>;

TEST_F(GoalGeneratorTest, MakesNoMoreThanTheGoalsStillAskFor) {
    const auto wanted = std::make_shared<Data::Goals::DestroyPieceTypeData>();
    wanted->SetPieceType(&AddPieceKind('A'));
    AddPieceKind('B');
    AddPieceKind('C');
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/A", "weight": 1000, "checkGoal": true},
        {"type": "Pieces/B", "weight": 1000, "checkGoal": true}, {"type": "Pieces/C"}])");
    Load({"G _ _ _ _", ". _ _ _ _", ". r r g r"}, {GoalOf(wanted, 2)});
    // No goal asks for B, so its weight is of no use. A stops at the two that are wanted, and the
    // third cell gets C.
    EXPECT_EQ(GetBoard().GetPieceCount(wanted->PieceType(), kNoColor), 2);
    Hit({0, 0});
    // The hit meets one of the two, and the A still on the board covers the other, so the refill
    // is C.
    EXPECT_EQ(Picture(), (Rows{"C _ _ _ _", "C _ _ _ _", "A r r g r"}));
}

TEST_F(GoalGeneratorTest, MakesNoMoreLayersThanTheGoalsStillAskFor) {
    BlockerType& wanted = AddBlockerKind('W');
    wanted.SetPieceBlocker(true);
    AddBlockerKind('X').SetPieceBlocker(true);
    AddPieceKind('C');
    Place('G', "Generator", R"("pieces": [{"type": "Pieces/C"}], "blockers": [
        {"type": "Blockers/W", "checkGoal": true}, {"type": "Blockers/X", "weight": 1000, "checkGoal": true}])");
    Load({"G _ _ _ _", ". _ _ _ _", ". r r g r"}, {BlockerGoal(wanted, 2)});
    // The first two pieces get a W each and the third gets no layer. X is not wanted by any goal
    // and is left out despite its far greater weight.
    EXPECT_EQ(Picture(), (Rows{"C _ _ _ _", "CW _ _ _ _", "CW r r g r"}));
}

} // namespace
} // namespace Testing
