/*
 * Checks a scrolling list that gives cells just to the items near its view, together with its
 * pool, removal animation and page buttons. Show builds the list and its pagination from JSON,
 * loads numbered items and runs a frame, and the tests then read cells, padding and scroll
 * position. The last fixture makes random changes to the list and to a plain vector side by side.
 * It waits for animations to end and then compares the two.
 */
#include "framework/core/pooling/HostObjectPool.h"
#include "host/ui/Canvas.h"
#include "tests/fixtures/framework_ui/NumberedList.h"
#include "tests/framework/ui/UITest.h"

#include <random>

namespace {

using namespace Orvane::GUIControl;
using namespace Testing;
using testing::ElementsAre;

class ListTest : public UITest {
protected:
    // The second padding value is the space above the first cell, so item i of 100 high starts at
    // 20 + 110 * i.
    static constexpr const char* kColumn = R"("anchor": "top-stretch", "size": 100, "components":
        {"VerticalLayoutGroup": {"spacing": 10, "padding": [0, 20, 0, 0]}})";
    static constexpr const char* kRow =
        R"("anchor": "left-stretch", "size": 100, "components": {"HorizontalLayoutGroup": {}})";

    ListTest() : UITest({"content"}) {
        Host::GetTypes().Add<NumberedList, NumberedCell>();
        WriteTemplate("Small", R"("size": [500, 100], "components": {"NumberedCell": {}})");
        WriteTemplate("Large", R"("size": [500, 170], "components": {"NumberedCell": {}})");
        WriteTemplate("Dot", R"("size": 40, "components": {"Image": {}, "Button": {}})");
    }

    /// In a view of 500 by 500.
    void Show(int items, const std::string& settings = "", const std::string& content = kColumn) {
        ShowUI(*this, R"("components": {"Canvas": {}}, "children": {
            "List": {"size": 500, "children": {"Content": {)" +
                          content + R"(}}, "components": {"ScrollRect": {},
                "NumberedList": {)" +
                          settings + R"( "baseTemplates": ["Small", "Large"], "pagination": "#Pages"}}},
            "Pages": {"anchor": "bottom", "size": 400, "components": {"UIScrollRectPagination": {
                    "navigationGroup": "#Next", "paginationGroup": "#Dots", "paginationButtonTemplate": "Dot",
                    "imageSelected": "Art/UI/ToggleOn", "imageUnSelected": "Art/UI/ToggleOff"}},
                "children": {"Dots": {"components": {"HorizontalLayoutGroup": {}}},
                    "Next": {"anchor": "top", "size": 60, "components": {"Button": {"onClick": "OnNextButtonClicked"}}}}}})");
        m_list = FindUI<NumberedList>("List");
        m_list->LoadItemsUpTo(items);
        RunFrames();
    }

    // Each cell is as wide as the view, 500, so page i rests at scroll position 500 * i.
    void ShowPages(const std::string& settings = "") {
        Show(5, settings + R"("centerOnCell": true, "useNavigationButtons": true, "usePaginationButtons": true,)",
             kRow);
    }

    void ScrollTo(float position) {
        m_list->ScrollToPosition(position, false);
        RunFrames();
    }

    void SwipeLeft(float distance) {
        Drag({540, 960}, {540 - distance, 960}, 20);
        RunSeconds(1);
    }

    static std::vector<NumberedCell*> Cells() { return FindUI("Content").GetComponentsInChildren<NumberedCell>(); }

    static std::vector<int> Numbers() {
        std::vector<int> numbers;
        std::ranges::transform(Cells(), std::back_inserter(numbers), &NumberedCell::Number);
        return numbers;
    }

    static std::string Dots() {
        std::string dots;
        for (const auto* image : FindUI("Dots").GetComponentsInChildren<Host::Image>()) {
            dots += image->GetSprite()->Name() == "ToggleOn" ? 'o' : '.';
        }
        return dots;
    }

    Host::Ref<NumberedList> m_list;
};

// The full height is 20 + 100 * 100 + 99 * 10 = 11010. Cells exist up to 50 beyond the view's
// edges. At position 90 the lower limit is 640, which admits item 5 at 570 but not item 6 at 680.
// At 200 the upper limit is 150, past the end of item 0, and item 6 comes in. At 1000 the first
// cell is item 8, and the padding of 900 takes the place of those before it.
TEST_F(ListTest, OnlyItemsNearTheViewHaveCells) {
    Show(100);
    EXPECT_EQ(m_list->ScrollViewContentSize(), 11010);
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3, 4));
    EXPECT_EQ(TryFindUI("Pages"), nullptr);

    std::vector<std::pair<int, bool>> changes;
    const auto listening =
        m_list->CellVisibilityChange.Subscribe([&](int index, bool shown) { changes.emplace_back(index, shown); });
    ScrollTo(90);
    ScrollTo(200);
    EXPECT_THAT(changes, ElementsAre(std::pair(5, true), std::pair(0, false), std::pair(6, true)));

    ScrollTo(1000);
    EXPECT_THAT(Numbers(), ElementsAre(8, 9, 10, 11, 12, 13));
    EXPECT_EQ(m_list->StartPadding(), 900);
    EXPECT_EQ(Orvane::Pooling::HostObjectPool::CountAllInactive(), 2) << "only the two large cells are spare";
}

// AtStart adds 500 - 100 = 400 below the last cell, so that it can reach the top of the view:
// 11010 + 400 = 11410. Its top, 10910, is then also the final scroll position. The second load
// must drop the old padding along with the old position, hence 20.
TEST_F(ListTest, ASecondLoadStartsAfresh) {
    Show(100, R"("lastCellPosition": "AtStart",)");
    ScrollTo(1000);
    m_list->LoadItemsUpTo(100);
    EXPECT_EQ(m_list->ScrollViewContentSize(), 11410);
    EXPECT_EQ(m_list->StartPadding(), 20);
    m_list->ScrollToFinalPosition();
    RunSeconds(1);
    EXPECT_THAT(Numbers(), ElementsAre(98, 99));

    m_list->LoadItemsUpTo(0);
    ExpectError("Data not loaded!");
}

TEST_F(ListTest, AnItemWithoutATemplateHasNoCellAndHoldsNothingUp) {
    Show(2);
    // Index 9 matches neither of the two templates. The item stays in the data without a cell, and
    // the item after it must still get one.
    m_list->AddData(std::make_shared<NumberedItem>(2, 9));
    m_list->AddData(std::make_shared<NumberedItem>(3));
    m_list->RecalculateVisibleCells();
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 3));
    EXPECT_FALSE(m_list->ScrollRect->vertical) << "it fits its view";
}

// The shrinking changes the pivot and the horizontal scale, so both must be put back before the
// pool hands the cell out again. The original pivot is copied first for that comparison. The
// cell's reference outlives the removal because the cell is deactivated, not destroyed.
TEST_F(ListTest, ARemovedCellShrinksFromItsLeftEdgeAndGoesBackToThePoolAsItWas) {
    Show(3);
    auto& cell = *Host::RectTransform::Of(Cells()[1]->Owner());
    const Host::Vector2 pivot = cell.Pivot();
    m_list->RemoveData(1);
    RunSeconds(0.1f);
    EXPECT_EQ(cell.Pivot(), Host::Vector2(0, 0.5f));
    EXPECT_GT(cell.LocalScale().x, 0);
    EXPECT_LT(cell.LocalScale().x, 1);
    EXPECT_EQ(cell.LocalScale().y, 1);
    RunSeconds(0.2f);
    EXPECT_FALSE(cell.Owner().ActiveSelf());
    EXPECT_EQ(cell.Pivot(), pivot);
    EXPECT_EQ(cell.LocalScale(), Host::Vector3(1));
    EXPECT_THAT(Numbers(), ElementsAre(0, 2));
}

// A grid is exempt from the saving of cells: all 30 items get one, near the view or not.
TEST_F(ListTest, AGridShowsEveryItem) {
    Show(30, "", R"("components": {"GridLayoutGroup": {}})");
    EXPECT_EQ(Numbers().size(), 30u);
}

// Dragging right on the first page leads nowhere, and 40 pixels left spring back, while 90 turn
// the page. Next goes from page 1 to 2, and the fifth dot goes to page 4 at 4 * 500 = 2000. Asking
// for the closest cell to the right there does not run past the end. A shorter load rebuilds the
// dots and starts at the first.
TEST_F(ListTest, SwipesAndButtonsTurnThePagesTogether) {
    ShowPages();
    SwipeLeft(-400);
    SwipeLeft(40);
    EXPECT_EQ(Dots(), "o....");
    SwipeLeft(90);
    EXPECT_EQ(Dots(), ".o...");
    EXPECT_EQ(m_list->ScrollPosition(), 500);
    ClickUI(*this, "Next");
    EXPECT_EQ(Dots(), "..o..");
    ClickUI(*this, FindUI("Dots").GetTransform().GetChild(4).Owner());
    m_list->ScrollToClosestCell(ScrollDirection::RightOrBottom);
    RunSeconds(1);
    EXPECT_EQ(m_list->CurrentIndex(), 4);
    EXPECT_EQ(m_list->ScrollPosition(), 2000);

    m_list->LoadItemsUpTo(3);
    EXPECT_EQ(Dots(), "o..");
}

// Stopping leaves the list where it is, between pages, and turns dragging back on. The swipe then
// ends at 4, one beyond the target of the interrupted scroll.
TEST_F(ListTest, StoppingEndsTheAnimationAndGivesDraggingBack) {
    ShowPages(R"("disableDragWhileScrollingAnimation": true,)");
    m_list->ScrollToCell(3);
    RunFrames(10);
    EXPECT_FALSE(m_list->ScrollRect->horizontal);
    m_list->StopScrolling();
    const float position = m_list->ScrollPosition();
    RunSeconds(1);
    EXPECT_EQ(m_list->ScrollPosition(), position);
    SwipeLeft(90);
    EXPECT_EQ(m_list->CurrentIndex(), 4);
}

TEST_F(ListTest, APaginationWithoutItsGroupIsAnErrorButNoCrash) {
    auto& pages = Make(R"("components": {"UIScrollRectPagination":
        {"usePaginationButtons": true, "paginationButtonTemplate": "Dot"}})")
                      .RequireComponent<UIScrollRectPagination>();
    ExpectError("'Pagination Group' is not assigned");
    pages.SetUsePaginationButtons(true);
    pages.Reload(3, 0);
    EXPECT_EQ(pages.GetTransform().ChildCount(), 0);
}

/// The parameter is `UsePooling`.
class ListModelTest : public ListTest, public testing::WithParamInterface<bool> {
protected:
    // Gives 0 to count - 1, so count must be positive; callers guard against an empty model or a
    // list too short to scroll.
    int Pick(int count) { return static_cast<int>(m_random() % static_cast<unsigned>(count)); }

    void Act(bool growing) {
        const int kind = Pick(4);
        if (kind == 0) {
            const int room = static_cast<int>(m_list->ScrollViewContentSize()) - 500;
            m_list->ScrollToPosition(static_cast<float>(Pick(std::max(room, 1))), Pick(2) == 0);
        } else if (m_model.empty() || (kind == 1) != growing) {
            const NumberedItem item(m_nextNumber++, Pick(2));
            const bool atEnd = Pick(2) == 0;
            m_model.insert(atEnd ? m_model.end() : m_model.begin(), item);
            m_list->AddData(std::make_shared<NumberedItem>(item), atEnd);
        } else {
            const int index = Pick(static_cast<int>(m_model.size()));
            m_model.erase(m_model.begin() + index);
            m_list->RemoveData(index);
        }
    }

    /// The number of each cell, and how far below the top of the content it starts.
    using Placed = std::vector<std::pair<int, int>>;

    static Placed Placement() {
        Placed placed;
        for (const NumberedCell* cell : Cells()) {
            const auto& rect = *Host::RectTransform::Of(cell->Owner());
            // The content's y axis points up, so depth is the negated height of the cell's top
            // edge. A cell 100 high with a central pivot at y -70 has its top 50 higher, which
            // gives 70 - 50 = 20.
            placed.emplace_back(cell->Number(), std::lround(-rect.LocalPosition().y - rect.GetRect().Max().y));
        }
        return placed;
    }

    // Recomputes the layout from nothing but the model and the scroll position. Each item takes
    // its height plus the spacing of 10, and the last spacing is taken off the total; an empty
    // list keeps its top padding of 20. Scrolling is expected to be on when the result exceeds the
    // view's 500.
    void ExpectTheModel() {
        const float position = m_list->ScrollPosition();
        Placed expected;
        int top = 20;
        for (const NumberedItem& item : m_model) {
            const int next = top + (item.TemplateIndex == 0 ? 100 : 170) + 10;
            if (static_cast<float>(next) > position - 50 && static_cast<float>(top) <= position + 550) {
                expected.emplace_back(item.number, top);
            }
            top = next;
        }
        const int height = m_model.empty() ? top : top - 10;
        EXPECT_EQ(Placement(), expected);
        EXPECT_EQ(m_list->ScrollViewContentSize(), height);
        EXPECT_EQ(m_list->ScrollRect->vertical, height > 500);
    }

    // The fixed seed makes a failing round repeatable, and both pooling modes start from the same
    // state.
    std::mt19937 m_random{11};
    // Begins with item 0 to match the single item loaded by Show(1); new numbers therefore start
    // at 1.
    std::vector<NumberedItem> m_model{NumberedItem(0)};
    int m_nextNumber = 1;
};

// Every 60 rounds grow for 25 and shrink for 35. Between actions 0 to 2 frames pass, so changes
// land in the middle of earlier animations. The 1.5 seconds before the check let these finish,
// since the model describes the list at rest. The loop ends at the first failure, because later
// rounds would inherit the difference.
TEST_P(ListModelTest, RandomChangesAndScrollsEndAsAPlainListPredicts) {
    Show(1, GetParam() ? "" : R"("usePooling": false,)");
    SetFrameTime(0.05f);
    for (int round = 0; round < 240 && !HasFailure(); ++round) {
        SCOPED_TRACE(round);
        for (int actions = 1 + Pick(4); actions > 0; --actions) {
            Act(round % 60 < 25);
            RunFrames(Pick(3));
        }
        RunSeconds(1.5f);
        ExpectTheModel();
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPooling, ListModelTest, testing::Bool());

} // namespace
