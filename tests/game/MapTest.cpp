#include "game/core/data/GameModel.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/meta/MetaManagers.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/map/SagaMapController.h"
#include "host/render/Camera.h"
#include "host/render/Screen.h"
#include "host/render/Shapes.h"
#include "host/scene/Transform.h"
#include "host/scene/World.h"
#include "host/ui/Graphic.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <map>

namespace Testing {
namespace {

/// A player who has come as far as level 13, on the map.
class MapTest : public GameTest {
protected:
    MapTest() {
        SetFrameTime(1.0f / 30);
        LoadPlayer();
        Game().LevelManager->SetLastLevelIndex(12);
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(2);
    }
};

TEST_F(MapTest, InfiniteLivesOpenALevelEvenWithNoLivesLeft) {
    while (Game().LivesManager->HasLives()) {
        Game().LivesManager->ConsumeLife();
    }
    Game().LivesManager->AddInfiniteLives(3600);
    Click(ScreenPointOf(FindUI("LevelButtonCurrent")));
    RunSeconds(1);
    EXPECT_TRUE(TryFindUI("PreLevelStart"));
    EXPECT_FALSE(TryFindUI("Refill"));
}

TEST_F(MapTest, ButtonsFollowTheProgressAndOnlyLockedOnesCannotBeTapped) {
    const std::map<std::string, std::pair<int, int>> expected{
        {"LevelButtonUnlocked", {1, 12}}, {"LevelButtonCurrent", {13, 13}}, {"LevelButtonLocked", {14, 40}}};
    std::map<std::string, std::vector<int>> shown;
    for (const M3Core::LevelButton* button : Host::GetWorld().FindAll<M3Core::LevelButton>()) {
        const int number =
            std::stoi(button->GetTransform().Find("Number")->Owner().GetComponent<Host::Text>()->GetText());
        const auto range = expected.find(button->Name());
        ASSERT_NE(range, expected.end()) << button->Name();
        EXPECT_GE(number, range->second.first) << button->Name();
        EXPECT_LE(number, range->second.second) << button->Name();
        EXPECT_EQ(button->Enabled(), button->Name() != "LevelButtonLocked") << number;
        shown[button->Name()].push_back(number);
    }
    EXPECT_EQ(shown["LevelButtonCurrent"], std::vector<int>{13});
    EXPECT_FALSE(shown["LevelButtonUnlocked"].empty());
    EXPECT_FALSE(shown["LevelButtonLocked"].empty());
}

TEST_F(MapTest, ButtonsBuiltAgainShowTheProgressMadeSince) {
    Game().LevelManager->SetLastLevelIndex(13);
    auto& map = dynamic_cast<Meta::SagaMapManager&>(*Game().MetaManager);
    ASSERT_NE(map.MapController(), nullptr);
    map.MapController()->UpdateLocationButtons();
    RunFrames();
    EXPECT_EQ(FindUI("LevelButtonCurrent/Number").GetComponent<Host::Text>()->GetText(), "14");
}

TEST_F(MapTest, ThePathRunsThroughEveryLevelButton) {
    const auto& path = FindUI<Host::MeshRenderer>("MapLine");
    ASSERT_FALSE(path.indices.empty());
    const auto distanceToPath = [&](Host::Vector3 world) {
        const Host::Vector2 point(path.GetTransform().InverseTransformPoint(world));
        float nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i + 1 < path.vertices.size(); i += 2) {
            const Host::Vector2 middle((path.vertices[i].position + path.vertices[i + 1].position) / 2.0f);
            nearest = std::min(nearest, glm::distance(middle, point));
        }
        return nearest;
    };
    const auto buttons = Host::GetWorld().FindAll<M3Core::LevelButton>();
    ASSERT_FALSE(buttons.empty());
    for (const M3Core::LevelButton* button : buttons) {
        EXPECT_LT(distanceToPath(button->GetTransform().Position()), 1e-3f) << button->GetTransform().Position().y;
    }
}

// However often the pointer is heard, the map follows it and glides on at its speed, and not at all after it stood
// still: a window at rest makes no frame while nothing happens, and the glide gets its frames as they come.
TEST_F(MapTest, TheMapGlidesAtThePointersSpeedAndNotAfterItStoodStill) {
    struct Row {
        int sightingsASecond;
        float hold;
    };
    constexpr float kDrag = 200;
    const auto moved = [] {
        const Host::Camera& camera = *Host::GetWorld().Find("MapCamera")->GetComponent<Host::Camera>();
        return -camera.GetTransform().Position().y * Host::GetScreen().Size().y / (2 * camera.orthographicSize);
    };
    // The speed of the drag, in pixels a frame of 60 a second, loses 10 of them each second.
    const float perFrame = kDrag / 60, glide = 60 * perFrame * perFrame / (2 * 10);
    const Host::Vector2 middle = Host::Vector2(Host::GetScreen().Size()) / 2.0f;
    SetFrameTime(1.0f / 60);
    // Up and down in turn, to stay clear of the map's ends.
    float way = 1;
    for (const Row row : {Row{60, 0}, Row{20, 0}, Row{10, 0}, Row{60, 0.6f}, Row{20, 0.6f}, Row{10, 0.6f}}) {
        const float before = moved();
        DragAtRate(middle, middle + Host::Vector2(0, way * kDrag), row.sightingsASecond, row.hold);
        RunSeconds(5);
        const std::string where = std::to_string(row.sightingsASecond) + " a second, held " + std::to_string(row.hold);
        // Past the threshold the drag's first sighting moves the map too.
        const float dragged = way * (moved() - before) - 12;
        if (row.hold > 0) {
            EXPECT_NEAR(dragged, kDrag, 1) << where;
        } else {
            EXPECT_NEAR(dragged, kDrag + glide, glide * 0.3f) << where;
        }
        way = -way;
    }
}

/// The walk after a win, from the first level of a location and past the last level: the touches come back and the
/// next popup opens.
class MapWalkTest : public GameTest {
protected:
    MapWalkTest() {
        SetFrameTime(1.0f / 30);
        LoadPlayer();
    }

    void LoadMapAfterWinning(int level) {
        Game().LevelManager->SetLastLevelIndex(level);
        Game().PlayerModel->HasToShowMapAnimation = true;
        Host::GetWorld().LoadScene("MainScene");
        RunSeconds(4);
    }
};

TEST_F(MapWalkTest, AMapManagerCanBeDisposedBeforeItsMapEverLoaded) {
    Meta::SagaMapManager manager(Game());
    manager.Dispose();
    Host::GetWorld().LoadScene("MainScene");
    RunSeconds(1);
    EXPECT_TRUE(TryFindUI("LevelButtonCurrent"));
}

TEST_F(MapWalkTest, AWalkIntoTheSecondLocationEndsOnItsFirstLevel) {
    const int first = 10; // the first location holds ten levels
    LoadMapAfterWinning(first);
    EXPECT_FALSE(Game().PlayerModel->HasToShowMapAnimation);
    EXPECT_FALSE(TryFindUI("BlockTouches"));
    EXPECT_EQ(TextOf("PreLevelStart/Title"), "Level " + std::to_string(first + 1));
}

TEST_F(MapWalkTest, AfterTheLastLevelTheMoreLevelsPopupOpensAndTouchesComeBack) {
    LoadMapAfterWinning(Game().LevelManager->TotalLevels());
    EXPECT_FALSE(TryFindUI("BlockTouches"));
    EXPECT_TRUE(TryFindUI("FinalLevelPopup"));
    EXPECT_FALSE(TryFindUI("PreLevelStart"));
}

// The walk ends in the popup that says that every level is won, and a back key meanwhile must not ask to close the game
// before it.
TEST_F(MapWalkTest, TheBackKeyDuringTheWalkAfterTheLastLevelLeavesTheWayToItsPopup) {
    Game().LevelManager->SetLastLevelIndex(Game().LevelManager->TotalLevels());
    Game().PlayerModel->HasToShowMapAnimation = true;
    Host::GetWorld().LoadScene("MainScene");
    ASSERT_TRUE(RunUntil([] { return TryFindUI("BlockTouches") != nullptr; }, 300));
    PressEscape();
    RunSeconds(0.5f);
    EXPECT_FALSE(TryFindUI("AlertView"));
    ASSERT_TRUE(RunUntil([] { return TryFindUI("FinalLevelPopup") != nullptr; }, 600));
    EXPECT_FALSE(TryFindUI("AlertView"));
}

// The walk and the second after it take every touch, and the popup that follows takes none until it shows, so the back
// key pressed at any frame until then does nothing: the next level's popup opens, and stays.
TEST_F(MapWalkTest, TheBackKeyAsTheMapWalksOnLeavesTheNextLevelsPopupToOpen) {
    const auto shown = [] {
        const auto* popup = Host::GetWorld().FindFirst<M3Core::PreLevelStart>();
        return popup != nullptr && popup->State() == Orvane::GUIControl::ViewState::Shown;
    };
    std::vector<int> closedAt;
    for (int pressAt = 0;; pressAt += pressAt < 50 ? 10 : 1) {
        RestartGame();
        LoadPlayer();
        Game().LevelManager->SetLastLevelIndex(4);
        Game().PlayerModel->HasToShowMapAnimation = true;
        Host::GetWorld().LoadScene("MainScene");
        ASSERT_TRUE(RunUntil([] { return TryFindUI("BlockTouches") != nullptr; }, 300));
        RunFrames(pressAt);
        // From then on the popup is up, and the key closes it as its close button does.
        if (shown()) {
            break;
        }
        PressEscape();
        RunSeconds(3);
        if (TryFindUI("PreLevelStart/PlayButton") == nullptr || TryFindUI("AlertView") != nullptr) {
            closedAt.push_back(pressAt);
        }
    }
    EXPECT_THAT(closedAt, testing::IsEmpty()) << "frames after the walk began at which the key did something";
}

TEST_F(MapWalkTest, TheMapStopsAtItsBottomEndAndGlidesAfterARelease) {
    Host::GetWorld().LoadScene("MainScene");
    RunSeconds(2);
    const auto cameraY = [] { return Host::GetWorld().Find("MapCamera")->GetTransform().Position().y; };
    const float bottom = cameraY();
    const Host::Vector2 middle = Host::Vector2(Host::GetScreen().Size()) / 2.0f;
    const Host::Vector2 step(0, 200);
    // The first level is at the bottom of the map: pulling the map up would show what lies below it.
    for (const Host::Vector2& to : {middle + step, middle - step}) {
        Drag(middle, to);
        RunSeconds(1);
        EXPECT_GE(cameraY(), bottom - 0.01f);
    }
    Drag(middle, middle + step);
    Drag(middle, middle - step);
    const float released = cameraY();
    RunFrames(5);
    EXPECT_NE(cameraY(), released) << "no glide";
    RunSeconds(10);
    const float rested = cameraY();
    RunFrames(5);
    EXPECT_EQ(cameraY(), rested) << "the glide does not stop";
    EXPECT_GT(rested, bottom);
}

/// A level list whose third level is missing from the content.
class MapWithAMissingLevelTest : public GameTest {
protected:
    MapWithAMissingLevelTest() {
        SetFrameTime(1.0f / 30);
        WriteContent("Config/LevelListConfig", R"({"$extends": "Config/LevelListConfig",
            "_levelLists": [{"_id": "baseline", "_list": ["Levels/001", "Levels/002", "Levels/Missing"]}]})");
        LoadPlayer();
    }
};

TEST_F(MapWithAMissingLevelTest, ALevelWithoutDataEndsTheMapWithTheNoMoreLevelsButton) {
    Host::GetWorld().LoadScene("MainScene");
    RunSeconds(2);
    std::vector<std::string> names;
    for (const M3Core::LevelButton* button : Host::GetWorld().FindAll<M3Core::LevelButton>()) {
        names.push_back(button->Name());
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"LevelButtonCurrent", "LevelButtonLocked", "LevelButtonNoMoreLevels"}));
}

} // namespace
} // namespace Testing
