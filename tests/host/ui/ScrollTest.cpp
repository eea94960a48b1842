/*
 * Plays pointer drags and wheel turns against a scroll view and a recycling list, runs frames, and
 * then reads how far the content has moved. Both fixtures show a window of 600 units, and the
 * tests measure movement through the anchored position of the object found as "Content". The
 * scroll view tests cover coasting, springing back and reporting. The list tests check which items
 * have cells and where those cells lie.
 */
#include "host/Random.h"
#include "host/assets/TypeRegistry.h"
#include "host/input/Input.h"
#include "tests/fixtures/host/NumberList.h"
#include "tests/host/ui/UITest.h"

namespace Testing {
namespace {

using namespace Host;

class ScrollTest : public UITest {
protected:
    // The content hangs from the top edge and takes its width from the view, so only the height
    // leaves anything to scroll: contentHeight - 600 units, or none when the content is shorter.
    ScrollRect& ShowView(int contentHeight) {
        Show(R"("View": {"size": 600, "components": {"ScrollRect": {}}, "children": {
            "Content": {"anchor": "top-stretch", "size": [0, )" +
             std::to_string(contentHeight) + "]}}}");
        return FindUI<ScrollRect>("View");
    }

    // A cell of 90 and a gap of 10 put one item on every 100 units, after a padding of 20.
    NumberList& ShowList(bool horizontal) {
        GetTypes().Add<NumberList>();
        Show(
            R"("List": {"size": 600, "components": {"NumberList": {"cellTemplate": "#Cell", "spacing": 10, "padding": 20,
            "horizontal": )" +
            std::string(horizontal ? "true" : "false") + R"(}},
            "children": {"Cell": {"active": false, "size": 90, "components": {"Text": {}}}}})");
        return FindUI<NumberList>("List");
    }

    // Grows as the content moves up: 0 shows the start, and a negative value means it was pulled
    // below its start.
    static float Scrolled() { return RectOf("Content").AnchoredPosition().y; }
};

TEST_F(ScrollTest, AFlickCoastsOnAndComesToRest) {
    ScrollRect& view = ShowView(20000);
    // The drag also goes 40 units sideways, and the last expectation shows that none of it reaches
    // the content's x.
    Drag({540, 700}, {500, 1100}, 8);
    const float atRelease = Scrolled();
    RunSeconds(5);
    EXPECT_GT(Scrolled(), atRelease + 300);
    EXPECT_EQ(view.velocity, Vector2());
    EXPECT_EQ(RectOf("Content").AnchoredPosition().x, 0);
}

// However often the pointer is heard, a release hands on the speed that it had, and none after it stood still: a
// window at rest makes no frame while nothing happens.
TEST_F(ScrollTest, AReleaseCoastsAtThePointersSpeedAndNotAfterItStoodStill) {
    struct Row {
        int sightingsASecond;
        float hold;
    };
    // Serves both as the distance dragged and, in the formula below, as the speed per second. A
    // speed v that keeps the share r each second covers v / -ln(r) in all. With r = 0.135, for
    // example, -ln(r) is about 2, so 200 would coast about 100 further.
    constexpr float kDrag = 200;
    // Coasting from the drag's speed, which loses all but `decelerationRate` of itself in a second.
    const float coast = kDrag / -std::log(ScrollRect().decelerationRate);
    for (const Row row : {Row{60, 0}, Row{20, 0}, Row{10, 0}, Row{60, 0.6f}, Row{20, 0.6f}, Row{10, 0.6f}}) {
        const ScrollRect& view = ShowView(20000);
        const float before = Scrolled();
        DragAtRate({540, 700}, {540, 700 + kDrag}, row.sightingsASecond, row.hold);
        RunSeconds(5);
        const std::string where = std::to_string(row.sightingsASecond) + " a second, held " + std::to_string(row.hold);
        EXPECT_EQ(view.velocity, Vector2()) << where;
        if (row.hold > 0) {
            // After a hold the content rests where the pointer left it, with no coasting added.
            EXPECT_NEAR(Scrolled() - before, kDrag, 0.5f) << where;
        } else {
            EXPECT_NEAR(Scrolled() - before, kDrag + coast, coast * 0.2f) << where;
        }
    }
}

TEST_F(ScrollTest, ContentSpringsBackFromBeyondItsEndsHoweverShortItIs) {
    // One height exceeds the 600 window and the other is less than it, so the second has no scroll
    // range at all.
    for (const int height : {2000, 100}) {
        ShowView(height);
        Drag({540, 1200}, {540, 400}, 8);
        // The pointer went down 800 units from the start position, yet the content follows less
        // than half of that.
        EXPECT_THAT(Scrolled(), testing::AllOf(testing::Lt(-50), testing::Gt(-400)));
        RunSeconds(2);
        EXPECT_NEAR(Scrolled(), 0, 0.02);
    }
}

TEST_F(ScrollTest, TheWheelStopsAtTheEndAndEveryMoveIsReportedOnce) {
    ScrollRect& view = ShowView(1000);
    std::vector<float> reported;
    const auto listening = view.ValueChanged.Subscribe([&](Vector2 position) { reported.push_back(position.y); });
    GetInput().MovePointer({540, 960});
    GetInput().Scroll({0, -50});
    RunFrames(3);
    // The range is 1000 - 600 = 400, and the large wheel turn ends exactly there without
    // overshooting.
    EXPECT_EQ(Scrolled(), 400);
    RectOf("Content").SetAnchoredPosition({0, 100});
    RunFrames(3);
    view.SetNormalizedPosition(kVertical, 1);
    RunFrames(3);
    // The normalized position is 1 at the top and 0 at the end, so 100 of 400 units gives 1 - 100
    // / 400 = 0.75. Three frames follow each move, yet each value appears once.
    EXPECT_THAT(reported, testing::ElementsAre(0, 0.75f, 1));
}

TEST_F(ScrollTest, ALongListReusesAFewCells) {
    NumberList& list = ShowList(false);
    list.ResetItems(100000);
    list.ScrollTo(54321);
    // The cell before the target is kept as well, which puts the target second.
    EXPECT_EQ(list.VisibleItems()[1]->ItemIndex(), 54321);
    list.ScrollTo(1000000);
    // An index past the end is brought back to the last item.
    EXPECT_EQ(list.VisibleItems().back()->ItemIndex(), 99999);
    list.ResetItems(3);
    EXPECT_EQ(list.VisibleItems().size(), 3u);
    // Three items need 20 + 3 * 90 + 2 * 10 + 20 = 330 units, which fit the window, so the old
    // scroll offset has to go.
    EXPECT_EQ(Scrolled(), 0);
    list.ResetItems(0);
    RunFrames();
    EXPECT_EQ(TryFindUI("Cell"), nullptr);
    // At one item per 100 units the window can touch at most 7 cells, so the bound fails if cells
    // pile up as the list jumps about.
    EXPECT_LE(list.content->ChildCount(), 8);
}

TEST_F(ScrollTest, CellsOfUnforeseenSizesAlwaysFillTheWindowInOrder) {
    for (const int axis : {kHorizontal, kVertical}) {
        NumberList& list = ShowList(axis == kHorizontal);
        // Sizes run from 40 to 199 without a regular order: item 5 gets 40 + 185 % 160 = 65.
        list.sizeOf = [](int index) { return static_cast<float>(40 + index * 37 % 160); };
        list.ResetItems(300);
        // Along the list, from the window's start.
        const auto startOf = [&](const ViewsHolder& cell) {
            const Vector3 corner = cell.Root().WorldCorners()[1];
            // The window is centred on (540, 960), so its left edge is at 240 and its top edge at
            // 1260. The vertical distance is counted downwards.
            return axis == kHorizontal ? corner.x - 240 : 1260 - corner.y;
        };
        // The fixed seed repeats the same jumps and wheel turns on each run, so a reported step
        // can be reproduced.
        Random random(7);
        for (int step = 0; step < 200; ++step) {
            if (step % 10 == 0) {
                list.ScrollTo(random.Range(0, 300));
            }
            GetInput().MovePointer({540, 960});
            GetInput().Scroll({0, random.Range(-3.0f, 3.0f)});
            RunFrames();

            const auto& cells = list.VisibleItems();
            float end = startOf(*cells.front());
            // A gap before the first cell is allowed only at item 0, where the padding lies.
            ASSERT_TRUE(end <= 0.01f || cells.front()->ItemIndex() == 0) << step;
            for (int index = cells.front()->ItemIndex(); const auto& cell : cells) {
                ASSERT_EQ(cell->Root().Owner().RequireComponent<Text>().GetText(), std::to_string(index));
                ASSERT_NEAR(startOf(*cell), end, 0.02) << step;
                // Moves to where the next cell must start: a cell of 65 starting at 0 puts its
                // successor at 75.
                end += list.sizeOf(index++) + 10;
            }
            ASSERT_TRUE(end >= 599.9f || cells.back()->ItemIndex() == 299) << step;
        }
    }
}

} // namespace
} // namespace Testing
