/*
 * Checks how a board is laid out and drawn: where its cells lie, which cell a point hits, how the
 * board moves to a range of cells, which border pieces surround it and how the mask window frames
 * it. The fixture gives each border template its own name, so that EdgesAt can read an outline
 * back as a list of names. Settings and templates are put in place before Load, which builds the
 * view from them, and Step carries on the moves that take time. The last test covers the tooltip
 * table on its own.
 */
#include "engine/view/BoardView.h"

#include "engine/data/BoardData.h"
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/authoring/PropertyAttributes.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/render/SpriteRenderer.h"
#include "host/scene/World.h"
#include "host/ui/RectTransform.h"
#include "tests/fixtures/engine/ViewTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Vesk::View {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BoardViewTest : public Testing::ViewTest {
protected:
    BoardViewTest() {
        const auto edges = [&](std::initializer_list<const char*> names) {
            std::vector<Data::TemplateRef> templates;
            for (const char* name : names) {
                templates.emplace_back(Template(name, Square(0.25f)));
            }
            return templates;
        };
        look->SetInnerEdges(edges({"UpLeft", "Up", "UpRight", "Left", "Right", "DownLeft", "Down", "DownRight"}));
        look->SetOuterEdges(edges({"OuterUpLeft", "OuterUpRight", "OuterDownLeft", "OuterDownRight"}));
        // The labelling data is shared with the asset, so a test can still change it through this
        // member before it loads a board.
        Host::GetResources().Require<Data::BoardData>("BoardData")->SetLabelingData({look});
    }

    ViewRef BorderAt(Vector2Int coords) const { return EdgeInstantiator::GetBorderContainer(*view->GetSlot(coords)); }

    std::vector<std::string> EdgesAt(Vector2Int coords) const {
        std::vector<std::string> names;
        for (int index = 0; index < BorderAt(coords)->ChildCount(); ++index) {
            const std::string name = BorderAt(coords)->GetChild(index)->Name();
            // Keeps the name only up to the first space, so that anything added after the
            // template's name does not matter.
            names.push_back(name.substr(0, name.find(' ')));
        }
        return names;
    }

    std::shared_ptr<Data::BoardLabelingData> look = std::make_shared<Data::BoardLabelingData>();
};

TEST_F(BoardViewTest, CellsLieAroundTheCentreInTheirDrawingOrder) {
    look->SetCheckerboardPattern(true);
    look->SetPrimarySlotTemplate(Template("Light", Square(2)));
    look->SetSecondarySlotTemplate(Template("Dark"));
    // With an empty slot size the cells take the size of the primary picture, 2. Three columns and
    // two rows around the centre then put (2, 0) at x = 2 and y = -1.
    view->SetSlotSize({});
    Load({". _ .", ". . ."});

    EXPECT_EQ(view->GetSlot({2, 0})->Name(), "Slot_2x0");
    EXPECT_EQ(view->GetSlot({2, 0})->Position(), Host::Vector3(2, -1, 0));
    EXPECT_EQ(view->GetSlot({0, 0})->Scale().x, 1);
    // The dark template brings no picture of that size and is scaled up to the cell, while the
    // light one already fits at scale 1.
    EXPECT_EQ(view->GetSlot({1, 0})->Scale().x, 2);
    EXPECT_EQ(view->GetSlot({0, 1})->SortingOrder(), 0);
    // The order counts from the upper left along the rows, and the hole at (1, 1) keeps its
    // number, so the last cell gets 5.
    EXPECT_EQ(view->GetSlot({2, 0})->SortingOrder(), 5);
    EXPECT_FALSE(view->GetSlot({1, 1}));
    EXPECT_FALSE(view->SlotSelection()->IsActive());

    const ViewRef old = view->GetSlot({0, 0});
    Settings().SetRenderOrder(Plus(Direction::Up, Direction::Left));
    Load({". . .", ". . ."});
    EXPECT_FALSE(old);
    // With up and left as the render order, counting starts at the lower right: (2, 0) gets 0, (0,
    // 0) gets 2 and the row above goes on with 3.
    EXPECT_EQ(view->GetSlot({0, 0})->SortingOrder(), 2);
    EXPECT_EQ(view->GetSlot({2, 1})->SortingOrder(), 3);
}

TEST_F(BoardViewTest, PointsFindTheirCellOnABoardThatHasMoved) {
    Load({". . .", ". . ."});
    view->GetBoard()->SetLocalPosition({1, 0, 0});

    // This lookup takes positions relative to the board, so the shift by 1 does not matter here.
    // The lookup by screen position has to undo it: the world's x = 2 is 1 on the board, which is
    // column 2.
    EXPECT_EQ(view->GetSlotInBoardPosition({-1.49f, 0.1f}), board->GetSlot({0, 1}));
    // The board spans -1.5 to 1.5 and its right edge no longer belongs to it. NaN and huge values
    // must be turned away before they become an index.
    for (const Host::Vector2& outside :
         {Host::Vector2(-1.51f, 0), Host::Vector2(1.5f, 0), Host::Vector2(NAN, 0), Host::Vector2(0, 1e30f)}) {
        EXPECT_EQ(view->GetSlotInBoardPosition(outside), nullptr);
    }
    EXPECT_EQ(view->GetSlotInScreenPosition(camera->WorldToScreenPoint({2, -0.5f, 0})), board->GetSlot({2, 0}));
}

TEST_F(BoardViewTest, TheBoardTakesNoInputWhileItMovesToARange) {
    Load({". . . . ."});

    const auto move = Start(view->UpdatePosition(0, 0, 0, 0, 0.5f, false));
    Step();
    EXPECT_FALSE(board->IsInteractable());
    // Cell 0 lies 2 to the left of the centre, so the board has to move by 2 and is halfway after
    // the first of two steps.
    EXPECT_EQ(view->GetBoard()->LocalPosition().x, 1);
    Step();
    EXPECT_TRUE(move->IsDone() && board->IsInteractable());
    EXPECT_EQ(view->GetSlot({0, 0})->Position(), Host::Vector3());

    // A target only 0.05 away is not worth a move: the routine ends at once and the board stays at
    // 2.
    EXPECT_TRUE(Start(view->UpdatePosition({2.05f, 0, 0}, 1))->IsDone());
    EXPECT_EQ(view->GetBoard()->LocalPosition().x, 2);
}

TEST_F(BoardViewTest, BordersFollowTheOutline) {
    Load({"_ _ _ .", ". . . _", ". . . _", ". . . _"});

    EXPECT_THAT(EdgesAt({1, 1}), IsEmpty());
    // Pieces are named after the side of the outside cell that they lie on, so the lower edge of
    // this cell gets "Up", once for each half of the cell.
    EXPECT_THAT(EdgesAt({1, 0}), ElementsAre("Up", "Up"));
    // The cell (3, 3) touches this one only at its corner. The two corner pieces belong to that
    // contact, and the plain ones to the open sides on the right and above.
    EXPECT_THAT(EdgesAt({2, 2}), ElementsAre("DownRight", "UpLeft", "Left", "Down"));
    // Half of a half cell gives x = 0.25. The picture is 0.25 high and lies just outside the edge,
    // so y = -0.5 - 0.125.
    EXPECT_EQ(BorderAt({1, 0})->GetChild(0)->LocalPosition(), Host::Vector3(0.25f, -0.625f, 0));

    // The predicate accepts no neighbour, so the cell is framed as if it stood alone: two straight
    // pieces and an outer corner at each of its four corners. The two pieces from before are no
    // longer there.
    EdgeInstantiator({1, 1}).AddEdges(board->GetBoardModel(), *board->GetSlot({1, 0}), *view->GetSlot({1, 0}), 0,
                                      look->GetInnerEdges(), look->GetOuterEdges(), [](const ISlot&) { return false; });
    EXPECT_THAT(EdgesAt({1, 0}), ElementsAre("Down", "Left", "OuterUpRight", "Up", "Left", "OuterDownRight", "Down",
                                             "Right", "OuterUpLeft", "Up", "Right", "OuterDownLeft"));
}

TEST_F(BoardViewTest, TheNextBoardTakesItsBorderFromThePools) {
    const auto borders = [this] {
        std::vector<std::pair<ViewRef, std::string>> pieces;
        for (const Vector2Int& coords : {Vector2Int(0, 0), Vector2Int(1, 0)}) {
            for (int index = 0; index < BorderAt(coords)->ChildCount(); ++index) {
                const ViewRef piece = BorderAt(coords)->GetChild(index);
                const Host::Vector3 position = piece->LocalPosition();
                pieces.emplace_back(piece, fmt::format("at {} {} in order {} drawn in {}", position.x, position.y,
                                                       piece->SortingOrder(),
                                                       piece->GetComponent<Host::SpriteRenderer>()->sortingOrder));
            }
        }
        return pieces;
    };
    Load({". ."});
    const auto first = borders();
    ASSERT_FALSE(first.empty());

    Load({". ."});
    const auto again = borders();
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t index = 0; index < again.size(); ++index) {
        // A piece may come back in another place of the border, so it is looked up among all the
        // earlier ones. Place and drawing order, in contrast, must agree index by index.
        EXPECT_TRUE(std::ranges::find(first, again[index].first, &std::pair<ViewRef, std::string>::first) !=
                    first.end())
            << again[index].first->Name() << " was made anew";
        EXPECT_EQ(again[index].second, first[index].second);
    }
}

TEST_F(BoardViewTest, TheMaskFramesARangeWithoutABorderWhereTheLevelGoesOn) {
    Settings().SetDefaultBackground(Template("Background", R"("components": {"MaskController": {"maskRect": "#Window"}},
                                                              "children": {"Window": {"components": {"RectTransform": {}}}})"));
    Host::GetScreen() = {.width = 1000, .height = 1000};
    Load({"."});
    const auto& window = Host::GetWorld().Find("Window")->RequireComponent<Host::RectTransform>();
    EXPECT_EQ(window.SizeDelta(), Host::Vector2(1000, 1000));

    view->UpdateCameraMasks({Direction::Left, Direction::Up}, 0, 20, 0, 3, 0.5f);
    Step(2);

    // A cell and the border's picture are 100 pixels each, and at most 11 columns show.
    EXPECT_LT(glm::distance(window.SizeDelta(), Host::Vector2(1200, 500)), 0.01f);
    EXPECT_LT(glm::distance(window.AnchoredPosition(), Host::Vector2(550, 450)), 0.01f);

    // A screen twice as large doubles every size on it, and the window follows in the next frame.
    Host::GetScreen() = {.width = 2000, .height = 2000};
    Step(1);
    EXPECT_LT(glm::distance(window.SizeDelta(), Host::Vector2(2400, 1000)), 0.01f);
    EXPECT_LT(glm::distance(window.AnchoredPosition(), Host::Vector2(1100, 900)), 0.01f);

    // Finishing the last stage hides the window, and the next Load has to bring it back.
    events.Level.OnCompletedAllStages();
    EXPECT_FALSE(window.Owner().ActiveSelf());
    Load({"."});
    EXPECT_TRUE(window.Owner().ActiveSelf());
    EXPECT_EQ(window.SizeDelta(), Host::Vector2(2000, 2000)) << "a new board's window opens over the whole screen";
}

TEST_F(BoardViewTest, TheMaskFollowsAResizeWhileItMoves) {
    Settings().SetDefaultBackground(Template("Background", R"("components": {"MaskController": {"maskRect": "#Window"}},
                                                              "children": {"Window": {"components": {"RectTransform": {}}}})"));
    Host::GetScreen() = {.width = 1000, .height = 1000};
    Load({"."});
    const auto& window = Host::GetWorld().Find("Window")->RequireComponent<Host::RectTransform>();
    view->UpdateCameraMasks({}, 0, 0, 0, 0, 0.5f);
    Step(2);
    Host::GetScreen() = {.width = 500, .height = 500};
    Step(60);
    // One cell and its border on both sides, at half the size.
    EXPECT_LT(glm::distance(window.SizeDelta(), Host::Vector2(150, 150)), 0.01f);
    EXPECT_LT(glm::distance(window.AnchoredPosition(), Host::Vector2(250, 250)), 0.01f);
}

using TooltipTest = Testing::EngineTest;

TEST_F(TooltipTest, TextsComeFromTheTableAndAreEmptyWithoutOne) {
    using namespace PropertyAttributes;
    const FieldTooltipAttribute tooltip("speed");
    // There is no table yet, so this text goes nowhere; it does not turn up once a table is loaded
    // below.
    tooltip.UpdateTooltip("Lost");
    EXPECT_EQ(tooltip.GetTooltip(), "");

    const auto table = std::make_shared<TooltipData>();
    Host::GetResources().Add("TooltipData", table);
    TooltipManager::LoadTooltipData();
    EXPECT_EQ(tooltip.GetTooltip(), "Tooltip not found");
    tooltip.UpdateTooltip("How fast");
    // Reading from a copy shows that the text has become part of the table's own data, which is
    // what gets copied, and is not held by the manager alone.
    EXPECT_EQ(Host::DeepCopy(*table)->GetString("speed"), "How fast");
}

} // namespace
} // namespace Vesk::View
