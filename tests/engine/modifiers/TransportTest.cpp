/*
 * Checks the two modifiers that carry pieces between cells, belts and teleports, by comparing
 * printed boards before and after. A belt shifts its pieces by one cell when a move ends and
 * brings the tail's piece round to the head; a teleport passes on a piece that reaches it whenever
 * its exit is open. Both also have their views compared as picture number and angle.
 */
#include "engine/modifiers/Teleport.h"
#include "tests/engine/modifiers/ModifierTest.h"

namespace Testing {
namespace {

using namespace Vesk;

class ConveyorTest : public ModifierTest {
protected:
    ConveyorTest() {
        Place('H', "ConveyorBelt", R"("direction": "Right", "headTail": 0)");
        Place('R', "ConveyorBelt", R"("direction": "Right")");
        Place('U', "ConveyorBelt", R"("direction": "Up")");
        Place('T', "ConveyorBelt", R"("direction": "Right", "headTail": 2)");
    }

    Rows AfterAMove(const Rows& rows) {
        Load(rows);
        EndMove();
        RunSteps(20);
        return Picture();
    }
};

TEST_F(ConveyorTest, CarriesAllItsPiecesOrNone) {
    AddBlockerKind('L').SetBlockSwap(true);
    EXPECT_EQ(AfterAMove({"rH gR bR yT"}), Rows{"y r g b"});
    EXPECT_EQ(PieceAt({0, 0}).View()->Position(), SlotAt({0, 0}).View()->Position());
    // Empty cells travel like pieces, so y comes round from the tail to the head and the rest
    // stays empty. In the next row the blocker on one cell holds back the whole belt.
    EXPECT_EQ(AfterAMove({"H R R yT"}), Rows{"y . . ."});
    EXPECT_EQ(AfterAMove({"rH gR RL T"}), Rows{"r g L ."});
    EXPECT_EQ(AfterAMove({"rH gR b"}), Rows{"r g b"}) << "a belt without a tail must not bury a piece";
}

TEST_F(ConveyorTest, MovesOnceForASwapAndWhatItLinesUpMatches) {
    Load({"_ _ _ _ g g y g", "r r bH rT _ _ _ _"});
    ASSERT_TRUE(Swap({7, 1}, Direction::Left));
    RunSteps(60);
    // The swap clears three g above, and the belt's step turns "r r b r" into "r r r b", which
    // clears the r as well. A second step for that cascade would have brought b back to cell 2.
    EXPECT_EQ(Picture(), (Rows{"_ _ _ _ . . . y", ". . . b _ _ _ _"}));
}

TEST_F(ConveyorTest, MovesAtOnceForAMoveOnABusyBoardAndNeverForABooster) {
    Load({"rH gR bT"});
    Events().Board.OnDestabilized(false, false);
    Events().Board.OnDestabilized(true, true);
    // The board is not run between these events, so the last picture shows that the pieces change
    // cells within the event itself.
    EXPECT_EQ(Picture(), Rows{"r g b"});
    Events().Board.OnDestabilized(true, false);
    EXPECT_EQ(Picture(), Rows{"b r g"});
}

TEST_F(ConveyorTest, DrawsEndsStraightsAndCorners) {
    Load({". . R T", "H R U ."});
    const std::pair<Vector2Int, std::string> looks[] = {
        {{0, 0}, "2@270"}, {{1, 0}, "0@90"}, {{2, 0}, "1@90"}, {{2, 1}, "1@270"}, {{3, 1}, "2@90"}};
    for (const auto& [coords, look] : looks) {
        EXPECT_EQ(Look(ModifierAt(coords)->GetView(SlotAt(coords))), look);
    }
}

using TeleportTest = ModifierTest;

TEST_F(TeleportTest, SendsPiecesToItsExitUnlessThatIsBlocked) {
    BlockerType& crate = AddBlockerKind('X');
    crate.SetBlockContainPiece(true);
    crate.SetDestroyBySpecial(true);
    Place('T', "Teleport", R"("destinationOffset": [1, -1])");
    Load({"rT .", ". .", ". ."});
    RunUntilIdle();
    // The exit is (1, 1), one right and one down from the teleport, and r falls on from there to
    // the bottom.
    EXPECT_EQ(Picture(), (Rows{". .", ". .", ". r"}));

    Load({"g .", "r .", "T .", ". X"});
    RunUntilIdle();
    // With X in the exit, r falls through the teleport's cell to the bottom and g comes to rest on
    // that cell. It leaves once X is struck.
    EXPECT_EQ(Picture(), (Rows{". .", ". .", "g .", "r X"}));
    Strike({1, 0});
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{". .", ". .", ". .", "r g"}));
}

TEST_F(TeleportTest, DrawsBothEndsUnlessInvisibleAndNeedsACellToLeadTo) {
    Place('T', "Teleport", R"("destinationOffset": [1, 0])");
    Place('I', "Teleport", R"("destinationOffset": [1, 0], "invisible": true)");
    Load({"T > I T"});
    EXPECT_EQ(Look(ModifierAt({0, 0})->GetView(SlotAt({0, 0}))), "0@0");
    const ViewRef exit = ModifierAt({0, 0})->GetView(SlotAt({1, 0}));
    EXPECT_EQ(Look(exit), "1@90");
    EXPECT_FALSE(ModifierAt({2, 0})->GetView(SlotAt({2, 0})));
    // The last teleport would lead to a cell beyond the board and is dropped at load.
    EXPECT_EQ(ModifierAt({3, 0}), nullptr);

    SlotAt({0, 0}).RemoveAllModifiers();
    EXPECT_FALSE(exit->IsActive());
}

} // namespace
} // namespace Testing
