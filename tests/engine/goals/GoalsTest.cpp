/*
 * Checks how goals count, complete, notify listeners and pick target cells as pieces and blockers
 * on a small drawn board are hit. A test builds goal data, loads a picture with one token per
 * cell, drives the board mostly through Hit, then reads the goal's text, its events or the column
 * it aims at. Kinds must be registered before Load draws the letters that stand for them. The
 * second fixture covers goals owned by a blocker, where progress shows as the hits the blocker has
 * left.
 */
#include "engine/board/Blocker.h"
#include "engine/goals/Goal.h"
#include "tests/fixtures/engine/LevelTest.h"

#include <gmock/gmock.h>

#include <limits>

namespace Testing {
namespace {

using namespace Vesk;
using namespace Vesk::Data::Goals;
using testing::ElementsAre;

TEST(GoalsOutputTest, PrintsEachFormat) {
    std::vector<std::string> texts;
    for (int format = 0; format < 5; ++format) {
        texts.push_back(Goals::GoalsOutput::GetFormattedGoal(static_cast<Goals::GoalOutputFormat>(format), 3, 10));
    }
    // Format 3 prints what is left, 10 - 3 = 7, and value 4 gives the same text as format 0.
    EXPECT_THAT(texts, ElementsAre("3 / 10", "3 - 10", "3", "7", "3 / 10"));
}

class GoalsTest : public LevelTest {
protected:
    // A non-null `next` makes a layered blocker: a hit that destroys this kind leaves `next` in
    // its place, so the cell needs a further hit.
    BlockerType& Breakable(char letter, const BlockerType* next = nullptr) {
        BlockerType& kind = AddBlockerKind(letter);
        kind.SetDestroyBySpecial(true);
        kind.SetReplacementBlocker(next);
        return kind;
    }

    Data::GoalData PieceGoal(const PieceType& type, int color, int counter) {
        const auto objective = std::make_shared<DestroyPieceTypeData>();
        objective->SetPieceType(&type);
        objective->SetColor(color);
        return GoalOf(objective, counter);
    }

    /// Whether the piece that is hit leaves as a collected one.
    bool HitIsCollected(Vector2Int cell) {
        // Shared ownership is taken before the hit, because the hit can remove the piece from its
        // slot and the flag is read afterwards.
        const auto piece = Support::Shared(SlotAt(cell).GetPiece());
        Hit(cell);
        return piece->CollectedByObjective();
    }

    /// The column that the goals aim at, or -1.
    int Target(int offset, const Goals::IsValidSlot& isValid = {}) {
        const ISlot* slot = GetLevel().Goals()->GetTargetSlot({0, 0}, offset, isValid);
        return slot != nullptr ? slot->Coords().x : -1;
    }
};

TEST_F(GoalsTest, AColourGoalClaimsPiecesUntilItsCounterIsReached) {
    Load({"r g rS b r"}, {ColorGoal('r', 2), ColorGoal('p', 1)});
    std::vector<std::string> heard;
    const auto updates =
        GoalAt().OnGoalUpdated.Subscribe([&](Goals::IGoal& goal) { heard.push_back(goal.ToString()); });
    const auto ends = GoalAt().OnGoalCompleted.Subscribe([&](Goals::IGoal&) { heard.emplace_back("done"); });
    // The reds in columns 0 and 2 fill the counter of 2, the second of them being a special that
    // counts by its colour. The red in column 4 comes too late and is not claimed.
    EXPECT_TRUE(HitIsCollected({0, 0}));
    EXPECT_FALSE(HitIsCollected({1, 0}));
    EXPECT_TRUE(HitIsCollected({2, 0}));
    EXPECT_FALSE(HitIsCollected({4, 0}));
    // For the piece that fills the counter, the completion event arrives before the update event.
    EXPECT_THAT(heard, ElementsAre("1 / 2", "done", "2 / 2"));
    EXPECT_FALSE(GetLevel().Goals()->AllGoalsCompleted());
}

TEST_F(GoalsTest, APieceGoalGoesByKindAndOptionallyByColour) {
    // Colour 0 is red. The red special counts for both goals, the green one for the goal without a
    // colour, and the plain red for neither, which gives 2 and 1.
    Load({"rS gS r"}, {PieceGoal(Special(), kNoColor, 9), PieceGoal(Special(), 0, 9)});
    for (int x = 0; x < 3; ++x) {
        Hit({x, 0});
    }
    EXPECT_EQ(GoalAt(0).Current(), 2);
    EXPECT_EQ(GoalAt(1).Current(), 1);
}

TEST_F(GoalsTest, WithoutACounterTheFirstPieceCompletesTheGoal) {
    // Zero and a negative counter behave alike: the goal starts open, one red completes it, and
    // the text stays "0 / 0".
    for (const int counter : {0, -1}) {
        Load({"r g"}, {ColorGoal('r', counter)});
        EXPECT_FALSE(GoalAt().IsCompleted());
        Hit({0, 0});
        EXPECT_TRUE(GoalAt().IsCompleted());
        EXPECT_EQ(GoalAt().ToString(), "0 / 0");
    }
}

TEST_F(GoalsTest, AScoreGoalSumsPointsAndAimsAtAFreePiece) {
    Load({"r . g b"}, {GoalOf(std::make_shared<ScoreTypeData>(), 1000)});
    // With column 1 empty and column 2 already targeted, the candidates are columns 0 and 3, so
    // offset 1 lands on 3.
    SlotAt({2, 0}).SetIsTargeted(true);
    EXPECT_EQ(Target(1), 3);
    const int score = SlotAt({0, 0}).GetPiece()->Score();
    // A score of zero would let the sum below match without anything having been counted.
    ASSERT_GT(score, 0);
    Hit({0, 0});
    Hit({3, 0});
    EXPECT_EQ(GoalAt().Current(), 2 * score);
}

TEST_F(GoalsTest, OneKindInTwoStagesIsListedOnceAndCountedStageByStage) {
    Settings().SetCameraEasingDuration(0);
    const Data::GoalData first = ColorGoal('r', 1);
    const LevelData level = Draw({"r g r b r"});
    // Both stages use the same goal object, so their counters merge into one entry of 1 + 2 = 3.
    // The empty goal data in the first stage adds no entry.
    level->SetStages({Data::StageData({{0, 0}, {1, 0}}, {first, Data::GoalData()}),
                      Data::StageData({{2, 0}, {3, 0}, {4, 0}}, {{first.Goal(), 2}})});
    Load(level);
    ASSERT_EQ(GetLevel().Goals()->Goals().size(), 1u);
    // Completion fires once per stage, and the recorded flag tells whether the merged stages are
    // done as well: false after the first, true after the second.
    std::vector<bool> completions;
    const auto watch = GoalAt().OnGoalCompleted.Subscribe(
        [&](Goals::IGoal& goal) { completions.push_back(goal.AllMergedCompleted()); });

    Hit({0, 0});
    EXPECT_EQ(GoalAt().ToString(), "1 / 3");
    EXPECT_EQ(GetLevel().CurrentStageIndex(), 1);
    Hit({2, 0});
    EXPECT_FALSE(GetLevel().IsCompleted());
    Hit({4, 0});
    EXPECT_TRUE(GetLevel().IsCompleted());
    EXPECT_THAT(completions, ElementsAre(false, true));
}

TEST_F(GoalsTest, TargetsRotateOverTheOpenGoalsAndTheirCandidates) {
    Load({"r g r b g"}, {ColorGoal('r', 1), ColorGoal('g', 2)});
    EXPECT_EQ(Target(0), 0);
    // The largest offset must still wrap onto a candidate, here the second green, rather than
    // overflow.
    EXPECT_EQ(Target(std::numeric_limits<int>::max()), 4);
    // The filter refuses red, so the red goal has no candidate and the choice passes to the green
    // goal.
    EXPECT_EQ(Target(0, [](ISlot& slot) { return slot.Color() != 0; }), 1);
    EXPECT_EQ(Target(0, [](ISlot&) { return false; }), -1);
    // This completes the red goal, so the red left in column 2 is no longer a target.
    Hit({0, 0});
    EXPECT_EQ(Target(0), 1);
}

TEST_F(GoalsTest, ABigBlockerCountsOnceOrByItsCells) {
    BlockerType& big = Breakable('B');
    big.SetMultislot(true);
    big.SetSize({2, 2});
    // The first goal has a counter and counts whole blockers. The second has none and counts
    // cells, 2 blockers of 2 x 2 making 8.
    Load({"B . B .", ". . . ."}, {BlockerGoal(big, 5), BlockerGoal(big)});
    // The hit lands on a covered cell in the bottom row, not on the one where the blocker is
    // drawn.
    Hit({1, 0});
    EXPECT_EQ(GoalAt(0).ToString(), "1 / 5");
    EXPECT_EQ(GoalAt(1).ToString(), "4 / 8");
}

TEST_F(GoalsTest, DestroyingAllNeedsEveryLayerAndIsNotWonByGrowth) {
    const BlockerType& thin = Breakable('1');
    const BlockerType& thick = Breakable('2', &thin);
    Load({"1"}, {BlockerGoal(thin)});
    // The thin blocker leaves the board here, but growth must not pass for destruction: the thick
    // one turns back into it when hit.
    GetBoard().ReplacePieceWithBlocker(SlotAt({0, 0}), thick);
    ASSERT_EQ(Picture(), Rows{"2"});
    EXPECT_FALSE(GoalAt().IsCompleted());

    Hit({0, 0});
    EXPECT_EQ(GoalAt().Remaining(), 1);
    RunSeconds(1);
    Hit({0, 0});
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(GoalsTest, ABlockerGoalMayAimAtTheThickerLayersOnly) {
    const BlockerType& thin = Breakable('1');
    Breakable('2', &thin);
    for (const bool prefersThick : {false, true}) {
        const auto objective = std::make_shared<DestroyBlockerTypeData>();
        objective->SetBlockerTypes({Data::Retain(&thin)});
        objective->SetTargetPrioritizesHigherLayersInSet(prefersThick);
        // The goal names the thin kind alone, yet the thick blocker in column 2 is a target in
        // both rounds. With the preference on, column 0 is refused even when the filter leaves
        // nothing else.
        Load({"1 r 2"}, {GoalOf(objective, 2)});
        EXPECT_EQ(Target(0, [](ISlot& slot) { return slot.Coords().x == 0; }), prefersThick ? -1 : 0);
        EXPECT_EQ(Target(0, [](ISlot& slot) { return slot.Coords().x != 0; }), 2);
    }
}

TEST_F(GoalsTest, GoalsHearNeitherTheTeardownNorTheNextBoard) {
    const BlockerType& crate = Breakable('C');
    Load({"C r"}, {BlockerGoal(crate)});
    // Keeps the goal alive past the next Load, so that it can still be asked whether the new
    // board's crate reached it.
    const auto old = Support::Shared(&GoalAt());
    int heard = 0;
    const auto updates = Events().Goal.Updated.Subscribe([&] { ++heard; });
    GetLevel().Dispose();
    EXPECT_EQ(GoalAt().ToString(), "0 / 1");

    Load({"C r"});
    Hit({0, 0});
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(old->IsCompleted());
}

class OwnGoalTest : public GoalsTest {
protected:
    /// 'K' places a lock with that goal.
    void AddLock(Data::GoalData goal) {
        BlockerType& lock = AddBlockerKind('K');
        lock.SetDestroyByGoal(true);
        // The goal is captured by value, because the legend entry runs when a board is drawn,
        // after AddLock has returned.
        Legend('K', [&lock, goal](SlotData& slot) {
            Data::Blocker::BlockerData placement(lock);
            placement.SetGoal(goal);
            slot.AddBlocker(placement);
        });
    }

    [[nodiscard]] int HitsOfLock() const { return SlotAt({0, 0}).Blockers().back()->Hits(); }
};

TEST_F(OwnGoalTest, ABlockerCountsDownWithItsGoalAndGoesWhenItIsMet) {
    AddLock(ColorGoal('r', 2));
    Load({"K r g r b r"});
    // The lock starts with the goal's counter as its hits. The reds in columns 1 and 3 take it
    // from 2 to 0 and it goes, so the red in column 5 no longer matters.
    EXPECT_EQ(HitsOfLock(), 2);
    Hit({1, 0});
    EXPECT_EQ(HitsOfLock(), 1);
    Hit({3, 0});
    Hit({5, 0});
    EXPECT_EQ(Picture(), Rows{". . g . b ."});
}

TEST_F(OwnGoalTest, AGoalWithoutAKindIsLeftOut) {
    // Default goal data names no kind. The lock is still placed, but without a goal and with one
    // warning.
    AddLock({});
    Load({"K r"});
    EXPECT_EQ(SlotAt({0, 0}).Blockers().at(0)->CurrentGoal(), nullptr);
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

} // namespace
} // namespace Testing
