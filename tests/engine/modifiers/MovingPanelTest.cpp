/*
 * Loads small boards written as text, ends player moves and compares the printed board with where
 * a platform should have carried its cells. The fixture registers the path nodes and a gap
 * blocker; a test adds its platforms with PlacePlatform before Load, which builds the board from
 * the registered letters. AfterAMove then plays one move to its end and checks that input and
 * gravity are back. The last test needs no board and checks the outline drawn around a path by its
 * corners and its area.
 */
#include "engine/modifiers/panels/MovingPanelArrangement.h"
#include "engine/modifiers/panels/MovingPanelPlatform.h"
#include "engine/modifiers/reveal/Reveal.h"
#include "host/render/Shapes.h"
#include "tests/engine/modifiers/ModifierTest.h"

namespace Testing {
namespace {

using namespace Vesk;
using Host::Vector2;
using Modifiers::MovingPanelPlatform;
using testing::ElementsAre;

/// 'H', 'R', 'D', 'L' and 'T' are the head, middle nodes that lead right, down and left, and the tail.
class MovingPanelTest : public ModifierTest {
protected:
    MovingPanelTest() {
        // Views 1 and 2 end up as children 0 and 1 of the platform's view, which the sliding test
        // reads by that index.
        WriteView(1, R"("components": {"PolygonRenderer": {}})");
        WriteView(2, R"("components": {"TileMap": {}})");
        BlockerType& gap = AddBlockerKind('#');
        gap.SetBlockContainPiece(true);
        gap.SetBlockGravity(true);
        PlaceNode('H', "Right", 0);
        PlaceNode('R', "Right", 1);
        PlaceNode('D', "Down", 1);
        PlaceNode('L', "Left", 1);
        PlaceNode('T', "Right", 2);
    }

    void PlaceNode(char letter, std::string_view direction, int headTail, int path = 0) {
        Place(letter, "MovingPanelPathNode",
              fmt::format(R"("nodeData": {{"direction": "{}", "headTail": {}, "groupID": {}}})", direction, headTail,
                          path));
    }

    void PlacePlatform(std::string_view fields = R"("panelID": 0)", char letter = 'P') {
        Place(letter, "MovingPanelPlatform", fields, R"("gapBlocker": "Blockers/#")");
    }

    // Gravity is off while a platform travels, so the first slot must have it back once the board
    // is idle.
    Rows AfterAMove() {
        EndMove();
        RunUntilIdle();
        EXPECT_TRUE(GetBoard().IsInteractable());
        EXPECT_EQ(GetBoard().GetBoardModel().Slots().front()->Gravities(), Direction::Down);
        return Picture();
    }
};

TEST_F(MovingPanelTest, TravelsItsPathAsItsSettingsSay) {
    // Each list holds the platform's cell after successive moves, starting from cell 0. The nodes
    // lie at 0, 1 and 3, so by default it goes to 1 and 3 and back through 1 to 0, while Loop goes
    // from 3 straight to 0 and FullPath takes the whole path in one move.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {R"("motionTime": 0)", {1, 3, 1, 0, 1}},
        {R"("pathFinishedStrategy": "Stop")", {1, 3, 1}},
        {R"("pathFinishedStrategy": "Loop")", {1, 3, 0, 1}},
        {R"("movesBetweenPanelMove": 2)", {0, 1, 1, 3}},
        {R"("movesBetweenPanelMove": 0)", {0, 0}},
        {R"("moveTrigger": "Switch")", {0, 0}},
        {R"("moveStrategy": "FullPath")", {3, 0, 3}},
    };
    for (const auto& [settings, stops] : cases) {
        for (const std::string load : {"r", "."}) {
            PlacePlatform(settings);
            Load({load + "HP gR b yT"});
            for (const int stop : stops) {
                // Cells are two characters apart, so stop 3 replaces character 6 and gives "# # #
                // r". With "." the platform travels empty, and its cell must still differ from a
                // gap.
                std::string row = "# # # #";
                EXPECT_EQ(AfterAMove(), Rows{row.replace(stop * 2, 1, load)}) << settings;
                EXPECT_NE(ModifierAt<MovingPanelPlatform>({stop, 0}), nullptr) << settings;
            }
        }
    }
}

TEST_F(MovingPanelTest, CarriesPiecesLayersAndHiddenObjectsWhileNothingFalls) {
    BlockerType& sheet = AddBlockerKind('W');
    sheet.SetMultislot(true);
    sheet.SetSize({2, 1});
    Place('O', "Reveal", R"("blockers": ["Blockers/W"])");
    PlacePlatform(R"("size": [2, 2])");
    Load({"_ _ p", "rHPWO gD .", "b yT .", "_ . ."});
    // The platform's own cell is its upper left one: at (0, 2) with size 2 by 2 it also holds (1,
    // 2), (0, 1) and (1, 1). Cells it will reach later are gaps from the start, while p lies off
    // its way and stays.
    EXPECT_EQ(Picture(), (Rows{"_ _ p", "rW gW #", "b y #", "_ # #"}));
    const auto* hidden = ModifierAt<Modifiers::Reveal>({0, 2});

    EndMove();
    RunSteps(5);
    EXPECT_FALSE(GetBoard().IsInteractable());
    // This cell is not on the platform's way, so it shows that gravity stops outside the platform
    // too.
    EXPECT_EQ(SlotAt({2, 3}).Gravities(), Direction::None);
    RunUntilIdle();
    EXPECT_EQ(Picture(), (Rows{"_ _ p", "# rW gW", "# b y", "_ # #"}));
    EXPECT_EQ(AfterAMove(), (Rows{"_ _ p", "# # #", "# rW gW", "_ b y"}));
    ASSERT_EQ(ModifierAt<Modifiers::Reveal>({1, 1}), hidden);
    EXPECT_EQ(hidden->GetView(SlotAt({1, 1}))->Position(), SlotAt({1, 1}).View()->Position());
}

TEST_F(MovingPanelTest, TwoPlatformsMoveTogetherAndGravityReturnsAfterTheSlower) {
    PlaceNode('h', "Right", 0, 1);
    PlaceNode('t', "Right", 2, 1);
    PlacePlatform(R"("motionTime": 0.2)");
    PlacePlatform(R"("panelID": 1, "motionTime": 2)", 'Q');
    Load({"rHP T ghQ t"});
    EndMove();
    RunSteps(20);
    EXPECT_EQ(SlotAt({0, 0}).Gravities(), Direction::None);
    RunUntilIdle();
    EXPECT_EQ(SlotAt({0, 0}).Gravities(), Direction::Down);
    EXPECT_EQ(Picture(), Rows{"# r # g"});
}

TEST_F(MovingPanelTest, APlatformThatCannotTravelIsReportedAndStaysStill) {
    PlacePlatform();
    PlacePlatform(R"("size": [2, 1])", 'Q');
    // In turn: no nodes, no head, no tail, a head that leads to no node, a path without a
    // platform, and a platform two cells wide that would leave the board at the tail.
    for (const char* row : {"rP g b", "rRP g bT", "rHP gR bL", "rHP g b", "rH g bT", "rHQ g bT"}) {
        Load({row});
        EXPECT_THAT(TakeWarnings(), testing::Contains(testing::StartsWith("Path for MP #0"))) << row;
        EXPECT_EQ(AfterAMove(), Rows{"r g b"}) << row;
    }
}

TEST_F(MovingPanelTest, ItsTilesSlideOverAPathThatStaysPut) {
    PlacePlatform(R"("size": [1, 2])");
    Load({"rHP T", "g ."});
    const ViewRef root = ModifierAt<MovingPanelPlatform>({0, 1})->GetView(SlotAt({0, 1}));
    const ViewRef path = root->GetChild(0);
    const ViewRef tiles = root->GetChild(1);
    EXPECT_THAT(path->GetComponent<Host::PolygonRenderer>()->points,
                ElementsAre(Vector2(-0.5, 0.5), Vector2(1.5, 0.5), Vector2(1.5, -1.5), Vector2(-0.5, -1.5)));
    EXPECT_EQ(tiles->GetComponent<Host::TileMap>()->Tiles().at(1).cell, Vector2Int(0, -1));

    const Host::Vector3 start = path->Position();
    EndMove();
    RunSeconds(0.5f);
    EXPECT_NEAR(tiles->Position().x, start.x + 0.5f, 0.05f);
    RunUntilIdle();
    EXPECT_EQ(tiles->Position(), SlotAt({1, 1}).View()->Position());
    EXPECT_EQ(path->Position(), start);
}

TEST(PathOutlineTest, FollowsEveryQuarterTurn) {
    using Entry = Modifiers::PathNodeEntry;
    EXPECT_THAT(Modifiers::PathOutline(std::array{Entry{{0, 0}, Direction::Up}, Entry{{0, 2}, Direction::Right},
                                                  Entry{{3, 2}, Direction::Right}},
                                       {1, 1}, {1, 1}),
                ElementsAre(Vector2(-0.5, 2.5), Vector2(3.5, 2.5), Vector2(3.5, 1.5), Vector2(0.5, 1.5),
                            Vector2(0.5, -0.5), Vector2(-0.5, -0.5)));

    // However it bends twice, a clockwise outline encloses the cells that are swept.
    for (const Direction first : kStraightDirections) {
        for (const int turns : {0b00, 0b01, 0b10, 0b11}) {
            std::vector<Entry> path{{{0, 0}, first}};
            for (int leg = 0; leg < 3; ++leg) {
                const Entry last = path.back();
                // A set bit turns the path by one quarter and a clear one by three, which is the
                // same turn the other way. Bits 0 and 1 give the two bends; the last node's
                // direction starts no further leg.
                path.push_back({last.coords + AsVector2Int(last.direction) * 5,
                                NextStraight(last.direction, (turns >> leg & 1) != 0 ? 1 : 3)});
            }
            const auto outline = Modifiers::PathOutline(path, {2, 2}, {1, 3});
            float area = 0;
            for (std::size_t index = 0; index < outline.size(); ++index) {
                const Vector2 from = outline[index], to = outline[(index + 1) % outline.size()];
                area += (to.x * from.y - from.x * to.y) / 2;
            }
            // The 2 by 2 platform covers 4 cells and each of the 3 legs adds 5 steps of 2 cells,
            // 34 in all; cells of 1 by 3 make that 102. Legs longer than the platform keep the
            // sweeps from overlapping.
            EXPECT_EQ(area, (4 + 3 * 5 * 2) * 3) << Bits(first) << " " << turns;
        }
    }
}

} // namespace
} // namespace Testing
