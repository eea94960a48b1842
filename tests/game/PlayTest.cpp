/*
 * Plays whole sessions through taps, drags and the back key, then compares the game's coins,
 * lives, moves and level index with what the screen led the player to expect. Each test boots as a
 * new player and follows the first tutorial, which leaves it in level 1 with an idle board. From
 * there MakeMove plays whatever match the level itself offers. Lookups go by the names of UI
 * objects, so renaming one in the content breaks the steps that wait for it.
 */
#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "framework/services/rating/IAppRater.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/scene/LevelController.h"
#include "host/Clock.h"
#include "host/render/Camera.h"
#include "host/scene/World.h"
#include "host/ui/Controls.h"
#include "tests/fixtures/game/GameTest.h"

namespace Testing {
namespace {

/// Plays the game as a player does, with the pointer alone, from the loading screen on.
class PlayTest : public GameTest {
protected:
    PlayTest() { SetFrameTime(1.0f / 30); }

    // Asks the level manager on each call, so it follows a change of level; call it only while a
    // level is open.
    static Vesk::Level& Level() { return *Game().LevelManager->CurrentLevel(); }

    // The age question belongs to a first start: the boot after a restart, in the test of a win,
    // goes straight to "Lives".
    void BootForTheFirstTime() {
        Host::GetWorld().LoadScene("Boot");
        Press("AgeSlider");
        Press("Accept");
        Await("Lives");
    }

    /// Taps what the tutorial points at, through its blocker, once it has been up for a while.
    void TapThroughBlocker(std::string_view path) {
        ASSERT_TRUE(RunUntil([path] { return TryFindUI(path) != nullptr; }, 900)) << path;
        RunSeconds(1);
        Click(ScreenPointOf(FindUI(path)));
    }

    /// The welcome, the first level opened from the map, and the swap that the tutorial shows.
    void FollowFirstTutorial() {
        Await("ScreenTutorialNarrative(Clone)/Frame/Next");
        Screenshot("tutorial-welcome");
        while (TryFindUI("ScreenTutorialNarrative(Clone)/Frame/Next") != nullptr) {
            ClickUI(*this, "ScreenTutorialNarrative(Clone)/Frame/Next");
            RunSeconds(1);
        }
        TapThroughBlocker("LevelButtonCurrent");
        TapThroughBlocker("PlayButton");
        Await("GoalsPopup/Frame");
        ASSERT_TRUE(RunUntil([] { return TryFindUI("TutorialHighlightPiece(Clone)") != nullptr; }));
        RunSeconds(1);
        Screenshot("tutorial-swap");
        // Goes from cell to world to screen point and drops the depth, so the pointer lands where
        // the camera shows the cell.
        const auto pointOf = [](Vesk::Vector2Int cell) {
            return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(Level().GetSlotPosition(cell)));
        };
        Drag(pointOf({3, 4}), pointOf({3, 3}));
        RunSeconds(1);
        // Waits for the swap to play out, so that callers find a board ready for their own moves.
        ASSERT_TRUE(RunUntil([] { return Level().CurrentBoard()->IsIdling(); }));
    }

    // Returns as soon as the pause button is there, before any move, which the test of leaving at
    // once relies on.
    void Play() {
        Press("PlayButton");
        Await("GoalsPopup/Frame");
        Screenshot("goals");
        Await("HUD/Pause");
    }

    // Asks the level for a possible match and makes it with the pointer, so no test depends on how
    // the board was filled. It does not check that a move was spent; callers compare
    // RemainingMoves themselves.
    void MakeMove() {
        ASSERT_TRUE(RunUntil([] { return Level().CurrentBoard()->IsIdling() && Level().ListenToInput(); }));
        const auto match = Level().GetAvailableMatch();
        ASSERT_TRUE(match);
        const auto pointOf = [](const Vesk::ISlot* slot) {
            return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(Level().GetSlotPosition(slot->Coords())));
        };
        // A match without a direction is made by tapping its piece; there is no neighbour to drag
        // to.
        if (match->Direction == Vesk::Direction::None) {
            Click(pointOf(match->Origin));
        } else {
            Drag(pointOf(match->Origin), pointOf(match->Origin->GetNeighbor(match->Direction)));
        }
        // Gives the gesture time to start something on the board; asked at once, the board could
        // still be idle from before.
        RunSeconds(1);
        ASSERT_TRUE(RunUntil([] { return Level().CurrentBoard()->IsIdling(); }));
    }
};

TEST_F(PlayTest, AWinPaysOpensTheNextLevelAndSurvivesAKill) {
    BootForTheFirstTime();
    const int coins = Game().CoinsManager->CoinsAmount();
    FollowFirstTutorial();
    Screenshot("level");
    // Enough moves that the goals are met before they run out; the loop below is bound by the same
    // number.
    Level().SetRemainingMoves(60);
    // The pause button stops being interactable when the level is over, which ends the loop before
    // a move is tried on a finished board.
    for (int move = 0; move < 60 && FindUI<Host::Button>("HUD/Pause").interactable; ++move) {
        MakeMove();
    }
    ASSERT_TRUE(RunUntil([] { return TryFindUI("WinPopup") != nullptr; }, 6000));
    Await("WinPopup/Frame");
    Screenshot("win");
    // The amount is read from the popup, so the check after the restart also proves that the
    // player was shown the sum that was paid.
    const int won = std::stoi(TextOf("WinPopup/Won"));
    EXPECT_GT(won, 0);
    Press("WinPopup/Frame");
    Await("PlayButton");
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "Level 2");
    Screenshot("map-after-win");

    RestartGame();
    Host::GetWorld().LoadScene("Boot");
    Await("Lives");
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), 1);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins + won);
}

TEST_F(PlayTest, MovesCanBeBoughtAndGivingUpCostsALifeButLeavingAtOnceDoesNot) {
    BootForTheFirstTime();
    const int lives = Game().LivesManager->LivesAmount();
    const int coins = Game().CoinsManager->CoinsAmount();
    FollowFirstTutorial();
    // With one move left, the next one runs out and brings up the offer to buy more.
    Level().SetRemainingMoves(1);
    MakeMove();
    Await("BuyMoreMovesPopup/Buy");
    Screenshot("out-of-moves");
    Press("BuyMoreMovesPopup/Buy");
    // The purchase starts from zero moves left: 5 are added and 200 coins are taken.
    EXPECT_EQ(Level().RemainingMoves(), 5);
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), coins - 200);

    Press("HUD/Pause");
    Await("PausePopup/Quit");
    Screenshot("pause");
    Press("PausePopup/Quit");
    Await("GiveUp");
    Screenshot("exit");
    Press("GiveUp");
    Await("PlayButton");
    Screenshot("retry");
    EXPECT_EQ(Game().LivesManager->LivesAmount(), lives - 1);

    // The same level again, left without a move: pausing leads straight back to the map, with no
    // "GiveUp" step and no second life lost.
    Play();
    Press("HUD/Pause");
    Await("Lives");
    EXPECT_EQ(Game().LivesManager->LivesAmount(), lives - 1);
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), 0);
}

TEST_F(PlayTest, EscapeInALevelPausesItAndEscapeAgainPlaysOn) {
    BootForTheFirstTime();
    FollowFirstTutorial();
    PressEscape();
    Await("PausePopup/Quit");
    EXPECT_FALSE(TryFindUI("AlertView")) << "a level is not the last screen: the back key does not offer to quit";
    // A pause stops the game's clock, while frames still run, so the second key press is handled.
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    PressEscape();
    ASSERT_TRUE(RunUntil([] { return TryFindUI("PausePopup") == nullptr; }));
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
    const int moves = Level().RemainingMoves();
    MakeMove();
    EXPECT_EQ(Level().RemainingMoves(), moves - 1) << "the board answers again";
}

TEST_F(PlayTest, ADialogOverALevelTakesTheBoardsTouchesAndTheBackKeyWhetherPausedOrNot) {
    BootForTheFirstTime();
    FollowFirstTutorial();
    const auto rater = Resolve<Orvane::Rating::IAppRater>();
    rater->ShowRateView();
    Await("AlertView/Frame/Buttons");
    Screenshot("rate-over-level");
    const int moves = Level().RemainingMoves();
    // The board below still counts as idle and listening, so MakeMove passes its own waits, but
    // the dialog takes the gesture and no move is spent.
    MakeMove();
    EXPECT_EQ(Level().RemainingMoves(), moves) << "the board lies under the dialog";
    PressEscape();
    RunSeconds(1);
    EXPECT_FALSE(TryFindUI("AlertView"));
    EXPECT_FALSE(TryFindUI("PausePopup")) << "the key was the dialog's";
    // The same call now costs a move, which shows that the dialog, and nothing else, had held the
    // touches back.
    MakeMove();
    EXPECT_EQ(Level().RemainingMoves(), moves - 1);

    PressEscape();
    Await("PausePopup/Quit");
    rater->ShowRateView();
    Await("AlertView/Frame/Buttons");
    PressEscape();
    RunSeconds(1);
    EXPECT_FALSE(TryFindUI("AlertView"));
    // Asks whether the button can be reached, not just whether it exists: closing the dialog must
    // hand input back to the pause popup.
    EXPECT_TRUE(Reachable("PausePopup/Quit")) << "the pause behind the dialog stays";
    PressEscape();
    ASSERT_TRUE(RunUntil([] { return TryFindUI("PausePopup") == nullptr; }));
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

} // namespace
} // namespace Testing
