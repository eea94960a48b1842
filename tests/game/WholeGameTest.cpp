#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/widgets/Popup.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Controls.h"
#include "tests/fixtures/game/GameTest.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace Testing {
namespace {

/// How much of the long runs to do: CI keeps them short, and a variable lengthens them by hand.
int Setting(const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text != nullptr ? std::max(1, std::atoi(text)) : fallback;
}

/// How often a stranger does each thing, in percent; what is left pauses and resumes the game.
struct Habits {
    int taps, drags, backKeys;
};

/// The whole game, played unattended through its real scenes with the pointer and the keyboard alone. The tutorials are
/// taken out, since their own tests follow them and a stranger's taps would only wait on them.
class WholeGameTest : public GameTest {
protected:
    WholeGameTest() : WholeGameTest(false) {}

    explicit WholeGameTest(bool withTutorials) {
        SetFrameTime(1.0f / 30);
        if (!withTutorials) {
            WriteContent("Config/TutorialListConfig",
                         R"({"$extends": "Config/TutorialListConfig", "_tutorialsContainer": {"array": []}})");
        }
    }

    /// Taps or drags anywhere, presses the back key, or pauses and resumes the game, then lets some frames pass.
    /// Gives the frames that it took.
    int ActAsAStranger(std::mt19937& random, const Habits& habits) {
        const auto anywhere = [&random] {
            const Host::Screen& screen = Host::GetScreen();
            return Host::Vector2(std::uniform_real_distribution<float>(0, static_cast<float>(screen.width))(random),
                                 std::uniform_real_distribution<float>(0, static_cast<float>(screen.height))(random));
        };
        const int action = std::uniform_int_distribution(0, 99)(random);
        if (action < habits.taps) {
            Click(anywhere());
        } else if (action < habits.taps + habits.drags) {
            const Host::Vector2 from = anywhere();
            const Host::Vector2 step(std::uniform_real_distribution<float>(-90, 90)(random),
                                     std::uniform_real_distribution<float>(-90, 90)(random));
            Drag(from, from + step);
        } else if (action < habits.taps + habits.drags + habits.backKeys) {
            PressEscape();
        } else {
            GetRuntime().SetPaused(true);
            RunFrames(std::uniform_int_distribution(1, 10)(random));
            GetRuntime().SetPaused(false);
        }
        const int wait = std::uniform_int_distribution(1, 40)(random);
        RunFrames(wait);
        return wait + 4;
    }

    static Vesk::Level& Level() { return *Game().LevelManager->CurrentLevel(); }

    void Boot() {
        Host::GetWorld().LoadScene("Boot");
        Press("AgeSlider");
        Press("Accept");
        Await("Lives");
    }

    /// The best move the board offers, made with the pointer, then a wait until the board rests.
    void MakeMove() {
        ASSERT_TRUE(RunUntil([] { return Level().CurrentBoard()->IsIdling() && Level().ListenToInput(); }, 1800));
        const auto match = Level().GetAvailableMatch();
        ASSERT_TRUE(match);
        const auto pointOf = [](const Vesk::ISlot* slot) {
            return Host::Vector2(Host::Camera::Main()->WorldToScreenPoint(Level().GetSlotPosition(slot->Coords())));
        };
        if (match->Direction == Vesk::Direction::None) {
            Click(pointOf(match->Origin));
        } else {
            Drag(pointOf(match->Origin), pointOf(match->Origin->GetNeighbor(match->Direction)));
        }
        RunSeconds(1);
        ASSERT_TRUE(RunUntil([] { return Level().CurrentBoard()->IsIdling(); }, 1800));
    }

    /// From the popup before a level to the win popup. The moves are topped up, so that every level is won and the
    /// next one opens.
    void WinLevel() {
        Press("PlayButton");
        Await("HUD/Pause", 1800);
        Level().SetRemainingMoves(300);
        for (int move = 0; move < 300 && TryFindUI("WinPopup") == nullptr && !Reachable("FinalLevelPopup"); ++move) {
            if (Reachable("HUD/Pause") && FindUI<Host::Button>("HUD/Pause").interactable) {
                MakeMove();
            } else {
                RunSeconds(0.5f);
            }
        }
        ASSERT_TRUE(RunUntil([] { return TryFindUI("WinPopup") != nullptr; }, 6000));
        Press("WinPopup/Frame");
    }

    /// Closes whatever is open, as a player would, until the map is back and answers.
    [[nodiscard]] bool BackToMap() {
        for (int attempt = 0; attempt < 40; ++attempt) {
            // The map may have been dragged far from the current level, whose button is then not even made.
            if (Reachable("SettingsButton") && TryFindUI("PreLevelStart") == nullptr &&
                TryFindUI("AlertView") == nullptr) {
                return true;
            }
            if (Reachable("GiveUp")) {
                ClickUI(*this, "GiveUp");
            } else if (Reachable("PausePopup/Quit")) {
                ClickUI(*this, "PausePopup/Quit");
            } else if (Reachable("HUD/Pause")) {
                ClickUI(*this, "HUD/Pause");
            } else if (TryFindUI("AlertView/Frame/Buttons") != nullptr) {
                // The dialog that asks whether to close the game: its last button keeps it open.
                const Host::Transform& buttons = FindUI("AlertView/Frame/Buttons").GetTransform();
                ClickUI(*this, buttons.GetChild(buttons.ChildCount() - 1).Owner());
            } else {
                PressEscape();
            }
            RunSeconds(1.5f);
        }
        Screenshot("lost");
        return false;
    }
};

TEST_F(WholeGameTest, EveryLevelIsPlayedFromTheMapToTheNextUpToTheLastLevelPopup) {
    const int levels = Setting("MATCH3_WHOLE_GAME_LEVELS", 3);
    Boot();
    Press("LevelButtonCurrent");
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level + 1));
        ASSERT_NO_FATAL_FAILURE(WinLevel());
        if (level + 1 < Game().LevelManager->TotalLevels()) {
            Await("PlayButton", 1800);
            EXPECT_EQ(TextOf("PreLevelStart/Title"), "Level " + std::to_string(level + 2));
        }
    }
    EXPECT_EQ(Game().LevelManager->LastLevelIndex(), levels);
    if (levels >= Game().LevelManager->TotalLevels()) {
        Await("FinalLevelPopup", 1800);
        Screenshot("final-level");
    }
}

/// Taps and drags anywhere, with the back key, and pauses and resumes the game, for as many frames as asked; the game
/// must log no error, and must still answer: it finds its way back to the map, whose buttons still work.
TEST_F(WholeGameTest, AStrangersRandomTapsNeverLeaveTheGameDeafOrBroken) {
    const int frames = Setting("MATCH3_MONKEY_FRAMES", 6000);
    const auto seed = static_cast<std::uint32_t>(Setting("MATCH3_MONKEY_SEED", 1));
    Boot();
    std::mt19937 random(seed);
    for (int frame = 0; frame < frames;) {
        frame += ActAsAStranger(random, {.taps = 60, .drags = 25, .backKeys = 8});
    }
    ASSERT_TRUE(BackToMap()) << "seed " << seed;
    Press("SettingsButton");
    Await("Frame/Music");
}

/// A first start, from an empty data folder and with the real tutorials, where a stranger and a new player take turns.
class FirstStartTest : public WholeGameTest {
protected:
    /// The sensible things that take a new player from any state to the map or to a level that answers.
    static constexpr int kMostSensibleActions = 40;

    FirstStartTest() : WholeGameTest(true) {}

    /// On the map with nothing over it, or in a level whose pause button a touch reaches.
    static bool IsOnItsWay() {
        const bool onTheMap = Reachable("SettingsButton") && M3Core::Screens().Count() == 0 &&
                              M3Core::Popups().Count() == 0 && TryFindUI("AlertView") == nullptr;
        return onTheMap || Reachable("HUD/Pause");
    }

    /// One thing that a new player does with what is shown, then a second for it to take effect.
    void ActSensibly() {
        if (TryFindUI("AlertView/Frame/Buttons") != nullptr) {
            // The dialog that asks whether to close the game: its last button keeps it open.
            const Host::Transform& buttons = FindUI("AlertView/Frame/Buttons").GetTransform();
            ClickUI(*this, buttons.GetChild(buttons.ChildCount() - 1).Owner());
        } else if (Reachable("AgeSlider")) {
            ClickUI(*this, "AgeSlider");
            RunSeconds(0.3f);
            ClickUI(*this, "Accept");
        } else if (!FollowTheTutorial()) {
            if (Reachable("PlayButton")) {
                ClickUI(*this, "PlayButton");
            } else if (Reachable("WinPopup/Frame")) {
                ClickUI(*this, "WinPopup/Frame");
            } else if (M3Core::Popups().Count() > 0) {
                PressEscape();
            }
        }
        RunSeconds(1);
    }

    /// Whether the new player, alone, gets the game on its way within the bound.
    [[nodiscard]] bool FindTheWayOn() {
        for (int action = 0; action < kMostSensibleActions && !IsOnItsWay(); ++action) {
            ActSensibly();
        }
        return IsOnItsWay();
    }

    /// The tutorial's step, and what the stacks hold, from the bottom.
    static std::string Whereabouts() {
        const auto& tutorials = Game().TutorialManager;
        const Tutorial::TutorialModel* tutorial = tutorials ? tutorials->Model().CurrentTutorial() : nullptr;
        std::string text =
            tutorial != nullptr ? tutorial->TutorialId() + "/" + tutorial->CurrentStepId() : "no tutorial";
        for (const Orvane::GUIControl::UIStackController* stack :
             {static_cast<Orvane::GUIControl::UIStackController*>(&M3Core::Screens()),
              static_cast<Orvane::GUIControl::UIStackController*>(&M3Core::Popups())}) {
            text += ";";
            for (const auto& entry : stack->Stack()) {
                text += " " + (Orvane::GUIControl::StackNode::IsValid(entry) ? entry->SceneObject->Name() : "?");
            }
        }
        return text;
    }

    /// A new start on an empty data folder.
    void StartAfresh() {
        RestartGame([this] {
            for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
                std::filesystem::remove_all(entry.path());
            }
        });
    }
};

/// From the first frame of a first start, a stranger taps, drags and presses the back key, and now and then a new
/// player does the sensible thing that the screen asks for. Whatever the stranger leaves, the new player alone must
/// find the way on: to the map, or to a level that answers. Each run starts over from an empty data folder.
TEST_F(FirstStartTest, AStrangersInputFromTheFirstStartNeverLeavesTheGameWithoutAWayOn) {
    const int runs = Setting("MATCH3_FIRST_START_RUNS", 6);
    const auto seed = static_cast<std::uint32_t>(Setting("MATCH3_MONKEY_SEED", 1));
    std::mt19937 random(seed);
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            StartAfresh();
        }
        Host::GetWorld().LoadScene("Boot");
        for (int check = 0; check < 2; ++check) {
            const int actions = std::uniform_int_distribution(10, 40)(random);
            for (int action = 0; action < actions; ++action) {
                if (std::uniform_int_distribution(0, 2)(random) == 0) {
                    ActSensibly();
                } else {
                    ActAsAStranger(random, {.taps = 45, .drags = 20, .backKeys = 30});
                }
            }
            if (!FindTheWayOn()) {
                Screenshot("no-way-on");
                FAIL() << "no way on at " << Whereabouts() << "; seed " << seed << ", run " << run << ", check "
                       << check;
            }
        }
    }
}

} // namespace
} // namespace Testing