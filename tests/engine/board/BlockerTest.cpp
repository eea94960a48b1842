/*
 * Checks how blockers take hits, give way to the next layer, run out of turns and move or vanish
 * with the piece that carries them. A test describes its blocker kinds by letter, loads a board
 * drawn as rows of text, hits cells and compares the drawn board and the event log with what it
 * expects. In a drawing the last row is y = 0, and a cell such as rG is a piece r under a blocker
 * G. Time passes only when a test runs frames, steps or seconds, so protection windows and slow
 * removals can be caught halfway.
 */
#include "engine/board/Blocker.h"

#include "engine/view/ITransform.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

class BlockerTest : public BoardTest {
protected:
    BlockerTest() {
        log.Watch(Events().Blocker.Created, "created");
        log.Watch(Events().Blocker.Destroyed, "destroyed");
    }

    // Hides the fixture's Load and empties the log afterwards, so that tests see only the events
    // that follow loading.
    void Load(const Rows& rows) {
        BoardTest::Load(rows);
        log.Take();
    }

    // Hits whatever blocker is on top of the cell, and returns false when the hit is refused.
    bool Hit(Vector2Int coords) { return TopBlockerAt(coords).Activate(SlotAt(coords), nullptr, kNoColor); }
    // Raises the idling event by hand, so a turn can end without any swap being played.
    void EndMove() { Events().Board.OnStartedIdling(true); }

    BlockerType& Square(char letter, int weight = 1) {
        BlockerType& kind = AddBlockerKind(letter, weight);
        kind.SetMultislot(true);
        kind.SetSize({2, 2});
        return kind;
    }

    BlockerType& OnPiece(char letter) {
        BlockerType& kind = AddBlockerKind(letter);
        kind.SetPieceBlocker(true);
        return kind;
    }

    // One B in a drawing fills four cells; it is drawn in the upper left one and reaches right and
    // down.
    void AddBigKind() {
        PieceType& big = AddPieceKind('B');
        big.SetBigPiece(true);
        big.SetSize({2, 2});
    }

    EventLog log;
};

TEST_F(BlockerTest, EachHitAndEachNewLayerOpensAWindowOfFrames) {
    BlockerType& outer = AddBlockerKind('A');
    outer.SetHits(2);
    outer.SetReplacementBlocker(&AddBlockerKind('B'));
    Load({"A"});
    // The first hit uses up one of A's two, the second brings B, and each opens a window of 30
    // frames: a hit after 29 is refused, one after 30 counts.
    for (const char* after : {"A", "B"}) {
        EXPECT_TRUE(Hit({0, 0}));
        EXPECT_THAT(Picture(), ElementsAre(after));
        RunFrames(29);
        EXPECT_FALSE(Hit({0, 0}));
        RunFrames(1);
    }
    EXPECT_TRUE(Hit({0, 0}));
    EXPECT_THAT(Picture(), ElementsAre("."));
}

TEST_F(BlockerTest, ALargeOneIsProtectedAFrameLongerAndMayBeSoCellByCell) {
    BlockerType& kind = Square('Q');
    // Nine hits are more than the test lands, so the square outlives both rounds.
    kind.SetHits(9);
    for (const bool asOne : {true, false}) {
        kind.SetProtectAllSlots(asOne);
        Load({"Q .", ". ."});
        // Protected cell by cell, the square refuses hits from the moment it is loaded; protected
        // as one, it takes the first hit at once.
        EXPECT_EQ(Hit({0, 0}), asOne);
        RunFrames(30);
        EXPECT_FALSE(Hit({1, 1}));
        RunFrames(1);
        EXPECT_TRUE(Hit({1, 1}));
        // The hit on 1,1 has just counted. As one, that closes the whole square; cell by cell, 1,0
        // is still open.
        EXPECT_EQ(Hit({1, 0}), !asOne);
    }
}

TEST_F(BlockerTest, ALargeOneFiresOnceLeavesEveryCellAndIsReplacedFromItsCorner) {
    const auto effect = std::make_shared<TimedEffect>();
    BlockerType& kind = Square('Q');
    kind.SetEffects({effect});
    kind.SetReplacementBlocker(&Square('R'));
    AddBlockerKind('L', 2).SetBlocking(true);
    Load({"Q .", ". L"});
    // L lies over the cell 1,0 only, yet while it is there the square refuses a hit on another
    // cell too. The hit on 1,0 removes L, and then 0,0 can be hit.
    EXPECT_FALSE(Hit({0, 0}));
    EXPECT_TRUE(Hit({1, 0}));
    EXPECT_TRUE(Hit({0, 0}));
    EXPECT_THAT(Picture(), ElementsAre("R R", "R R"));
    ASSERT_EQ(effect->calls.size(), 1u);
    // The cells come column by column, each from the top down.
    EXPECT_THAT(effect->calls[0].coords,
                ElementsAre(Vector2Int(0, 1), Vector2Int(0, 0), Vector2Int(1, 1), Vector2Int(1, 0)));
    // A blocker counts once in TypeCount, however many cells it covers.
    EXPECT_EQ(GetBoard().TypeCount(kind), 0);
    EXPECT_EQ(GetBoard().TypeCount(*kind.ReplacementBlocker()), 1);
}

TEST_F(BlockerTest, TurnsRunDownOnlyOnTopAndThenClearEveryCell) {
    Square('Q').SetLifeTurns(2);
    AddBlockerKind('L', 2);
    Load({"QL .", ". ."});
    // L still covers one cell of the square here, so this turn does not count for it.
    EndMove();
    Hit({0, 1});
    Events().Board.OnStartedIdling(false);
    Events().Board.OnDestabilized(true, true);
    EndMove();
    EXPECT_THAT(Picture(), ElementsAre("Q Q", "Q Q"));
    // The square lasts through the second EndMove and goes at this event, from all four cells,
    // although L had covered just one.
    Events().Board.OnDestabilized(true, false);
    EXPECT_THAT(Picture(), ElementsAre(". .", ". ."));
}

TEST_F(BlockerTest, ALayerOfTheSameChainGrowsInPlaceOfTheOld) {
    BlockerType& thick = AddBlockerKind('A');
    thick.SetReplacementBlocker(&AddBlockerKind('B'));
    AddBlockerKind('X').SetBlockContainPiece(true);
    Load({"rB gX"});
    // A leads to B, so both belong to one chain: A takes the place of B and the piece r stays,
    // despite the method's name. The g drawn under X is missing from the picture because X shares
    // its cell with no piece.
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), thick);
    EXPECT_THAT(Picture(), ElementsAre("rA X"));
    EXPECT_THAT(log.Take(), ElementsAre("destroyed 0,0", "created 0,0"));
}

TEST_F(BlockerTest, AShieldHoldsItsPieceUntilItHasGoneAndGoesOnlyOnce) {
    BlockerType& kind = AddBlockerKind('G');
    kind.SetProtectsPiece(true);
    kind.SetDestroyByMatch(true);
    kind.SetBehaviours({std::make_shared<SlowRemoval>(0.3f), std::make_shared<SlowRemoval>(0.5f)});
    Load({"rG"});
    SlotAt({0, 0}).ActivateByMatch(GetBoard(), 0);
    // The match has already started the removal; this second activation must not start another,
    // hence the single event in the log.
    TopBlockerAt({0, 0}).ForceActivate(SlotAt({0, 0}), false, false);
    RunSteps(8);
    EXPECT_THAT(Picture(), ElementsAre("rG"));
    EXPECT_FALSE(SlotAt({0, 0}).CanBeSwapped());
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre("r"));
    EXPECT_TRUE(SlotAt({0, 0}).CanBeSwapped());
    EXPECT_THAT(log.Take(), ElementsAre("destroyed 0,0"));
}

TEST_F(BlockerTest, ASlowRemovalFollowsThePieceThatCarriesIt) {
    BlockerType& kind = OnPiece('P');
    kind.SetBehaviours({std::make_shared<SlowRemoval>(0.5f)});
    kind.SetReplacementBlocker(&OnPiece('Q'));
    Load({"rP g"});
    Hit({0, 0});
    // The swap takes 0.1 s and the removal 0.5 s, so the piece is in its new cell when P goes, and
    // both events name 1,0.
    GetBoard().ForceSwapSlots(SlotAt({0, 0}), SlotAt({1, 0}), 0.1f);
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre("g rQ"));
    EXPECT_THAT(log.Take(), ElementsAre("destroyed 1,0", "created 1,0"));
}

TEST_F(BlockerTest, LayersGoWithTheirPieceAndOneThatWasHitStillCounts) {
    BlockerType& kind = OnPiece('P');
    kind.SetBehaviours({std::make_shared<SlowRemoval>(0.5f)});
    kind.SetLifeTurns(1);
    Load({"rP gP"});
    // Held here so that its turns can be read after it has left the board.
    const auto untouched = Support::Shared(&TopBlockerAt({1, 0}));
    Hit({0, 0});
    SlotAt({0, 0}).DestroyPiece();
    SlotAt({1, 0}).DestroyPiece();
    // The layer that was never hit has gone with its piece: it raises no event and loses no turn.
    EndMove();
    RunUntilIdle();
    EXPECT_EQ(untouched->RemainingTurns(), 1);
    EXPECT_EQ(GetBoard().TypeCount(kind), 0);
    EXPECT_THAT(log.Take(), ElementsAre("destroyed 0,0"));
}

TEST_F(BlockerTest, ATypelessPieceCarriesALayerForAsLongAsItLasts) {
    OnPiece('P');
    Load({"P"});
    // P needs a piece to sit on and none is drawn, so it gets one without a type, which disappears
    // together with the layer.
    EXPECT_EQ(PieceAt({0, 0}).Type(), nullptr);
    EXPECT_EQ(TopBlockerAt({0, 0}).View()->Parent(), PieceAt({0, 0}).View());
    Hit({0, 0});
    EXPECT_EQ(SlotAt({0, 0}).GetPiece(), nullptr);
}

TEST_F(BlockerTest, OneThatFindsNoPlaceDisposesItself) {
    BlockerType& refused = OnPiece('P');
    BlockerType& large = Square('Q');
    AddBlockerKind('X').SetBlockContainPiece(true);
    Load({"X ."});
    // X lets no piece into its cell, so P has nothing to sit on; the 2 by 2 square below cannot
    // fit on a board one row high.
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), refused);
    Blocker::Create(Data::Blocker::BlockerData(large, {1, 1}), GetBoard())->AddToSlot(SlotAt({1, 0}));
    EXPECT_EQ(GetBoard().TypeCount(refused) + GetBoard().TypeCount(large), 0);
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(BlockerTest, ABigPieceShowsItsLayersAndOutlivesThem) {
    AddBigKind();
    BlockerType& outer = Square('Q');
    outer.SetPieceBlocker(true);
    outer.SetReplacementBlocker(&OnPiece('P'));
    Load({"BQ .", ". ."});
    EXPECT_THAT(Picture(), ElementsAre("BQ BQ", "BQ BQ"));
    // The layer's view hangs on the piece in the upper left cell, whichever cell is asked.
    EXPECT_EQ(TopBlockerAt({1, 0}).View()->Parent(), PieceAt({0, 1}).View());
    Hit({1, 0});
    // P is not declared large, but the big piece carries it, so it shows in all four cells.
    EXPECT_THAT(Picture(), ElementsAre("BP BP", "BP BP"));
}

TEST_F(BlockerTest, ABigCarrierIsRenewedOnlyForALayerThatFollows) {
    AddBigKind();
    BlockerType& outer = OnPiece('A');
    BlockerType& inner = OnPiece('C');
    outer.SetBlockContainPiece(true);
    inner.SetBlockContainPiece(true);
    outer.SetReplacementBlocker(&inner);
    Load({"BA .", ". ."});
    Hit({1, 0});
    EXPECT_THAT(Picture(), ElementsAre("C C", "C C"));

    Load({"BA .", ". ."});
    // Forced away like this, A is not followed by C, and no cell keeps a piece.
    TopBlockerAt({1, 0}).ForceActivate(SlotAt({1, 0}), false, false);
    EXPECT_THAT(GetBoard().GetActiveSlots(), testing::Each(testing::Property(&ISlot::GetPiece, nullptr)));
}

TEST_F(BlockerTest, RelocationMovesTheWholeShapeAndSlidesItsView) {
    Square('Q');
    Load({"Q . .", ". . ."});
    IBlocker& blocker = TopBlockerAt({0, 0});
    bool arrived = false;
    // The cells change hands at once, while the view takes 0.3 s: after 0.2 s the callback has not
    // run, after 0.4 s it has. The old and new shapes overlap in column 1.
    blocker.RelocateTo(SlotAt({1, 1}), 0.3f, [&] { arrived = true; });
    EXPECT_THAT(Picture(), ElementsAre(". Q Q", ". Q Q"));
    RunSeconds(0.2f);
    EXPECT_FALSE(arrived);
    RunSeconds(0.2f);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(blocker.View()->Position(), GetBoard().GetSlotPosition({1, 1}));
}

} // namespace
} // namespace Vesk
