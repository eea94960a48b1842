/*
 * Runs a promotion from its configuration to the clicks of a player, with the real popup and icon
 * on the screen. Start fills the manager's picture cache, hands it a configuration and runs frames
 * until it has asked for its popup. The manager reports what happens through its tracking
 * callbacks into one list of events, and the tests scroll and click the UI, then compare the
 * totals in that list and the layout with what they expect.
 */
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scheduling/IDownloader.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/services/crosspromotion/CrossPromotionManager.h"
#include "game/widgets/CrossPromo.h"
#include "game/widgets/Popup.h"
#include "host/assets/Resources.h"
#include "host/platform/Platform.h"
#include "host/render/Screen.h"
#include "host/ui/Canvas.h"
#include "host/ui/ScrollRect.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

using namespace Testing;
using Orvane::Attributes::AttrDic;
using Orvane::CrossPromotion::BaseCrossPromoButtonController;
using Orvane::CrossPromotion::CrossPromotionManager;

std::string Picture(const std::string& from, const std::string& to, int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) +
           "\"><defs><linearGradient id=\"g\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"" + from +
           "\"/><stop offset=\"1\" stop-color=\"" + to + "\"/></linearGradient></defs><rect width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" rx=\"24\" fill=\"url(#g)\"/></svg>";
}

/// A promotion whose pictures are cached already, shown by the game's own popup and icon.
struct CrossPromotionTest : GameTest {
    CrossPromotionTest() {
        LoadPlayer();
        manager = std::make_shared<CrossPromotionManager>(
            Resolve<Orvane::Utils::ICoroutineRunner>(), std::make_shared<Orvane::Utils::EmptyNativeUtils>(),
            Resolve<Orvane::Utils::IDownloader>(), std::make_shared<MemoryAttrStorage>(),
            (Host::GetPlatform().temporaryCachePath / "xpromo").string());
        manager->TrackSystemEvent = [this](const std::string& name, const AttrDic& data, const auto&) {
            events.emplace_back(name, data);
        };
        // Urgent events go into the same list, so Count finds an event whichever of the two ways
        // it was reported.
        manager->TrackUrgentSystemEvent = manager->TrackSystemEvent;
        manager->CreatePopup = [this] {
            popup = &PushPopup<CrossPromoPopupController>("CrossPromotion/CrossPromoPopup");
            // The popup closes itself through this callback, which takes the top popup off the
            // stack; the tests see that as Popups().Count() falling to 0.
            popup->Init(manager, [] { Popups().Pop(); });
        };
        manager->CreateIcon = [this] {
            // The icon needs a canvas to lie on, and the click in the first test finds it by this
            // object's name, as "HUD/CrossPromoIcon(Clone)".
            auto& hud = Host::SceneObject::Create("HUD").AddComponent<Host::Canvas>();
            icon = BaseCrossPromoButtonController::Create(
                manager, *Host::GetResources().LoadTemplate("CrossPromotion/CrossPromoIcon"), &hud.GetTransform(),
                false);
        };
    }

    void Start(int banners) {
        // The pictures must be on disk before Init and Start, under the very URLs that the
        // configuration below names; a URL changed in one place only would no longer be found in
        // the cache.
        Cache("http://promo.test/title.svg", Picture("#f6d365", "#fda085", 600, 120));
        Cache("http://promo.test/icon.svg", Picture("#84fab0", "#8fd3f4", 128, 128));
        Cache("http://promo.test/button.svg", Picture("#ffffff", "#e0e0e0", 288, 96));
        const char* colours[][2] = {{"#a18cd1", "#fbc2eb"}, {"#43e97b", "#38f9d7"}, {"#fa709a", "#fee140"}};
        std::string list;
        for (int banner = 0; banner < banners; ++banner) {
            const std::string back = "http://promo.test/back" + std::to_string(banner) + ".svg";
            // The size 800 by 320 has the ratio 2.5 that the configuration gives as
            // 'aspect_ratio'. A fourth banner would take the first pair of colours again.
            Cache(back, Picture(colours[banner % 3][0], colours[banner % 3][1], 800, 320));
            // Keys count from 0 and ids from 1, so the second banner is '1': {'id': 2, ...}.
            // Banner 0 stands for the running game and banner 1 has the ribbon; the tests rely on
            // both, and with a single banner there is no ribbon.
            list += (banner > 0 ? ", '" : "'") + std::to_string(banner) + "': {'id': " + std::to_string(banner + 1) +
                    ", 'app_id': 'games.other" + std::to_string(banner) +
                    "', 'button': 'http://promo.test/button.svg'," + " 'background': '" + back +
                    "', 'icon': 'http://promo.test/icon.svg', 'game': 'Game" + std::to_string(banner) +
                    "', 'current': " + (banner == 0 ? "true" : "false") +
                    ", 'ribbon': " + (banner == 1 ? "true" : "false") + "}";
        }
        ASSERT_FALSE(manager
                         ->Init(Json("{'id': 'spring', 'icon_src': 'http://promo.test/icon.svg',"
                                     " 'popup_title': 'http://promo.test/title.svg', 'aspect_ratio': 2.5,"
                                     " 'popup_height_factor': 2.5, 'popup_freq': 0, 'popup_timeout': 30,"
                                     " 'track_timeout': 2, 'show_popup': true, 'show_icon': true,"
                                     " 'banners': {" +
                                     list + "}}")
                                    .AsDic())
                         .HasError());
        manager->Start();
        // The popup comes from work that goes on over later frames, so its pointer is the sign to
        // wait for; the further second lets the first impressions be reported before a test counts
        // them.
        ASSERT_TRUE(RunUntil([&] { return popup != nullptr; }, 60));
        RunSeconds(1);
    }

    void Cache(const std::string& url, const std::string& svg) const {
        // Asks the manager for the file's path, so the test needs no copy of its naming rule.
        Orvane::IO::FileUtils::WriteAllText(manager->CachePath(url), svg);
    }

    [[nodiscard]] static std::vector<CrossPromoCellController*> Banners() {
        std::vector<CrossPromoCellController*> banners;
        for (const Host::Transform* row : FindUI("Rows").GetTransform().Children()) {
            auto* banner = row->Owner().GetComponent<CrossPromoCellController>();
            // Separators are rows as well but have no such controller, and inactive rows are left
            // out. What remains keeps the order of the hierarchy, so index 0 is the top banner.
            if (banner != nullptr && row->Owner().ActiveInHierarchy()) {
                banners.push_back(banner);
            }
        }
        return banners;
    }

    [[nodiscard]] int Count(const std::string& name) const {
        // Compares only the names, through the projection; a name that was never reported gives 0.
        return static_cast<int>(std::ranges::count(events, name, [](const auto& event) { return event.first; }));
    }

    std::shared_ptr<CrossPromotionManager> manager;
    // Null until the manager first asks for a popup, and not reset when that one closes, so
    // Popups().Count() is what tells whether one is open.
    CrossPromoPopupController* popup = nullptr;
    BaseCrossPromoButtonController* icon = nullptr;
    // Grows in the order of the reports and is never emptied, so each count is a total since the
    // test began.
    std::vector<std::pair<std::string, AttrDic>> events;
};

TEST_F(CrossPromotionTest, ThePopupListsTheBannersAndClosesOnTheOwnGamesBanner) {
    Start(3);
    Screenshot("cross-promotion");
    ASSERT_TRUE(icon);
    EXPECT_EQ(Count("cross.popup_impressed"), 1);
    EXPECT_EQ(Count("cross.icon_impressed"), 1);
    EXPECT_TRUE(TryFindUI("Rows/Banner(Clone)/New")) << "the second banner is new";
    EXPECT_FLOAT_EQ(popup->MinHorizontalMargin(), 135);
    EXPECT_FLOAT_EQ(popup->CellHeight(), popup->CellWidth() / 2.5f);

    // Half-way down each banner, with the separators above it counted in.
    const float separator = 0.06f, share = 1 / (3 + separator * 2);
    // The list's height is three banners and two separators of 0.06 banner each, so share is 1 /
    // 3.12, about 0.3205. Measured from 1 at the top, the points are about 0.843, 0.503 and 0.163.
    for (int position = 0; position < 3; ++position) {
        EXPECT_FLOAT_EQ(Banners().at(position)->VisibilityPointInScroll(),
                        1 - static_cast<float>(position) * share * (1 + separator) - 0.49f * share)
            << position;
    }

    // Each banner is seen once, however often it is scrolled past.
    auto& scroll = FindUI<Host::ScrollRect>("List");
    // Goes to the bottom, the top and the bottom again, with frames after each jump for the popup
    // to notice what is in view.
    for (const float position : {0.0f, 1.0f, 0.0f}) {
        scroll.SetNormalizedPosition(1, position);
        RunFrames(2);
    }
    EXPECT_EQ(Count("cross.banner_impressed"), 3);

    // The loop ended at the bottom, so the first banner has to be brought back into view before it
    // is clicked.
    scroll.SetNormalizedPosition(1, 1);
    RunFrames(2);
    ClickUI(*this, *Banners().at(0)->Owner().FindDescendant("Background"));
    RunSeconds(1);
    // Has to stop the test on failure: the search below is dereferenced without a check for the
    // end of the list.
    ASSERT_EQ(Count("cross.banner_clicked"), 1);
    const auto clicked =
        std::ranges::find(events, std::string("cross.banner_clicked"), [](const auto& event) { return event.first; });
    EXPECT_FALSE(clicked->second["urgent"].ToBool()) << "the banner of this very game";
    EXPECT_EQ(Count("cross.popup_closed"), 1);
    EXPECT_EQ(Popups().Count(), 0);

    // With the popup gone, a click on the icon must open another, taking the stack from 0 back to
    // 1.
    ClickUI(*this, "HUD/CrossPromoIcon(Clone)");
    RunSeconds(1);
    EXPECT_EQ(Count("cross.icon_clicked"), 1);
    EXPECT_EQ(Popups().Count(), 1);
}

TEST_F(CrossPromotionTest, OneBannerHasNoSeparatorAndIsSeenHalfWayDown) {
    // Set before Start, so that the popup is laid out for this wide screen from the beginning.
    Host::GetScreen() = {.width = 960, .height = 640};
    Start(1);
    Screenshot("cross-promotion-wide");
    EXPECT_FLOAT_EQ(popup->MinHorizontalMargin(), 47);
    EXPECT_FLOAT_EQ(popup->MinVerticalMargin(), 23);
    // Counts active rows of any kind; together with exactly one banner, a total of 1 leaves no
    // room for a separator.
    const auto active = std::ranges::count_if(FindUI("Rows").GetTransform().Children(), [](const Host::Transform* row) {
        return row->Owner().ActiveInHierarchy();
    });
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_EQ(active, 1) << "no separator";
    // One banner fills the whole list, so its share is 1 and the point is 1 - 0.49 = 0.51.
    EXPECT_FLOAT_EQ(Banners()[0]->VisibilityPointInScroll(), 0.51f);
}

} // namespace
} // namespace M3Core
