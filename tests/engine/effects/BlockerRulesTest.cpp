/*
 * Checks the rules that blockers follow on the board: cages, chains, growth, jumps, pens, walls,
 * towels and cannons. Each test configures kinds from JSON, loads a board drawn in letters, acts
 * through moves, strikes or raised events, and mostly compares a picture of the result. MakeMove
 * stands for a player's move that strikes the given cells, which is what growth and other
 * turn-based behaviour waits for. Where chance plays a part, the layout leaves one outcome or the
 * test checks what the outcomes have in common.
 */
#include "tests/engine/effects/EffectsTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using BlockerRulesTest = WithEffects<BoardTest>;
using BlockerLevelTest = WithEffects<LevelTest>;

TEST_F(BlockerRulesTest, ACageCollectsOnlyTheListedPiece) {
    AddPieceKind('A').SetIndestructible(true);
    BlockerType& cage = AddLayer('C');
    cage.SetProtectsPiece(true);
    Give(cage, "AutoCollect", R"("collectablePieces": ["Pieces/A"])");
    Load({"AC rC"});

    // Both cages go. 'A' is on the list and is collected although indestructible, while 'r' was
    // protected from the strike and is merely set free.
    MakeMove({{0, 0}, {1, 0}});
    EXPECT_EQ(Picture(), Rows{". r"});
}

TEST_F(BlockerRulesTest, ADestroyedCageLingersAndItsPieceHangsOnEvenLonger) {
    BlockerType& cage = AddLayer('C');
    cage.SetProtectsPiece(true);
    cage.SetBlockGravity(true);
    Give(cage, "DelayedDestructionBehaviour", R"("delay": 0.5)");
    Give(cage, "BlockGravityAfterDestroy", R"("duration": 1)");
    Load({"rC", "."});

    // The cage keeps its cell for 0.5, beyond the first 5 steps. After 15 it is gone, but the
    // duration of 1 still holds the piece up.
    Strike({0, 1});
    RunSteps(5);
    EXPECT_EQ(Picture(), (Rows{"rC", "."}));
    RunSteps(10);
    EXPECT_EQ(Picture(), (Rows{"r", "."}));
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{".", "r"}));
}

TEST_F(BlockerRulesTest, APieceThatFallsIntoAFrozenCellWaitsThere) {
    BlockerType& crate = AddLayer('C');
    crate.SetBlockContainPiece(true);
    Give(crate, "BlockGravityAfterDestroy", R"("duration": 3)");
    Load({"r", "C", "."});

    Strike({0, 1});
    // With the crate gone the piece can enter the middle cell, but at 2.5 of 3 seconds gravity
    // there is still blocked.
    RunSeconds(2.5f);
    EXPECT_EQ(Picture(), (Rows{".", "r", "."}));
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{".", ".", "r"}));
}

TEST_F(BlockerRulesTest, AChainRunsThroughStraightNeighboursOnly) {
    Give(AddLayer('C'), "ChainDestroy", R"("linkedTypes": ["Blockers/C"])");
    AddLayer('I');
    Load({"C C I C", //
          "C C C ."});

    // The chain takes five linked cells. The 'C' at the right touches (2, 0) by a corner alone,
    // and 'I' is not a linked type.
    MakeMove({{0, 0}});
    EXPECT_EQ(Picture(), (Rows{". . I C", ". . . ."}));
}

TEST_F(BlockerRulesTest, AChainGoesOffOnceWhenItsLastThickLinkIsThin) {
    const auto effect = std::make_shared<TimedEffect>();
    BlockerType& thin = AddLayer('1');
    thin.SetEffects({effect});
    AddLayer('2').SetReplacementBlocker(&thin);
    Give(thin, "ChainDestroyIfAdjacentsCanDestroy", R"("linkedTypes": ["Blockers/1", "Blockers/2"])");
    Load({"1 1 2 2"});

    // The strike on column 0 destroys nothing as long as a linked '2' remains. When the last one
    // has turned thin the chain goes off after a delay, and four effect calls for four cells mean
    // that none fires twice.
    MakeMove({{0, 0}, {2, 0}});
    EXPECT_EQ(Picture(), Rows{"1 1 1 2"});
    Strike({3, 0});
    RunSteps(10);
    EXPECT_EQ(Picture(), Rows{"1 1 1 1"});
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". . . ."});
    EXPECT_EQ(effect->calls.size(), 4u);
}

/// Moss, which is thin as 'm' and thick as 'M'.
class GrowingTest : public BlockerRulesTest {
protected:
    // Runs after the members below are initialised, so both references are already bound.
    GrowingTest() { thick.SetReplacementBlocker(&thin); }

    BlockerType& thin = AddLayer('m');
    BlockerType& thick = AddLayer('M');
};

TEST_F(GrowingTest, GrowsAfterEveryMoveThatCostItNothing) {
    Give(thin, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 2)");
    Load({"m . . . . . . m"});

    // Each end has one free neighbour for the two actions, so nothing is left to chance. The next
    // move costs one and brings no growth, 4 - 1 = 3; the one after gives 3 + 2 = 5.
    MakeMove();
    EXPECT_EQ(Picture(), Rows{"m m . . . . m m"});
    MakeMove({{0, 0}});
    EXPECT_EQ(CountOf('m'), 3);
    MakeMove();
    EXPECT_EQ(CountOf('m'), 5);

    // A booster is no move.
    Events().Board.OnDestabilized(false, true);
    GetBoard().SetIsIdling(false);
    RunUntilIdle();
    EXPECT_EQ(CountOf('m'), 5);
}

TEST_F(GrowingTest, TheLossesOfOneBoardDoNotReachTheNext) {
    Give(thin, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 1)");
    Give(thick, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 1)");
    // Replacing this board removes an 'm' and an 'M'. Counted as losses, they would keep the next
    // board from growing.
    Load({"m M"});
    Load({"m ."});

    MakeMove();
    EXPECT_EQ(Picture(), Rows{"m m"});
}

TEST_F(GrowingTest, AnIndependentOneGrowsDespiteALossButNotFromUnderACover) {
    AddLayer('C', 2);
    Give(thin, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 9, "independentGrow": true,
                                      "noGrowBlockers": ["Blockers/C"])");
    // Nine actions are more than there is room for, so a cell left empty was refused, not out of
    // turns. The holes keep the groups apart: column 1 stays under its cover, and column 5 grows
    // into 6.
    Load({". mC _ m _ m ."});

    MakeMove({{3, 0}});
    EXPECT_EQ(Picture(), Rows{". Cm _ . _ m m"});
}

TEST_F(GrowingTest, AFamilyGrowsOnceAndThickeningIsNoLoss) {
    const std::string keys = R"("adjacentGrow": "Blockers/m", "adjacentActions": 1, "layerActions": 1)";
    Give(thin, "GrowingBehaviour", keys + R"(, "layerGrow": "Blockers/M")");
    Give(thick, "GrowingBehaviour", keys);
    Load({"m M . . . ."});

    // Both kinds have the behaviour, yet a single 'm' is added besides the thickening of column 0.
    // That thickening is no loss, so the second move grows again.
    MakeMove();
    EXPECT_EQ(Picture(), Rows{"M M m . . ."});
    MakeMove();
    EXPECT_EQ(Picture(), Rows{"M M M m . ."});
    // Wearing an 'M' down to 'm' does count as a loss, so nothing grows.
    MakeMove({{0, 0}});
    EXPECT_EQ(Picture(), Rows{"m M M m . ."});
}

TEST_F(GrowingTest, ADrawnGrowthFallsBackOnTheOtherOnlyWhenNoBlockerCanDoIt) {
    Give(thin, "GrowingBehaviour", R"("growingMode": "Probability", "growingActions": 1, "adjacentWeight": 1,
                                      "adjacentGrow": "Blockers/m", "layerGrow": "Blockers/M")");
    Load({"m m m m ."});

    // Three of the four have no free neighbour, but the last one has, so the draw does not turn
    // into a thickening. On the second move the row is full and one thickens instead.
    MakeMove();
    EXPECT_EQ(Picture(), Rows{"m m m m m"});
    MakeMove();
    EXPECT_EQ(CountOf('M'), 1);
}

TEST_F(GrowingTest, TheKindThatReportsLastGrowsByTheWeightsOfAnEarlierOne) {
    Give(thin, "GrowingBehaviour", R"("growingMode": "Probability", "growingActions": 2, "layerWeight": 1,
                                      "adjacentGrow": "Blockers/m", "layerGrow": "Blockers/M")");
    // By these keys column 3 would get an 'm'. The two draws of the thin kind are made instead.
    Give(thick, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 1)");
    Load({"m m M . ."});

    // A thick one cannot thicken, so that the draw for it is passed on.
    MakeMove();
    EXPECT_EQ(Picture(), Rows{"M M M . ."});
}

TEST_F(GrowingTest, AMoveOnABusyBoardGrowsAtOnceAndNotAgainWhenItSettles) {
    Give(thin, "GrowingBehaviour", R"("adjacentGrow": "Blockers/m", "adjacentActions": 1)");
    Load({"m . . ."});

    // Raised by hand to report a move while the board is busy. Growth comes at once, and the
    // idling that follows must not add another for the same move.
    Events().Board.OnDestabilized(true, false);
    EXPECT_EQ(Picture(), Rows{"m m . ."});
    Events().Board.OnStartedIdling(false);
    EXPECT_EQ(Picture(), Rows{"m m . ."});
}

TEST_F(BlockerRulesTest, AJumperLandsOnceOnAnAllowedCellFarEnoughAway) {
    AddLayer('L');
    AddLayer('I');
    AddTemplate("Views/Flight");
    Give(AddWideLayer('J', {2, 1}), "JumpingBehaviour",
         R"("replacementBlocker": "Blockers/L", "avoidSameColumnRow": true, "allowedPieces": ["Pieces/S"],
            "jumpDuration": 0.5, "motionGfxTemplate": "Views/Flight")");
    Load({"J  . .   .",  //
          "rS g bS  y",  //
          "gS b rSI yS", //
          "b  y g   r"});
    const ViewRef origin = SlotAt({0, 3}).View();

    // Of the cells with an 'S', two share column 0 with the jumper, (2, 2) is too near and (2, 1)
    // has a blocker. That leaves (3, 1), which gets one 'L' although the jumper covered two cells.
    Strike({1, 3});
    RunSteps(6);
    EXPECT_FALSE(TopBlockerAt({0, 3}).View()->IsActive());
    const ViewRef flight = LastChildOf(origin);
    EXPECT_LT(flight->Scale().x, 0);
    // The way is 3 columns long, so 1.5 is its middle.
    EXPECT_NEAR(flight->LocalPosition().x, 1.5f, 0.2f);
    RunUntilIdle();
    RunSeconds(0.2f);
    EXPECT_EQ(Picture(), (Rows{". . . .", "rS g bS y", "gS b rSI ySL", "b y g r"}));
    EXPECT_FALSE(flight->IsActive());
}

TEST_F(BlockerRulesTest, AJumperMayKeepToTheCellsOfPossibleMoves) {
    AddLayer('L');
    Give(AddLayer('J'), "JumpingBehaviour", R"("replacementBlocker": "Blockers/L", "doJumpInPossibleMatches": true)");
    // The landing cell is drawn, hence the repeated tries. The possible move is in the first four
    // columns, where swapping 'g' with the 'r' at column 3 makes three in a row; the part beyond
    // the hole offers none.
    for (int attempt = 0; attempt < 10; ++attempt) {
        Load({"r r g r _ b y p b y p J"});
        MakeMove({{11, 0}});
        const SlotList landed = GetBoard().GetSlotsWithBlocker(nullptr, false);
        ASSERT_EQ(landed.size(), 1u);
        EXPECT_LT(landed.front()->Coords().x, 4);
    }
}

TEST_F(BlockerLevelTest, ForcedJumpsComeFirstAndOneOffTheBoardIsUsedUp) {
    BlockerType& jumper = AddLayer('J');
    AddTemplate("Views/Flight");
    Give(jumper, "JumpingBehaviour", R"("replacementBlocker": "Blockers/J", "motionGfxTemplate": "Views/Flight")");
    Load({"J J . r r g r"}, {ColorGoal('b', 9)});
    GetLevel().AddForcedNextJumpCoords({9, 9});
    GetLevel().AddForcedNextJumpCoords({2, 0});

    // Forced cells are used in the order they were added. The one off the board takes a jumper
    // with it, so two go up and one lands, on a cell without a piece.
    Hit({0, 0});
    Hit({1, 0});
    EXPECT_EQ(Picture(), Rows{". . J r r g r"});

    // With no piece allowed, any will do. A flight without a duration is at its end at once.
    Strike({2, 0});
    const ViewRef flight = LastChildOf(SlotAt({2, 0}).View());
    float flown = 0;
    // Keeps the last x seen during the flight. The nearest piece is one column to the right, so at
    // least 1 must be reached.
    const auto watch = flight->Updated.Subscribe([&] { flown = flight->LocalPosition().x; });
    RunUntilIdle();
    EXPECT_GE(flown, 1);
    EXPECT_EQ(CountOf('J'), 1);
    EXPECT_THAT(SlotAt({2, 0}).Blockers(), IsEmpty());
}

class PenTest : public BlockerRulesTest {
protected:
    void AddPen(const std::string& keys) {
        AddPieceKind('D').SetColored(true);
        BlockerType& pen = AddBlockerKind('P', -1);
        pen.SetBlockGravity(true);
        // The keys follow a comma, so at least one has to be given. Color 2 is 'b'.
        Give(pen, "PieceSpawner", R"("targetType": "Pieces/D", "colors": [{"color": 2}], )" + keys);
    }
};

TEST_F(PenTest, StartsAtItsMinimumAndGainsAPieceWithEachMoveThatUsesNone) {
    AddPen(R"("minimumAmount": 2, "maxConcurrent": 4)");
    Load({"P _ P"});
    Load({"r _ . _ . _ . _ .", //
          "P _ P _ P _ P _ P"});
    EXPECT_EQ(CountOf('D'), 2);

    MakeMove();
    EXPECT_EQ(CountOf('D'), 3);
    // Picks a 'D' by its color, as the other piece is 'r'. This move uses one and adds none, 3 - 1
    // = 2. Three more moves would make 5, but maxConcurrent stops them at 4.
    MakeMove({GetBoard().GetSlotsWithPiece(nullptr, 2, true, true, false).front()->Coords()});
    EXPECT_EQ(CountOf('D'), 2);
    for (int move = 0; move < 3; ++move) {
        MakeMove();
    }
    EXPECT_EQ(CountOf('D'), 4);
    EXPECT_EQ(PieceAt({0, 1}).Color(), 0);
}

TEST_F(PenTest, MovesAPieceOnAfterItsStay) {
    AddPen(R"("minimumAmount": 5, "maxConcurrent": 1, "blockerRelocateDelay": 2)");
    Load({"P P"});
    // maxConcurrent outweighs the minimum of 5, so one piece is out, on either pen. The start is
    // kept because the expected result is the opposite pen, reached with the second move.
    const Rows start = Picture();

    MakeMove();
    EXPECT_EQ(Picture(), start);
    MakeMove();
    EXPECT_EQ(Picture(), Rows{start == Rows{"bDP P"} ? "P bDP" : "bDP P"});
}

TEST_F(PenTest, OnlyAMatchOfItsColourBesideItTakesAPiece) {
    AddPen(R"("minimumAmount": 1, "maxConcurrent": 1)");
    Load({"r P b"});
    // Holds on to the piece, so that it can be asked about after the match.
    const auto duck = Support::Shared(&PieceAt({1, 0}));

    SlotAt({0, 0}).ActivateByMatch(GetBoard(), 0);
    EXPECT_FALSE(duck->WillBeDestroyed());
    SlotAt({2, 0}).ActivateByMatch(GetBoard(), 2);
    RunUntilIdle();
    EXPECT_EQ(Picture(), Rows{". P ."});
}

/// '|' is a wall to the right of its cell, and '=' one below it.
class WallTest : public BlockerRulesTest {
protected:
    void AddWalls(const std::string& keys) {
        // A wall covers both cells it stands between, so CountOf finds each wall twice.
        Give(AddWideLayer('|', {2, 1}), "WallBehaviour", keys);
        Give(AddWideLayer('=', {1, 2}), "WallBehaviour", keys);
    }

    void Shoot(Vector2Int from, const std::string& lengths) {
        const auto effect = Make<Data::Piece::AEffect>(
            "Effect",
            R"("action": {"$type": "ActivateAction"}, "selector": {"$type": "LinearSelector", )" + lengths + "}");
        // Runs the effect from the given cell without a special to set it off.
        GetBoard().RunLogicRoutine(effect->Run(nullptr, nullptr, {from}, GetBoard()));
        RunUntilIdle();
    }
};

TEST_F(WallTest, HoldsPiecesUpAlsoAcrossItsJointsUntilItFalls) {
    Settings().SetDiagonalFalling(true);
    AddWalls(R"("blockGravityThroughWall": true)");
    Load({"r= g=", //
          ".  ."});
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{"r= g=", "= ="}));
    // Where the two walls meet, the diagonal is shut as well as the way down; otherwise 'r' could
    // slip to (1, 0).
    EXPECT_EQ(SlotAt({0, 1}).BlockedGravities(), Plus(Direction::Down, Direction::DownRight));
    EXPECT_EQ(SlotAt({0, 0}).BlockedGravities(), Plus(Direction::Up, Direction::UpRight));

    TopBlockerAt({0, 1}).ForceActivate(SlotAt({0, 1}), false, false);
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{". g=", "r ="}));
    // With the other wall gone the joint is open, and only the way straight down stays blocked.
    EXPECT_EQ(SlotAt({1, 1}).BlockedGravities(), Direction::Down);
}

TEST_F(WallTest, TwoInACornerCloseItsDiagonalAndKeepDamageOut) {
    AddWalls(R"("protectFromAdjacent": true)");
    AddLayer('C', 2).SetDestroyByNearbyMatch(true);
    Load({"C r|= C", //
          "b g   y"});
    // The walls stand to the right of (1, 1) and below it, so the way from here to that cell leads
    // through their corner.
    EXPECT_EQ(SlotAt({2, 0}).BlockedDirections(), Direction::UpLeft);

    // Destroys the 'C' on the open left side, while the one behind the wall stays.
    SlotAt({1, 1}).ActivateByMatch(GetBoard(), 0);
    RunUntilIdle();
    EXPECT_EQ(Picture()[0], ". |= C|");
}

TEST_F(WallTest, RefusesSwapsAndMatchesAcrossIt) {
    AddWalls(R"("blockSwappingThroughWall": true, "blockMatchesThroughWall": true)");
    Load({"g b  y g", //
          "r r| g r"});
    EXPECT_FALSE(SlotAt({1, 0}).CanBeSwapped(&SlotAt({2, 0})));
    EXPECT_TRUE(SlotAt({2, 0}).CanBeSwapped(&SlotAt({3, 0})));
    // The wall also rules out the diagonal past it, while the one on the open side is allowed.
    EXPECT_FALSE(SlotAt({1, 0}).CanBeMatched(&SlotAt({2, 1})));
    EXPECT_TRUE(SlotAt({1, 0}).CanBeMatched(&SlotAt({0, 1})));
    // Would line up three 'r' in the bottom row, but across the wall, so the swap is refused.
    EXPECT_FALSE(Swap({3, 0}, Direction::Left));
}

TEST_F(WallTest, BreaksOnlyUnderAnEffectThatCrossesIt) {
    AddWalls("");
    Load({". .| . ."});
    // This column contains one of the wall's cells but does not cross the wall; the row shot next
    // does.
    Shoot({1, 0}, R"("verticalLength": -1)");
    EXPECT_EQ(CountOf('|'), 2);
    Shoot({3, 0}, R"("horizontalLength": -1)");
    EXPECT_EQ(CountOf('|'), 0);
}

TEST_F(WallTest, OneThatStopsEffectsFallsAndSavesWhatIsBehind) {
    AddWalls(R"("stopEffectsThroughWall": true)");
    Load({"r g| b y"});
    Shoot({0, 0}, R"("horizontalLength": -1)");
    EXPECT_EQ(Picture(), Rows{". . b y"});
}

class TowelTest : public BlockerRulesTest {
protected:
    /// Answers the part of its view that rolls up.
    ViewRef LoadTowel(const std::string& keys) {
        BlockerType& towel = AddWideLayer('T', {3, 1});
        towel.SetBlockContainPiece(true);
        towel.SetTemplate(AddTemplate(
            "Views/Towel", R"("children": {"Cloth": {"components": {"SpriteRenderer": {"size": [3, 1]}}}})"));
        // Further keys must begin with a comma, or be empty.
        Give(towel, "TowelBehaviour", R"("offset": [1, 0])" + keys);
        Load({"r g b", //
              "T . ."});
        RunSteps();
        return TopBlockerAt({0, 0}).View()->GetChild(0);
    }
};

TEST_F(TowelTest, OverlappingRollsAddUpAndEachFreesACell) {
    const ViewRef cloth = LoadTowel("");
    // The second strike comes while the first roll is under way. Each takes a column off the
    // width, 3 - 2 = 1, and 'g' and 'b' drop into the freed cells.
    Strike({0, 0});
    RunSteps(5);
    Strike({0, 0});
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{"r . .", "T g b"}));
    EXPECT_NEAR(cloth->Size().x, 1, 1e-5);
}

TEST_F(TowelTest, AnInverseOneRollsToItsFarEndAndStopsRollingWhenDestroyed) {
    const ViewRef cloth = LoadTowel(R"(, "inverse": true)");
    // An inverse towel hangs from its far cell, mirrored, and so frees the left cell first.
    EXPECT_EQ(cloth->Parent()->Parent(), SlotAt({2, 0}).View());
    EXPECT_EQ(cloth->Parent()->Scale().x, -1);
    MakeMove({{2, 0}});
    EXPECT_EQ(Picture(), (Rows{". g b", "r T T"}));

    Strike({2, 0});
    RunSteps(2);
    Strike({2, 0});
    // Taken right after the third strike, which ends the towel. The roll begun by the second must
    // not change the view any more.
    const float size = cloth->Size().x;
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{". . .", "r g b"}));
    EXPECT_EQ(cloth->Size().x, size);
}

class DefaultTargetsTest : public BlockerRulesTest {
protected:
    /// 'C' aims at the third and the fourth cell after its first, and off the board.
    void AddCannon(const std::string& keys) {
        BlockerType& cannon = AddWideLayer('C', {2, 1});
        Give(cannon, "DefaultTargetsBehaviour", keys);
        Data::Blocker::BlockerData placement(cannon);
        placement.SetDefaultTargetsOffset({{3, 0}, {4, 0}, {0, 9}});
        // Gives the letter a new meaning, so that the cannon is placed with its target offsets.
        Legend('C', [placement](SlotData& slot) { slot.AddBlocker(placement); });
    }
};

TEST_F(DefaultTargetsTest, FiresOnceWhenDestroyedAndLeavesNoCellTargeted) {
    AddCannon(R"("numberOfTargets": 3, "forbiddenColor": 2, "action": {"$type": "ActivateAction"},
                 "animations": "Probe")");
    Load({"C . r g b"});

    // Offset 3 from column 0 is 'g', and 4 is 'b', whose color 2 is forbidden. One piece is hit,
    // and the strike on the cannon's second cell still makes a single run.
    MakeMove({{1, 0}});
    EXPECT_EQ(Picture(), Rows{". . r . b"});
    EXPECT_EQ(probe->runs.size(), 1u);
    EXPECT_FALSE(GetBoard().FindTargetedPieces());
}

TEST_F(DefaultTargetsTest, ItsSelectorMakesUpForMissingTargets) {
    AddCannon(R"("selector": {"targetsCount": 3, "bestPieceAssistProbability": 1},
                 "action": {"$type": "ActivateAction"})");
    Load({"C . r g b yS rS"});

    // The shortfall of one is picked from each of its two cells.
    MakeMove({{0, 0}});
    EXPECT_EQ(Picture(), Rows{". . r . . . ."});
    EXPECT_FALSE(GetBoard().FindTargetedPieces());
}

TEST_F(DefaultTargetsTest, StableModesFireAfterMovesAndNeverOnDestruction) {
    BlockerType& kind = AddLayer('C');
    kind.SetHits(2);
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {"Always", {1, 2, 3, 3}}, {"OnHit", {0, 1, 1, 1}}, {"OnNoHit", {1, 1, 2, 2}}};
    for (const auto& [mode, expected] : cases) {
        kind.SetBehaviours({});
        Give(kind, "DefaultTargetsBehaviour",
             R"("triggerOnStable": true, "animations": "Probe", "stableMode": ")" + mode + '"');
        Load({"C ."});
        probe->runs.clear();
        std::vector<std::size_t> firings;
        // Moves 2 and 4 strike the cannon, and the fourth uses up its 2 hits. The counts add up
        // over the moves: Always gives 1, 2, 3 and stays there, as destruction fires nothing,
        // while OnNoHit fires at moves 1 and 3.
        for (const int struckColumn : {1, 0, 1, 0}) {
            MakeMove({{struckColumn, 0}});
            firings.push_back(probe->runs.size());
        }
        EXPECT_EQ(firings, expected) << mode;
    }
}

} // namespace
} // namespace Testing
