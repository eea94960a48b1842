/*
 * Runs the cross promotion manager against a loopback web server, a cache folder and an in-memory
 * storage, with the tracking and view callbacks replaced by recorders. A test usually builds a
 * configuration with Config, hands it to StartWith, which takes it through Init, Start and the
 * downloads, and then compares the recorded events, counters and server requests. The fixture
 * keeps the storage, the cache folder, the device's apps and the recorders, while managers can be
 * replaced, so a second manager finds what the first one left behind. Time is moved by the test
 * itself, through frames, seconds or the clock.
 */
#include "framework/services/crosspromotion/CrossPromotionManager.h"

#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/bundles/HttpDownloader.h"
#include "framework/http/CurlHttpClient.h"
#include "framework/services/Types.h"
#include "framework/services/crosspromotion/CrossPromotionInstaller.h"
#include "host/assets/TypeRegistry.h"
#include "host/platform/Platform.h"
#include "host/render/Sprite.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"
#include "tests/fixtures/framework_http/LoopbackServer.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Orvane::CrossPromotion {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using testing::ElementsAre;

constexpr const char* kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"></svg>)";

/// A tar archive of one file, as an icon's bundle comes.
std::string Archive(const std::string& path, std::string bytes) {
    // Only the name, the size and the "ustar" mark are filled in. Each replacement is as long as
    // what it replaces, so the header stays at 512 bytes. The size is eleven octal digits: 130
    // bytes give "00000000202".
    std::string header(512, '\0');
    header.replace(0, path.size(), path)
        .replace(124, 11, fmt::format("{:011o}", bytes.size()))
        .replace(257, 5, "ustar");
    // Pads the content with zeros to whole blocks of 512 and adds two empty blocks, which end a
    // tar archive. For 130 bytes that is 512 + 1024 = 1536. The size in the header has to be
    // written before this, while bytes still has its real length.
    bytes.resize((bytes.size() + 511) / 512 * 512 + 1024);
    return header + bytes;
}

/// The apps of the device, and which ones were opened.
struct Apps : Utils::EmptyNativeUtils {
    // Tests change this set between steps to turn a store click into an app click.
    std::set<std::string> installed;
    // The prefix tells which of the two calls was made, and the order is that of the calls.
    std::vector<std::string> opened;

    bool IsInstalled(const std::string& app) override { return installed.contains(app); }
    void OpenApp(const std::string& app) override { opened.push_back("app " + app); }
    void OpenStore(const std::string& app) override { opened.push_back("store " + app); }
};

/// A promotion whose pictures come from a loopback server.
class CrossPromotionManagerTest : public Testing::SenderTest {
protected:
    CrossPromotionManagerTest() {
        // The path's ending alone decides the reply, so a picture needs no setup of its own:
        // "missing.svg" gives 404 and other names get the same small picture.
        server.On("", [](const Testing::ServedRequest& request) {
            return request.path.ends_with("missing.svg") ? Testing::Reply{.status = 404}
                                                         : Testing::Reply{.body = kPicture};
        });
        cache = (Host::GetPlatform().temporaryCachePath / "xpromo-test").string();
        // The folder's name is fixed, so pictures left by an earlier test would be found there and
        // the request counts would come out too low.
        std::filesystem::remove_all(cache);
        manager = Make();
    }

    // Managers made here share the fixture's apps, storage and cache folder, so calling it again
    // acts like restarting the game. Their callbacks write to the same recorders, which is why
    // icons and popups add up over several managers.
    std::shared_ptr<CrossPromotionManager> Make() {
        const auto made = std::make_shared<CrossPromotionManager>(
            Resolve<Utils::ICoroutineRunner>(), apps,
            std::make_shared<AssetBundlesClient::HttpDownloader>(
                std::make_shared<Network::CurlHttpClient>(Resolve<Utils::ICoroutineRunner>())),
            storage, cache);
        made->TrackSystemEvent = [this](const std::string& name, const AttrDic& data, const Base::ErrorDelegate&) {
            events.emplace_back(name, data);
        };
        // Urgent events go into the same list with a "!" after the name, so a test can check their
        // order among the plain ones.
        made->TrackUrgentSystemEvent = [this](const std::string& name, const AttrDic& data,
                                              Base::ErrorDelegate delivered) {
            events.emplace_back(name + "!", data);
            // The answer is held back instead of being given here. A test calls it when the
            // delivery should succeed or fail, or lets the time run out first. A later urgent
            // event replaces it.
            urgentDelivered = std::move(delivered);
        };
        made->CreateIcon = [this] { ++icons; };
        made->CreatePopup = [this] { ++popups; };
        return made;
    }

    /// Two banners by default, the second of another game that is installed.
    AttrDic Config(const std::string& changes = "{}") const {
        const std::string base = server.Url("pictures/");
        AttrDic config =
            Testing::Json("{'id': 'spring', 'icon_src': '" + base + "icon.svg', 'popup_title': '" + base +
                          "title.svg', 'aspect_ratio': 2.5, 'popup_height_factor': 1.5, 'popup_freq': 86400,"
                          " 'popup_timeout': 60, 'track_timeout': 3, 'icon_id': 9, 'show_popup': true,"
                          " 'show_icon': true, 'check_apps': {'a': 'games.other'},"
                          " 'banners': {'x': {'id': 1, 'app_id': 'games.self', 'button': '" +
                          base + "button.svg', 'background': '" + base + "back1.svg', 'icon': '" + base +
                          "icon.svg', 'game': 'Orchard', 'current': true},"
                          " 'y': {'id': 2, 'app_id': 'games.other', 'button': '" +
                          base + "button.svg', 'background': '" + base + "back2.svg', 'icon': '" + base +
                          "other.svg', 'game': 'Harbour', 'ribbon': true}}}")
                .AsDic();
        // A change replaces a whole top-level value and is not merged into it: "{'banners': {}}"
        // leaves no banners at all.
        for (const auto& [key, value] : Testing::Json(changes).AsDic()) {
            config.Set(key, value);
        }
        return config;
    }

    // Returns once no asset is outstanding, whether it was loaded or failed, and two more frames
    // have run for the work that follows. A failed assertion leaves only this helper, and the
    // calling test goes on.
    void StartWith(const AttrDic& config) {
        ASSERT_FALSE(manager->Init(config).HasError());
        manager->Start();
        ASSERT_TRUE(WaitUntil([&] { return manager->RemainingAssets() <= 0; }));
        RunFrames(2);
    }

    [[nodiscard]] std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& [name, data] : events) {
            names.push_back(name);
        }
        return names;
    }

    // Declared before the manager, so the fixture releases its manager before the server is
    // destroyed.
    Testing::LoopbackServer server;
    std::string cache;
    std::shared_ptr<Apps> apps = std::make_shared<Apps>();
    std::shared_ptr<Testing::MemoryAttrStorage> storage = std::make_shared<Testing::MemoryAttrStorage>();
    std::shared_ptr<CrossPromotionManager> manager;
    std::vector<std::pair<std::string, AttrDic>> events;
    Base::ErrorDelegate urgentDelivered;
    int icons = 0, popups = 0;
};

TEST_F(CrossPromotionManagerTest, EachPictureIsFetchedOnceAndThenTheIconAndPopupAppear) {
    apps->installed = {"games.other"};
    StartWith(Config());
    // The configuration names icon.svg and button.svg twice each. Eight URLs less these two
    // repeats leave six requests.
    EXPECT_EQ(server.Requests().size(), 6u) << "two of the eight URLs are shared";
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(manager->IsAutoOpened());
    EXPECT_TRUE(manager->CanShowIcon());
    EXPECT_EQ(storage->values["xpromo_check_apps"].ToString(), "games.other");
    EXPECT_TRUE(storage->values.ContainsKey("xpromo_last_auto_show_popup"));
    EXPECT_EQ(manager->InstalledApps(), "games.other");

    ASSERT_THAT(EventNames(), ElementsAre("cross.initialized"));
    // The position counts from 0 in the order of the configuration. Whether a banner is installed
    // comes from the device's apps, so the current game counts as not installed here because the
    // set holds only games.other.
    EXPECT_EQ(events[0].second["banners"], Testing::Json("[{'id': 1, 'xpromo_game': 'Orchard', 'installed': false,"
                                                         " 'position': 0}, {'id': 2, 'xpromo_game': 'Harbour',"
                                                         " 'installed': true, 'position': 1}]"));
    EXPECT_EQ(events[0].second["xpromoid"].ToString(), "spring");

    const auto title = manager->GetTexture2DForPopupImage(manager->Data()->PopupTitleImage);
    ASSERT_TRUE(title);
    // Asking again gives the same texture, not a newly decoded one.
    EXPECT_EQ(manager->GetTexture2DForPopupImage(manager->Data()->PopupTitleImage), title);
    EXPECT_TRUE(manager->GetIconImage());
    EXPECT_FALSE(manager->GetTexture2DForPopupImage(server.Url("pictures/never.svg")));

    // Everything is cached now, and the popup opened too recently to open by itself again.
    const std::size_t requested = server.Requests().size();
    // The new manager reads the opening time that the first one stored. Far less than the
    // popup_freq of 86400 seconds has passed, so the icon is created again but the popup is not.
    manager = Make();
    StartWith(Config());
    EXPECT_EQ(server.Requests().size(), requested);
    EXPECT_EQ(icons, 2);
    EXPECT_EQ(popups, 1);
    // A direct request does not wait for the frequency, and the popup it opens does not count as
    // opened automatically.
    manager->TryOpenPopup();
    EXPECT_EQ(popups, 2);
    EXPECT_FALSE(manager->IsAutoOpened());
}

TEST_F(CrossPromotionManagerTest, AnIconThatIsABundleBringsItsOwnAnimation) {
    IO::PathsManager::Init(); // where bundles are unpacked
    // The bundle's JSON refers to its component by type name, so the types are registered before
    // it is read.
    RegisterServiceTypes(Host::GetTypes());
    const std::string url = server.Url("pictures/icon.assetBundle");
    std::filesystem::create_directories(cache);
    // Puts the archive where the manager looks for this URL's download. The server would answer
    // the URL with the plain picture instead. The folder has to be created first because the
    // constructor removed it.
    IO::FileUtils::WriteAllText(manager->CachePath(url),
                                Archive("Icons/SpinningIcon.json", R"({"$type": "Template", "components":
                                    {"CrossPromotionIconConfiguration": {"frameDelay": 0.05, "startDelay": 1}}})"));
    StartWith(Config("{'icon_src': '" + url + "'}"));
    EXPECT_EQ(icons, 1);
    EXPECT_FALSE(manager->GetIconImage()) << "a bundle is no picture";

    (void)manager->GetIconConfiguration();
    // The bundle is unpacked off the frame's thread, and its assets arrive at the frame after that.
    RunFrames(2);
    // The earlier call, whose result is dropped, is what starts the unpacking. After the two
    // frames this one gets the finished component, and later calls return the same pointer.
    CrossPromotionIconConfiguration* icon = manager->GetIconConfiguration();
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->FrameDelay, 0.05f);
    EXPECT_FLOAT_EQ(icon->StartDelay, 1);
    EXPECT_EQ(manager->GetIconConfiguration(), icon);
}

TEST_F(CrossPromotionManagerTest, AFailedPictureIsReportedOnceAndShowsNothing) {
    StartWith(Config("{'popup_title': '" + server.Url("pictures/missing.svg") + "', 'icon_src': ''}"));
    // These names refer into the events list, so they are read before anything can add to it and
    // move its elements.
    const auto& [name, data] = events.back();
    EXPECT_EQ(name, "cross.failed");
    EXPECT_EQ(data["error"].ToInt(), 1);
    EXPECT_EQ(std::ranges::count(EventNames(), std::string("cross.failed")), 1);
    // Even a direct request opens no popup while one of its pictures is missing.
    manager->TryOpenPopup();
    EXPECT_EQ(icons + popups, 0);
}

TEST_F(CrossPromotionManagerTest, OnlyWebPicturesAreFetchedAndEachIsCachedUnderAHashOfItsUrl) {
    StartWith(Config("{'icon_src': 'file:///etc/passwd'}"));
    // An address that is not fetched is reported like a failed download, with error 1 and its
    // source in the list.
    EXPECT_EQ(events.back().second, Testing::Json("{'error': 1, 'assets': [{'src': 'file:///etc/passwd'}]}"));
    for (const auto& request : server.Requests()) {
        EXPECT_THAT(request.path, testing::StartsWith("/pictures/"));
    }
    // The file name is made from a hash and takes no text from the URL, so the "../" parts have no
    // effect and the file lies directly in the cache folder.
    const std::string path = manager->CachePath("http://host/../../../home/player/save.json");
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(cache));
    EXPECT_THAT(std::filesystem::path(path).filename().string(), testing::MatchesRegex("xpromo_[-0-9a-f]+"));
    // Both URLs end in icon.png, yet they must not share a cached file.
    EXPECT_NE(manager->CachePath("http://a/x/icon.png"), manager->CachePath("http://b/y/icon.png"));
}

TEST_F(CrossPromotionManagerTest, TheAutomaticPopupKeepsItsFrequencyAndItsTimeOut) {
    // 80000 seconds have passed of the 86400 that popup_freq asks for, so the popup is still held
    // back by 6400. The icon has no such limit.
    storage->values.Set("xpromo_last_auto_show_popup", Utils::TimeUtils::Timestamp() - 80000);
    StartWith(Config());
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(icons, 1);
    EXPECT_THAT(EventNames(), ElementsAre("cross.initialized"));

    manager->Reset();
    // Reset leaves the storage alone, so the stored time is removed here. Otherwise the frequency
    // would hold the popup back and the time-out would not be what is tested.
    storage->values.Remove("xpromo_last_auto_show_popup");
    StartWith(Config("{'popup_timeout': 0}"));
    EXPECT_EQ(popups, 0);
    // Error 2 stands for a popup that was not ready within popup_timeout, as opposed to error 1
    // for failed assets.
    EXPECT_EQ(events.back().second, Testing::Json("{'error': 2}"));

    manager->Reset();
    events.clear();
    StartWith(Config("{'banners': {}}"));
    EXPECT_EQ(popups, 0);
    // Having no banners keeps the popup closed without counting as a failure.
    EXPECT_THAT(EventNames(), ElementsAre("cross.initialized"));
}

TEST_F(CrossPromotionManagerTest, ALastOpeningAheadOfNowHoldsThePopupOnlyForItsFrequencyFromNow) {
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    storage->values.Set("xpromo_last_auto_show_popup", now + 365LL * 86400);
    StartWith(Config());
    EXPECT_EQ(popups, 0);
    // A stored time in the future is pulled back to now. If it were kept, the popup would stay
    // away for a year and a day instead of one day.
    EXPECT_EQ(storage->values["xpromo_last_auto_show_popup"].ToLong(), now);

    manager->Reset();
    // One whole popup_freq after the corrected time is enough for the popup to open again.
    MoveClock(86400);
    StartWith(Config());
    EXPECT_EQ(popups, 1);
}

TEST_F(CrossPromotionManagerTest, ASecondBannerOfTheSameIdIsIgnored) {
    AttrDic config = Config();
    // The copy comes after the banner "y", which has the same id 2, and the earlier one is kept.
    // Its background has an address of its own, so fetching it would fail and keep the popup
    // closed.
    config["banners"].AsDic().Set("z", Testing::Json("{'id': 2, 'game': 'Copy', 'background': 'http://gone/x.svg'}"));
    StartWith(config);
    EXPECT_EQ(manager->Data()->BannerInfo.size(), 2u);
    EXPECT_EQ(manager->Data()->BannerInfo.Find(2)->Game, "Harbour");
    EXPECT_EQ(popups, 1) << "the copy's picture was never asked for";
}

TEST_F(CrossPromotionManagerTest, AnUrgentClickOpensTheAppOnceWhicheverComesFirst) {
    StartWith(Config());
    int ended = 0;
    manager->SendBannerClickedEvent(2, 1, true, false, [&] { ++ended; });
    // The answer arrives before the track_timeout of 3 seconds. The 4 seconds that follow go past
    // that limit and must not end the click a second time.
    urgentDelivered(Base::Error());
    RunSeconds(4);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(apps->opened, ElementsAre("store games.other"));

    events.clear();
    apps->installed = {"games.other"};
    // Now the time runs out before the answer. The plain event joins the urgent one, and the late
    // error neither ends the click again nor opens the app twice. The app is installed by now, so
    // it is opened directly instead of through the store.
    manager->SendBannerClickedEvent(2, 1, true, false, [&] { ++ended; });
    RunSeconds(4);
    urgentDelivered(Base::Error("late"));
    EXPECT_THAT(EventNames(), ElementsAre("cross.banner_clicked!", "cross.banner_clicked"));
    EXPECT_TRUE(events[0].second["urgent"].ToBool());
    EXPECT_FALSE(events[1].second["urgent"].ToBool());
    EXPECT_EQ(ended, 2);
    EXPECT_THAT(apps->opened, ElementsAre("store games.other", "app games.other"));

    events.clear();
    // This click sends the plain event alone and ends without waiting, and no app or store page is
    // opened: the list stays at the two earlier entries.
    manager->SendBannerClickedEvent(1, 0, false, true, [&] { ++ended; });
    EXPECT_THAT(EventNames(), ElementsAre("cross.banner_clicked"));
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(apps->opened.size(), 2u);
}

TEST_F(CrossPromotionManagerTest, AResetEndsAClickThatIsStillWaiting) {
    StartWith(Config());
    int ended = 0;
    manager->SendBannerClickedEvent(2, 1, true, false, [&] { ++ended; });
    Events().TriggerGameWillRestart();
    // Make gives the manager no app events, so it needs this call before a restart can reach it.
    manager->SetAppEvents(Resolve<AppEvents::IAppEvents>());
    Events().TriggerGameWillRestart();
    EXPECT_FALSE(manager->Data());
    // Runs past the track_timeout of 3 seconds. The reset has dropped the waiting click, so its
    // callback is not called at all, and callers cannot count on it after a reset.
    RunSeconds(4);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(apps->opened.empty());
}

TEST_F(CrossPromotionManagerTest, AMalformedConfigurationOrOneThatCannotBeLaidOutIsRefused) {
    for (const char* changes : {"{'aspect_ratio': 0}", "{'aspect_ratio': 'wide'}", "{'popup_height_factor': -1}",
                                "{'popup_height_factor': 1e30}", "{'banners': 7}", "{'banners': {'a': 'x'}}",
                                "{'banners': [{'id': 1}, 2]}"}) {
        // Each change is laid over a configuration that is otherwise accepted, so the refusal
        // comes from that one value.
        EXPECT_TRUE(manager->Init(Config(changes)).HasError()) << changes;
        EXPECT_FALSE(manager->Data());
    }
    AttrDic many;
    // The loop includes MaxBanners itself and so makes one banner more than the limit.
    for (int banner = 0; banner <= CrossPromotionData::MaxBanners; ++banner) {
        many.Set(std::to_string(banner), AttrDic{{"id", banner}});
    }
    AttrDic config = Config();
    config.Set("banners", many);
    EXPECT_TRUE(manager->Init(config).HasError());
    EXPECT_TRUE(events.empty());
    // Start after a refused Init finds no configuration and requests nothing.
    manager->Start();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CrossPromotionManagerTest, TheInstallerConnectsEveryManagerThatTheContainerMakes) {
    Events();
    Container().Install<CrossPromotionInstaller>();
    // Bound after the installer has run, and Make sets no app events itself, so the ones found
    // below were connected by the installer when the container made the manager.
    Container().Bind<CrossPromotionManager>().ToMethod([this](auto&) { return Make(); });
    const auto made = Resolve<CrossPromotionManager>();
    EXPECT_EQ(made->AppEvents(), Resolve<AppEvents::IAppEvents>());
}

} // namespace
} // namespace Orvane::CrossPromotion
