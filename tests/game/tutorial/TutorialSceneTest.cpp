#include "engine/board/Board.h"
#include "engine/board/ISlot.h"
#include "engine/level/Level.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/economy/BoostersManager.h"
#include "game/level/LevelManager.h"
#include "game/level/scene/LevelController.h"
#include "game/meta/map/LevelButton.h"
#include "game/tutorial/TutorialManager.h"
#include "game/widgets/Popup.h"
#include "host/render/Screen.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "host/ui/RectTransform.h"
#include "tests/fixtures/game/LevelSceneTest.h"

#include <gmock/gmock.h>

#include <array>
#include <limits>
#include <ranges>

namespace Testing {
namespace {

constexpr char kNext[] = "ScreenTutorialNarrative(Clone)/Frame/Next";
constexpr char kHighlight[] = "TutorialHighlightPiece(Clone)";

/// The tutorials in the real scenes, driven with the pointer.
class TutorialSceneTest : public LevelSceneTest {
protected:
    TutorialSceneTest() { SetFrameTime(1.0f / 30); }

    static const Tutorial::TutorialListModel& Saved() { return Game().TutorialManager->Model(); }

    static std::string CurrentStep() {
        const Tutorial::TutorialModel* tutorial = Saved().CurrentTutorial();
        return tutorial != nullptr ? tutorial->TutorialId() + "/" + tutorial->CurrentStepId() : "none";
    }

    /// From a player who has won the levels before it, as far as the goals reminder.
    void StartLevel(int index, const std::string& language = "en") {
        LoadPlayer();
        Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(language);
        Game().TutorialManager->Start();
        Game().LevelManager->SetLastLevelIndex(index);
        OpenLevel(index);
    }

    void WaitForStep(const std::string& step) {
        ASSERT_TRUE(RunUntil([&] { return CurrentStep() == step; }, 1500)) << "at " << CurrentStep();
        RunSeconds(0.8f);
    }

    /// Taps where the object is; the tutorial's blocker passes it on when the step allows it.
    void TapAt(std::string_view path) {
        ASSERT_TRUE(RunUntil([path] { return TryFindUI(path) != nullptr; }, 900)) << path;
        RunSeconds(0.8f);
        Click(ScreenPointOf(FindUI(path)));
    }

    void ReadTheWelcome() {
        ASSERT_TRUE(RunUntil([] { return TryFindUI(kNext) != nullptr && IsReachable(FindUI(kNext)); }, 900));
        while (TryFindUI(kNext) != nullptr) {
            ClickUI(*this, kNext);
            RunSeconds(1);
        }
    }

    void BootForTheFirstTime() {
        Host::GetWorld().LoadScene("Boot");
        ASSERT_TRUE(RunUntil([] { return TryFindUI("AgeSlider") != nullptr; }, 900));
        RunSeconds(0.5f);
        ClickUI(*this, "AgeSlider");
        RunSeconds(0.5f);
        ClickUI(*this, "Accept");
    }

    /// While a guide on the board waits for its move, the level cannot be left: the guide would stay over the map.
    void ExpectNoWayOut() {
        EXPECT_TRUE(IsBlocked(FindUI("Pause"))) << "at " << CurrentStep();
        PressEscape();
        RunSeconds(2);
        EXPECT_NE(TryFindUI("HUD/Pause"), nullptr) << "the back key left the level at " << CurrentStep();
    }

    /// Under the tutorial's blocker, which takes the touch.
    static bool IsBlocked(const Host::SceneObject& object) {
        const Host::SceneObject* hit = TopmostOver(object);
        return hit != nullptr && hit->Name() == "Blocker" && hit->Parent()->Name() == "TutorialBlocker(Clone)";
    }

    /// Its bounds on the screen, through the camera of its canvas.
    static Host::Rect ScreenRectOf(const Host::SceneObject& object) {
        const Host::Camera* camera = object.GetComponentInParent<Host::Canvas>()->EventCamera();
        Host::Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Host::Vector3& corner : Host::RectTransform::Of(object)->WorldCorners()) {
            const Host::Vector2 point = Host::WorldToScreenPoint(camera, corner);
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        return Host::Rect::FromCorners(low, high);
    }

    /// No text of a guide may show a key in place of its words.
    static void ExpectNoKeysShown() {
        for (const Host::Text* text : Host::GetWorld().FindAll<Host::Text>()) {
            EXPECT_THAT(text->GetText(), testing::Not(testing::HasSubstr("LID_"))) << text->Owner().Name();
        }
    }
};

TEST_F(TutorialSceneTest, ARestartInTheMiddleResumesAtTheLastStepThatWasSaved) {
    BootForTheFirstTime();
    ReadTheWelcome();
    TapAt("LevelButtonCurrent");
    TapAt("PlayButton");
    WaitForStep("first_swap/swap");
    EXPECT_TRUE(Game().LevelManager->PlayingLevel);
    ExpectNoWayOut();

    RestartGame();
    Host::GetWorld().LoadScene("Boot");
    ASSERT_TRUE(RunUntil([] { return TryFindUI(kNext) != nullptr; }, 1500)) << "back at the welcome, on the map";
    EXPECT_EQ(CurrentStep(), "first_swap/welcome");
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
    EXPECT_TRUE(TryFindUI("TutorialArrow(Clone)/Pointer") != nullptr);
}

// On the map she speaks of a level's button, and a window that widens while she speaks leaves her words in a bubble
// no wider than a portrait screen of the window's height would be, rather than in one line across it.
TEST_F(TutorialSceneTest, OnTheMapHerBubbleKeepsToAPortraitScreensWidthAsTheWindowChanges) {
    BootForTheFirstTime();
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
    for (const auto& [width, height] : {std::pair{1600, 900}, std::pair{320, 480}, std::pair{1920, 1080}}) {
        Host::GetScreen() = {.width = width, .height = height};
        RunFrames(2);
        Host::Canvas::ForceUpdateCanvases();
        const float portrait = 1080 * std::min(width / 1080.0f, height / 1920.0f);
        const float bubble = ScreenRectOf(FindUI("TutorialMentor(Clone)/Bubble")).width;
        EXPECT_LE(bubble, portrait) << "at " << width << "x" << height;
        EXPECT_GE(bubble, portrait / 2) << "at " << width << "x" << height;
        auto* text = FindUI("TutorialMentor(Clone)/Text").GetComponent<Host::Text>();
        EXPECT_GE(ShownLetterHeight(*text), LeastReadableLetterHeight()) << "at " << width << "x" << height;
    }
}

TEST_F(TutorialSceneTest, ANewLoadOfTheGameTakesTheLastOnesGuidesAway) {
    BootForTheFirstTime();
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
    ASSERT_NE(TryFindUI("TutorialBlocker(Clone)"), nullptr);
    Game().LoadGameData(std::nullopt);
    RunFrames(2);
    EXPECT_EQ(TryFindUI("TutorialBlocker(Clone)"), nullptr);
    EXPECT_EQ(TryFindUI("TutorialMentor(Clone)"), nullptr);
}

// The bubble's tail names who speaks. What to tap is for the arrow to show, and the tail would be read as pointing at
// the first level that it meets.
TEST_F(TutorialSceneTest, TheBubblesTailPointsAtHazelAndAtNoLevelOfTheMap) {
    BootForTheFirstTime();
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
    const auto covers = [](const Host::SceneObject& object, Host::Vector2 point) {
        const Host::Canvas* canvas = object.GetComponentInParent<Host::Canvas>();
        return Host::RectTransform::Of(object)->ContainsScreenPoint(point, canvas->EventCamera());
    };
    const auto& tail = FindUI<Host::RectTransform>("TutorialMentor(Clone)/Tail");
    const Host::Camera* camera = tail.Owner().GetComponentInParent<Host::Canvas>()->EventCamera();
    // Its art points down while it is not turned.
    const Host::Vector2 middle = tail.GetRect().Center();
    const Host::Vector2 base = Host::WorldToScreenPoint(camera, tail.TransformPoint({middle, 0}));
    const Host::Vector2 tip =
        Host::WorldToScreenPoint(camera, tail.TransformPoint({middle - Host::Vector2(0, tail.Size().y / 2), 0}));
    const Host::SceneObject& hazel = FindUI("TutorialMentor(Clone)/Hazel");
    const Host::SceneObject* pointedAt = nullptr;
    for (float along = 0; along < static_cast<float>(Host::GetScreen().height) && pointedAt == nullptr; along += 2) {
        const Host::Vector2 point = tip + glm::normalize(tip - base) * along;
        for (const M3Core::LevelButton* level : Host::GetWorld().FindAll<M3Core::LevelButton>()) {
            pointedAt = covers(level->Owner(), point) ? &level->Owner() : pointedAt;
        }
        pointedAt = covers(hazel, point) ? &hazel : pointedAt;
    }
    ASSERT_NE(pointedAt, nullptr) << "the tail points at nothing";
    EXPECT_EQ(pointedAt, &hazel) << "the tail points at " << pointedAt->Name();
}

// The popup lies below the guides of the map, so those of the tap must be gone as it opens.
TEST_F(TutorialSceneTest, TheGuidesOfTheTapOnTheMapLeaveAsTheLevelPopupOpens) {
    BootForTheFirstTime();
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
    TapAt("LevelButtonCurrent");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("PreLevelStart/PlayButton") != nullptr; }, 300));
    RunFrames(1);
    EXPECT_EQ(TryFindUI("TutorialMentor(Clone)/Bubble"), nullptr) << "the bubble stays over the popup";
    EXPECT_EQ(TryFindUI("TutorialArrow(Clone)/Pointer"), nullptr) << "the arrow stays over the popup";
    WaitForStep("first_swap/press_play");
    EXPECT_NE(TryFindUI("TutorialArrow(Clone)/Pointer"), nullptr) << "the arrow shows Play once the popup is still";
}

TEST_F(TutorialSceneTest, TheBoosterTutorialGivesTheHammerAndShowsWhereToUseIt) {
    EXPECT_EQ(Game().BoostersManager, nullptr);
    StartLevel(4);
    auto& boosters = *Game().BoostersManager;
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 0) << "a new player has none";
    WaitForStep("first_booster/gift");
    Screenshot("tutorial-booster-gift");
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 3);
    EXPECT_FALSE(Level().ListenToInput()) << "the board waits for the hammer";
    ExpectNoWayOut();

    TapAt("Hammer");
    WaitForStep("first_booster/hammer");
    Screenshot("tutorial-booster-hammer");
    ExpectNoWayOut();
    ASSERT_NE(TryFindUI(kHighlight), nullptr);
    Click(ScreenPointOfCell({2, 2}));
    RunSeconds(1);
    EXPECT_EQ(CurrentStep(), "first_booster/hammer") << "only the highlighted cell takes the hammer";
    Click(ScreenPointOfCell({4, 3}));
    WaitForStep("first_booster/hammer_done");
    EXPECT_EQ(TryFindUI(kHighlight), nullptr);
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), 2);
}

// Each cell of the move is outlined on the sides that face away from the move, and the rest of the board is shaded.
TEST_F(TutorialSceneTest, TheTaughtMoveIsOutlinedAroundItsEdgeAndTheRestOfTheBoardIsShaded) {
    StartLevel(2);
    ASSERT_TRUE(RunUntil([] { return TryFindUI(kHighlight) != nullptr; }, 900)) << CurrentStep();
    const std::string pieces = std::string(kHighlight) + "/Pieces/";
    const Host::Transform& outlines = FindUI(pieces + "Outlines").GetTransform();
    std::vector<std::string> names;
    for (int index = 0; index < outlines.ChildCount(); ++index) {
        names.push_back(outlines.GetChild(index).Owner().Name());
    }
    // From (2, 3) to (3, 3), making a row to (5, 3) and a column to (3, 5).
    EXPECT_THAT(names, testing::ElementsAre("UpDownLeft(Clone)", "Down(Clone)", "UpDown(Clone)", "UpDownRight(Clone)",
                                            "LeftRight(Clone)", "UpLeftRight(Clone)"));
    EXPECT_EQ(FindUI(pieces + "Shades").GetTransform().ChildCount(),
              std::ssize(Level().CurrentBoard()->GetActiveSlots()) - 6);
}

struct TaughtMove {
    int level;
    Vesk::Vector2Int from, to;
    std::string tutorial;
};

class TaughtMoveTest : public TutorialSceneTest, public testing::WithParamInterface<TaughtMove> {};

// The levels' seeds make the board that the tutorial points at.
TEST_P(TaughtMoveTest, TheMoveShownMakesAMatch) {
    const TaughtMove& move = GetParam();
    StartLevel(move.level);
    ASSERT_TRUE(RunUntil([] { return TryFindUI(kHighlight) != nullptr; }, 900)) << CurrentStep();
    RunSeconds(1);
    Screenshot("tutorial-" + move.tutorial);
    ExpectNoWayOut();
    int validSwaps = 0;
    const auto counting = Level().Events().Board.MadeValidSwap.Subscribe([&] { ++validSwaps; });

    Drag(ScreenPointOfCell(move.from), ScreenPointOfCell(move.to));
    RunSeconds(1);
    EXPECT_EQ(validSwaps, 1);
    EXPECT_EQ(TryFindUI(kHighlight), nullptr);
    ASSERT_TRUE(RunUntil([&] { return CurrentStep().ends_with("_done"); }, 300)) << CurrentStep();
    ClickUI(*this, "HUD/Pause");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("PausePopup/Ribbon") != nullptr; }, 300))
        << "the move made, the level can be paused";
    RunSeconds(1);
    EXPECT_TRUE(IsReachable(FindUI("PausePopup/Ribbon"))) << "the mentor still speaking covers the popup's title";
}

INSTANTIATE_TEST_SUITE_P(Levels, TaughtMoveTest,
                         testing::Values(TaughtMove{1, {3, 4}, {3, 3}, "first_striped"},
                                         TaughtMove{2, {2, 3}, {3, 3}, "first_bomb"},
                                         TaughtMove{3, {3, 4}, {3, 3}, "first_crate"}),
                         [](const auto& info) { return info.param.tutorial; });

struct Taught {
    std::string tutorial;
    /// The level that starts it; the first one is reached from a first start, as a new player reaches it.
    int level;
};

class BackKeyTest : public TutorialSceneTest, public testing::WithParamInterface<Taught> {};

// The back key does what a touch on a covered close button does: nothing. Otherwise it would close the popup that a
// step points into, and leave its blocker waiting on a button that is gone.
TEST_P(BackKeyTest, TheBackKeyOnAPopupOrScreenThatAStepWaitsOnLeavesTheTutorialAWayOn) {
    const Taught& taught = GetParam();
    if (taught.level == 0) {
        BootForTheFirstTime();
    } else {
        // Not as far as the goals reminder, which a step waits on.
        LoadPlayer();
        Game().TutorialManager->Start();
        Game().LevelManager->SetLastLevelIndex(taught.level);
        Game().LevelManager->CurrentLevelIndex = taught.level;
        Resolve<M3Core::SceneTransitionManager>()->GoToMatch3(
            [] { Game().MainLevelController->StartPlaying("Normal"); });
    }
    const auto over = [&] { return Saved().GetTutorial(taught.tutorial)->IsCompleted(); };
    // Whether the key has a popup or a screen at rest to close.
    const auto somethingToClose = [] {
        const auto top = M3Core::Popups().Count() > 0 ? M3Core::Popups().Top() : M3Core::Screens().Top();
        return Orvane::GUIControl::StackNode::IsValid(top) && top->Controller->IsStable();
    };
    std::vector<std::string> pressedAt;
    std::string step;
    bool pending = false;
    for (int frame = 0; frame < 3000 && !over(); ++frame) {
        RunFrames(1);
        if (CurrentStep() != step) {
            step = CurrentStep();
            pending = step.starts_with(taught.tutorial + "/");
        }
        if (pending && somethingToClose()) {
            pending = false;
            PressEscape();
            pressedAt.push_back(step);
        }
        if (frame % 24 == 23) {
            FollowTheTutorial();
        }
    }
    EXPECT_TRUE(over()) << "stuck at " << CurrentStep() << "; the back key was pressed at "
                        << testing::PrintToString(pressedAt);
    EXPECT_FALSE(pressedAt.empty()) << "no step waited on a popup or a screen";
}

INSTANTIATE_TEST_SUITE_P(Tutorials, BackKeyTest,
                         testing::Values(Taught{"first_swap", 0}, Taught{"first_striped", 1}, Taught{"first_bomb", 2},
                                         Taught{"first_crate", 3}, Taught{"first_booster", 4}),
                         [](const auto& info) { return info.param.tutorial; });

struct MentorSteps {
    Taught taught;
    /// Those that show the mentor in the level.
    std::vector<std::string> steps;
};

struct Window {
    int width, height;
    std::string language = "en";
};

class MentorPlaceTest : public TutorialSceneTest, public testing::WithParamInterface<std::tuple<MentorSteps, Window>> {
protected:
    /// More than touching, by a pixel.
    static bool Meet(const Host::Rect& one, const Host::Rect& other) {
        const Host::Rect both = one.Intersection(other);
        return both.width > 1 && both.height > 1;
    }

    /// A cell reaches halfway to the middles of its neighbours.
    static float CellWidth() {
        const auto slots = Level().CurrentBoard()->GetActiveSlots();
        const auto paired = std::ranges::find_if(
            slots, [](const Vesk::ISlot* slot) { return slot->GetNeighbor(Vesk::Direction::Right) != nullptr; });
        if (paired == slots.end()) {
            ADD_FAILURE() << "no two cells side by side";
            return 0;
        }
        return glm::distance(ScreenPointOfCell((*paired)->Coords()),
                             ScreenPointOfCell((*paired)->GetNeighbor(Vesk::Direction::Right)->Coords()));
    }

    static void ExpectTheBoardAndTheBarsFree(const std::string& step) {
        Host::Canvas::ForceUpdateCanvases();
        const Host::Rect strip = ScreenRectOf(FindUI("TutorialMentor(Clone)/Strip"));
        for (const char* bar : {"HUD/Top", "HUD/Bottom"}) {
            EXPECT_FALSE(Meet(strip, ScreenRectOf(FindUI(bar)))) << "the mentor covers " << bar << " at " << step;
        }
        const float cell = CellWidth();
        std::vector<std::string> covered;
        for (const Vesk::ISlot* slot : Level().CurrentBoard()->GetActiveSlots()) {
            const Host::Vector2 middle = ScreenPointOfCell(slot->Coords());
            if (Meet(strip, Host::Rect::FromCorners(middle - cell / 2, middle + cell / 2))) {
                covered.push_back(std::to_string(slot->Coords().x) + "," + std::to_string(slot->Coords().y));
            }
        }
        EXPECT_THAT(covered, testing::IsEmpty()) << "the mentor covers cells at " << step;
    }

    /// Her words keep a size that reads, on a strip shortened to a thin band as well, and are no smaller than the
    /// smallest other text on the screen, a caption of the HUD.
    static void ExpectTheTextReadable(const std::string& step) {
        auto* text = FindUI("TutorialMentor(Clone)/Text").GetComponent<Host::Text>();
        ASSERT_NE(text, nullptr);
        const float shown = ShownLetterHeight(*text);
        EXPECT_GE(shown, LeastReadableLetterHeight()) << "her words at " << step << " are " << shown << " px high";
        float smallest = std::numeric_limits<float>::max();
        std::string smallestText;
        for (Host::Text* other : Host::GetWorld().FindAll<Host::Text>()) {
            if (other != text && other->IsActiveAndEnabled() && !other->GetText().empty() && other->color.a > 0 &&
                ShownLetterHeight(*other) < smallest) {
                smallest = ShownLetterHeight(*other);
                smallestText = other->GetText();
            }
        }
        EXPECT_GE(shown, smallest) << "her words at " << step << " are " << shown << " px high, \"" << smallestText
                                   << "\" " << smallest;
    }

    /// A bubble wider than the board that it speaks of would be read as one long line across a wide window.
    static void ExpectTheBubbleNoWiderThanTheBoard(const std::string& step) {
        const Host::Rect bubble = ScreenRectOf(FindUI("TutorialMentor(Clone)/Bubble"));
        const auto [left, right] = std::ranges::minmax(
            Level().CurrentBoard()->GetActiveSlots() |
            std::views::transform([](const Vesk::ISlot* slot) { return ScreenPointOfCell(slot->Coords()).x; }));
        const float board = right - left + CellWidth();
        EXPECT_LE(bubble.width, board + 1)
            << "her bubble at " << step << " is " << bubble.width << " px wide over a board of " << board;
    }
};

// While she speaks in a level the player may play on, so her strip leaves every cell in sight, and the goals, the
// moves and the pause button as well, whatever the shape of the window.
TEST_P(MentorPlaceTest, InALevelTheMentorLeavesTheBoardAndTheHudsBarsFree) {
    const auto& [mentor, window] = GetParam();
    Host::GetScreen() = {.width = window.width, .height = window.height};
    if (mentor.taught.level == 0) {
        BootForTheFirstTime();
        Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(window.language);
    } else {
        StartLevel(mentor.taught.level, window.language);
    }
    const auto over = [&] { return Saved().GetTutorial(mentor.taught.tutorial)->IsCompleted(); };
    std::vector<std::string> looked;
    for (int frame = 0; frame < 3000 && !over(); ++frame) {
        RunFrames(1);
        const std::string step = CurrentStep();
        if (Game().MainLevelController.Get() != nullptr && TryFindUI("TutorialMentor(Clone)/Bubble") != nullptr &&
            (looked.empty() || looked.back() != step)) {
            // Once she has come up.
            RunSeconds(1);
            ASSERT_EQ(CurrentStep(), step);
            Screenshot("mentor-" + step.substr(step.find('/') + 1) + "-" + window.language +
                       std::to_string(window.width) + "x" + std::to_string(window.height));
            ExpectTheBoardAndTheBarsFree(step);
            ExpectTheBubbleNoWiderThanTheBoard(step);
            ExpectTheTextReadable(step);
            looked.push_back(step);
        }
        if (frame % 24 == 23) {
            FollowTheTutorial();
        }
    }
    EXPECT_TRUE(over()) << "stuck at " << CurrentStep();
    std::vector<std::string> expected;
    for (const std::string& step : mentor.steps) {
        expected.push_back(mentor.taught.tutorial + "/" + step);
    }
    EXPECT_EQ(looked, expected);
}

std::string MentorPlaceName(const testing::TestParamInfo<MentorPlaceTest::ParamType>& info) {
    const Window& window = std::get<Window>(info.param);
    return std::get<MentorSteps>(info.param).taught.tutorial + "_" + window.language + std::to_string(window.width) +
           "x" + std::to_string(window.height);
}

const std::vector<MentorSteps> kEveryMentor{
    {{"first_swap", 0}, {"swap", "swap_done"}},
    {{"first_striped", 1}, {"striped", "striped_done"}},
    {{"first_bomb", 2}, {"bomb", "bomb_done"}},
    {{"first_crate", 3}, {"crate", "crate_done"}},
    {{"first_booster", 4}, {"gift", "hammer", "hammer_done"}},
    // Each mechanic, the first time that a level brings it.
    {{"first_hive", 30}, {"hive"}},
    {{"first_raft", 31}, {"raft"}},
    {{"first_caterpillar", 32}, {"caterpillar"}},
    {{"first_plot", 33}, {"plot"}},
    {{"first_chute", 34}, {"chute"}},
    {{"first_wind", 35}, {"wind", "lines"}},
    {{"first_mushroom_can", 36}, {"mushroom_can", "frost"}},
    {{"first_hedgehog", 37}, {"hedgehog"}},
    {{"first_honey", 38}, {"honey"}},
};

INSTANTIATE_TEST_SUITE_P(Tutorials, MentorPlaceTest,
                         testing::Combine(testing::ValuesIn(kEveryMentor),
                                          // The first window's shape, a narrow one, a wide one and a short one.
                                          testing::Values(Window{518, 921}, Window{432, 960}, Window{720, 960},
                                                          Window{960, 540})),
                         MentorPlaceName);

// At the smallest window, in both languages, and at a wide one; a tall board leaves her only a thin band below it.
INSTANTIATE_TEST_SUITE_P(
    TutorialsAtTheSmallestWindow, MentorPlaceTest,
    testing::Combine(
        testing::Values(MentorSteps{{"first_hive", 30}, {"hive"}}, MentorSteps{{"first_raft", 31}, {"raft"}},
                        MentorSteps{{"first_caterpillar", 32}, {"caterpillar"}},
                        MentorSteps{{"first_plot", 33}, {"plot"}}, MentorSteps{{"first_chute", 34}, {"chute"}},
                        MentorSteps{{"first_wind", 35}, {"wind", "lines"}},
                        MentorSteps{{"first_mushroom_can", 36}, {"mushroom_can", "frost"}},
                        MentorSteps{{"first_hedgehog", 37}, {"hedgehog"}}, MentorSteps{{"first_honey", 38}, {"honey"}}),
        testing::Values(Window{360, 640, "en"}, Window{360, 640, "es"}, Window{1200, 700, "es"})),
    MentorPlaceName);

// Below the smallest window that the game is made for, where her words are fitted into the least room, and at a wide
// window, where her bubble would stretch across the screen.
INSTANTIATE_TEST_SUITE_P(TutorialsAtTheWindowsEnds, MentorPlaceTest,
                         testing::Combine(testing::ValuesIn(kEveryMentor),
                                          testing::Values(Window{320, 480, "en"}, Window{320, 480, "es"},
                                                          Window{1600, 900, "en"}, Window{1600, 900, "es"})),
                         MentorPlaceName);

enum class Leave { ByTheBackKey, ByThePauseButton, ByThePausesWayOut, ByALoss, ByAKill };

struct LeftIntroduction {
    Taught taught;
    std::string step;
    Leave leave;
};

class LeftIntroductionTest : public TutorialSceneTest, public testing::WithParamInterface<LeftIntroduction> {
protected:
    static constexpr char kBubble[] = "TutorialMentor(Clone)/Bubble";

    void Press(const std::string& path) {
        ASSERT_TRUE(RunUntil([&] { return TryFindUI(path) != nullptr; }, 900)) << path;
        RunSeconds(0.7f);
        ClickUI(*this, path);
    }

    /// Leaves as the row says, and stops where the level is gone: on the map, at the offer of a retry, or after a
    /// new start of the game.
    void LeaveTheLevel(Leave leave) {
        switch (leave) {
        case Leave::ByTheBackKey: PressEscape(); break;
        case Leave::ByThePauseButton: ClickUI(*this, "HUD/Pause"); break;
        case Leave::ByThePausesWayOut:
            MakeMove();
            ASSERT_TRUE(RunUntil([] { return Level().ListenToInput(); }));
            Press("HUD/Pause");
            Press("PausePopup/Quit");
            Press("ExitConfirmationPopup/GiveUp");
            break;
        case Leave::ByALoss:
            Level().SetRemainingMoves(1);
            MakeMove();
            Press("BuyMoreMovesPopup/Close");
            Press("ExitConfirmationPopup/GiveUp");
            break;
        case Leave::ByAKill:
            RestartGame();
            LoadPlayer();
            return;
        }
        if (leave == Leave::ByThePausesWayOut || leave == Leave::ByALoss) {
            ASSERT_TRUE(RunUntil([] { return TryFindUI("PreLevelStart/PlayButton") != nullptr; }, 300));
        } else {
            ASSERT_TRUE(RunUntil([] { return !Game().MainLevelController; }, 300)) << "the level was not left";
        }
    }
};

// A tutorial counts as done once the player has been through it. One left before that, however the level was left,
// comes again the next time that the level is played, and takes its guides with the level. The mentor's words wait
// for the player's touch however long the player takes, since they are all that shows the mechanic.
TEST_P(LeftIntroductionTest, AnIntroductionLeftBeforeItsEndComesAgainAndLeavesNothingBehind) {
    const auto& [taught, step, leave] = GetParam();
    const auto tutorial = [&] { return Saved().GetTutorial(taught.tutorial); };
    StartLevel(taught.level);
    WaitForStep(taught.tutorial + "/" + step);
    ASSERT_NE(TryFindUI(kBubble), nullptr);

    ASSERT_NO_FATAL_FAILURE(LeaveTheLevel(leave));
    RunFrames(2);
    EXPECT_EQ(TryFindUI(kBubble), nullptr) << "her words stay once the level is gone";
    EXPECT_FALSE(tutorial()->IsCompleted()) << "left before its end, it counts as done";
    EXPECT_EQ(CurrentStep(), "none");
    RunSeconds(10);
    EXPECT_EQ(TryFindUI(kBubble), nullptr);
    EXPECT_FALSE(tutorial()->IsCompleted());

    if (leave == Leave::ByThePausesWayOut || leave == Leave::ByALoss) {
        ClickUI(*this, "PreLevelStart/PlayButton");
        ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") != nullptr; }, 900));
    } else {
        StartLevel(taught.level);
    }
    WaitForStep(taught.tutorial + "/" + step);
    EXPECT_NE(TryFindUI(kBubble), nullptr) << "met again, the introduction does not come again";
    RunSeconds(15);
    EXPECT_EQ(CurrentStep(), taught.tutorial + "/" + step) << "a slow reader loses the introduction";
    EXPECT_NE(TryFindUI(kBubble), nullptr);

    ClickUI(*this, kBubble);
    ASSERT_TRUE(RunUntil([&] { return tutorial()->IsCompleted(); }, 300)) << "at " << CurrentStep();
    RunFrames(2);
    EXPECT_EQ(TryFindUI(kBubble), nullptr);
}

// A gift is given once. The booster's tutorial left after its gift, as the player tries the hammer, counts as done:
// put back, it would give three more hammers each time that its level was left.
TEST_F(LeftIntroductionTest, ATutorialLeftAfterItsGiftIsDoneAndGivesNoMore) {
    StartLevel(4);
    auto& boosters = *Game().BoostersManager;
    WaitForStep("first_booster/gift");
    TapAt("Hammer");
    WaitForStep("first_booster/hammer");
    Click(ScreenPointOfCell({4, 3}));
    WaitForStep("first_booster/hammer_done");
    ASSERT_EQ(boosters.GetBoosterAmount("Hammer"), 2);
    // No move was made, so the key leaves at once, and the hammer spent before the first move comes back.
    PressEscape();
    ASSERT_TRUE(RunUntil([] { return !Game().MainLevelController; }, 300)) << "the level was not left";
    EXPECT_TRUE(Saved().GetTutorial("first_booster")->IsCompleted());
    EXPECT_EQ(CurrentStep(), "none");
    const int kept = boosters.GetBoosterAmount("Hammer");

    OpenLevel(4);
    ASSERT_TRUE(RunUntil([] { return TryFindUI("GoalsPopup") != nullptr; }, 900));
    RunSeconds(6);
    EXPECT_EQ(CurrentStep(), "none");
    EXPECT_EQ(boosters.GetBoosterAmount("Hammer"), kept) << "the gift came again";
}

std::string LeftIntroductionName(const testing::TestParamInfo<LeftIntroduction>& info) {
    constexpr std::array kWays{"BackKey", "PauseButton", "PausesWayOut", "Loss", "Kill"};
    return info.param.taught.tutorial + "_" + kWays.at(static_cast<std::size_t>(info.param.leave));
}

INSTANTIATE_TEST_SUITE_P(Ways, LeftIntroductionTest,
                         testing::Values(LeftIntroduction{{"first_hive", 30}, "hive", Leave::ByTheBackKey},
                                         LeftIntroduction{{"first_plot", 33}, "plot", Leave::ByThePauseButton},
                                         LeftIntroduction{{"first_hedgehog", 37}, "hedgehog", Leave::ByThePausesWayOut},
                                         LeftIntroduction{{"first_hive", 30}, "hive", Leave::ByALoss},
                                         LeftIntroduction{{"first_plot", 33}, "plot", Leave::ByAKill}),
                         LeftIntroductionName);

TEST_F(TutorialSceneTest, TheAgeQuestionStaysUpOnTheBackKeyAndItsAnswerLeadsOn) {
    Host::GetWorld().LoadScene("Boot");
    ASSERT_TRUE(RunUntil([] { return Reachable("AgeSlider"); }, 900));
    RunSeconds(0.5f);
    PressEscape();
    RunSeconds(1);
    EXPECT_TRUE(Reachable("AgeSlider")) << "the question closed unanswered";
    EXPECT_EQ(TryFindUI("AlertView"), nullptr);
    ClickUI(*this, "AgeSlider");
    RunSeconds(0.5f);
    ClickUI(*this, "Accept");
    ReadTheWelcome();
    WaitForStep("first_swap/tap_level");
}

struct Look {
    std::string language;
    int width, height;
};

class TutorialLooksTest : public TutorialSceneTest, public testing::WithParamInterface<Look> {
protected:
    /// The mentor speaks of the goals and the moves while the level is played, so it must leave them in sight.
    static void ExpectTheHudInSight() {
        for (const char* panel : {"GoalsPanel", "MovesPanel"}) {
            // While a move is taught, the tutorial's blocker, which shows nothing, keeps touches from the HUD.
            const Host::SceneObject& shown = FindUI(panel);
            EXPECT_TRUE(IsReachable(shown) || IsBlocked(shown)) << panel << " is covered at " << CurrentStep();
        }
    }
};

TEST_P(TutorialLooksTest, EveryGuideShowsItsTextsAndLeavesWhatItPointsAtFree) {
    const Look& look = GetParam();
    const std::string suffix = "-" + look.language + std::to_string(look.width);
    Host::GetScreen() = {.width = look.width, .height = look.height};
    BootForTheFirstTime();
    Resolve<Orvane::Locale::ILocalizationManager>()->SetCurrentLanguage(look.language);
    ASSERT_TRUE(RunUntil([] { return TryFindUI(kNext) != nullptr; }, 900));
    RunSeconds(1.5f);
    Screenshot("tutorial-narrative" + suffix);
    ExpectNoKeysShown();
    ReadTheWelcome();

    WaitForStep("first_swap/tap_level");
    Screenshot("tutorial-mentor-arrow" + suffix);
    ExpectNoKeysShown();
    TapAt("LevelButtonCurrent");
    WaitForStep("first_swap/press_play");
    Screenshot("tutorial-arrow-popup" + suffix);
    TapAt("PlayButton");
    WaitForStep("first_swap/swap");
    RunSeconds(1);
    Screenshot("tutorial-highlight" + suffix);
    ExpectNoKeysShown();
    ExpectTheHudInSight();

    Drag(ScreenPointOfCell({3, 4}), ScreenPointOfCell({3, 3}));
    WaitForStep("first_swap/swap_done");
    Screenshot("tutorial-mentor-goals" + suffix);
    ExpectTheHudInSight();
}

INSTANTIATE_TEST_SUITE_P(Screens, TutorialLooksTest,
                         testing::Values(Look{"en", 540, 960}, Look{"es", 540, 960}, Look{"en", 432, 960},
                                         Look{"es", 432, 960}, Look{"en", 720, 960}, Look{"es", 720, 960}),
                         [](const auto& info) { return info.param.language + std::to_string(info.param.width); });

} // namespace
} // namespace Testing
