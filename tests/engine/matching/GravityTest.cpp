/*
 * Checks single passes of gravity by comparing the board's picture before and after. Rows are
 * listed from the top, arrows give a cell's own gravity, and cells without an arrow pull down. A
 * pass moves a piece by one cell at most, which makes each rule visible by itself; the last test
 * lets the board run until it rests, so matches follow the fall.
 */
#include "engine/matching/Gravity.h"

#include "engine/data/modifiers/GeneratorData.h"
#include "tests/engine/matching/FakeModifiers.h"
#include "tests/fixtures/engine/BoardTest.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;

class GravityTest : public BoardTest {
protected:
    struct Case {
        Rows before, after;
    };

    // L holds the piece in its cell and X keeps pieces out. M wraps a piece and holds it. G marks
    // a generator, and B covers 2 by 2 cells, drawn before the pass by one letter in its upper
    // left cell.
    GravityTest() {
        AddBlockerKind('L').SetBlockGravity(true);
        AddBlockerKind('X').SetBlockContainPiece(true);
        BlockerType& onPiece = AddBlockerKind('M');
        onPiece.SetPieceBlocker(true);
        onPiece.SetBlockGravity(true);
        AddModifier('G', IdleKind<Data::Modifiers::GeneratorData>::Place());
        PieceType& big = AddPieceKind('B');
        big.SetBigPiece(true);
        big.SetSize({2, 2});
    }

    void Pass() { GetBoard().GetGravity().ProcessGravity(); }

    void ExpectAfterOnePass(std::initializer_list<Case> cases) {
        for (const auto& [before, after] : cases) {
            Load(before);
            Pass();
            EXPECT_EQ(Picture(), after) << testing::PrintToString(before);
        }
    }
};

TEST_F(GravityTest, APassMovesEveryPieceThatCanFallByOneCell) {
    // In the third case g moves right into a cell that pulls down, but falls no further in the
    // same pass. In the fourth only the first r falls: the others meet L, X and the generator's
    // cell. The last shows that nothing slides unless the setting is on.
    ExpectAfterOnePass({
        {{"r", "g", ".", "."}, {".", "r", "g", "."}},
        {{".^", "r^", "g^"}, {"r", "g", "."}},
        {{"r> g> .v", "_ _ ."}, {". r g", "_ _ ."}},
        {{"r rL r r", ". . .X .G"}, {". rL r r", "r . X ."}},
        {{"r> g< ."}, {"r g ."}},
        {{"rM g", ". ."}, {"rM .", ". g"}},
        {{"r .", "g ."}, {"r .", "g ."}},
    });
}

TEST_F(GravityTest, APieceSlidesOnlyWhereNothingCanComeStraight) {
    Settings().SetDiagonalFalling(true);
    // A slide needs a target that no piece can reach from above. In the fourth case the generator
    // over it will deliver one, and in the fifth b is already on its way, so r waits. In the last,
    // B rests on y and blocks the column, so g slides under it.
    ExpectAfterOnePass({
        {{"r .X", "g ."}, {". X", "g r"}},
        {{"r bL", "g ."}, {". bL", "g r"}},
        {{"r b", "g ."}, {"r .", "g b"}},
        {{"r .G", "g ."}, {"r .", "g ."}},
        {{"_ b", "_ .", "r .", "g ."}, {"_ .", "_ b", "r .", "g ."}},
        {{"r B .", "g . .", "b . y"}, {". B B", "r B B", "b g y"}},
    });
}

TEST_F(GravityTest, APieceWaitsAboveACellThatIsAboutToEmpty) {
    Settings().SetDiagonalFalling(true);
    Load({"r _", "g ."});
    // The selected g may soon leave, which would let r fall straight, so r doesn't slide until the
    // selection ends.
    SlotAt({0, 0}).SetIsSelected(true);
    Pass();
    EXPECT_THAT(Picture(), ElementsAre("r _", "g ."));
    SlotAt({0, 0}).SetIsSelected(false);
    Pass();
    EXPECT_THAT(Picture(), ElementsAre(". _", "g r"));
}

TEST_F(GravityTest, EveryAttemptDrawsAndTheDrawPicksTheSide) {
    Settings().SetDiagonalFalling(true);
    for (int seed = 0; seed < 8; ++seed) {
        const auto level = Draw({"_ rL _", ". gL ."});
        level->SetSeed(seed);
        LoadLevel(level);
        SlotAt({1, 1}).RemoveAllBlockers();
        // A copy taken before the pass, so it repeats the same draws. The pass takes two: one that
        // doesn't affect the result and one that picks the side, 0 for right. The last check
        // proves that no further number was taken, as this would shift later random results.
        RandomGenerator twin = GetBoard().GetRandomGenerator();
        Pass();
        twin.Next(0, 1);
        EXPECT_EQ(Picture()[1], twin.Next(0, 2) == 0 ? ". gL r" : "r gL .");
        EXPECT_EQ(GetBoard().GetRandomGenerator().Next(), twin.Next());
    }
}

TEST_F(GravityTest, ABigPieceFallsAsOneBlockTheWayMostOfItsCellsDo) {
    // A big piece needs all the cells ahead of it: one r or one missing cell below stops it. In
    // the fourth case three of its cells pull right and one down, so the whole piece goes right.
    ExpectAfterOnePass({
        {{"r g", "B .", ". .", ". ."}, {". .", "r g", "B B", "B B"}},
        {{"B .", ". .", ". r"}, {"B B", "B B", ". r"}},
        {{"B .", ". .", ". _"}, {"B B", "B B", ". _"}},
        {{"B> .> .", ".> .v ."}, {". B B", ". B B"}},
        {{"B . _", ". . _", ". r> g<"}, {"B B _", "B B _", ". r g"}},
    });
}

TEST_F(GravityTest, PiecesFallThroughALinkAndMatchWhereTheyLand) {
    Load({"r _ _ _", "_ . _ _", "_ . r r"});
    // The link makes (1, 1) the cell below (0, 2). The red falls on to (1, 0) and completes the
    // line with the two at its right.
    SlotAt({0, 2}).SetNeighbor(Direction::Down, {1, 1}, true);
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". _ _ _", "_ . _ _", "_ . . ."));
}

} // namespace
} // namespace Vesk
