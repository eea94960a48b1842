#include "framework/backend/login/ILoginData.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "game/core/GameInstaller.h"
#include "game/core/assets/PreloadManager.h"
#include "game/core/loading/ErrorViews.h"
#include "game/economy/BoostersManager.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/widgets/ModelError.h"
#include "game/widgets/Popup.h"
#include "host/Clock.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/render/Screen.h"
#include "tests/fixtures/game/GameTest.h"

#include <gmock/gmock.h>

namespace M3Core {
namespace {

using namespace Testing;

struct CoreTest : GameTest {
    CoreTest() { LoadPlayer(); }

    void PressEscape() {
        Host::GetInput().SetKey(Host::Key::Escape, true);
        RunFrames();
        Host::GetInput().SetKey(Host::Key::Escape, false);
        RunSeconds(1);
    }

    void Answer(std::string_view caption) {
        for (auto* button : FindUI("AlertView/Frame/Buttons").GetTransform().Children()) {
            if (button->Owner().GetComponentInChildren<Host::Text>()->GetText() == caption) {
                ClickUI(*this, button->Owner());
                RunSeconds(1);
                return;
            }
        }
        FAIL() << "no button " << caption;
    }
};

TEST_F(CoreTest, EscapeClosesTheTopPopupAndThenAsksWhetherToCloseTheGame) {
    PushPopup<Popup>("GUI_Settings");
    RunSeconds(1);
    PressEscape();
    EXPECT_EQ(Popups().Count(), 0);
    EXPECT_FALSE(TryFindUI("AlertView"));

    for (const int height : {960, 720}) {
        Host::GetScreen() = {.width = 540, .height = height};
        PressEscape();
        EXPECT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
        EXPECT_EQ(TextOf("AlertView/Frame/Message"), "Do you want to close this app?");
        Screenshot("close-app-" + std::to_string(height));
        PressEscape();
        Answer("NO");
        EXPECT_FALSE(TryFindUI("AlertView"));
        EXPECT_FALSE(Host::GetPlatform().quitRequested);
    }
    PressEscape();
    Answer("YES");
    EXPECT_TRUE(Host::GetPlatform().quitRequested);
}

TEST_F(CoreTest, TheSocialPlayerIsTheLoginsUserUnderAFixedName) {
    const auto player = Resolve<Orvane::Social::IPlayerData>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Id(), std::to_string(Resolve<Orvane::Login::ILoginData>()->UserId()));
    EXPECT_EQ(player->Name(), "Player Name");
    EXPECT_EQ(player->Level(), 0);
    EXPECT_NE(Resolve<Orvane::Social::SocialManager>(), nullptr);
}

TEST_F(CoreTest, ModelErrorsShowAsDevelopmentToasts) {
    DefaultErrorViewFactory factory(Host::GetWorld().FindFirst<HUDNotificationsController>());
    const ModelError error("no such level");
    EXPECT_TRUE(factory.SupportsModel(error));
    EXPECT_EQ(factory.Create(error), nullptr);
    RunFrames();
    EXPECT_EQ(Host::GetWorld().FindFirst<HUDNotification>()->Owner().GetComponent<Host::Text>()->GetText(),
              "[DEBUG] no such level");
}

TEST_F(CoreTest, OnlyALongStayInTheBackgroundRestarts) {
    const auto appEvents = Resolve<Orvane::AppEvents::IAppEvents>();
    int restarts = 0;
    const auto token = appEvents->GameWillRestart().Subscribe(0, [&] { ++restarts; });
    for (const auto& [away, expected] : {std::pair(3600, 0), std::pair(3601, 1)}) {
        appEvents->TriggerWillGoBackground();
        Host::GetClock().SetWallTime(Host::GetClock().WallTime() + std::chrono::seconds(away));
        appEvents->TriggerWasOnBackground();
        EXPECT_EQ(restarts, 0) << "coming back alone restarts nothing";
        Game().OnWasOnBackground();
        EXPECT_EQ(restarts, expected) << away;
        restarts = 0;
    }
}

TEST_F(CoreTest, EachBoosterTemplateIsFetchedOnItsOwnAndAFailureOnlyLogs) {
    ASSERT_NE(Game().AssetBundleManager, nullptr);
    const std::size_t kinds = Game().BoostersManager->GetInGameBoosters().size();
    ASSERT_GT(kinds, 0u);
    Game().PreloadManager->PreloadBundles();
    int answers = 0;
    Game().PreloadManager->GetAsset("Nowhere", [&](Host::SceneObject* asset) {
        EXPECT_EQ(asset, nullptr);
        ++answers;
    });
    RunFrames(10);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(TakeErrors().size(), kinds + 1);
}

} // namespace
} // namespace M3Core
