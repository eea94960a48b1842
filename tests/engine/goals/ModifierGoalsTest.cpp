/*
 * Checks goals that depend on modifiers in the cells: collectors, spreading cells, hidden and
 * moving objects, and tagged areas. The helpers tie a modifier kind to a letter of the board
 * picture, so they have to run before Load draws that letter. The tests then hit or activate cells
 * and compare the goal's text with the slot it aims at. Stage changes, moving objects and resizing
 * areas need simulated time before their results can be read.
 */
#include "engine/data/modifiers/CollectorData.h"
#include "engine/data/modifiers/RevealData.h"
#include "engine/data/modifiers/SpreadData.h"
#include "engine/goals/IObjective.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/PlaceModifier.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
namespace Kinds = Data::Modifiers;
namespace Objectives = Data::Goals;
using testing::AnyOf;
using testing::SizeIs;

class ModifierGoalsTest : public LevelTest {
protected:
    // The reference `grass` is bound by its member initialiser, which runs after the base fixture
    // is built and before this body.
    ModifierGoalsTest() { grass.SetDestroyBySpecial(true); }

    Data::GoalData CollectGoal(const PieceType& type, int counter) {
        const auto objective = std::make_shared<Objectives::CollectTypeData>();
        objective->SetPieceType(&type);
        return GoalOf(objective, counter);
    }

    void PlaceHiddenObject(char letter, Vector2Int size) {
        auto& object = PlaceModifier<Kinds::RevealTypeData, Kinds::RevealData>(*this, letter);
        object.SetSize(size);
        object.SetBlockers({Data::Retain(&grass)});
    }

    /// The letter places an area of that tag, and the result is its goal.
    Data::GoalData AreaGoal(char letter, Vector2Int size, const Data::GoalData& inside, bool resizesOthers) {
        // The area holds the inner goal and its counter, while the returned goal finds the area by
        // tag alone. Both must therefore use the same letter: 'R' becomes the tag "R" on either
        // side.
        auto& area = PlaceModifier<Kinds::TaggedGoalAreaTypeData, Kinds::TaggedGoalAreaData>(*this, letter);
        area.SetTag({letter});
        area.SetSize(size);
        area.SetInternalGoalData(inside.Goal());
        area.SetCounter(inside.Counter());
        const auto objective = std::make_shared<Objectives::AreaBoundTypeData>();
        objective->SetAreaTag({letter});
        objective->SetForceResizeOthersWhenCompleted(resizesOthers);
        return GoalOf(objective);
    }

    ISlot* TargetFrom(Vector2Int origin, int offset = 0) { return GoalAt().GetTargetSlot(origin, offset, {}); }

    BlockerType& grass = AddBlockerKind('W');
};

TEST_F(ModifierGoalsTest, ACollectGoalAimsBelowItsPiecesAndCountsThemAtTheCollector) {
    const PieceType& acorn = AddPieceKind('A');
    PlaceModifier<Kinds::CollectorTypeData, Kinds::CollectorData>(*this, 'C');
    // Rows count from the bottom, so the acorns are at {0, 2} and {1, 1}, two rows and one row
    // above the collectors.
    Load({"A .", "r A", "gC bC"}, {CollectGoal(acorn, 2)});
    const auto& distances = dynamic_cast<const Goals::IDistanceObjective&>(*GoalAt().Objectives().at(0));
    EXPECT_EQ(distances.GetFurthestSlotToObjective(), &SlotAt({0, 2}));
    EXPECT_EQ(distances.GetClosestSlotToObjective(), &SlotAt({1, 1}));

    // Removing the piece under the nearer acorn drops it onto its collector. The goal then aims at
    // {0, 1}, the cell right below the other one, and two hits in that column bring it down.
    Hit({1, 0});
    EXPECT_EQ(GoalAt().ToString(), "1 / 2");
    EXPECT_EQ(TargetFrom({0, 0}), &SlotAt({0, 1}));
    Hit({0, 0});
    Hit({0, 0});
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(ModifierGoalsTest, ASpreadGoalNeedsEveryActiveCellAndAimsOnlyFromTheSpread) {
    const auto* spread = PlaceModifier<Kinds::SpreadTypeData, Kinds::SpreadData>(*this, 'J').Type();
    Load({"rJ g b _"}, {GoalOf(std::make_shared<Objectives::SpreadObjectiveTypeData>(), -1)});
    // The total is the three active cells: the hole drawn as '_' is left out, and the cell that
    // starts with the spread already counts.
    EXPECT_EQ(GoalAt().ToString(), "1 / 3");
    EXPECT_EQ(TargetFrom({1, 0}), nullptr);
    // One cell can be reached from the spread, so offset 3 wraps round to it.
    EXPECT_EQ(TargetFrom({0, 0}, 3), &SlotAt({1, 0}));

    SlotAt({1, 0}).TryToSpreadModifier(spread);
    EXPECT_EQ(GoalAt().ToString(), "2 / 3");
    SlotAt({2, 0}).TryToSpreadModifier(spread);
    RunUntilIdle();
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(ModifierGoalsTest, EachHiddenObjectCountsOnceWhateverItsSizeAndKind) {
    PlaceHiddenObject('H', {2, 1});
    PlaceHiddenObject('K', {1, 1});
    // The total is 2 objects, although they lie under 3 cells of grass. The first object spans
    // columns 0 and 1, so opening column 0 alone counts nothing.
    Load({"WH W r WK"}, {GoalOf(std::make_shared<Objectives::RevealTypeData>())});
    Hit({0, 0});
    EXPECT_EQ(GoalAt().ToString(), "0 / 2");
    EXPECT_THAT(TargetFrom({0, 0}), AnyOf(&SlotAt({1, 0}), &SlotAt({3, 0})));
    Hit({1, 0});
    EXPECT_EQ(GoalAt().ToString(), "1 / 2");
    Hit({3, 0});
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(ModifierGoalsTest, AGoalMetBeforeItsStageCountsForThatStageOnly) {
    PlaceHiddenObject('H', {1, 1});
    const Data::GoalData goal = GoalOf(std::make_shared<Objectives::RevealTypeData>());
    const LevelData level = Draw({"WH r WH"});
    level->SetStages({Data::StageData({{0, 0}, {1, 0}}, {goal}), Data::StageData({{2, 0}}, {goal})});
    Load(level);
    // Opens the grass of the second stage while the first is still being played, so that stage's
    // goal is met early.
    SlotAt({2, 0}).Blockers().at(0)->ForceActivate(SlotAt({2, 0}), false, false);
    RunSeconds(2);
    ASSERT_TRUE(GetLevel().Goals()->GetGoalsForStage(1).at(0)->IsCompleted());
    EXPECT_FALSE(GetLevel().Goals()->AllGoalsCompleted());
    EXPECT_EQ(GetLevel().CurrentStageIndex(), 0);

    Hit({0, 0});
    // After the first stage nothing is left to do in the second, and the level must complete
    // without another hit.
    EXPECT_TRUE(RunUntil([this] { return GetLevel().IsCompleted(); }));
}

TEST_F(ModifierGoalsTest, AMovingObjectCountsWhenItIsCaughtAndNotWhenItMoves) {
    auto& worm = PlaceModifier<Kinds::DynamicRevealTypeData, Kinds::DynamicRevealData>(*this, 'D');
    worm.SetLength(2);
    worm.SetTurnDelay(0);
    worm.SetBlockers({Data::Retain(&grass)});
    Load({"WD W W W"}, {GoalOf(std::make_shared<Objectives::DynamicRevealTypeData>())});
    int removals = 0;
    const auto watch = Events().Modifier.Destroyed.Subscribe([&](Modifiers::IModifier&) { ++removals; });
    SlotAt({0, 0}).Blockers().at(0)->ForceActivate(SlotAt({0, 0}), false, false);
    GetBoard().RunLogicRoutine(Utils::WaitForLogicTime(0.2f));
    RunSeconds(5);
    // Makes sure that the object really left a cell. Without that, the "0 / 1" below would not
    // show that a move goes uncounted.
    ASSERT_GT(removals, 0);
    EXPECT_EQ(GoalAt().ToString(), "0 / 1");
    EXPECT_FALSE(TargetFrom({0, 0})->Blockers().empty());

    // Clearing the remaining grass takes away the cover that the object moves under, so it is
    // caught.
    for (int x = 1; x < 4; ++x) {
        Hit({x, 0});
    }
    RunUntilIdle();
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(ModifierGoalsTest, AnAreaCountsWhatIsInsideItAndGrowsWhenAnotherIsRemoved) {
    const auto left = AreaGoal('L', {2, 1}, ColorGoal('r', 1), true);
    const auto right = AreaGoal('R', {2, 1}, ColorGoal('g', 2), false);
    // The left area spans columns 0 and 1 and wants one red; the right one spans columns 2 and 3
    // and wants two greens.
    Load({"rL g gR r g"}, {left, right});
    EXPECT_EQ(GetLevel().FindGoalTaggedModifier("R")->Counter(), 2);
    EXPECT_EQ(TargetFrom({0, 0}, 0), &SlotAt({0, 0}));
    // The red in column 3 lies outside the left area, which leaves one candidate. Offset 1 does
    // not wrap here and finds nothing.
    EXPECT_EQ(TargetFrom({0, 0}, 1), nullptr);
    // A red inside the right area counts for neither goal. The green hit next counts for the right
    // one.
    Hit({3, 0});
    Hit({2, 0});
    EXPECT_EQ(GoalAt(0).ToString(), "0 / 1");
    EXPECT_EQ(GoalAt(1).ToString(), "1 / 2");

    SlotAt({0, 0}).ActivateByEffect(1, nullptr, nullptr);
    EXPECT_TRUE(GoalAt(0).IsCompleted());
    RunSeconds(0.5f);
    // Input stays closed while the finished area is removed and the other one grows.
    EXPECT_FALSE(GetLevel().ListenToInput());
    ASSERT_TRUE(RunUntil([this] { return GetLevel().ListenToInput(); }));
    EXPECT_THAT(GetLevel().GetGoalAreasController().GoalAreas(), SizeIs(1));
    // Column 1 was outside the right area at first. Its green counts now because that area has
    // grown over it.
    Hit({1, 0});
    EXPECT_TRUE(GetLevel().IsCompleted());
}

TEST_F(ModifierGoalsTest, ABigPieceCountsByItsCellsInsideTheAreaButNeverPastTheTotal) {
    PieceType& big = AddPieceKind('B');
    big.SetBigPiece(true);
    big.SetSize({2, 2});
    const auto objective = std::make_shared<Objectives::DestroyPieceTypeData>();
    objective->SetPieceType(&big);
    Load({"B .L B .", ". . . ."}, {AreaGoal('L', {3, 2}, GoalOf(objective, 3), false)});
    // The area covers columns 1 to 3 in both rows. The first piece has 2 of its 4 cells inside,
    // giving 2 of 3; the second has all 4, and 2 + 4 = 6 is cut to 3.
    SlotAt({0, 0}).Collect();
    EXPECT_EQ(GoalAt().ToString(), "2 / 3");
    SlotAt({3, 0}).Collect();
    EXPECT_EQ(GoalAt().Remaining(), 0);
    EXPECT_TRUE(GoalAt().IsCompleted());
}

TEST_F(ModifierGoalsTest, AGoalOnAMissingAreaIsReportedAndStaysOpen) {
    // The helper registers the letter, but the board does not draw it, so the goal finds no area
    // with its tag. The red is hit without counting, and one error is logged.
    Load({"r g"}, {AreaGoal('L', {1, 1}, ColorGoal('r', 1), true)});
    Hit({0, 0});
    EXPECT_FALSE(GoalAt().IsCompleted());
    EXPECT_THAT(TakeErrors(), SizeIs(1));
}

} // namespace
} // namespace Testing
