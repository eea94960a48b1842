/*
 * Plays moves on small drawn boards: swaps, forced swaps, special pieces, combinations, double
 * taps and reshuffles. A swap returns at once, and its matches, falls and effects follow as time
 * is run, so tests look at the board both during a move and after it has come to rest. The shared
 * log records cells being left and settled, and the shared effect records where and with which
 * colours specials fire. In a drawing the last row is y = 0, and r, g, b and y are the colours 0
 * to 3.
 */
#include "engine/view/ITransform.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;

class MovesTest : public BoardTest {
protected:
    MovesTest() {
        log.Watch(Events().Slot.Destabilized, "left");
        log.Watch(Events().Slot.Stabilized, "settled");
        log.Watch(Events().Board.MadeValidSwap, "swapped");
    }

    void Load(const Rows& rows) {
        BoardTest::Load(rows);
        log.Take();
    }

    // Kinds made here share one effect, so its list of calls covers them all and has to be cleared
    // between cases.
    PieceType& Firing(char letter) {
        PieceType& kind = AddPieceKind(letter);
        kind.SetEffects({effect});
        return kind;
    }

    // A piece at rest hangs on the view of its own cell with no offset; a wrong parent or a
    // leftover offset means a movement was not finished.
    void ExpectViewsInPlace() {
        for (const ISlot* slot : GetBoard().GetSlotsWithPiece(nullptr, kNoColor, false, false, false)) {
            EXPECT_EQ(slot->GetPiece()->View()->Parent(), slot->View());
            EXPECT_EQ(slot->GetPiece()->View()->LocalPosition(), Host::Vector3(0.0f));
        }
    }

    EventLog log;
    std::shared_ptr<TimedEffect> effect = std::make_shared<TimedEffect>();
};

TEST_F(MovesTest, FourInARowLeavesASpecialWhereThePieceMoved) {
    Load({"g b r g", "r r b r"});
    RunFrames();
    // The r from above completes r r r r. The special appears at 2,0, where that piece arrived,
    // and the pieces above the three emptied cells fall by one.
    EXPECT_TRUE(Swap({2, 1}, Direction::Down));
    EXPECT_THAT(log.Take(), ElementsAre("left 2,1", "left 2,0", "swapped"));
    EXPECT_TRUE(SlotAt({0, 0}).IsMatched());
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". . b .", "g b rS g"));
    EXPECT_FALSE(SlotAt({0, 0}).IsMatched());
}

TEST_F(MovesTest, ASwapCompletesOnABoardWithoutAView) {
    // With no view there is no animation to wait for, and the swap must still complete and match.
    LoadLevel(Draw({"r r g r"}), false);
    EXPECT_TRUE(Swap({3, 0}, Direction::Left));
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". . . g"));
}

TEST_F(MovesTest, ASwapWithoutAMatchGoesThereAndBack) {
    Settings().SetSwapOnEmptySlots(true);
    // Two pieces, then an empty cell on either side: the setting above allows such swaps, but none
    // of them makes a match.
    for (const char* row : {"r g", "r .", ". g"}) {
        SCOPED_TRACE(row);
        Load({row});
        EXPECT_FALSE(Swap({0, 0}, Direction::Right));
        RunSeconds(0.5f);
        // After half a second the pieces are still on their way. The log then shows both cells
        // settling, with no cell left and no valid swap.
        EXPECT_TRUE(GetBoard().FindMovingPieces());
        RunUntilIdle();
        EXPECT_THAT(log.Take(), ElementsAre("settled 0,0", "settled 1,0"));
        EXPECT_THAT(Picture(), ElementsAre(row));
        ExpectViewsInPlace();
    }
}

TEST_F(MovesTest, AnEmptyCellTakesNoPartUnlessTheSettingsSaySo) {
    Load({"r r . r"});
    EXPECT_FALSE(Swap({3, 0}, Direction::Left));
    EXPECT_FALSE(GetBoard().ForceSwapSlots(SlotAt({3, 0}), SlotAt({2, 0}), 0.1f));
    EXPECT_FALSE(GetBoard().FindMovingPieces());
    // With the setting on, the last r moves into the gap, completes r r r r's missing third place
    // and all three vanish.
    Settings().SetSwapOnEmptySlots(true);
    EXPECT_TRUE(Swap({3, 0}, Direction::Left));
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". . . ."));
}

TEST_F(MovesTest, AForcedSwapNeedsNoMatchAndMakesNoneOutOfTheOldColours) {
    Load({"r r b b", "g b y g"});
    EXPECT_TRUE(GetBoard().ForceSwapSlots(SlotAt({1, 1}), SlotAt({1, 0}), 0.1f));
    RunUntilIdle();
    // The b rises and completes b b b in the top row, while the r that went down has no equal
    // neighbours and stays. The colours count as they are after the swap.
    EXPECT_THAT(Picture(), ElementsAre("r . . .", "g r y g"));
}

TEST_F(MovesTest, ASpecialFiresWhereItArrivesWithItsPartnersColour) {
    Firing('A').SetActivateOnSwap(true);
    Firing('C').SetActivateOnSwapWithColor(true);
    const struct {
        const char* row;
        int firesAt;
        bool settlesFirst;
    } cases[] = {{"A y", 1, true}, {"y A", 0, true}, {"C y", 1, false}, {"y C", 0, false}};
    for (const auto& [row, firesAt, settlesFirst] : cases) {
        SCOPED_TRACE(row);
        effect->calls.clear();
        Load({row});
        EXPECT_TRUE(Swap({0, 0}, Direction::Right));
        // Drops the events of the swap itself, so that only cells settling before the effect fires
        // are counted.
        log.Take();
        ASSERT_TRUE(RunUntil([&] { return !effect->calls.empty(); }));
        EXPECT_EQ(effect->calls[0].targetColor, 3);
        EXPECT_THAT(effect->calls[0].coords, ElementsAre(Vector2Int(firesAt, 0)));
        // A waits until both cells have settled, while C fires before either has.
        EXPECT_EQ(log.Take().size(), settlesFirst ? 2u : 0u);
    }
    Load({"C C"});
    // C takes its colour from its partner, and another C has none to give.
    EXPECT_FALSE(Swap({0, 0}, Direction::Right));
}

TEST_F(MovesTest, TwoSpecialsCombineInTheTargetCellAndBreakWhatAMatchBreaks) {
    PieceType& combined = Firing('X');
    combined.SetColored(true);
    PieceType& heavy = AddPieceKind('H');
    heavy.SetColored(true);
    // The kind with the greater colour weight gives the combination its colour; otherwise the
    // piece that was moved does.
    heavy.SetColorWeight(1);
    for (const PieceType* partner : {&Special(), &heavy, &AddPieceKind('C')}) {
        AddCombination(Special(), *partner, combined);
    }
    AddBlockerKind('I').SetDestroyByMatch(true);
    const struct {
        const char* row;
        int color, targetColor;
    } cases[] = {{"gSI bSI", 1, 2}, {"gSI bHI", 2, 1}, {"gSI CI", kNoColor, 1}};
    for (const auto& [row, color, targetColor] : cases) {
        SCOPED_TRACE(row);
        effect->calls.clear();
        Load({row});
        EXPECT_TRUE(Swap({0, 0}, Direction::Right));
        // The combination is already under way, so the same two cells must not offer it again.
        EXPECT_FALSE(GetBoard().WillCreateCombination(SlotAt({0, 0}), SlotAt({1, 0})));
        RunUntilIdle();
        ASSERT_EQ(effect->calls.size(), 1u);
        EXPECT_EQ(effect->calls[0].color, color);
        EXPECT_EQ(effect->calls[0].targetColor, targetColor);
        EXPECT_THAT(effect->calls[0].coords, ElementsAre(Vector2Int(1, 0)));
        EXPECT_THAT(Picture(), ElementsAre(". ."));
    }
}

TEST_F(MovesTest, ADoubleTapFiresOnlyAFreeSpecial) {
    Firing('T').SetActivateOnDoubleTap(true);
    AddBlockerKind('L').SetBlockSwap(true);
    Load({"T TL r ."});
    for (int x = 0; x < 4; ++x) {
        // Only the free T fires; the locked one, the plain piece and the empty cell all refuse.
        EXPECT_EQ(GetBoard().DoubleTapSlot(SlotAt({x, 0})), x == 0);
    }
    EXPECT_EQ(effect->calls.size(), 1u);
}

TEST_F(MovesTest, APieceThatIsFreedMatches) {
    AddBlockerKind('L').SetBlockMatch(true);
    Load({"r rL r"});
    // Removing the lock is enough to start the match, without a swap.
    TopBlockerAt({1, 0}).Activate(SlotAt({1, 0}), nullptr, kNoColor);
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". . ."));
}

TEST_F(MovesTest, AReshuffleDealsTheMovablePiecesIntoAPlayableBoard) {
    AddBlockerKind('L').SetBlockSwap(true);
    const Rows stuck{"r g b y", "b y r g", "r g b yL", "bS y r g"};
    Load(stuck);
    // The board must really have no move left, or the check after the reshuffle would prove
    // nothing.
    ASSERT_FALSE(GetBoard().AvailableMatchFinder().HasAvailableMatches(false));
    ASSERT_TRUE(GetBoard().Reshuffle(true));
    const Rows dealt = Picture();
    EXPECT_TRUE(GetBoard().AvailableMatchFinder().HasAvailableMatches(false));
    EXPECT_TRUE(IsSpecial({0, 0}));
    // The locked y keeps its cell, and the special in the corner is still a special.
    EXPECT_EQ(SlotAt({3, 1}).Color(), 3);
    for (int color = 0; color < 4; ++color) {
        // Pieces are only moved around, so each colour still has the four it started with.
        EXPECT_EQ(GetBoard().GetSlotsWithPiece(nullptr, color, true, true, false).size(), 4u);
    }
    RunSeconds(1.1f);
    ExpectViewsInPlace();

    Load(stuck);
    GetBoard().Reshuffle(false);
    // Reloading restores the random sequence, and the flag does not affect how the pieces are
    // dealt.
    EXPECT_EQ(Picture(), dealt);
}

TEST_F(MovesTest, AFailedReshuffleTriesTwentyTimesAndPutsEveryPieceBack) {
    // Neither row can be dealt well: four different colours never make a move, and five r split by
    // one g always hold a run of at least three, which is a match already.
    for (const char* row : {"r g b y", "r r g r r r"}) {
        Load({row});
        std::vector<IPiece*> before;
        std::ranges::transform(GetBoard().GetActiveSlots(), std::back_inserter(before), &ISlot::GetPiece);
        // A copy, which stays at the state before the reshuffle while the board's own generator
        // moves on.
        RandomGenerator twin = GetBoard().GetRandomGenerator();

        EXPECT_FALSE(GetBoard().Reshuffle(true));
        for (int x = 0; x < std::ssize(before); ++x) {
            // Compares the piece objects, not their looks, so an exchange of two equal r would be
            // noticed.
            EXPECT_EQ(SlotAt({x, 0}).GetPiece(), before[x]);
        }
        // Each attempt draws once per piece: 80 draws for four pieces and 120 for six. After as
        // many, the copy must agree with the board's generator on the next number.
        for (std::size_t draw = 0; draw < 20 * before.size(); ++draw) {
            twin.Next();
        }
        EXPECT_EQ(GetBoard().GetRandomGenerator().Next(), twin.Next());
    }
}

} // namespace
} // namespace Vesk
