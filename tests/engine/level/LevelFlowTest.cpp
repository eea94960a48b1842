/*
 * Follows a level through its life: steps, moves, stages, reshuffles, input blocking and
 * rebuilding. Most tests load a small drawn board, make a move or hit a cell, let the board settle
 * and then compare the log of level events, the moves left or the picture. The log is emptied by
 * reading it, so each check covers what happened since the last one.
 */
#include "engine/level/input/IBoardInteractions.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using testing::ElementsAre;
using testing::IsEmpty;

/// Swapping (2, 1) down matches the reds, and (5, 1) down the blues.
const Rows kTwoMoves{"g y r y g b", //
                     "r r g b b y"};

class LevelFlowTest : public LevelTest {
protected:
    LevelFlowTest() {
        log.Watch(Events().Stage.Started, "stage started");
        log.Watch(Events().Stage.Completed, "stage completed");
        log.Watch(Events().Level.CompletedAllStages, "won");
        log.Watch(Events().Level.Completed, "completed");
        log.Watch(Events().Level.RanOutOfMoves, "out of moves");
        log.Watch(Events().Level.Reshuffled, "reshuffled");
        log.Watch(Events().Level.CouldNotReshuffle, "stuck");
    }

    /// The left half of `kTwoMoves` is one stage, and the right half the next.
    LevelData TwoStages(Data::GoalData first, Data::GoalData second, int moves, const Rows& rows = kTwoMoves) {
        // Drawn without goals, since the two stages set below bring their own.
        const LevelData level = Draw(rows, {}, moves);
        std::vector<Vector2Int> halves[2];
        for (const Vector2Int& cell : level->GetEnabledCoords()) {
            // Columns 0 to 2 go to the first stage and 3 to 5 to the second. A board wider than
            // six columns would index past the two halves.
            halves[cell.x / 3].push_back(cell);
        }
        level->SetStages({Data::StageData(halves[0], {first}), Data::StageData(halves[1], {second})});
        return level;
    }

    void Play(Vector2Int from) {
        // Drops what loading or earlier moves have logged, so that the next reading holds this
        // move's events alone.
        log.Take();
        ASSERT_TRUE(Swap(from, Direction::Down));
        RunUntilIdle();
    }

    EventLog log;
};

Support::Coroutine CountSteps(int* steps) {
    // The count goes up when the routine is resumed after a yield, so entering it for the first
    // time counts nothing.
    for (;; ++*steps) {
        co_yield {};
    }
}

TEST_F(LevelFlowTest, RunsAtMostOneStepAFrameAndNoneBeforePlay) {
    Build(Draw(kTwoMoves));
    int steps = 0;
    GetBoard().RunLogicRoutine(CountSteps(&steps));
    RunFrames(30);
    EXPECT_EQ(steps, 0);

    GetLevel().Play();
    const auto stepsIn = [&](float frameTime, int frames) {
        SetFrameTime(frameTime);
        std::vector<int> counts;
        for (int frame = 0; frame < frames; ++frame) {
            // Reset for each frame, so that every entry is the number of steps in that frame and
            // not a running total.
            steps = 0;
            RunFrames();
            counts.push_back(steps);
        }
        return counts;
    };
    EXPECT_THAT(stepsIn(0.03f, 4), ElementsAre(0, 1, 0, 1));
    // One long frame still runs a single step. The time it leaves over is kept: the next two
    // frames add only 0.001 seconds each and yet run a step apiece, until the third finds too
    // little left.
    EXPECT_THAT(stepsIn(0.14f, 1), ElementsAre(1));
    EXPECT_THAT(stepsIn(0.001f, 3), ElementsAre(1, 1, 0));
}

TEST_F(LevelFlowTest, OnlyAMoveOnAStillBoardIsReportedWithTheNextRest) {
    struct Case {
        bool byMovement, wasIdling;
        int movesLeft;
        bool reported;
    };
    // A movement costs a move whether or not the board was idling, 20 to 19. The flag of the next
    // rest is true only if both hold.
    for (const Case& row : {Case{true, true, 19, true}, {true, false, 19, false}, {false, true, 20, false}}) {
        Load(kTwoMoves);
        std::vector<bool> rests;
        // Subscribed after the load, so a rest reached while loading is not among those compared.
        const auto watch = Events().Board.StartedIdling.Subscribe([&](bool flag) { rests.push_back(flag); });
        Events().Board.OnDestabilized(row.byMovement, row.wasIdling);
        Hit({0, 1});
        EXPECT_EQ(GetLevel().RemainingMoves(), row.movesLeft);
        EXPECT_THAT(rests, ElementsAre(row.reported));
    }
}

TEST_F(LevelFlowTest, RunningOutOfMovesRefusesInputUntilMoreAreAdded) {
    // No piece on this board is a p, so the goal cannot be met and the single move must run out.
    Load(kTwoMoves, {ColorGoal('p', 5)}, 1);
    Play({2, 1});
    EXPECT_THAT(log.Take(), ElementsAre("out of moves"));

    const Rows before = Picture();
    Swipe({5, 1}, Direction::Down);
    RunUntilIdle();
    EXPECT_EQ(Picture(), before);

    GetLevel().AddMoves(5);
    Swipe({5, 1}, Direction::Down);
    // 0 + 5 - 1: the swipe that was refused has cost nothing.
    EXPECT_EQ(GetLevel().RemainingMoves(), 4);
}

TEST_F(LevelFlowTest, UnlimitedMovesNeverChange) {
    Load(kTwoMoves, {}, -1);
    Play({2, 1});
    // -1 stands for unlimited and must not be added to, which would turn it into a limit of 4.
    GetLevel().AddMoves(5);
    EXPECT_EQ(GetLevel().RemainingMoves(), -1);
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(LevelFlowTest, WinningWithTheLastMoveIsNoLoss) {
    Load(kTwoMoves, {ColorGoal('r', 3)}, 1);
    Play({2, 1});
    EXPECT_TRUE(GetLevel().IsCompleted());
    EXPECT_FALSE(GetLevel().ListenToInput());
    // Leaves time for the completion that follows the win, and for a late loss to show up if there
    // were one.
    RunSeconds(10);
    EXPECT_THAT(log.Take(), ElementsAre("stage completed", "won", "completed"));
}

TEST_F(LevelFlowTest, TheNextStageStartsWhenTheCameraHasReachedIt) {
    Load(TwoStages(ColorGoal('r', 3), ColorGoal('b', 3), 1));
    EXPECT_FALSE(SlotAt({3, 0}).IsActive());
    // The middle column of the current stage lies at x = 0: column 1 now, and column 4 once the
    // second stage has started.
    EXPECT_FLOAT_EQ(GetLevel().GetSlotPosition({1, 0}).x, 0);

    Play({2, 1});
    EXPECT_THAT(log.Take(), ElementsAre("stage completed", "out of moves"));
    // The index moves on as soon as the stage is completed, well before the event that says the
    // next one has started.
    EXPECT_EQ(GetLevel().CurrentStageIndex(), 1);
    EXPECT_FALSE(GetLevel().ListenToInput());

    RunSeconds(2.2f);
    EXPECT_THAT(log.Take(), ElementsAre("stage started"));
    EXPECT_FLOAT_EQ(GetLevel().GetSlotPosition({4, 0}).x, 0);
    EXPECT_FALSE(SlotAt({2, 0}).IsActive());

    GetLevel().AddMoves(1);
    Play({5, 1});
    EXPECT_THAT(log.Take(), ElementsAre("stage completed", "won"));
}

TEST_F(LevelFlowTest, BlockersThatEndWithTheirStageGoWithoutAReplacement) {
    BlockerType& passing = AddBlockerKind('P');
    passing.SetDestroyOnStageEnd(true);
    passing.SetReplacementBlocker(&AddBlockerKind('Q'));
    Load(TwoStages(ColorGoal('p', 1), ColorGoal('b', 3), 5, {"gP y p yP g b", "r r g b b y"}));
    // Destroying the p meets the first stage's goal. The P at (0, 1) goes with that stage and
    // leaves no Q, while the one at (3, 1) belongs to the next stage and stays.
    Hit({2, 1});
    EXPECT_EQ(Picture(), (Rows{"g y . yP g b", "r r g b b y"}));
}

TEST_F(LevelFlowTest, ABoardWithoutAMoveIsReshuffledBeforeTheMovesAreChecked) {
    // Three reds are left after the hit, but no swap brings them together. A reshuffle can arrange
    // that, and only then is the count of 0 moves looked at.
    Load({"o r g r b y r"}, {}, 0);
    log.Take();
    Hit({0, 0});
    EXPECT_THAT(log.Take(), ElementsAre("reshuffled", "out of moves"));
    EXPECT_TRUE(GetLevel().GetAvailableMatch());

    // After the hit g, b and y remain, one of each, so no order of them holds a match.
    Load({"r g b y"}, {}, 0);
    log.Take();
    Hit({0, 0});
    EXPECT_THAT(log.Take(), ElementsAre("stuck"));
}

TEST_F(LevelFlowTest, ForcedInputBlockOutlastsSteps) {
    Load(kTwoMoves);
    ASSERT_TRUE(GetLevel().ListenToInput());
    GetLevel().ForceBlockInput();
    RunSeconds(1);
    EXPECT_FALSE(GetLevel().ListenToInput());
    GetLevel().RestoreListenToInput(false);
    RunFrames(4);
    EXPECT_TRUE(GetLevel().ListenToInput());
}

TEST_F(LevelFlowTest, InputWaitsForTheBoardUnlessMatchesMayOverlap) {
    for (const bool simultaneous : {false, true}) {
        Settings().SetSimultaneousMatches(simultaneous);
        Load(kTwoMoves);
        Swap({2, 1}, Direction::Down);
        ASSERT_TRUE(RunUntil([&] { return !GetBoard().IsIdling(); }));
        EXPECT_EQ(GetLevel().ListenToInput(), simultaneous);
    }
}

TEST_F(LevelFlowTest, ALevelAsksForFramesUntilItsBoardSettlesAndItsPresentationEnds) {
    // Empty when no frame is asked for, and 0 when the next one is wanted at once. A frame is run
    // before each reading, so that it reflects the state just set up.
    const auto asked = [] { return Host::GetClock().FrameAskedWithin(); };
    Load(kTwoMoves);
    ASSERT_TRUE(RunUntil([&] { return !GetBoard().HasVisualRoutines(); }));
    RunFrames();
    EXPECT_EQ(asked(), std::nullopt) << "a board that waits for a move";
    GetBoard().RunVisualRoutine(Utils::WaitForTime(0.5f));
    RunFrames();
    EXPECT_EQ(asked(), 0.0) << "a settled board that presents something";
    ASSERT_TRUE(RunUntil([&] { return !GetBoard().HasVisualRoutines(); }));
    Swap({2, 1}, Direction::Down);
    RunFrames();
    EXPECT_EQ(asked(), 0.0) << "a move under way";
    Host::GetClock().SetTimeScale(0);
    RunFrames();
    EXPECT_EQ(asked(), std::nullopt) << "a move that a pause holds still";
    Host::GetClock().SetTimeScale(1);
    RunUntilIdle();
    ASSERT_TRUE(RunUntil([&] { return !GetBoard().HasVisualRoutines(); }));
    RunFrames();
    EXPECT_EQ(asked(), std::nullopt) << "the board settled again";
}

TEST_F(LevelFlowTest, ARebuildForgetsTheLastGame) {
    Load(kTwoMoves, {ColorGoal('p', 5)});
    GetLevel().AddForcedNextJumpCoords({2, 3});
    // A second entry has to be waiting when the level is rebuilt. The first is taken below, so
    // without this one the empty result after the rebuild would prove nothing.
    GetLevel().AddForcedNextJumpCoords({4, 5});
    EXPECT_EQ(GetLevel().TryGetNextJumpForcedPosition(), Vector2Int(2, 3));
    // Leaves a move under way, with its cost and its pending report, for the rebuild to discard.
    Swap({2, 1}, Direction::Down);

    Load(LevelData());
    EXPECT_EQ(GetLevel().TryGetNextJumpForcedPosition(), std::nullopt);
    EXPECT_EQ(GetLevel().RemainingMoves(), 20);
    std::vector<bool> rests;
    const auto watch = Events().Board.StartedIdling.Subscribe([&](bool flag) { rests.push_back(flag); });
    Hit({0, 1});
    Play({5, 1});
    // Had the interrupted swap carried over, the rest after the hit would be reported as true and
    // the moves left would be 18.
    EXPECT_THAT(rests, ElementsAre(false, true));
    EXPECT_EQ(GetLevel().RemainingMoves(), 19);
}

TEST_F(LevelFlowTest, ABuildWithoutASceneObjectCanBeReadButNotPlayed) {
    GetLevel().Build(nullptr, nullptr);
    GetLevel().Play();
    EXPECT_EQ(GetLevel().CurrentBoard(), nullptr);

    GetLevel().Build(Draw(kTwoMoves, {ColorGoal('r', 7)}), nullptr);
    EXPECT_EQ(GoalAt().Total(), 7);
    EXPECT_EQ(Picture(), kTwoMoves);
    // Goals and picture can be read without a scene object, but play needs one and throws.
    EXPECT_THROW(GetLevel().Play(), Support::InvalidOperationException);
}

TEST_F(LevelFlowTest, FindsTheCellsByWhatLiesUppermost) {
    Special().SetWeight(5);
    AddBlockerKind('L', 1);
    AddBlockerKind('H', 9);
    AddBlockerKind('P', 9).SetPieceBlocker(true);
    Load({"rS gSL bSH yLP rHP _"});
    // S weighs 5, so it lies above L with 1 and below H with 9. The cell at (4, 0), which holds
    // both H and P at 9, is listed under neither of them.
    EXPECT_THAT(GetLevel().GetSlotsWithPiece("S"), ElementsAre(Vector2Int(0, 0), Vector2Int(1, 0)));
    EXPECT_THAT(GetLevel().GetSlotsWithBlocker("H"), ElementsAre(Vector2Int(2, 0)));
    EXPECT_THAT(GetLevel().GetSlotsWithBlocker("P"), ElementsAre(Vector2Int(3, 0)));
    EXPECT_THAT(GetLevel().GetPositionsToDarkenSlots({&SlotAt({0, 0}), &SlotAt({2, 0}), &SlotAt({3, 0})}),
                ElementsAre(SlotAt({1, 0}).View()->Position(), SlotAt({4, 0}).View()->Position()));
}

} // namespace
} // namespace Testing
