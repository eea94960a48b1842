/*
 * Drives a level through the diagnostics interface and then through the runner that plays a single
 * level in a scene. The first tests load a board drawn as text, read its state or make moves by
 * coordinates, and compare the picture left behind. The later ones load the scene, click at screen
 * positions and read the overlay's text. Both kinds share a booster whose effect records its
 * calls, so a test can tell how often it ran.
 */
#include "engine/level/boosters/BoosterKinds.h"
#include "engine/level/boosters/BoostersManager.h"
#include "engine/level/tools/BoardDiagnostics.h"
#include "engine/level/tools/DefaultLevelRunner.h"
#include "host/assets/Resources.h"
#include "host/render/Camera.h"
#include "host/scene/World.h"
#include "support/Files.h"
#include "tests/fixtures/engine/LevelTest.h"
#include "tests/fixtures/engine/ScriptedAssets.h"
#include "tests/fixtures/host/UI.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Vesk;
using testing::ElementsAre;
using testing::SizeIs;
namespace Records = Diagnostics::Data;

// The tests call this before they load a level. The last part of the resource path, Hammer, is the
// name by which the state lists the booster, a move asks for it and the overlay offers its button.
std::shared_ptr<TimedEffect> AddHammer() {
    const auto effect = std::make_shared<TimedEffect>(0.2f);
    const auto hammer = std::make_shared<Data::Boosters::EffectBoosterTypeData>();
    hammer->SetEffects({effect});
    Host::GetResources().Add("Boosters/Hammer", hammer);
    return effect;
}

class DiagnosticsTest : public LevelTest {
protected:
    // Built with the fixture, before a test body loads its board, yet its answers follow the board
    // loaded later.
    Diagnostics::BoardDiagnostics diagnostics{GetLevel()};
};

TEST_F(DiagnosticsTest, ReportsTheStateByAssetNames) {
    AddHammer();
    AddBlockerKind('L');
    AddBlockerKind('P').SetPieceBlocker(true);
    Load({"bSPL . .P"}, {ColorGoal('r', 4)});
    const Records::State state = diagnostics.GetState();
    EXPECT_THAT(state.game.boosters, ElementsAre("Hammer"));
    // Cells are listed by x, each with its piece, coordinates, direction and blockers. Cell 1 is
    // empty and has a blank piece entry, while cell 2, empty under a piece blocker, reads "none"
    // without a colour.
    EXPECT_EQ(state.board, (Records::BoardState{1,
                                                {3, 1},
                                                {{"Goal0", 0, 4}},
                                                {{{"S", 2}, {0, 0}, Direction::Down, {"L", "P"}},
                                                 {{}, {1, 0}, Direction::Down, {}},
                                                 {{"none", kNoColor}, {2, 0}, Direction::Down, {"P"}}}}));
}

TEST_F(DiagnosticsTest, PlaysItsOwnMovementsAndRefusesWhatThePlayerCouldNotDo) {
    const auto hammer = AddHammer();
    Load({"r r g r b"});
    // (9, 9) is off the board, and a swap to the right from (4, 0) would leave a row of five
    // cells.
    EXPECT_FALSE(diagnostics.Move({{9, 9}, Direction::Left}, true));
    EXPECT_FALSE(diagnostics.Move({{4, 0}, Direction::Right}, true));
    EXPECT_TRUE(diagnostics.Move({.origin = {0, 0}, .booster = "Hammer"}, true));
    EXPECT_THAT(hammer->calls, SizeIs(1));
    RunFrames(4);
    // The hammer's effect is still playing after four frames, so even a move from the list of
    // possible ones is refused.
    EXPECT_FALSE(diagnostics.Move(diagnostics.GetMovements().at(0), false));
    RunUntilIdle();
    EXPECT_EQ(GetLevel().RemainingMoves(), 20);

    EXPECT_TRUE(diagnostics.Move(diagnostics.GetMovements().at(0), true));
    RunUntilIdle();
    // The booster left the count at 20; this swap takes it to 18.
    EXPECT_EQ(GetLevel().RemainingMoves(), 18);
    EXPECT_TRUE(diagnostics.Move({.origin = {4, 0}}, false));
    RunUntilIdle();
    // The swap brought g to cell 3 and cleared three reds. The move that gives only an origin then
    // took b from cell 4.
    EXPECT_EQ(Picture(), Rows{". . . g ."});
}

TEST_F(DiagnosticsTest, ReplacesTheSelectedPieceAndEndsTheMoves) {
    Load({"r g"});
    Tap({1, 0});
    // The tap's selection decides which cell changes, and colour 2 is drawn as b, so g becomes bS.
    diagnostics.ReplaceSelectedPiece(Special(), 2);
    EXPECT_EQ(Picture(), Rows{"r bS"});

    EventLog log;
    log.Watch(Events().Level.RanOutOfMoves, "out of moves");
    diagnostics.OutOfMoves();
    EXPECT_FALSE(GetLevel().CanMove());
    EXPECT_THAT(log.Take(), SizeIs(1));
}

/// Plays in the game's own scene for a single level.
class LevelRunnerTest : public EngineTest {
protected:
    // The order matters: the files must be in place before the scene loads, the runner is found in
    // the loaded scene, and it gets frames to run before it is handed a level.
    void Run(const Rows& rows) {
        // The scene, and what its banner of the level's end is drawn with.
        for (const char* file :
             {"Scenes/SingleLevel.json", "UI/Styles/_Outlined.json", "Art/UI/PillDark.json", "Art/UI/PillDark.svg"}) {
            WriteContent(file, Support::ReadFile(std::string(MATCH3_SOURCE_DIR "/content/") + file).value());
        }
        Host::GetWorld().LoadScene("SingleLevel");
        runner = Host::GetWorld().FindFirst<DefaultLevelRunner>();
        RunFrames();
        runner->RunLevelFromPlayMode(Draw(rows));
        RunSeconds(0.5f);
    }

    // Goes through the camera and a click on the screen, so the path from input to board is
    // covered too. The second afterwards gives the board time to react.
    void Tap(Vector2Int cell) {
        Click(Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(runner->GetLevel()->GetSlotPosition(cell))));
        RunSeconds(1);
    }

    Host::Ref<DefaultLevelRunner> runner;
};

TEST_F(LevelRunnerTest, PlaysTheVariantOfTheSettingsAndCountsTheFirstFourResources) {
    const auto pair = std::make_shared<Data::GroupMatchData>();
    pair->SetGroupLength(2);
    Host::GetResources().Add("GroupMatches/Pair", pair);
    Settings().SetGameType(GameType::Match2);
    Run({"r g b y p o", "r g b y p o"});
    for (int x = 0; x < 5; ++x) {
        Tap({x, 0});
    }
    // Each tap clears the pair in its column for one move, so five taps leave 15. Five colours
    // were collected, but the overlay lists only 0 to 3.
    EXPECT_EQ(runner->GetLevel()->RemainingMoves(), 15);
    EXPECT_EQ(TextOf("DebugOverlay/Resources"), "Resources collected\n\nCollected: ? 0: 2\n\nCollected: ? 1: 2"
                                                "\n\nCollected: ? 2: 2\n\nCollected: ? 3: 2");
}

TEST_F(LevelRunnerTest, AnOverlayButtonArmsItsBoosterForOneRun) {
    const auto hammer = AddHammer();
    Run({"r g b"});
    runner->RunLevelFromPlayMode(nullptr);
    RunSeconds(0.5f);
    ClickUI(*this, "DebugOverlay/Boosters/Hammer");
    Tap({1, 0});
    Tap({2, 0});
    // A booster that stayed armed after its first use would give 2 calls here, since the second
    // tap hits another piece.
    EXPECT_THAT(hammer->calls, SizeIs(1));
}

TEST_F(LevelRunnerTest, AStoredLevelRunsOnAwakeningAndEndsWithTheRunner) {
    Host::SceneObject& object = Host::SceneObject::Create("Runner");
    // The callback hands over the level while the component is being added, so the board already
    // exists on the next line, before a frame has run.
    runner = object.AddComponent<DefaultLevelRunner>(
        [this](DefaultLevelRunner& added) { added.RunLevelWhenPlayModeStarts(Draw({"r g"})); });
    const Host::Ref<Board> board = runner->GetLevel()->CurrentBoard();
    EXPECT_TRUE(board->IsStageStarted());
    Host::Destroy(&object);
    RunFrames(2);
    EXPECT_FALSE(board);
    EXPECT_EQ(TryFindUI("DebugOverlay"), nullptr);
}

} // namespace
} // namespace Testing
