/*
 * Checks which rows of a level the camera shows, how it travels between them and which cells are
 * active when it arrives. The first test calls the box computation directly; the others load small
 * boards and read the camera's place from slot positions. Rows count from the bottom, so the last
 * string of a drawing is row 0. The log keeps stage events in order, and taking it empties it, so
 * each check sees what happened since the one before.
 */
#include "engine/level/CameraMover.h"

#include "engine/data/modifiers/CollectorData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/view/IBoardView.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/PlaceModifier.h"
#include "tests/fixtures/engine/ScriptedAssets.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using Box = CameraMover::Box;
using testing::ElementsAre;

// Bounds are inclusive, so {0, 4, 0, 4} gives 5 x 5 = 25 cells. Several boxes together make a
// stage that is not a rectangle.
Data::StageData StageOf(std::initializer_list<Box> boxes) {
    std::vector<Vector2Int> cells;
    for (const Box& box : boxes) {
        for (int x = box.minX; x <= box.maxX; ++x) {
            for (int y = box.minY; y <= box.maxY; ++y) {
                cells.emplace_back(x, y);
            }
        }
    }
    return Data::StageData(cells);
}

TEST(CameraBoxTest, ShowsAsMuchOfTheStageAroundACellAsFits) {
    // The view is 11 x 9 cells. Around column 8 it spans 8 - 5 = 3 to 8 + 5 = 13; around column 1
    // it would start at -4 and is shifted to 0 to 10. In the last two cases the box also takes in
    // the wider or taller part that comes into view beside the cell.
    const std::tuple<const char*, Data::StageData, Vector2Int, Box> cases[] = {
        {"small stage", StageOf({{0, 4, 0, 4}}), {1, 3}, {0, 4, 0, 4}},
        {"middle of a wide one", StageOf({{0, 20, 0, 8}}), {8, 4}, {3, 13, 0, 8}},
        {"near its left end", StageOf({{0, 20, 0, 8}}), {1, 4}, {0, 10, 0, 8}},
        {"near its right end", StageOf({{0, 20, 0, 8}}), {19, 4}, {10, 20, 0, 8}},
        {"top of a tall one", StageOf({{0, 4, 0, 20}}), {2, 19}, {0, 4, 12, 20}},
        {"shaft that opens below", StageOf({{3, 3, 11, 20}, {0, 6, 0, 10}}), {3, 12}, {0, 6, 8, 16}},
        {"corridor to a tall hall", StageOf({{0, 9, 9, 9}, {10, 20, 0, 20}}), {8, 9}, {3, 13, 5, 13}},
    };
    for (const auto& [name, stage, cell, box] : cases) {
        EXPECT_EQ(CameraMover::ComputeStageBoundariesFromSlot(stage, cell, {11, 9}), box) << name;
    }
}

class CameraMoverTest : public LevelTest {
protected:
    CameraMoverTest() {
        using namespace Data::Modifiers;
        // Easing above zero spreads a pan over several frames, so Tour can watch it. With a height
        // of 3, a camera centred on row n shows rows n - 1 to n + 1.
        Settings().SetCameraEasingDuration(0.41f);
        Settings().SetDefaultHeight(3);
        PlaceModifier<CollectorTypeData, CollectorData>(*this, 'C');
        PlaceModifier<GeneratorTypeData, GeneratorData>(*this, 'G');
        log.Watch(Events().Stage.Started, "started");
        log.Watch(Events().Stage.VisibleAreaUpdated, "framed");
    }

    /// A level of one column whose camera follows the acorn.
    LevelData Shaft(const Rows& rows, TrackType track = TrackType::Furthest) {
        const auto objective = std::make_shared<Data::Goals::CollectTypeData>();
        objective->SetPieceType(&acorn);
        Data::GoalData goal = GoalOf(objective, 2);
        goal.SetFollow(true);
        goal.SetFollowType(track);
        return Draw(rows, {goal});
    }

    /// The row that lies in the middle of the screen.
    [[nodiscard]] float CentredRow() const { return -GetLevel().GetSlotPosition({0, 0}).y; }

    // Rows repeat once per column: a board three columns wide gives 3, 4, 5 three times over.
    [[nodiscard]] std::vector<int> ActiveRows() const {
        std::vector<int> rows;
        for (const ISlot* slot : GetBoard().GetActiveSlots()) {
            rows.push_back(slot->Coords().y);
        }
        return rows;
    }

    /// The whole rows that the camera is seen on until the first stage starts.
    std::vector<float> Tour(const LevelData& level) {
        Build(level);
        GetLevel().Play();
        // The opening position is noted before any frame runs, which also gives the loop a last
        // entry to compare with.
        std::vector<float> rows{CentredRow()};
        EXPECT_TRUE(RunUntil([&] {
            // Positions between two rows and repeated frames are dropped. A row passed during a
            // pan is noted if a frame falls exactly on it, so a pan from 1 to 3 may leave out 2.
            if (CentredRow() == std::round(CentredRow()) && CentredRow() != rows.back()) {
                rows.push_back(CentredRow());
            }
            return GetBoard().IsStageStarted();
        }));
        return rows;
    }

    const PieceType& acorn = AddPieceKind('A');
    EventLog log;
};

TEST_F(CameraMoverTest, ALevelOpensOnItsLastStageAndPansBackToTheFirst) {
    const LevelData level = Draw({"r", "g", "b", "y"});
    level->SetStages(
        {Data::StageData({{0, 2}}), Data::StageData({{0, 3}}), Data::StageData({{0, 1}}), Data::StageData({{0, 0}})});
    // The stages are visited from last to first: rows 0, 1, 3 and then 2, where play begins.
    EXPECT_THAT(Tour(level), ElementsAre(0, 1, 3, 2));
    EXPECT_THAT(ActiveRows(), ElementsAre(2));
    EXPECT_THAT(log.Take(), ElementsAre("started"));
}

TEST_F(CameraMoverTest, AFollowingCameraClimbsToTheGeneratorAndThenKeepsThePieceInView) {
    // The acorn starts in row 4. The camera climbs from the collector in row 0 to row 5, where the
    // generator in row 6 is in view, and returns to centre on the acorn.
    EXPECT_THAT(Tour(Shaft({"rG", "g", "A", "b", "y", "p", "oC"})), ElementsAre(0, 1, 2, 3, 4, 5, 4));
    EXPECT_THAT(ActiveRows(), ElementsAre(3, 4, 5));
    EXPECT_THAT(log.Take(), ElementsAre("started", "framed"));

    // The acorn falls from row 4 to row 3, and the rows in view move down with it.
    Hit({0, 3});
    RunSeconds(1);
    EXPECT_THAT(ActiveRows(), ElementsAre(2, 3, 4));
    EXPECT_THAT(log.Take(), ElementsAre("framed"));
}

TEST_F(CameraMoverTest, FollowsTheFurthestOrTheClosestPieceUntilTheLevelIsRebuilt) {
    const Rows rows{"r", "A", "g", "b", "A", "y", "pC"};
    Load(Shaft(rows, TrackType::Furthest));
    // The acorns are in rows 5 and 2 above the collector in row 0, and the view is centred on the
    // one that the track type picks.
    EXPECT_EQ(CentredRow(), 5);
    Load(Shaft(rows, TrackType::Closest));
    EXPECT_EQ(CentredRow(), 2);

    // This goal does not follow, so all seven rows are shown around row 3. The hit must not wake
    // the camera of the level before.
    Load(rows, {Data::GoalData(&GoalAt().Type(), 2)});
    Hit({0, 6});
    RunSeconds(1);
    EXPECT_EQ(CentredRow(), 3);
}

TEST_F(CameraMoverTest, AFollowingStageWithoutItsPieceStartsWhereThePiecesComeIn) {
    Load(Shaft({"rG", "g", "b", "y", "pC"}));
    // There is no acorn to centre on, so the view takes the top three rows, where the generator
    // is.
    EXPECT_THAT(ActiveRows(), ElementsAre(2, 3, 4));
    EXPECT_TRUE(GetLevel().ListenToInput());
}

// The rows in view after the acorn falls hold three reds that no swap lines up; the rows before held a move.
TEST_F(CameraMoverTest, AStepOfTheCameraThatLeavesNoMoveInViewReshufflesTheBoard) {
    log.Watch(Events().Level.Reshuffled, "reshuffled");
    log.Watch(Events().Level.CouldNotReshuffle, "stuck");
    Load(Shaft({"pG y b", //
                "r  g o", //
                "A  g r", //
                "b  y g", //
                "o  b r", //
                "y  o p", //
                "gC p y"}));
    // Rows 3 to 5 hold a move: swapping the green at {2, 3} with the yellow at {1, 3} lines up
    // three greens in column 1.
    EXPECT_THAT(ActiveRows(), ElementsAre(3, 4, 5, 3, 4, 5, 3, 4, 5));
    // Drops the events of the opening, so that the next check sees those of the step alone.
    log.Take();

    Hit({0, 3});
    RunSeconds(1.5f);
    EXPECT_THAT(ActiveRows(), ElementsAre(2, 3, 4, 2, 3, 4, 2, 3, 4));
    EXPECT_THAT(log.Take(), ElementsAre("framed", "reshuffled"));
    EXPECT_TRUE(GetBoard().AvailableMatchFinder().HasAvailableMatches(false));
}

TEST_F(CameraMoverTest, OffsettingSlidesTheBoardAndCallsBack) {
    Load({"r"});
    bool hasArrived = false;
    GetLevel().OffsetBoard({0, -4, 0}, [&] { hasArrived = true; });
    RunSeconds(0.2f);
    // Halfway through the slide the callback has not run and input is closed.
    EXPECT_FALSE(hasArrived || GetLevel().ListenToInput());
    RunSeconds(0.2f);
    EXPECT_TRUE(hasArrived);
    // Shifting the board down by 4 brings row 4 to the middle.
    EXPECT_EQ(CentredRow(), 4);
}

} // namespace
} // namespace Testing
