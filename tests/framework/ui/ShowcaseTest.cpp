/*
 * Builds a full interface with real glyphs, takes screenshots and checks which parts the pointer
 * can reach. A list screen is pushed first, then a popup and a tooltip over it, and closing the
 * popup must uncover the list again. The whole sequence runs once for each screen height.
 */
#include "framework/core/Types.h"
#include "framework/ui/controllers/UIStackController.h"
#include "framework/ui/tooltips/UITooltipController.h"
#include "host/render/Screen.h"
#include "host/ui/EventSystem.h"
#include "tests/fixtures/framework_ui/NumberedList.h"
#include "tests/fixtures/host_sdl/Screenshots.h"
#include "tests/framework/ui/UITest.h"

namespace {

using namespace Orvane::GUIControl;
using namespace Testing;

/// The parameter is the height of a screen that is 540 wide.
class ShowcaseTest : public HostTest, public testing::WithParamInterface<int> {
protected:
    // Component types are registered before the test loads templates that name them, and the
    // screen's size is set before anything is laid out.
    ShowcaseTest() : HostTest({"content", "tests/framework/ui/content"}, true, RealGlyphs()) {
        Orvane::RegisterCoreTypes(Host::GetTypes());
        Orvane::RegisterUITypes(Host::GetTypes());
        Host::GetTypes().Add<NumberedList, NumberedCell>();
        Host::GetScreen() = {.width = 540, .height = GetParam()};
        Host::EventSystem::CreateObject();
    }

    void Shoot(const std::string& name) {
        // At the test's 0.25 seconds a frame this lets 1.25 seconds of animation pass. The height
        // in the name keeps the pictures of different screens apart.
        RunFrames(5);
        SaveScreenshot(GetRuntime(), name + "-" + std::to_string(GetParam()));
    }
};

TEST_P(ShowcaseTest, AListAPopupAndATooltipLieOverEachOtherInThatOrder) {
    SetFrameTime(0.25f);
    Host::SceneObject& root = Host::Instantiate(*Host::GetResources().LoadTemplate("Showcase"));
    FindUI<UIStackController>("Screens").PushImmediate(*root.FindDescendant("Screen"));
    RunFrames();
    auto& list = FindUI<NumberedList>("List");
    list.LoadItemsUpTo(1000);
    list.ScrollToPosition(9070, false);
    Shoot("ui-list");
    // Item 52 serves as the probe for what covers the list: reachable now, blocked under the
    // popup, reachable after it closes.
    const Host::SceneObject& cell = list.GetVisibleCellByUID(list.Data()->at(52)->UID)->Owner();
    EXPECT_TRUE(IsReachable(cell));

    FindUI<UIStackController>("Popups").Push(*root.FindDescendant("Popup"));
    RunFrames(5);
    FindUI<UITooltipController>("Tooltips")
        .ShowTooltip(Host::GetResources().LoadTemplate("ShowcaseTip"), FindUI<Host::RectTransform>("Coin"),
                     SpikePosition::BestFit);
    Shoot("ui-popup");
    EXPECT_FALSE(IsReachable(cell));
    EXPECT_TRUE(IsReachable(FindUI("Bubble")));

    ClickUI(*this, "Popup/Close");
    RunFrames();
    EXPECT_TRUE(IsReachable(cell));
}

INSTANTIATE_TEST_SUITE_P(PhonesAndATablet, ShowcaseTest, testing::Values(960, 1200, 720));

} // namespace
