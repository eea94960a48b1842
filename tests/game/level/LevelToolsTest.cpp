/*
 * Drives two level tools through the running scene with clicks and stepped time: a booster that
 * swaps two cells, and a debug panel that starts a chosen level. Results are read from the board,
 * from tagged objects in the world and from the UI.
 */
#include "engine/board/Board.h"
#include "engine/data/LevelData.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/tools/DebugPanel.h"
#include "host/scene/World.h"
#include "tests/fixtures/game/LevelSceneTest.h"

namespace Testing {
namespace {

using LevelToolsTest = LevelSceneTest;

TEST_F(LevelToolsTest, TheSwapBoosterExchangesCellsInReachEvenIfDisarmedMeanwhile) {
    WriteContent("Marker.json", R"({"$type": "Template", "tag": "Marker"})");
    WriteContent("Boosters/Swap.json",
                 R"({"$type": "SwapBoosterTypeData", "maxDistance": 2, "manhattan": true, "swapDelay": 0.5,
        "swapDuration": 0.1, "adjacentHighlight": "Marker", "boosterTemplate": "Board/Views/Target"})");
    LoadPlayer();
    PlayLevel(0);
    const auto markers = [] { return Host::GetWorld().FindAllWithTag("Marker").size(); };
    const auto pieceAt = [](int x, int y) { return Level().GetSlotFromTile({x, y})->GetPiece(); };
    const Vesk::IPiece* moved = pieceAt(3, 3);
    Level().GetBoostersManager()->SelectBooster("Swap");

    Click(ScreenPointOfCell({0, 0}));
    RunSeconds(0.5f);
    // Within two steps of the corner, counted along rows and columns, lie two cells on each edge
    // and (1, 1): five.
    EXPECT_EQ(markers(), 5u);
    // This cell is six steps from (0, 0), out of reach, so the click moves the selection instead
    // of swapping. Its full diamond has 4 + 8 = 12 cells.
    Click(ScreenPointOfCell({3, 3}));
    RunSeconds(0.5f);
    EXPECT_EQ(markers(), 12u);
    Click(ScreenPointOfCell({4, 4}));
    // The click on (4, 4), two steps away, has already ordered the swap; disarming clears the
    // markers at once but must not cancel the exchange.
    Level().GetBoostersManager()->DeactivateActiveBooster();
    EXPECT_EQ(markers(), 0u);
    EXPECT_TRUE(RunUntil([&] { return pieceAt(4, 4) == moved; }, 60));
    RunSeconds(2);
    EXPECT_EQ(Level().RemainingMoves(), 20);
}

TEST_F(LevelToolsTest, TheDebugPanelPlaysTheLevelClickedAndSlidesAway) {
    Host::GetWorld().LoadScene("DebugScene");
    RunSeconds(2);
    EXPECT_EQ(TextOf("FrameTime"), "16.7 ms (60 fps)");
    ClickUI(*this, "Levels/003");
    ClickUI(*this, "Toggle");
    const Vesk::Level& level = *FindUI<Vesk::DebugScene>("Level").CurrentLevel();
    EXPECT_EQ(level.ID(), 3);
    EXPECT_TRUE(RunUntil([&] { return level.CurrentBoard()->IsStageStarted(); }));
    EXPECT_GT(ScreenPointOf(FindUI("List")).x, 540);
}

} // namespace
} // namespace Testing
