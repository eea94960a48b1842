/*
 * Checks how tagged goal areas divide up the board's width when one of them is removed. Areas are
 * placed by letter, a removal is requested through the controller, and the remaining areas take
 * their new places while the board runs. A shared log records the controller's events and the
 * callbacks, so their order can be compared. Layouts are read from the cells afterwards, because
 * an area leaves its old cell when it moves.
 */
#include "engine/data/ObjectiveTypeData.h"
#include "engine/modifiers/GoalAreaController.h"
#include "engine/modifiers/TaggedGoalArea.h"
#include "host/render/SpriteRenderer.h"
#include "tests/engine/modifiers/ModifierTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Modifiers::TaggedGoalArea;
using testing::ElementsAre;

class GoalAreaTest : public ModifierTest {
protected:
    /// Each area's letter is its tag.
    void LoadAreas(std::string_view letters, int width, const Rows& rows) {
        for (const char letter : letters) {
            Place(letter, "TaggedGoalArea", fmt::format(R"("tag": "{}", "size": [{}, 1])", letter, width));
        }
        Load(rows);
    }

    Modifiers::GoalAreaController& Areas() const { return GetBoard().GetGoalAreaController(); }

    void Remove(const std::string& tag) {
        // The tag is captured by value because the callback may run long after this call has
        // returned.
        Areas().RemoveAreaAndRedimension(tag, [this, tag] { m_log.push_back("done " + tag); });
    }

    /// Those that cells hold, as "tag column+width tiles".
    std::vector<std::string> Layout() const {
        std::vector<std::string> layout;
        // Reads what the cells hold now, so "A 0+5 5" means that A starts at column 0, is 5 wide
        // and shows 5 tiles.
        for (const ISlot* slot : GetBoard().GetSlotsWithModifier<TaggedGoalArea>(false)) {
            const auto& area = *slot->FindModifier<TaggedGoalArea>();
            layout.push_back(
                fmt::format("{} {}+{} {}", area.Tag(), area.Coords().x, area.Size().x, area.MainView()->ChildCount()));
        }
        return layout;
    }

    std::vector<std::string> m_log;
};

TEST_F(GoalAreaTest, TheOthersShareOutTheWidthWhenOneIsRemoved) {
    LoadAreas("ABC", 3, {"A . . B . . C . ."});
    const auto removed = Areas().GoalAreaRemoved.Subscribe([&](auto& area) { m_log.push_back("gone " + area.Tag()); });
    const auto resized = Areas().GoalAreasResized.Subscribe([&] { m_log.push_back("resized"); });
    // Taken before the removal to show that resizing leaves the level's own placement at 3.
    const auto& placement = Areas().FindByTag("A")->GetData();
    // No area has this tag, so nothing may be logged for it, not even a callback.
    Remove("X");
    Remove("B");
    // The removal is announced at once. The resizing and the callback follow only when time
    // passes.
    EXPECT_THAT(m_log, ElementsAre("gone B"));
    RunSeconds(1);
    EXPECT_THAT(m_log, ElementsAre("gone B", "resized", "done B"));
    // Nine columns for two areas do not divide evenly, and the odd one goes to the first: 5 and 4.
    EXPECT_THAT(Layout(), ElementsAre("A 0+5 5", "C 5+4 4"));
    EXPECT_EQ(placement.Size().x, 3);

    // Looked up after the move, when C has to answer for its new cells from column 5 on.
    const TaggedGoalArea& area = *Areas().FindByTag("C");
    EXPECT_TRUE(area.BelongsToModifier({5, 0}));
    EXPECT_EQ(area.MainView()->GetChild(0)->Scale(), Host::Vector3(1));
    EXPECT_EQ(area.GetTargetBounds(), (Host::Rect{area.TargetPos().x, area.TargetPos().y, 4, 1}));
}

TEST_F(GoalAreaTest, AnAreaMayMoveOntoTheCellThatAnotherHasYetToLeave) {
    LoadAreas("ABCD", 1, {"A B C . . D"});
    const ViewRef former = Areas().FindByTag("C")->MainView();
    const int& destroyed = CountDestroyed();
    Remove("D");
    RunSeconds(1);
    // Six columns give each of the three a width of 2. B's new origin is column 2, where C stands
    // at the start, so C's departure must not take B with it.
    EXPECT_THAT(Layout(), ElementsAre("A 0+2 2", "B 2+2 2", "C 4+2 2"));
    // D leaves for good, and A, B and C each leave a cell in order to be placed anew.
    EXPECT_EQ(destroyed, 4);
    EXPECT_NE(former->Parent(), SlotAt({2, 0}).View());
}

TEST_F(GoalAreaTest, RemovalsMayOverlapAtAnyMoment) {
    // Starts the second removal at a different frame of the first one each time, from the same
    // frame up to 39 later. Both callbacks must still come once and in order.
    for (int frames = 0; frames < 40; ++frames) {
        LoadAreas("ABC", 2, {"A . B . C ."});
        Remove("A");
        RunFrames(frames);
        Remove("B");
        RunSeconds(1);
        EXPECT_THAT(Layout(), ElementsAre("C 0+6 6")) << frames;
        Remove("C");
        // With C gone no area is left to resize, so its callback is expected without running the
        // board. Emptying the log prepares the next pass.
        EXPECT_THAT(std::exchange(m_log, {}), ElementsAre("done A", "done B", "done C")) << frames;
    }
}

TEST_F(GoalAreaTest, AnAreaWithoutANewOriginStaysAndStillCallsBack) {
    // Shares are handed out from column 0, which is a hole here, so B has no cell to move to and
    // keeps its place and width.
    LoadAreas("AB", 1, {"_ A B"});
    Remove("A");
    RunSeconds(1);
    EXPECT_THAT(Layout(), ElementsAre("B 2+1 1"));
    EXPECT_THAT(m_log, ElementsAre("done A"));
}

TEST_F(GoalAreaTest, TilesTakeTheColourOfTheWantedPiecesOrElseTheAreas) {
    const Host::Color red{1, 0, 0}, blue{0, 0, 1};
    // Only index 1 has a set colour. A goal for colour 1 must tint the tile red, while a goal
    // without a colour falls back to the area's own blue.
    Settings().SetPieceColors({{}, red});
    for (const auto& [color, tint] : {std::pair(1, red), std::pair(kNoColor, blue)}) {
        const std::string goal = fmt::format("Goals/{}", color + 1);
        WriteContent(goal, fmt::format(R"({{"$type": "GoalTypeData",
            "goals": [{{"$type": "DestroyPieceTypeData", "color": {}}}]}})",
                                       color));
        Place('A', "TaggedGoalArea", fmt::format(R"("viewColour": "#0000ff", "internalGoal": "{}")", goal));
        Load({"A"});
        const ViewRef tile = ModifierAt<TaggedGoalArea>({0, 0})->MainView()->GetChild(0);
        EXPECT_EQ(tile->GetComponent<Host::SpriteRenderer>()->color, tint);
    }
}

} // namespace
} // namespace Testing
