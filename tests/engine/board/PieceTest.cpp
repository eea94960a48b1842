/*
 * Plays small boards through the fixture and checks how pieces resist activation, leave their
 * cells, get replaced, fall, teleport and compare, and how big pieces act as one. A test prepares
 * its kinds, loads a board drawn as text, acts on a slot or piece, then advances time or looks at
 * once. Drawings start with the top row while coordinates count up from the bottom, so {0, 2} is
 * the top left cell of three rows.
 */
#include "engine/board/Piece.h"

#include "engine/board/BigPiece.h"
#include "engine/effects/PieceBehaviour.h"
#include "engine/view/ITransform.h"
#include "tests/fixtures/engine/BoardTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Vesk {
namespace {

using namespace Testing;
using testing::ElementsAre;

/// Answers every way of leaving with a delay of its own.
class Farewell final : public Data::Piece::Behaviour::PieceBehaviour {
public:
    bool OnCollected(Board&, ISlot&, IPiece&, float& delay) const override {
        delay = 0.8f;
        return true;
    }
    float OnReplacedByMatch(Board&, ISlot&, IPiece&, Host::Vector3) const override { return 0.5f; }
    float OnActivated(Board&, ISlot&, IPiece&) const override { return 0.2f; }
};

class PieceTest : public BoardTest {
protected:
    PieceTest() {
        big.SetBigPiece(true);
        big.SetSize({2, 2});
    }

    bool Activate(Vector2Int coords) { return PieceAt(coords).Activate(SlotAt(coords)); }

    // The condition is tested before the first step, so one that already holds gives 0. The cap of
    // 100 turns a condition that stays false into a failed comparison instead of an endless loop.
    int StepsUntil(const std::function<bool()>& condition) {
        int steps = 0;
        for (; !condition() && steps < 100; ++steps) {
            RunSteps();
        }
        return steps;
    }

    PieceType& big = AddPieceKind('B');
    std::shared_ptr<TimedEffect> effect = std::make_shared<TimedEffect>(0.5f);
};

// The 0.12 s come to three frames: a direct activation is refused after two and accepted after the
// third. The match and the collector act while that protection still runs, and the empty board at
// the end shows that both got through.
TEST_F(PieceTest, ProtectionCountsFramesAndYieldsToMatchesAndCollectors) {
    Plain().SetProtectionTime(0.12f);
    Load({"r g b"});
    SlotAt({1, 0}).ActivateByMatch(GetBoard(), 1);
    SlotAt({2, 0}).Collect();
    RunFrames(2);
    EXPECT_FALSE(Activate({0, 0}));
    RunFrames(1);
    EXPECT_TRUE(Activate({0, 0}));
    EXPECT_FALSE(Activate({0, 0}));
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". . ."));
}

TEST_F(PieceTest, ItStaysForTheDelayOfTheFirstWayOfLeavingThatApplies) {
    Plain().SetBehaviours({std::make_shared<Farewell>()});
    const struct {
        bool collected, makesSpecial;
        int steps;
    } cases[] = {{true, true, 15}, {false, true, 9}, {false, false, 3}};
    // The delays of 0.8, 0.5 and 0.2 s lie 0.3 s apart and the expected counts six steps apart, so
    // a step is worth 0.05 s. The first case sets both marks, and being collected wins.
    for (const auto& [collected, makesSpecial, steps] : cases) {
        Load({"r g"});
        PieceAt({0, 0}).SetCollectedByObjective(collected);
        PieceAt({0, 0}).SetReplacementPieceSlot(makesSpecial ? &SlotAt({1, 0}) : nullptr);
        Activate({0, 0});
        EXPECT_EQ(StepsUntil([&] { return SlotAt({0, 0}).GetPiece() == nullptr; }), steps);
    }
}

TEST_F(PieceTest, ASpecialLeavesItsCellWhileItsEffectsRunOneAfterTheOther) {
    Special().SetEffects({effect, effect});
    Special().SetClearSlotDelay(0.2f);
    Load({"rS"});
    // Holding the piece keeps it reachable after it has left its cell, and lets the final count of
    // 1 prove that nothing else still owns it.
    const auto piece = Support::Shared(&PieceAt({0, 0}));
    Activate({0, 0});
    RunSteps(3);
    EXPECT_THAT(Picture(), ElementsAre("."));
    EXPECT_FALSE(piece->View()->IsActive());
    EXPECT_EQ(effect->calls.size(), 1u);
    RunUntilIdle();
    EXPECT_EQ(effect->calls.size(), 2u);
    EXPECT_FALSE(piece->View());
    EXPECT_EQ(piece.use_count(), 1);
}

TEST_F(PieceTest, AReplacementSparesAPieceThatHasTakenTheCell) {
    Plain().SetReplacementPiece(&Special());
    Load({"r g"});
    Activate({0, 0});
    Activate({1, 0});
    // Both pieces are already on their way out when this cell gets a new one. The pending
    // replacement has to be dropped here, or a special would overwrite the fresh b.
    GetBoard().ChangePieceColor(SlotAt({1, 0}), 2);
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre("rS b"));
}

TEST_F(PieceTest, ANewPieceTakesOverTheLayersUnlessTheCellRefusesIt) {
    AddBlockerKind('P').SetPieceBlocker(true);
    AddBlockerKind('X').SetBlockContainPiece(true);
    Load({"rP X"});
    // P sits on the piece, so it has to change hands: it stays undisposed and its view moves under
    // that of the new piece. X keeps pieces out, so the replacement in its cell changes nothing.
    GetBoard().ChangePieceColor(SlotAt({0, 0}), 1);
    GetBoard().ReplacePieceWithType(SlotAt({1, 0}), Special(), 0, true);
    EXPECT_THAT(Picture(), ElementsAre("gP X"));
    EXPECT_FALSE(TopBlockerAt({0, 0}).IsDisposed());
    EXPECT_EQ(TopBlockerAt({0, 0}).View()->Parent(), PieceAt({0, 0}).View());
}

TEST_F(PieceTest, AFallSpeedsUpLandsOnceAndEndsInTheCentre) {
    Settings().SetBounceEasing({{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}});
    Load({"r", ".", "."});
    IPiece& piece = PieceAt({0, 2});
    EventLog log;
    log.Watch(Events().Slot.Stabilized, "landed");
    RunSteps();
    EXPECT_EQ(StepsUntil([&] { return SlotAt({0, 0}).GetPiece() != nullptr; }), 9);
    // The bottom cell owns the piece after nine steps, yet the fall lasts six more: holding a cell
    // and having landed are separate states.
    EXPECT_EQ(StepsUntil([&] { return !piece.IsFalling(); }), 6);
    EXPECT_THAT(log.Take(), ElementsAre("landed 0,0"));
    RunSeconds(0.3f);
    EXPECT_LT(piece.View()->LocalPosition().y, -0.1f);
    ASSERT_TRUE(RunUntil([&] { return !piece.IsBouncing(); }));
    EXPECT_NEAR(piece.View()->LocalPosition().y, 0.0f, 0.01f);
}

TEST_F(PieceTest, ATeleportShrinksWhereItWasAndGrowsWhereItGoes) {
    Load({"r ."});
    IPiece& piece = PieceAt({0, 0});
    SlotAt({0, 0}).SetNeighbor(Direction::Down, {1, 0}, true);
    GetBoard().FallSlotContentToSlot(SlotAt({0, 0}), SlotAt({1, 0}), Direction::Down);
    RunSeconds(0.1f);
    EXPECT_NEAR(piece.View()->Scale().x, 0.5f, 0.2f);
    EXPECT_EQ(piece.View()->Position(), GetBoard().GetSlotPosition({0, 0}));
    RunUntilIdle();
    EXPECT_EQ(piece.View()->Scale().x, 1.0f);
    EXPECT_EQ(piece.View()->Position(), GetBoard().GetSlotPosition({1, 0}));
}

TEST_F(PieceTest, ValueEqualityIgnoresPlaceAndPart) {
    Load({"B . r r", ". . g rS"});
    EXPECT_TRUE(PieceAt({2, 1}).Equals(PieceAt({3, 1})));
    EXPECT_FALSE(PieceAt({2, 1}).Equals(PieceAt({2, 0})));
    EXPECT_FALSE(PieceAt({2, 1}).Equals(PieceAt({3, 0})));
    // {1, 0} is a covered part whose master stands at {0, 1}, and it still equals a copy of that
    // master. The last piece shares the kind but measures 2 by 1, which is enough to differ.
    EXPECT_TRUE(PieceAt({1, 0}).Equals(*PieceAt({0, 1}).Clone()));
    EXPECT_FALSE(PieceAt({1, 0}).Equals(BigPieceMaster(GetBoard(), &big, {2, 1})));
}

TEST_F(PieceTest, ABigPieceCoversWhatExistsOfItsRectangleAndLeavesAsAWhole) {
    Load({"r g", "_ b"});
    GetBoard().ReplacePieceWithType(SlotAt({0, 1}), big, kNoColor, false);
    EXPECT_THAT(Picture(), ElementsAre("B B", "_ B"));
    const IBigPiece& corner = *PieceAt({1, 0}).AsBigPiece();
    EXPECT_EQ(corner.InternalCoords(), Vector2Int(1, 0));
    EXPECT_EQ(corner.GetPiece(0, 1), &PieceAt({0, 1}));
    // Internal coordinates count from the lower left corner of the rectangle, which puts the
    // master at {0, 1}. That lower left cell does not exist on this board, so code that walks the
    // rectangle must expect null.
    EXPECT_EQ(corner.GetPiece(0, 0), nullptr);
    SlotAt({1, 0}).Collect();
    EXPECT_THAT(Picture(), ElementsAre(". .", "_ ."));
}

TEST_F(PieceTest, AnyPartOfABigPieceFiresItOnceFromTheMaster) {
    big.SetEffects({effect});
    Load({"B .", ". ."});
    EventLog log;
    log.Watch(Events().Piece.Activated, "activated");
    EXPECT_TRUE(Activate({1, 0}));
    EXPECT_FALSE(Activate({0, 0}));
    RunUntilIdle();
    EXPECT_THAT(log.Take(), ElementsAre("activated 0,1"));
    ASSERT_EQ(effect->calls.size(), 1u);
    EXPECT_THAT(effect->calls[0].coords,
                ElementsAre(Vector2Int(0, 0), Vector2Int(0, 1), Vector2Int(1, 0), Vector2Int(1, 1)));
    EXPECT_THAT(Picture(), ElementsAre(". .", ". ."));
}

TEST_F(PieceTest, ABigPieceFallsInOneAndIsReplacedAtItsMaster) {
    Load({"B .", ". .", ". ."});
    RunUntilIdle();
    EXPECT_THAT(Picture(), ElementsAre(". .", "B B", "B B"));
    EXPECT_EQ(PieceAt({0, 1}).View()->Position(), GetBoard().GetSlotPosition({0, 1}));
    // The replacement is set on a covered part, yet K appears at {0, 1}, where the master stands.
    PieceAt({1, 0}).SetReplacementPiece(&AddPieceKind('K'));
    Activate({1, 0});
    EXPECT_THAT(Picture(), ElementsAre(". .", "K .", ". ."));
}

} // namespace
} // namespace Vesk
