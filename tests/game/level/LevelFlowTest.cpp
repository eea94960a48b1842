/*
 * Plays levels through the shown UI, by taps and keys, and checks what each way through costs,
 * pays and leaves on the screen: wins, losses, pauses, offers of moves, restarts after a kill, and
 * windows of several shapes. LevelFlowTest holds the shared steps, and the fixtures built on it
 * add parameters and, where needed, a way to reach a named state. The game's state is global, so
 * coins, lives and boosters are compared with values read earlier in the same test. Moves, popups
 * and scene changes take frames to finish, so each step waits for a condition or runs some time
 * before the next one.
 */
#include "engine/board/Board.h"
#include "engine/board/Piece.h"
#include "engine/data/LevelData.h"
#include "engine/data/SettingsData.h"
#include "engine/goals/IGoal.h"
#include "engine/goals/LevelGoals.h"
#include "engine/level/input/IBoardInteractions.h"
#include "engine/level/tools/BoardDiagnostics.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "engine/view/MaskController.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/ui/alerts/IAlertView.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/core/data/GameConfig.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/HUDAreaGoal.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/BoosterPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/popups/PausePopups.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Popup.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "host/ui/UIComponent.h"
#include "support/Files.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/game/LevelSceneTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <array>
#include <cctype>
#include <initializer_list>

namespace Testing {
namespace {

class LevelFlowTest : public LevelSceneTest {
protected:
    // Runs before the body of each test here and in the derived fixtures. A test that restarts the
    // game has to call LoadPlayer again itself.
    LevelFlowTest() { LoadPlayer(); }

    static int Coins() { return Game().CoinsManager->CoinsAmount(); }
    static int Lives() { return Game().LivesManager->LivesAmount(); }

    // The half second lets a popup that the tap opens or closes settle, so that the next press
    // finds its button.
    void Press(const std::string& path) {
        ClickUI(*this, path);
        RunSeconds(0.5f);
    }

    // Needs an open level whose goals the next move does not meet, or no offer appears. It first
    // waits for input because an earlier purchase or cascade may still be playing, then makes the
    // next move the last one, whatever the level's own count.
    void RunOutOfMoves() {
        WaitForInput();
        Level().SetRemainingMoves(1);
        MakeMove();
        WaitFor("BuyMoreMovesPopup");
    }

    void MeetTheGoals() {
        // A failed ASSERT inside MakeMove returns from that helper alone, so the loop checks for a
        // fatal failure itself and does not go on forever.
        while (!Level().IsCompleted() && !HasFatalFailure()) {
            // Refilled before each move, so the level cannot run out on the way. The winning move
            // therefore leaves 29, which the tests of the closing show rely on.
            Level().SetRemainingMoves(30);
            MakeMove();
            // The goals can be met in the middle of a cascade, so this may return while the board
            // is still moving.
            ASSERT_TRUE(RunUntil([] { return Level().IsCompleted() || Level().CurrentBoard()->IsIdling(); }));
        }
    }

    // The level's controller is gone once the level has been left. No popup may outlive it.
    void WaitForTheMap() {
        ASSERT_TRUE(RunUntil([] { return !Game().MainLevelController; }));
        EXPECT_EQ(M3Core::Popups().Count(), 0);
    }

    /// A dialog over whatever is up, as the sync error after a level is, answered with a tap on its one button. A
    /// quick tap is pressed and released in one frame.
    void ShowAndAnswerADialog(bool quickly) {
        const auto dialog = Resolve<Orvane::Alert::IAlertView>()->Clone();
        dialog->SetTitle("Sync");
        dialog->SetButtons({"Ok"});
        // The callback holds the dialog weakly, since a shared pointer stored in the dialog itself
        // would keep it alive. The lock succeeds because the local pointer lives until this
        // function ends.
        dialog->Show([weak = std::weak_ptr(dialog)](int) { weak.lock()->Dispose(); });
        WaitFor("AlertView/AlertViewButton");
        if (quickly) {
            Host::Input& input = Host::GetInput();
            // The pointer gets frames of its own to arrive over the button; then the key goes down
            // and up with no frame between, so the game meets both in the same one.
            input.MovePointer(ScreenPointOf(FindUI("AlertView/AlertViewButton")));
            RunFrames();
            input.SetKey(Host::Key::MouseLeft, true);
            input.SetKey(Host::Key::MouseLeft, false);
            RunSeconds(0.5f);
        } else {
            Press("AlertView/AlertViewButton");
        }
        ASSERT_FALSE(TryFindUI("AlertView"));
    }
};

TEST_F(LevelFlowTest, TheLoadingScreenStaysOverALevelUntilItsPicturesAreMade) {
    // With one picture still pending, the level is built behind the loading screen, but the switch
    // must not be reported as done.
    Host::GetScreen().picturesPending = 1;
    bool switched = false;
    Resolve<M3Core::SceneTransitionManager>()->GoToMatch3([&switched] { switched = true; });
    RunSeconds(2);
    EXPECT_TRUE(Game().MainLevelController);
    EXPECT_TRUE(TryFindUI("LoadingHintsScreen"));
    EXPECT_FALSE(switched);

    Host::GetScreen().picturesPending = 0;
    ASSERT_TRUE(RunUntil([&switched] { return switched; }));
    // The callback comes first and the loading screen goes just after it, hence the extra frames.
    RunFrames(2);
    EXPECT_FALSE(TryFindUI("LoadingHintsScreen"));
}

TEST_F(LevelFlowTest, AWinIsPaidBeforeItsPopupClosesAndOpensTheNextLevel) {
    const int coins = Coins(), lives = Lives();
    PlayLevel(0);
    MeetTheGoals();
    WaitFor("GoalsCompletePopup");
    Screenshot("level-complete");
    // The confetti must wait for the goals popup to go; the same path is looked up again below,
    // once the closing show runs.
    EXPECT_EQ(TryFindUI("Confetti/Confetti"), nullptr);
    WaitFor("HUD/Skip");
    Screenshot("level-finale");
    EXPECT_NE(TryFindUI("Confetti/Confetti"), nullptr) << "the celebration rains once the popup has gone";
    // std::stoi stops at the first character that is not a digit, so "1,234" would read as 1. That
    // is enough for a check against zero.
    EXPECT_GT(std::stoi(TextOf("HUD/GoldAmount")), 0);
    Press("HUD/Skip");
    Screenshot("level-win");

    // The win popup is still open here, so coins and progress must already have been credited.
    // Index 1 is the level after the one just won.
    EXPECT_GT(Coins(), coins);
    EXPECT_EQ(TextOf("WinPopup/Won"), std::to_string(Coins() - coins));
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), 1);
    EXPECT_EQ(Lives(), lives);
    // A tap near the corner, away from the popup's buttons, is enough to close it and leave for
    // the map.
    Click({20, 20});
    WaitForTheMap();
}

// The closing show turns each move left into a special that fires, and a special pays as it fires.
TEST_F(LevelFlowTest, EveryMoveLeftAtAWinPaysWhenTheShowIsWatchedAsWhenItIsSkipped) {
    // The least that a win may show is 25 coins plus 3 for each move left: with 29 moves left, 25
    // + 3 * 29 = 112. It is a lower bound, since specials and matches can pay more.
    constexpr int kEndLevelCoins = 25, kPieceCoins = 3;
    for (const bool skipped : {false, true}) {
        PlayLevel(0);
        MeetTheGoals();
        const int movesLeft = Level().RemainingMoves();
        // The watched round waits for ten of these moves to be used up, so there must be plenty.
        ASSERT_GE(movesLeft, 20);
        if (skipped) {
            Game().MainLevelController->SkipFinishLevel();
        } else {
            // With 29 moves left, this waits for the counter to reach 19, in the middle of the
            // show.
            ASSERT_TRUE(RunUntil([&] { return std::stoi(TextOf("HUD/Moves")) <= movesLeft - 10; }));
            RunSeconds(0.4f);
            Screenshot("level-end-specials");
        }
        // The wait has its own limit because one of the two rounds sits through the whole show.
        ASSERT_TRUE(RunUntil([] { return TryFindUI("WinPopup/Won") != nullptr; }, 3000));
        RunSeconds(0.5f);
        EXPECT_GE(std::stoi(TextOf("WinPopup/Won")), kEndLevelCoins + kPieceCoins * movesLeft) << skipped;
        Click({20, 20});
        WaitForTheMap();
        // Lets the map settle before the next round opens the level again.
        RunSeconds(2);
    }
}

// The document as the game last wrote it is what a kill leaves, so nothing is saved here before the restart.
TEST_F(LevelFlowTest, WhatThePlayerChoosesInALevelIsKeptByAKillASecondAfterIt) {
    // Lets the game write its document by itself, as the test makes no save of its own.
    Game().EnableAutoSync();
    const int hammers = Game().BoostersManager->GetBoosterAmount("Hammer");
    Game().CoinsManager->AddCoins(1000, {});
    RunFrames();
    PlayLevel(0);
    // A pause before the first move would leave the level instead of opening the popup with the
    // switches.
    MakeMove();
    Press("HUD/Pause");
    Press("PausePopup/Music");
    Press("PausePopup/Sound");
    ASSERT_TRUE(Game().BoostersManager->BuyBooster("Hammer", 2, 100, {}));
    RunSeconds(1);
    // Read after the purchase and the wait, so the restart must bring back the balance with the
    // price already taken off.
    const int coins = Coins();
    RestartGame();
    LoadPlayer();
    EXPECT_FALSE(M3Core::Match3SoundUtils::MusicEnabled());
    EXPECT_FALSE(M3Core::Match3SoundUtils::SfxEnabled());
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("Hammer"), hammers + 2);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(LevelFlowTest, AWinThatOvertakesTheCelebrationKeepsItsPopup) {
    // Skips once just after the goals are met and once later, so the win arrives at two different
    // points of the celebration.
    for (const float delay : {0.2f, 1.5f}) {
        PlayLevel(0);
        MeetTheGoals();
        RunSeconds(delay);
        Game().MainLevelController->SkipFinishLevel();
        // Long enough for a late step of the celebration to show itself by closing the win popup
        // or putting another over it.
        RunSeconds(5);
        EXPECT_EQ(M3Core::Popups().Count(), 1);
        Click(ScreenPointOf(FindUI("WinPopup/Continue")));
        WaitForTheMap();
        RunSeconds(2);
    }
}

TEST_F(LevelFlowTest, ATapOnADialogOverTheWinIsTheDialogsAlone) {
    for (const bool quickly : {false, true}) {
        PlayLevel(0);
        MeetTheGoals();
        Game().MainLevelController->SkipFinishLevel();
        WaitFor("WinPopup/Continue");
        ShowAndAnswerADialog(quickly);
        // The win popup closes on a tap anywhere, so a tap that leaked through the dialog would
        // have closed it and left the level.
        EXPECT_TRUE(Reachable("WinPopup/Continue")) << quickly;
        EXPECT_TRUE(Game().MainLevelController);
        Click({20, 20});
        WaitForTheMap();
        RunSeconds(2);
    }
}

TEST_F(LevelFlowTest, ATapOnADialogOverTheMinimizedOfferOfMovesLeavesItMinimized) {
    PlayLevel(9);
    RunOutOfMoves();
    Press("BuyMoreMovesPopup/Minimize");
    // The same minimized offer serves both rounds, so the first tap must leave it minimized for
    // the second.
    for (const bool quickly : {false, true}) {
        ShowAndAnswerADialog(quickly);
        EXPECT_FALSE(IsReachable(FindUI("BuyMoreMovesPopup/Buy"))) << quickly;
    }
    // With no dialog in the way, a tap where the button lies brings the offer back, which shows
    // that the earlier taps would have done so had they reached it.
    Click(ScreenPointOf(FindUI("BuyMoreMovesPopup/Buy")));
    RunSeconds(0.5f);
    EXPECT_TRUE(Reachable("BuyMoreMovesPopup/Buy"));
}

// Alert actions may come from a server, and one may come without buttons.
TEST_F(LevelFlowTest, AnAlertWithoutButtonsFailsToItsSenderAndLeavesTheLevelAndTheBackKeyWorking) {
    PlayLevel(0);
    const auto events = Resolve<Orvane::ScriptEvents::IScriptEventProcessor>();
    // The action names no buttons, and the exception must reach whoever called Process. The checks
    // that follow make sure that no half-made alert stays behind to block the board or the back
    // key.
    EXPECT_THAT([&] { events->Process("action.alert", Json("{'title': 'Gift', 'message': 'For you'}")); },
                testing::ThrowsMessage<Support::ArgumentException>("No buttons defined."));
    RunFrames(2);
    EXPECT_FALSE(TryFindUI("AlertView"));
    const int moves = Level().RemainingMoves();
    MakeMove();
    EXPECT_EQ(Level().RemainingMoves(), moves - 1);
    WaitForInput();
    PressEscape();
    WaitFor("PausePopup/Quit");
}

TEST_F(LevelFlowTest, PausingBeforeTheFirstMoveLeavesAtNoCost) {
    const int lives = Lives();
    PlayLevel(0);
    // Without a move made, the button leaves at once, with no pause popup and no question.
    ClickUI(*this, "HUD/Pause");
    WaitForTheMap();
    EXPECT_EQ(Lives(), lives);
}

// The pause button cannot be pressed once the goals are met, and the key does what a tap on it would do.
TEST_F(LevelFlowTest, EscapeDuringTheClosingShowNeverAsksToCloseTheGame) {
    PlayLevel(0);
    MeetTheGoals();
    // The skip button marks that the closing show has begun, which is when the key is to be
    // pressed.
    WaitFor("HUD/Skip");
    PressEscape();
    RunSeconds(1);
    EXPECT_FALSE(TryFindUI("AlertView"));
    EXPECT_EQ(M3Core::Popups().Count(), 0);
    EXPECT_TRUE(Game().MainLevelController);
    // The key must not cut the show off either: it still has to run through to its win popup.
    ASSERT_TRUE(RunUntil([] { return TryFindUI("WinPopup/Continue") != nullptr; }, 3000));
    EXPECT_FALSE(TryFindUI("AlertView"));
}

TEST_F(LevelFlowTest, PauseStopsTimeAndQuittingCostsALifeAndOffersARetry) {
    const int lives = Lives();
    PlayLevel(0);
    MakeMove();
    // The level starts with 20 moves, so one move shows 19. The same number is expected after the
    // retry below.
    EXPECT_EQ(TextOf("HUD/Moves"), "19");
    Press("HUD/Pause");
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    Press("PausePopup/Music");
    EXPECT_FALSE(M3Core::Match3SoundUtils::MusicEnabled());
    Press("PausePopup/Quit");
    Press("ExitConfirmationPopup/Continue");
    // Going back from the question returns to the pause popup, which keeps time stopped; time
    // starts only when that popup closes.
    EXPECT_EQ(Host::GetClock().TimeScale(), 0);
    Press("PausePopup/Continue");
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);

    Press("HUD/Pause");
    Press("PausePopup/Quit");
    Press("ExitConfirmationPopup/GiveUp");
    EXPECT_EQ(Lives(), lives - 1);
    Screenshot("level-retry");
    Press("PreLevelStart/PlayButton");
    WaitFor("GoalsPopup");
    WaitForInput();
    MakeMove();
    // The retry starts from 20 again. Had the old count gone on, this second move would have shown
    // 18.
    EXPECT_EQ(TextOf("HUD/Moves"), "19");
}

TEST_F(LevelFlowTest, AReplayWithoutLivesLeavesForTheMapWithTimeRunning) {
    PlayLevel(0);
    MakeMove();
    Press("HUD/Pause");
    Press("PausePopup/Quit");
    Press("ExitConfirmationPopup/GiveUp");
    // Giving up leads to the retry screen with time still stopped, so the way out to the map has
    // to start it again.
    ASSERT_EQ(Host::GetClock().TimeScale(), 0);
    // The lives are used up while the retry screen is open, so its play button finds none to start
    // with.
    while (Game().LivesManager->HasLives()) {
        Game().LivesManager->ConsumeLife();
    }
    Press("PreLevelStart/PlayButton");
    ASSERT_TRUE(RunUntil([] { return !Game().MainLevelController && TryFindUI("Refill") != nullptr; }));
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

// One state to press the back key in. The name picks the steps in Reach and also becomes the name
// of the test.
struct BackKeyState {
    std::string name;
    /// The shown way back, pressed where the key is not; empty for a press anywhere.
    std::string wayBack;
};

// Compares two runs from one state, one ended by the back key and one by the control on the
// screen.
class LevelBackKeyTest : public LevelFlowTest, public testing::WithParamInterface<BackKeyState> {
protected:
    // States are told apart by their text, so a name here must match the one in the list of
    // parameters. One that matches no branch, such as "the offer of moves", ends with the offer
    // open.
    void Reach(const std::string& state) {
        PlayLevel(9);
        if (state == "a level before its first move") {
            return;
        }
        if (state.starts_with("the pause") || state == "give up? from the pause") {
            // The pause popup opens only after a first move; before it, the button leaves the
            // level.
            MakeMove();
            WaitForInput();
            Press("HUD/Pause");
            if (state == "give up? from the pause") {
                Press("PausePopup/Quit");
            }
            return;
        }
        RunOutOfMoves();
        if (state == "see the board") {
            Press("BuyMoreMovesPopup/Minimize");
        } else if (state == "give up? from the offer" || state == "the retry") {
            // Closing the offer does not end the level yet but asks whether to give up, and the
            // retry lies behind that answer.
            Press("BuyMoreMovesPopup/Close");
            if (state == "the retry") {
                Press("ExitConfirmationPopup/GiveUp");
            }
        }
    }

    /// What the player sees, as far as a way back changes it.
    static std::string WhatIsUp() {
        // Starts with where the player is and adds each thing that is up, giving for example "map"
        // or "level, paused". Comparing whole strings catches any of these differences at once.
        std::string up = Game().MainLevelController ? "level" : "map";
        for (const auto* stack : std::initializer_list<const Orvane::GUIControl::UIStackController*>{
                 &M3Core::Popups(), &M3Core::Screens()}) {
            // Top is asked for only when the stack holds something, and a node that is no longer
            // valid adds nothing.
            if (const auto top = stack->Count() > 0 ? stack->Top() : nullptr;
                Orvane::GUIControl::StackNode::IsValid(top)) {
                up += ", " + top->Controller->Owner().Name();
            }
        }
        // A minimized offer stays in the world with an alpha of zero, so its name alone would not
        // tell it from an open one.
        if (const auto* offer = Host::GetWorld().FindFirst<M3Core::PopupBuyMoreMoves>();
            offer != nullptr && offer->Owner().RequireComponent<Host::CanvasGroup>().alpha == 0) {
            up += " seen through";
        }
        if (TryFindUI("AlertView") != nullptr) {
            up += ", a dialog";
        }
        return up + (Host::GetClock().TimeScale() == 0 ? ", paused" : "");
    }
};

// In every state where it can be pressed, the back key does what the way back that the screen shows does.
TEST_P(LevelBackKeyTest, TheBackKeyDoesWhatTheShownWayBackDoes) {
    const BackKeyState& state = GetParam();
    Reach(state.name);
    const std::string before = WhatIsUp();
    PressEscape();
    RunSeconds(1);
    const std::string byTheKey = WhatIsUp();

    // The second run starts from a fresh game, so nothing that the key did can affect what the tap
    // does.
    RestartGame();
    LoadPlayer();
    Reach(state.name);
    // Unless both runs begin with the same things up, comparing how they end would say nothing.
    ASSERT_EQ(WhatIsUp(), before);
    if (state.wayBack.empty()) {
        // No way back is named for this state, so the middle of the screen stands for a press
        // anywhere.
        Click(Host::Vector2(Host::GetScreen().Size()) / 2.0f);
    } else {
        ClickUI(*this, state.wayBack);
    }
    RunSeconds(1);
    EXPECT_EQ(byTheKey, WhatIsUp()) << "from " << before;
}

INSTANTIATE_TEST_SUITE_P(States, LevelBackKeyTest,
                         testing::Values(BackKeyState{"a level before its first move", "HUD/Pause"},
                                         BackKeyState{"the pause", "PausePopup/Continue"},
                                         BackKeyState{"give up? from the pause", "ExitConfirmationPopup/Continue"},
                                         BackKeyState{"the offer of moves", "BuyMoreMovesPopup/Close"},
                                         BackKeyState{"see the board", ""},
                                         BackKeyState{"give up? from the offer", "ExitConfirmationPopup/Continue"},
                                         BackKeyState{"the retry", "PreLevelStart/Close"}),
                         [](const testing::TestParamInfo<BackKeyState>& info) {
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "give up? from the pause" becomes "give_up__from_the_pause". The
                             // cast is needed because std::isalnum is undefined for a negative
                             // char.
                             std::string name;
                             for (const char c : info.param.name) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(LevelFlowTest, EachOfferOfMovesIsTheNextOneUntilThePlayerGivesUp) {
    Game().CoinsManager->AddCoins(1000, {});
    const int coins = Coins(), lives = Lives();
    const int hammers = Game().BoostersManager->GetBoosterAmount("Hammer");
    PlayLevel(9);
    RunOutOfMoves();
    Press("BuyMoreMovesPopup/Minimize");
    EXPECT_FALSE(IsReachable(FindUI("BuyMoreMovesPopup/Buy")));
    // While the offer is minimized, a tap on the place of its button only brings it back, so no
    // coins may go until the next press.
    Click(ScreenPointOf(FindUI("BuyMoreMovesPopup/Buy")));
    EXPECT_EQ(Coins(), coins);
    Press("BuyMoreMovesPopup/Buy");
    EXPECT_EQ(TextOf("HUD/Moves"), "5");

    RunOutOfMoves();
    Press("BuyMoreMovesPopup/Buy");
    // The first offer costs 200 and the second 350, and the second also brings a hammer.
    EXPECT_EQ(Coins(), coins - 200 - 350);
    EXPECT_EQ(TextOf("HUD/Hammer/Amount"), std::to_string(hammers + 1));

    RunOutOfMoves();
    Press("BuyMoreMovesPopup/Close");
    Press("ExitConfirmationPopup/GiveUp");
    EXPECT_EQ(Lives(), lives - 1);
    // The retry that follows is a screen and not a popup, so the popup stack must be empty.
    EXPECT_EQ(M3Core::Popups().Count(), 0);
}

// The goals' counters follow the board a moment late, and the offer, which covers them, is about what they say.
TEST_F(LevelFlowTest, TheOfferOfMovesWaitsUntilTheGoalsCountersShowTheLastMove) {
    PlayLevel(31); // a score goal, which every match counts
    Level().SetRemainingMoves(1);
    MakeMove();
    // The check starts as soon as the offer exists, with no time added, since a further wait would
    // let late counters catch up and hide the difference.
    ASSERT_TRUE(RunUntil([] { return TryFindUI("BuyMoreMovesPopup") != nullptr; }));
    const auto& goals = Level().Goals()->Goals();
    const Host::Transform& views = FindUI("GoalsPanel/Goals").GetTransform();
    // The views are matched with the goals by index below, so the two counts must agree first.
    ASSERT_EQ(views.ChildCount(), std::ssize(goals));
    for (int i = 0; i < views.ChildCount(); ++i) {
        const Host::Transform* count = views.GetChild(i).Find("Count");
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->Owner().GetComponent<Host::Text>()->GetText(), M3Core::GoalCountText(*goals[i])) << i;
    }
}

// The goals' counters write their numbers as the player's language does, as the coins and prices do.
TEST_F(LevelFlowTest, TheGoalsCountersGroupTheDigitsOfTheirLanguage) {
    for (const auto& [language, shown] : {std::pair{"en", "8,000"}, std::pair{"es", "8.000"}}) {
        // Set before the level opens, so its counters are made in that language.
        Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(language);
        PlayLevel(31); // a score goal of 8000 points, shown as what remains
        std::vector<std::string> counts;
        const Host::Transform& views = FindUI("GoalsPanel/Goals").GetTransform();
        for (int i = 0; i < views.ChildCount(); ++i) {
            // A child without a Count adds nothing, and the check below asks only that one of the
            // counters has the expected text.
            if (const Host::Transform* count = views.GetChild(i).Find("Count")) {
                counts.push_back(count->Owner().GetComponent<Host::Text>()->GetText());
            }
        }
        EXPECT_THAT(counts, testing::Contains(shown)) << language << ": " << testing::PrintToString(counts);
    }
}

// The last move's cascade can come to rest, stir and rest again, each time with no move left.
TEST_F(LevelFlowTest, ACascadeThatRestsTwiceOutOfMovesMakesOneOfferAndAPurchasePlaysOn) {
    Game().CoinsManager->AddCoins(1000, {});
    const int coins = Coins();
    PlayLevel(9);
    RunOutOfMoves();
    EXPECT_EQ(TextOf("BuyMoreMovesPopup/Price"), "200");

    Vesk::Board& board = *Level().CurrentBoard();
    const Vesk::SlotList plain =
        board.GetSlotsWithPiece(Level().GetSettingsData().DefaultPiece(), Vesk::kNoColor, true, true, true);
    ASSERT_FALSE(plain.empty());
    // Setting off a plain piece by an effect stirs the board under the offer without spending a
    // move.
    plain.front()->ActivateByEffect(1, nullptr, nullptr);
    // The board is at rest when this begins, so it must first be seen to stir; otherwise the wait
    // for rest would end at once, on the old one.
    ASSERT_TRUE(RunUntil([&board] { return !board.IsIdling(); }));
    ASSERT_TRUE(RunUntil([&board] { return board.IsIdling(); }));
    RunSeconds(1);
    EXPECT_EQ(M3Core::Popups().Count(), 1);
    // Each offer moves the price on a step, so a second rest counted as a new offer would show
    // here, or as a second popup.
    EXPECT_EQ(TextOf("BuyMoreMovesPopup/Price"), "200");

    Press("BuyMoreMovesPopup/Buy");
    EXPECT_EQ(Coins(), coins - 200);
    EXPECT_EQ(M3Core::Popups().Count(), 0);
    EXPECT_EQ(TextOf("HUD/Moves"), "5");
    // The purchase has to hand the board back as well as add moves.
    EXPECT_TRUE(Level().ListenToInput());

    RunOutOfMoves();
    EXPECT_EQ(TextOf("BuyMoreMovesPopup/Price"), "350") << "the price steps once for each offer";
}

// The board plays on under the offer, and under the question of giving up that it asks: the level can still be won.
TEST_F(LevelFlowTest, AWinUnderTheOfferTakesItAwayWithTheQuestionItAsked) {
    for (const bool asked : {false, true}) {
        // Read again in each round, because the win of the first one has changed the coins.
        const int coins = Coins(), lives = Lives();
        PlayLevel(9);
        RunOutOfMoves();
        if (asked) {
            Press("BuyMoreMovesPopup/Close");
            WaitFor("ExitConfirmationPopup");
        }
        // Ends the level as won without a move, as a cascade under the offer could.
        Vesk::Diagnostics::BoardDiagnostics(Level()).CompleteLevel();
        RunFrames();
        EXPECT_EQ(TryFindUI("BuyMoreMovesPopup"), nullptr) << asked;
        EXPECT_EQ(TryFindUI("ExitConfirmationPopup"), nullptr) << asked;
        WaitFor("HUD/Skip");
        Press("HUD/Skip");
        WaitFor("WinPopup");
        Click({20, 20});
        WaitForTheMap();
        // Running out of moves must not have taken a life in advance, as the level ends in a win.
        EXPECT_EQ(Lives(), lives) << asked;
        EXPECT_GT(Coins(), coins) << asked;
        RunSeconds(2);
    }
}

// The board plays on under the offer and can come to rest with no move that a reshuffle can make.
TEST_F(LevelFlowTest, ABoardThatCannotBeReshuffledUnderTheOfferLosesTheLevelAndTakesTheOfferAway) {
    const int lives = Lives();
    PlayLevel(9);
    RunOutOfMoves();
    // The event is raised by hand, so no board has to be brought to such a position.
    Level().Events().Level.OnCouldNotReshuffle();
    WaitFor("PreLevelStart");
    EXPECT_EQ(TryFindUI("BuyMoreMovesPopup"), nullptr);
    EXPECT_EQ(Lives(), lives - 1);
}

// The offer's button lies over cells of the board, and the offer closes within the press that buys.
TEST_F(LevelFlowTest, ThePressThatBuysMovesIsTheOffersAloneHoweverQuick) {
    // Three purchases follow at a rising price, the first two at 200 and 350, so the coins are
    // added up front.
    Game().CoinsManager->AddCoins(2000, {});
    PlayLevel(9);
    // With 0 the press and the release fall in the same frame; the other two hold the button
    // across frames, when the offer may close before the release.
    for (const int heldFrames : {0, 1, 4}) {
        RunOutOfMoves();
        const Host::Vector2 point = ScreenPointOf(FindUI("BuyMoreMovesPopup/Buy"));
        // The test means something only while a cell lies under the button, where a leaked press
        // would select it.
        ASSERT_NE(Level().CurrentBoard()->View()->GetSlotInScreenPosition(point), nullptr);
        // Drops the sign in front, so that "+5" can be compared with the plain number in the HUD.
        const std::string bought = TextOf("BuyMoreMovesPopup/MovesAmount").substr(1);
        Host::Input& input = Host::GetInput();
        input.MovePointer(point);
        RunFrames();
        input.SetKey(Host::Key::MouseLeft, true);
        RunFrames(heldFrames);
        input.SetKey(Host::Key::MouseLeft, false);
        RunSeconds(0.5f);
        EXPECT_EQ(M3Core::Popups().Count(), 0) << heldFrames;
        EXPECT_EQ(TextOf("HUD/Moves"), bought) << heldFrames;
        EXPECT_EQ(Level().BoardInteractions()->SelectedSlot(), nullptr) << heldFrames;
    }
}

TEST_F(LevelFlowTest, WithoutTheCoinsTheStoreOpensOverTheOfferAndNoMoveIsGiven) {
    PlayLevel(9);
    RunOutOfMoves();
    const int price = 200;
    // Brings the balance to 199, one coin short, from either side: 500 coins lose 301, and 50
    // coins gain 149.
    if (Coins() >= price) {
        Game().CoinsManager->ConsumeCoins(Coins() - price + 1, {}, {});
    } else {
        Game().CoinsManager->AddCoins(price - 1 - Coins(), {});
    }
    Press("BuyMoreMovesPopup/Buy");
    EXPECT_EQ(Coins(), price - 1);
    EXPECT_EQ(TextOf("HUD/Moves"), "0");
    ASSERT_NE(TryFindUI("StorePopup"), nullptr);
    Press("StorePopup/Close");
    // The store opens over the offer without replacing it, so the player comes back to the same
    // choice.
    ASSERT_NE(TryFindUI("BuyMoreMovesPopup"), nullptr);

    // The balance is now exactly the price, which must be enough and leaves nothing.
    Game().CoinsManager->AddCoins(1, {});
    Press("BuyMoreMovesPopup/Buy");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(TextOf("HUD/Moves"), "5");
}

TEST_F(LevelFlowTest, AVideoOfferShowsItsOwnButtonThatGivesNothing) {
    PlayLevel(9);
    WaitForInput();
    const int coins = Coins(), moves = Level().RemainingMoves();
    M3Core::ExtraMoveConfig video{.Id = "9", .Moves = 4, .Price = 100, .VideoAd = true};
    // Adds up what the popup's callback hands out, so it stays at zero unless moves are given. The
    // popup holds a reference to it, so it has to live as long as the popup does.
    int bought = 0;
    M3Core::Match3PopupUtils::CreatePopupBuyMoreMoves(M3Core::Popups())
        .Init([&](int moves) { bought += moves; }, &video);
    RunSeconds(0.5f);
    // The object itself is compared, not its name, so a popup closed and opened anew would be
    // noticed.
    const auto top = [] { return M3Core::Popups().Top()->SceneObject.Get(); };
    Host::SceneObject* popup = top();
    EXPECT_EQ(TryFindUI("BuyMoreMovesPopup/Buy"), nullptr);
    ASSERT_NE(TryFindUI("BuyMoreMovesPopup/Video"), nullptr);
    EXPECT_EQ(TextOf("BuyMoreMovesPopup/VideoMoves"), "+5");
    Click(ScreenPointOf(FindUI("BuyMoreMovesPopup/Video")));
    RunSeconds(0.5f);
    EXPECT_EQ(top(), popup);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Level().RemainingMoves(), moves);
}

TEST_F(LevelFlowTest, AMissingOfferLeavesOnlyTheWayOutAndABoosterWithoutStandInIsLeftOut) {
    PlayLevel(9);
    M3Core::Match3PopupUtils::CreatePopupBuyMoreMoves(M3Core::Popups()).Init([](int) {}, nullptr);
    RunSeconds(0.5f);
    EXPECT_FALSE(Reachable("BuyMoreMovesPopup/Offer"));
    EXPECT_TRUE(Reachable("BuyMoreMovesPopup/Close"));
    // Clears the first popup away, so that the lookups below find the second one.
    M3Core::Popups().PopImmediate();

    // A booster that the player has not met yet gives way to one that acts by itself, and here there is none of those.
    for (const char* kind : {"Boosters/DoubleTargeted", "Boosters/SwapLinearRadius", "Boosters/SwapMulticolor"}) {
        // Puts bare assets, which are not boosters, under these paths, so the search for a
        // replacement finds nothing it can use.
        Host::GetResources().Add(kind, std::make_shared<Host::Asset>());
    }
    // The price of zero lets the purchase below go through whatever the player's coins are.
    M3Core::ExtraMoveConfig offer{.Id = "1", .Moves = 3, .Price = 0};
    offer.Boosters.resize(1);
    offer.Boosters[0].Booster.Path = "Boosters/Hammer";
    offer.Boosters[0].Amount = 2;
    // The index is lowered just while the popup is set up, so the hammer counts as not met yet,
    // and is then put back to that of the level being played.
    Game().LevelManager->CurrentLevelIndex = 0;
    M3Core::Match3PopupUtils::CreatePopupBuyMoreMoves(M3Core::Popups()).Init([](int) {}, &offer);
    Game().LevelManager->CurrentLevelIndex = 9;
    RunSeconds(0.5f);
    EXPECT_FALSE(Reachable("BuyMoreMovesPopup/Plus"));
    EXPECT_FALSE(TryFindUI("BuyMoreMovesPopup/Extras"));
    const int hammers = Game().BoostersManager->GetBoosterAmount("Hammer");
    Press("BuyMoreMovesPopup/Buy");
    // The purchase must leave out the booster that the popup left out, not hand it over unseen.
    EXPECT_EQ(Game().BoostersManager->GetBoosterAmount("Hammer"), hammers);
}

TEST_F(LevelFlowTest, ABoosterThatIsNotSoldLeavesItsPurchasePopupOnlyToBeClosed) {
    PlayLevel(9);
    WaitForInput();
    const int coins = Coins();
    // Stopped by hand, so the last check can show that closing the popup starts time again.
    Host::GetClock().SetTimeScale(0);
    M3Core::Match3PopupUtils::CreatePopupBuyInGameBooster(M3Core::Popups()).Init("NoSuchBooster");
    // The unknown name is reported as an error and not thrown, so the popup still opens and has to
    // cope without a price.
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Booster of type NoSuchBooster not found"));
    RunSeconds(0.5f);
    Press("BuyInGameBoosterPopup/Buy");
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(M3Core::Popups().Count(), 1);
    Press("BuyInGameBoosterPopup/Close");
    EXPECT_EQ(M3Core::Popups().Count(), 0);
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

TEST_F(LevelFlowTest, APieceWithoutAKindIsPassedOverEvenWhileTheLevelEnds) {
    PlayLevel(9);
    MeetTheGoals();
    // No frame runs between this reading and the next one, so nothing but the event raised below
    // could change the sum.
    const int coins = Game().CoinsManager->GetCollectedCoins();
    Vesk::Board& board = *Level().CurrentBoard();
    // A piece with a null kind that was never put on the board; it only travels with the event,
    // for the listeners to cope with.
    const auto piece = std::make_shared<Vesk::Piece>(board, nullptr, Vesk::kNoColor);
    Level().Events().Piece.OnActivated(*board.GetSlot({4, 4}), *piece);
    EXPECT_EQ(Game().CoinsManager->GetCollectedCoins(), coins);
}

TEST_F(LevelFlowTest, TheBackToMapPopupOnlyClosesWithEitherButton) {
    PlayLevel(9);
    WaitForInput();
    const int lives = Lives(), moves = Level().RemainingMoves();
    // Both buttons are tried within one level, as neither of them may leave it.
    for (const char* button : {"BackToMapPopup/Continue", "BackToMapPopup/Close"}) {
        M3Core::Match3PopupUtils::CreateBackToMapPopup(M3Core::Popups());
        RunSeconds(0.5f);
        Press(button);
        EXPECT_EQ(M3Core::Popups().Count(), 0) << button;
    }
    EXPECT_TRUE(Game().MainLevelController);
    EXPECT_EQ(Lives(), lives);
    EXPECT_EQ(Level().RemainingMoves(), moves);
    EXPECT_EQ(Host::GetClock().TimeScale(), 1);
}

TEST_F(LevelFlowTest, AFailedReshuffleLosesOnceEvenIfThePlayerQuitsMeanwhile) {
    for (const bool quits : {false, true}) {
        const int lives = Lives();
        PlayLevel(0);
        MakeMove();
        // The loss follows the event only after a while, which leaves the player time to quit in
        // between.
        Level().Events().Level.OnCouldNotReshuffle();
        RunSeconds(0.4f);
        Screenshot("level-banner");
        if (quits) {
            Press("HUD/Pause");
            Press("PausePopup/Quit");
            Press("ExitConfirmationPopup/GiveUp");
        }
        WaitFor("PreLevelStart");
        // Quitting leaves time stopped on the retry screen, and the loss already under way might
        // never get its turn. Running time again gives it the chance to take a second life or open
        // a second screen.
        Host::GetClock().SetTimeScale(1);
        RunSeconds(3);
        EXPECT_EQ(Lives(), lives - 1);
        EXPECT_EQ(M3Core::Screens().Count(), 1);
        Press("PreLevelStart/Close");
        WaitForTheMap();
        RunSeconds(2);
    }
}

TEST_F(LevelFlowTest, AGameKilledInALevelGoesOnWithThatLevelAsTheContentHasItNow) {
    // In the middle of level 25, beside the level list that an older game saved, which names the same paths.
    const int lives = Lives();
    // The index counts from zero, so 24 is the level with the ID 25, whose file is Levels/025.
    Game().PlayerModel->Level = 24;
    PlayLevel(24);
    MakeMove();
    Game().GameDataLoader->SaveModelLocally();
    // Lets pending writes finish before a file is put beside them and the game restarts.
    SettleSaves();
    std::string paths;
    for (int number = 1; number <= Game().LevelManager->TotalLevels(); ++number) {
        // Writes a comma before each entry but the first, so number 2 adds , {"Path":
        // "Levels/002"} to the list.
        paths += fmt::format(R"({}{{"Path": "Levels/{:03}"}})", number > 1 ? ", " : "", number);
    }
    // Has the lowest version, so the list in the content counts as newer. The text after the paths
    // closes the list, its entry, the array and the object, in that order.
    const M3Core::SerializedConfig older{
        "LevelListConfig", 1,
        R"({"Identifier": "LevelListConfig", "_version": 1, "_levelLists": [{"_id": "baseline", "_list": [)" + paths +
            "]}]}"};
    Support::WriteFileAtomically(GameData::GameDataLoader::ConfigPath() / "LevelListConfig.json",
                                 Host::ToFieldJson(older));

    RestartGame();
    LoadPlayer();
    EXPECT_EQ(Game().PlayerModel->Level, 24);
    // The flag marks a level left unfinished. Loading settles it by taking the life and clears it,
    // so a second start would not charge again.
    EXPECT_FALSE(Game().PlayerModel->WasOnMatch3);
    EXPECT_EQ(Lives(), lives - 1);
    EXPECT_GT(Game().GameDataLoader->GetGameConfig()->LevelListConfig->Version(), older.Version)
        << "the content's list is the newer, so it replaces the saved one";
    PlayLevel(24);
    // Taken from the content and not written as a number, so the test holds when the level is
    // retuned.
    const int moves = Host::GetResources().Require<Vesk::Data::LevelData>("Levels/025")->MaxMoves();
    EXPECT_EQ(Level().ID(), 25);
    EXPECT_EQ(Level().RemainingMoves(), moves);
    MakeMove();
    WaitForInput();
    EXPECT_EQ(Level().RemainingMoves(), moves - 1);
}

/// Where in a level the game is killed, and whether the level is won by then.
enum class KillMoment { InPlay, Paused, AskedToQuit, OutOfMoves, GoalsComplete, ClosingSequence, WinPopup };

// One kill and what is expected after it: the next level and coins for a win, the same level and
// maybe a life less for a loss.
struct Kill {
    KillMoment moment;
    // True as soon as the goals are met, even if the win popup has not been shown yet.
    bool won;
    /// Whether lives were infinite when the level started.
    bool infiniteLives;
};

// GoogleTest finds this by its name and uses it for messages and for the names of the tests, such
// as "PausedWithInfiniteLives". The names are picked by the enum's value, so both lists must keep
// the same order, and each may hold only letters.
void PrintTo(const Kill& kill, std::ostream* out) {
    constexpr const char* names[] = {"InPlay",        "Paused",          "AskedToQuit", "OutOfMoves",
                                     "GoalsComplete", "ClosingSequence", "WinPopup"};
    *out << names[static_cast<int>(kill.moment)] << (kill.infiniteLives ? "WithInfiniteLives" : "");
}

// Pairs the seven moments with finite and with infinite lives, which makes 14 kills.
std::vector<Kill> Kills() {
    std::vector<Kill> kills;
    for (const bool infinite : {false, true}) {
        for (const auto& [moment, won] :
             {std::pair(KillMoment::InPlay, false), std::pair(KillMoment::Paused, false),
              std::pair(KillMoment::AskedToQuit, false), std::pair(KillMoment::OutOfMoves, false),
              std::pair(KillMoment::GoalsComplete, true), std::pair(KillMoment::ClosingSequence, true),
              std::pair(KillMoment::WinPopup, true)}) {
            kills.push_back({moment, won, infinite});
        }
    }
    return kills;
}

class LevelKillTest : public LevelFlowTest, public testing::WithParamInterface<Kill> {
protected:
    // Expects a level already open and returns once the moment is reached. A new moment needs a
    // case here, a name in PrintTo and an entry in Kills.
    void Reach(KillMoment moment) {
        switch (moment) {
        // Nothing waits for the board to come to rest here, so the kill may fall within the
        // cascade.
        case KillMoment::InPlay: MakeMove(); break;
        case KillMoment::Paused:
            MakeMove();
            Press("HUD/Pause");
            WaitFor("PausePopup");
            break;
        case KillMoment::AskedToQuit:
            MakeMove();
            Press("HUD/Pause");
            Press("PausePopup/Quit");
            WaitFor("ExitConfirmationPopup");
            break;
        case KillMoment::OutOfMoves: RunOutOfMoves(); break;
        case KillMoment::GoalsComplete:
            MeetTheGoals();
            WaitFor("GoalsCompletePopup");
            break;
        case KillMoment::ClosingSequence:
            MeetTheGoals();
            WaitFor("HUD/Skip");
            break;
        case KillMoment::WinPopup:
            MeetTheGoals();
            WaitFor("HUD/Skip");
            Press("HUD/Skip");
            WaitFor("WinPopup");
            break;
        }
    }
};

// The document as the game last wrote it is what a kill leaves, so nothing is saved here before the restart.
TEST_P(LevelKillTest, AKillKeepsAWinOnceTheGoalsAreMetAndCostsALifeOnlyForALossWithoutInfiniteLives) {
    const Kill& kill = GetParam();
    Game().EnableAutoSync();
    // Granted before the level is opened, since what counts is how the lives stood at its start.
    if (kill.infiniteLives) {
        Game().LivesManager->AddInfiniteLives(3600);
    }
    const int coins = Coins(), lives = Lives(), level = Game().PlayerModel->Level;
    PlayLevel(0);
    // A failed ASSERT inside Reach leaves only that helper; this makes the test stop too, instead
    // of restarting from the wrong moment.
    ASSERT_NO_FATAL_FAILURE(Reach(kill.moment));

    RestartGame();
    LoadPlayer();
    EXPECT_FALSE(Game().PlayerModel->WasOnMatch3);
    EXPECT_EQ(Game().PlayerModel->Level, level + (kill.won ? 1 : 0));
    // A life goes in just one case of the three: a loss with finite lives.
    EXPECT_EQ(Lives(), lives - (kill.won || kill.infiniteLives ? 0 : 1));
    if (kill.won) {
        EXPECT_GT(Coins(), coins) << "the coins of the level are paid";
    } else {
        // Whatever was collected in a level that was lost is not paid.
        EXPECT_EQ(Coins(), coins);
    }
}

// The prefix is left empty, so the tests go by the fixture's name alone. PrintToString reaches the
// PrintTo above for the last part.
INSTANTIATE_TEST_SUITE_P(, LevelKillTest, testing::ValuesIn(Kills()),
                         [](const testing::TestParamInfo<Kill>& info) { return testing::PrintToString(info.param); });

TEST_F(LevelFlowTest, TheHintPulsesAfterFiveSecondsUntilItIsSwitchedOff) {
    PlayLevel(0);
    const Vesk::ViewRef piece = Level().GetPieceViewForCoord(Level().GetAvailableMatch()->Origin->Coords());
    // No pulse may come during the first wait and one must come during the second of equal length,
    // which puts its start between the two limits.
    EXPECT_FALSE(RunUntil([&] { return piece->Scale().x > 1.1f; }, 200));
    EXPECT_TRUE(RunUntil([&] { return piece->Scale().x > 1.1f; }, 200));
    Game().MainLevelController->ActivateSuggestionMatch3(false);
    // The switch comes in the middle of a pulse, at a scale above 1.1, so the piece must also be
    // put back to exactly 1, not merely left as it was.
    EXPECT_FALSE(RunUntil([&] { return piece->Scale().x != 1; }, 400));
}

// The pulses loop while the board waits for a move, so a game at rest shows them at the pace of what loops: they ask
// for no frame of their own, only for the one that ends the pause between two of them.
TEST_F(LevelFlowTest, TheHintsPulsesAskForNoFrameButTheOneThatEndsTheirPause) {
    PlayLevel(0);
    const Vesk::ViewRef piece = Level().GetPieceViewForCoord(Level().GetAvailableMatch()->Origin->Coords());
    ASSERT_TRUE(RunUntil([&] { return piece->Scale().x > 1.05f; }, 400));
    std::vector<std::string> asked;
    int pulsesBegun = 0;
    // The wait above ended within a pulse, so that one is not counted as a new one.
    bool pulsing = true;
    for (float seconds = 0; seconds < 7; seconds += Host::GetClock().DeltaTime()) {
        RunFrames(1);
        const bool large = piece->Scale().x > 1.05f;
        // Counts the change from small to large, so a pulse that lasts many frames counts once.
        pulsesBegun += large && !pulsing ? 1 : 0;
        pulsing = large;
        // Zero means that a frame is wanted at once. A later time is allowed, as that is how the
        // end of the pause is asked for.
        if (const auto within = Host::GetClock().FrameAskedWithin(); within == 0.0) {
            asked.push_back(fmt::format("{:.2f} s", seconds));
        }
    }
    EXPECT_THAT(asked, testing::IsEmpty()) << "frames asked for while the hint is shown";
    EXPECT_GE(pulsesBegun, 2) << "the pulses went on after their pause";
}

TEST_F(LevelFlowTest, AnAreaHasAHeaderUntilItIsCleared) {
    const auto headers = [] { return FindUI("HUD/AreaGoals").GetComponentsInChildren<M3Core::HUDAreaGoal>().size(); };
    PlayLevel(33);
    Screenshot("level-areas");
    EXPECT_EQ(headers(), 3u);
    // Plays until the first header goes, with a limit so that a board that clears no area fails
    // instead of looping. The moves are refilled each time, so no offer interrupts.
    for (int moves = 0; moves < 100 && headers() == 3; ++moves) {
        Level().SetRemainingMoves(30);
        MakeMove();
        WaitForInput();
    }
    RunSeconds(2);
    Screenshot("level-areas-resized");
    EXPECT_LT(headers(), 3u);
}

/// Where a rectangle of a canvas lies on the screen.
Host::Rect ScreenBoxOf(const Host::RectTransform& rect) {
    // An object outside a canvas is projected with a null camera, as is one whose canvas has no
    // event camera.
    const Host::Canvas* canvas = rect.Owner().GetComponentInParent<Host::Canvas>();
    const Host::Camera* camera = canvas != nullptr ? canvas->EventCamera() : nullptr;
    // Starting with the limits swapped lets the first corner set both. Taking the least and
    // greatest of the corners means that their order does not matter.
    Host::Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Host::Vector3& corner : rect.WorldCorners()) {
        const Host::Vector2 point = Host::WorldToScreenPoint(camera, corner);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Host::Rect::FromCorners(low, high);
}

// The level whose camera follows the acorn down a tall board, scrolled, then shown in windows of other shapes: each
// draws at once the window around the cells in play, with none of them dark and none under the bars.
TEST_F(LevelFlowTest, AResizedLevelDrawsItsCellsInPlayWhole) {
    PlayLevel(24);
    // Finds the smallest y among the active cells, which changes when the view moves on to other
    // rows.
    const auto lowestRow = [] {
        int lowest = INT_MAX;
        for (const Vesk::ISlot* slot : Level().CurrentBoard()->GetActiveSlots()) {
            lowest = std::min(lowest, slot->Coords().y);
        }
        return lowest;
    };
    const int first = lowestRow();
    // Stops at the first change of rows, or after 40 moves, when the check below reports that
    // nothing scrolled.
    for (int moves = 0; moves < 40 && lowestRow() == first; ++moves) {
        Level().SetRemainingMoves(30);
        MakeMove();
        WaitForInput();
    }
    ASSERT_NE(lowestRow(), first) << "the view did not scroll";
    const auto* mask = Host::GetWorld().FindAll<Vesk::View::MaskController>().at(0);
    const Host::Transform* window = mask->GetTransform().Find("Mask/Window");
    ASSERT_NE(window, nullptr);
    // The normal window, the smallest that the game allows, and phone, desktop and very wide or tall shapes.
    constexpr std::array<std::pair<int, int>, 9> kShapes{{{540, 960},
                                                          {270, 480},
                                                          {360, 640},
                                                          {360, 1000},
                                                          {518, 921},
                                                          {1100, 480},
                                                          {1920, 1080},
                                                          {1920, 480},
                                                          {270, 1400}}};
    for (const auto [width, height] : kShapes) {
        const std::string shape = std::to_string(width) + "x" + std::to_string(height);
        // Replaces the whole screen object, so its other fields go back to their defaults as well.
        Host::GetScreen() = {.width = width, .height = height};
        // One frame is all that the layout gets, since a wrong picture must not be seen even
        // briefly after a resize.
        RunFrames(1);
        Screenshot("level-025-scrolled-" + shape);
        const Host::Rect open = ScreenBoxOf(*Host::RectTransform::Of(window->Owner()));
        // The free space runs from the upper edge of the bottom bar to the lower edge of the top
        // one, with y growing upwards.
        const float top = ScreenBoxOf(*Host::RectTransform::Of(FindUI("HUD/Safe/Top"))).y;
        const float bottom = ScreenBoxOf(*Host::RectTransform::Of(FindUI("HUD/Safe/Bottom"))).Max().y;
        for (const Vesk::ISlot* slot : Level().CurrentBoard()->GetActiveSlots()) {
            const Host::Vector2 cell = ScreenPointOfCell(slot->Coords());
            EXPECT_TRUE(open.Contains(cell)) << shape << ": the cell " << slot->Coords().y << " lies in the dark";
            EXPECT_TRUE(cell.y < top && cell.y > bottom)
                << shape << ": the cell " << slot->Coords().y << " lies under a bar";
        }
    }
}

// One language and window size to try, with the heading that the level must show there.
struct Look {
    std::string language;
    int width, height;
    std::string heading;
};

class LevelLooksTest : public LevelFlowTest, public testing::WithParamInterface<Look> {};

TEST_P(LevelLooksTest, TheBoardFitsBetweenTheBarsAndThePopupsCanBeUsed) {
    const Look& look = GetParam();
    const std::string suffix = "-" + look.language + std::to_string(look.width);
    Host::GetScreen() = {.width = look.width, .height = look.height};
    Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(look.language);
    Game().CoinsManager->AddCoins(1000, {});
    // Opened without waiting for play, so the goals can be pictured before the board takes input.
    OpenLevel(19);
    Screenshot("level-goals" + suffix);
    WaitForInput();
    Screenshot("level-play" + suffix);
    EXPECT_EQ(TextOf("HUD/LevelNumber"), look.heading);
    // The distance between two neighbouring columns gives the width of a cell in screen pixels.
    const float cell = ScreenPointOfCell({5, 4}).x - ScreenPointOfCell({4, 4}).x;
    // Nine and a quarter cells must fit across: at a width of 540, a cell has to stay under about
    // 58.4 pixels.
    EXPECT_LT(9.25f * cell, look.width);
    // The height of five and a half cells above the middle must stay below the top bar. At a
    // height of 960 and cells of 50, that is 480 + 275 = 755.
    EXPECT_LT(look.height / 2 + 5.5f * cell, ScreenPointOf(FindUI("HUD/Top")).y);

    MakeMove();
    WaitForInput();
    Press("HUD/Pause");
    Screenshot("level-pause" + suffix);
    Press("PausePopup/Quit");
    Screenshot("level-exit" + suffix);
    // Closing the question leads back to the pause popup, so that has to be closed too before the
    // level goes on.
    Press("ExitConfirmationPopup/Close");
    Press("PausePopup/Close");
    RunOutOfMoves();
    Press("BuyMoreMovesPopup/Buy");
    // The first offer is bought to get to the second, which is the one pictured; the coins added
    // at the start pay for it.
    RunOutOfMoves();
    Screenshot("level-moves" + suffix);
}

// The tests are named by language and width, as in "en540", so two looks that differ only in
// height would clash.
INSTANTIATE_TEST_SUITE_P(Screens, LevelLooksTest,
                         testing::Values(Look{"en", 540, 960, "Level 20"}, Look{"es", 540, 960, "Nivel 20"},
                                         Look{"en", 432, 960, "Level 20"}, Look{"es", 432, 960, "Nivel 20"},
                                         Look{"en", 720, 960, "Level 20"}, Look{"es", 720, 960, "Nivel 20"}),
                         [](const auto& info) { return info.param.language + std::to_string(info.param.width); });

} // namespace
} // namespace Testing
