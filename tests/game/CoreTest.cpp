/*
 * Tests the game's core on a loaded player: the back key and its dialogs, restarts, the start of
 * the managers, boosters, assets and step animations. Tests of views act through keys and clicks
 * and then let time run before they look, since views take a while to appear and close. Content
 * that a test needs is written under a name with WriteContent and loaded from there. Where a
 * failure is part of the test, the errors it logs are counted with TakeErrors. Name and list
 * parsing need no world and are plain tests.
 */
#include "framework/backend/login/ILoginData.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "framework/services/rating/AppRater.h"
#include "framework/ui/alerts/IAlertView.h"
#include "framework/ui/transitions/UIToolAnimation.h"
#include "game/core/GameInstaller.h"
#include "game/core/assets/AssetManager.h"
#include "game/core/assets/AssetVersioning.h"
#include "game/core/assets/PreloadManager.h"
#include "game/core/data/GameConfig.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/core/loading/ErrorViews.h"
#include "game/core/scenes/GUIInstaller.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/scenes/UIToolAnimationFactory.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/BoosterModels.h"
#include "game/economy/BoostersManager.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/tutorial/TutorialData.h"
#include "game/widgets/ModelError.h"
#include "game/widgets/Popup.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Resources.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/ui/Graphic.h"
#include "support/Files.h"
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/game/GameTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace M3Core {
namespace {

using namespace Testing;

struct CoreTest : GameTest {
    CoreTest() { LoadPlayer(); }

    // Hides the base's version to add a second of running time, so that a popup or dialog has
    // finished opening or closing when the test looks.
    void PressEscape() {
        GameTest::PressEscape();
        RunSeconds(1);
    }

    void Answer(std::string_view caption) {
        for (auto* button : FindUI("AlertView/Frame/Buttons").GetTransform().Children()) {
            if (button->Owner().GetComponentInChildren<Host::Text>()->GetText() == caption) {
                ClickUI(*this, button->Owner());
                RunSeconds(1);
                // Leaves the loop at once, because the click may close the dialog whose buttons
                // are being walked.
                return;
            }
        }
        // FAIL returns from this helper only; the test that called it goes on with its next line.
        FAIL() << "no button " << caption;
    }

    /// The picture of each button of the dialog, in their order.
    static std::vector<std::string> ButtonPictures() {
        std::vector<std::string> pictures;
        for (auto* button : FindUI("AlertView/Frame/Buttons").GetTransform().Children()) {
            const auto* image = button->Owner().GetComponent<Host::Image>();
            // A button without an image or sprite gives an empty string, so the list keeps one
            // entry for each button.
            pictures.push_back(image != nullptr && image->GetSprite() ? image->GetSprite()->ResourcePath() : "");
        }
        return pictures;
    }
};

TEST_F(CoreTest, EscapeClosesTheTopPopupThenAsksWhetherToCloseTheGameAndThenClosesTheQuestion) {
    PushPopup<Popup>("GUI_Settings");
    RunSeconds(1);
    PressEscape();
    EXPECT_EQ(Popups().Count(), 0);
    EXPECT_FALSE(TryFindUI("AlertView"));

    // At each height both ways of saying no are tried, the back key and the NO button, and neither
    // may make the platform quit.
    for (const int height : {960, 720}) {
        Host::GetScreen() = {.width = 540, .height = height};
        PressEscape();
        EXPECT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
        EXPECT_EQ(TextOf("AlertView/Frame/Message"), "Do you want to close this app?");
        Screenshot("close-app-" + std::to_string(height));
        const std::vector<std::string> pictures = ButtonPictures();
        // Stops the test on a wrong count, since the next line reads both entries.
        ASSERT_EQ(pictures.size(), 2U);
        EXPECT_NE(pictures[0], pictures[1]) << "YES and NO look alike";
        PressEscape();
        EXPECT_FALSE(TryFindUI("AlertView")) << "the back button answers no";
        PressEscape();
        Answer("NO");
        EXPECT_FALSE(TryFindUI("AlertView"));
        EXPECT_FALSE(Host::GetPlatform().quitRequested);
    }
    // YES comes last, because the checks in the loop need quitRequested to be still false.
    PressEscape();
    Answer("YES");
    EXPECT_TRUE(Host::GetPlatform().quitRequested);
}

TEST_F(CoreTest, TheRatePromptOverTheSettingsTakesTheirTouchesAndTheBackKeyWhichAnswersLater) {
    const Host::Transform& settings = PushPopup<Popup>("GUI_Settings").GetTransform();
    Press("Frame/Rate");
    Await("AlertView/Frame/Buttons");
    // Remembered before the clicks, so a touch that reached the music switch would show as a
    // change.
    const bool music = Match3SoundUtils::MusicEnabled();
    // One button lies under the prompt's frame, the other under its shade.
    for (const char* under : {"Frame/Music", "Frame/Close"}) {
        // Clicks a point of the screen and not the button itself, so the touch goes to whatever
        // lies on top there.
        Click(ScreenPointOf(settings.Find(under)->Owner()));
        RunSeconds(1);
    }
    EXPECT_EQ(Match3SoundUtils::MusicEnabled(), music);
    EXPECT_EQ(Popups().Count(), 1);

    PressEscape();
    EXPECT_FALSE(TryFindUI("AlertView"));
    EXPECT_EQ(Popups().Count(), 1) << "the settings behind the prompt stay";
    const auto& record = Resolve<Orvane::Rating::AppRater>()->Record();
    // A reminder date without a decline is what tells Later from a refusal in the record.
    EXPECT_GT(record["reminderRequestDate"].ToLong(), 0) << "answered Later";
    EXPECT_FALSE(record["declineToRate"].ToBool());
    PressEscape();
    EXPECT_EQ(Popups().Count(), 0) << "with the prompt gone, the key is the settings' again";
}

TEST_F(CoreTest, EscapeOverADialogWithoutADismissAnswerLeavesItAndTheQuestionUnderIt) {
    PressEscape();
    ASSERT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
    const auto notice = Resolve<Orvane::Alert::IAlertView>()->Clone();
    // The clone is a dialog of its own, so the title and buttons set on it leave the open question
    // as it was.
    notice->SetTitle("UPDATED");
    notice->SetButtons({"OK"});
    std::vector<int> answers;
    notice->Show([&answers](int button) { answers.push_back(button); });
    RunSeconds(1);

    // The notice has no answer for a dismissal, so the key neither answers it nor passes through
    // to the question underneath.
    PressEscape();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(TextOf("AlertView/Frame/Title"), "UPDATED");
    Answer("OK");
    // The answer is the button's index in SetButtons, hence 0 for OK.
    EXPECT_EQ(answers, std::vector{0});
    ASSERT_TRUE(TryFindUI("AlertView")) << "the question under the notice is still open";
    EXPECT_EQ(TextOf("AlertView/Frame/Title"), "CLOSE APP");
    PressEscape();
    EXPECT_FALSE(TryFindUI("AlertView"));
    EXPECT_FALSE(Host::GetPlatform().quitRequested);
    notice->Dispose();
}

TEST_F(CoreTest, AControllerCanAppearWithAStepAnimationOfItsOwn) {
    // The factory names the child "Show" under Animations, whose group scales Frame from 0 to 1
    // and ends after half a second. The names after # refer to other objects of the same template.
    WriteContent("ToolPopup", R"({"$type": "Template", "size": [600, 400],
        "components": {"UIViewController": {"isFullScreen": false,
            "appearAnimationFactory": {"$type": "UIToolAnimationFactory", "animationName": "Show"}}},
        "children": {
            "Frame": {},
            "Animations": {"children": {"Show": {
                "components": {"Animation": {}, "Group": {"stepName": "Root", "endTime": 0.5, "itemsRoot": "#RootEffects"}},
                "children": {"RootEffects": {"components": {"ScaleEffect": {
                    "target": "#Frame", "startValue": [0, 0, 1], "endValue": [1, 1, 1]}}}}}}}}})");
    auto& popup = PushPopup<Orvane::GUIControl::UIViewController>("ToolPopup");
    const Host::Transform& frame = *popup.GetTransform().Find("Frame");
    // Halfway through the 0.5 seconds, so the scale must lie strictly between its two ends.
    // Another half second makes 0.75 in all, which is past the end.
    RunSeconds(0.25f);
    EXPECT_EQ(popup.State(), Orvane::GUIControl::ViewState::Appearing);
    EXPECT_GT(frame.LocalScale().x, 0);
    EXPECT_LT(frame.LocalScale().x, 1);
    RunSeconds(0.5f);
    EXPECT_EQ(popup.State(), Orvane::GUIControl::ViewState::Shown);
    EXPECT_EQ(frame.LocalScale(), Host::Vector3(1));
}

TEST(AssetVersioningTest, TheServersListIsReadInOrderWithMissingMembersEmpty) {
    // "hud" has neither id nor version and gets 0 for both, and two items share the name "map".
    AssetVersioningTypeModel model = AssetVersioningsTypeModelParser().Parse(Testing::Json(R"({"asset_versioning": [
        {"id": 3, "name": "map", "client": 2, "version": 7, "qz_isLocal": true, "parent": "base"},
        {"name": "hud"}, {"id": 9, "name": "map"}]})"));
    std::vector<int> ids;
    for (const auto& item : model) {
        ids.push_back(item.Id);
    }
    EXPECT_EQ(ids, (std::vector{3, 0, 9}));
    // The lookup goes by name, not by number, and gives the first match: the "map" with version 7,
    // not the one with id 9.
    const auto* map = model.GetItemModelById("map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::tie(map->Client, map->Version, map->IsLocal, map->Parent), std::tuple(2, 7, true, "base"));
    const auto* hud = model.GetItemModelById("hud");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(std::tie(hud->Version, hud->IsLocal, hud->Parent), std::tuple(0, false, ""));
    EXPECT_EQ(model.GetItemModelById("none"), nullptr);
    // Empties the model, so map and hud, which came from it, are not used from here on.
    model.Dispose();
    EXPECT_EQ(model.begin(), model.end());
}

TEST(GUIInstallerTest, AControllersTemplateIsNamedAfterItsTypeWithoutHostOrController) {
    // The namespace goes first, whether written with dots or colons. Then each "Controller" is cut
    // out and not just the last, so ControllerOfControllers leaves "Ofs".
    const std::pair<const char*, const char*> names[] = {{"HostPausePopupController", "GUI_PausePopup"},
                                                         {"Settings", "GUI_Settings"},
                                                         {"ControllerOfControllers", "GUI_Ofs"},
                                                         {"M3Core.UI.StoreController", "GUI_Store"},
                                                         {"M3Core::HostAlert", "GUI_Alert"}};
    for (const auto& [type, expected] : names) {
        EXPECT_EQ(GUIInstaller::GetControllerFactoryTemplateName(type), expected) << type;
    }
}

TEST_F(CoreTest, TheSocialPlayerIsTheLoginsUserUnderAFixedName) {
    const auto player = Resolve<Orvane::Social::IPlayerData>();
    ASSERT_NE(player, nullptr);
    // The social side holds the id as text, so the login's number is converted for the comparison.
    EXPECT_EQ(player->Id(), std::to_string(Resolve<Orvane::Login::ILoginData>()->UserId()));
    EXPECT_EQ(player->Name(), "Player Name");
    EXPECT_EQ(player->Level(), 0);
    EXPECT_NE(Resolve<Orvane::Social::SocialManager>(), nullptr);
}

TEST_F(CoreTest, ModelErrorsShowAsDevelopmentToasts) {
    DefaultErrorViewFactory factory(Host::GetWorld().FindFirst<HUDNotificationsController>());
    const ModelError error("no such level");
    EXPECT_TRUE(factory.SupportsModel(error));
    // There is no view to return: the error goes to the HUD as a notification, which is found in
    // the world once frames have run.
    EXPECT_EQ(factory.Create(error), nullptr);
    RunFrames();
    EXPECT_EQ(Host::GetWorld().FindFirst<HUDNotification>()->Owner().GetComponentInChildren<Host::Text>()->GetText(),
              "[DEBUG] no such level");
}

TEST_F(CoreTest, OnlyALongStayInTheBackgroundRestarts) {
    const auto appEvents = Resolve<Orvane::AppEvents::IAppEvents>();
    int restarts = 0;
    const auto token = appEvents->GameWillRestart().Subscribe(0, [&] { ++restarts; });
    // The limit is one hour and lies outside the restart: 3600 seconds away changes nothing, 3601
    // restarts.
    for (const auto& [away, expected] : {std::pair(3600, 0), std::pair(3601, 1)}) {
        appEvents->TriggerWillGoBackground();
        // Only the wall clock is moved and no frame runs, so the time away has to be measured by
        // that clock.
        Host::GetClock().SetWallTime(Host::GetClock().WallTime() + std::chrono::seconds(away));
        appEvents->TriggerWasOnBackground();
        EXPECT_EQ(restarts, 0) << "coming back alone restarts nothing";
        // The restart is decided here and not by the event above, so the count is checked before
        // and after this call.
        Game().OnWasOnBackground();
        EXPECT_EQ(restarts, expected) << away;
        restarts = 0;
    }
}

TEST_F(CoreTest, AnotherLevelTestWipesTheTutorialProgressOnce) {
    const auto completed = [] {
        const auto& tutorials = Game().GameDataLoader->GetGameModel()->TutorialList->Tutorials();
        // An empty list counts as not completed, which also keeps front() from being called on it.
        return !tutorials.empty() && tutorials.front()->IsCompleted();
    };
    const std::string current = Game().PlayerModel->PreviousABTestingLevels;
    // With an empty name the first two cases below would be the same.
    ASSERT_FALSE(current.empty());
    // An empty previous name counts as no change and keeps the progress, as the current name does;
    // only "another" wipes it.
    const std::pair<std::string, bool> starts[] = {{"", true}, {current, true}, {"another", false}, {current, true}};
    for (const auto& [previous, kept] : starts) {
        // Set again for each case, as the case before may have wiped it.
        Game().GameDataLoader->GetGameModel()->TutorialList->Tutorials().front()->SetIsCompleted(true);
        Game().PlayerModel->PreviousABTestingLevels = previous;
        Game().InitManagers();
        EXPECT_EQ(completed(), kept) << previous;
        // The current name is written back in each case, so the next start finds no difference and
        // wipes nothing more.
        EXPECT_EQ(Game().PlayerModel->PreviousABTestingLevels, current);
    }
}

/// Keeps the resource operations that it is given.
struct ResourceRecorder : Orvane::ServerEvents::IEventTracker {
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    bool Send() override { return true; }
    void TrackSystemEvent(const std::string&, Orvane::Attributes::AttrDic, Orvane::Base::ErrorDelegate) override {}
    void TrackUrgentSystemEvent(const std::string&, Orvane::Attributes::AttrDic, Orvane::Base::ErrorDelegate) override {
    }
    void TrackEvent(const std::string&, Orvane::Attributes::AttrDic, Orvane::Base::ErrorDelegate) override {}
    void TrackFunnel(const Orvane::ServerEvents::FunnelOperation&) override {}
    void TrackLevelUp(int, Orvane::Attributes::AttrDic) override {}
    // Notes the amount changed and the amount then held, so 500 starting coins read "coins 500
    // InitialData 500".
    void TrackResource(const Orvane::ServerEvents::ResourceOperation& operation) override {
        Operations.push_back(fmt::format("{} {} {} {}", operation.ResourceName, operation.Amount, operation.Category,
                                         operation.AdditionalData["operation"]["current_amount"].ToInt()));
    }
    void Dispose() override {}

    std::vector<std::string> Operations;
};

TEST_F(CoreTest, AFreshDocumentTracksItsStartingCoinsAndLivesOnce) {
    const auto recorder = std::make_shared<ResourceRecorder>();
    // Replaced before InitManagers, so that the starting resources reach the recorder.
    Game().TrackManager = std::make_shared<TrackManager>(recorder, Game().GameDataLoader);
    // Makes the first call below count as a first loading. That call clears the flag, so the
    // second tracks nothing.
    Game().PlayerModel->IsFirstLoading = true;
    Game().InitManagers();
    Game().InitManagers();
    EXPECT_THAT(recorder->Operations, testing::ElementsAre("coins 500 InitialData 500", "lives 5 InitialData 5"));
    EXPECT_FALSE(Game().PlayerModel->IsFirstLoading);
}

TEST_F(CoreTest, EachBoosterTemplateIsFetchedOnItsOwnAndAFailureOnlyLogs) {
    ASSERT_NE(Game().AssetBundleManager, nullptr);
    const std::size_t kinds = Game().BoostersManager->GetInGameBoosters().size();
    ASSERT_GT(kinds, 0u);
    Game().PreloadManager->PreloadBundles();
    int answers = 0;
    // A fetch that fails still answers, once and with null, so a caller is not left waiting.
    Game().PreloadManager->GetAsset("Nowhere", [&](Host::SceneObject* asset) {
        EXPECT_EQ(asset, nullptr);
        ++answers;
    });
    RunFrames(10);
    EXPECT_EQ(answers, 1);
    // One error for each kind of booster and one for "Nowhere"; a single fetch for all boosters
    // would have logged fewer.
    EXPECT_EQ(TakeErrors().size(), kinds + 1);
}

TEST_F(CoreTest, TheTestAssetKeyWorksOnlyInADebugBuild) {
    for (const bool debug : {false, true}) {
        Host::GetPlatform().isDebugBuild = debug;
        Host::GetInput().SetKey(Host::Key::A, true);
        RunFrames(3);
        Host::GetInput().SetKey(Host::Key::A, false);
        RunFrames(10);
        // What the key starts logs an error here, so an error is the sign that the key was heeded.
        EXPECT_EQ(TakeErrors().empty(), !debug) << debug;
    }
    // The platform is shared through a global accessor, so the flag is not left on.
    Host::GetPlatform().isDebugBuild = false;
}

TEST_F(CoreTest, AnUnknownBoosterTestFallsBackToTheBaselineAndNoneLeavesNoBoosters) {
    const auto& config = *Game().GameDataLoader->GetGameConfig()->BoostersListConfig;
    // Knows the game's booster lists but not the test's name; the equal counts show that it falls
    // back to the same list.
    const BoostersManager unknown(Game(), "no-such-test", std::make_shared<Boosters::BoosterListModel>(), config);
    EXPECT_FALSE(unknown.GetInGameBoosters().empty());
    EXPECT_EQ(unknown.GetInGameBoosters().size(), Game().BoostersManager->GetInGameBoosters().size());
    // A default config has no baseline to fall back to, so the list is empty and asking for an
    // amount gives 0.
    const BoostersManager none(Game(), "no-such-test", std::make_shared<Boosters::BoosterListModel>(),
                               BoostersListConfig());
    EXPECT_TRUE(none.GetInGameBoosters().empty());
    EXPECT_EQ(none.GetBoosterAmount("Hammer"), 0);
}

TEST_F(CoreTest, AToolAnimationPlaysTheStepAnimationItIsNamedAfter) {
    WriteContent("Animated", R"({"$type": "Template",
        "children": {"Animations": {"children": {"Pop": {"components": {"Animation": {}, "Group": {}}}}}}})");
    Host::SceneObject& view = InstantiateTemplate("Animated");
    for (const auto& [name, found] : {std::pair("Pop", true), {"Other", false}}) {
        // Each case has a content name of its own, so the second Load cannot give back the first
        // factory.
        WriteContent(std::string("Factory") + name,
                     std::string(R"({"$type": "UIToolAnimationFactory", "animationName": ")") + name + "\"}");
        const auto factory = Host::GetResources().Load<UIToolAnimationFactory>(std::string("Factory") + name);
        ASSERT_NE(factory, nullptr);
        const auto animation = std::dynamic_pointer_cast<Orvane::GUIControl::UIToolAnimation>(factory->Create());
        ASSERT_NE(animation, nullptr);
        animation->Load(view);
        // Revert tells whether the view has a step animation of that name: "Pop" stands under
        // Animations, "Other" does not.
        EXPECT_EQ(animation->Revert(), found) << name;
    }
}

/// A tar archive of one file.
std::string Archive(const std::string& path, std::string bytes) {
    // A tar header is one block of 512 bytes with the name at 0, the size at 124 and the mark at
    // 257. The name field holds 100 bytes, so path must not be longer. The other fields, the
    // checksum among them, stay zero.
    std::string header(512, '\0');
    // Eleven octal digits, so 1000 bytes give "00000001750". Taken before the padding below,
    // because the header has to give the file's own length.
    const std::string size = fmt::format("{:011o}", bytes.size());
    header.replace(0, path.size(), path).replace(124, size.size(), size).replace(257, 5, "ustar");
    // Fills the last block and adds two zero blocks, which end a tar archive: 1000 bytes become
    // 1024 and, with the end, 2048.
    bytes.resize((bytes.size() + 511) / 512 * 512 + 1024);
    return header + bytes;
}

struct ThumbnailsTest : GameTest {
    ThumbnailsTest() {
        // The list and the archive are written before LoadPlayer, so both are in place when
        // loading starts. Gift is the one picture in the archive.
        WriteContent("local_bundle_data", R"({"local_bundle_data": [{"name": "thumbnails.tar", "version": 1}]})");
        WriteContent(
            "ios/thumbnails.tar",
            Archive("Thumbs/Gift.svg",
                    Support::ReadFile(std::string(MATCH3_SOURCE_DIR) + "/content/Art/Icons/Gift.svg").value()));
        LoadPlayer();
    }

    static Host::Image& NewImage() { return Host::SceneObject::Create("Thumb").AddComponent<Host::Image>(); }
};

TEST_F(ThumbnailsTest, ImagesWaitingForAPictureAreFilledAndFadeIn) {
    AssetManager& cache = AssetManager::Instance();
    EXPECT_EQ(&AssetManager::Instance(), &cache);
    Host::Image* images[] = {&NewImage(), &NewImage(), &NewImage(), &NewImage()};
    std::vector<std::string> messages;
    for (Host::Image* image : images) {
        // All four ask for the same picture, yet a single message is expected in the end.
        cache.DownloadThumbnail(image, "Gift", [&](const std::string& message) { messages.push_back(message); });
    }
    // Taken off the waiting list before the picture arrives, so this image is left without a
    // sprite.
    cache.RemoveImage(*images[3]);
    int textures = 0;
    // The picture is not there yet, and this request does not wait for it: the callback is not
    // called later either.
    cache.DownloadTexture("Gift", [&](auto) { ++textures; });
    EXPECT_FALSE(cache.IsThumbnailCached("Gift"));
    // A waiting image is fully transparent, from where it fades in; within the second below its
    // alpha reaches 1.
    EXPECT_EQ(images[0]->color.a, 0);

    RunSeconds(1);
    EXPECT_THAT(messages, testing::ElementsAre("Downloaded Gift"));
    EXPECT_TRUE(cache.IsThumbnailCached("Gift"));
    for (Host::Image* image : std::span(images).first(3)) {
        EXPECT_EQ(image->GetSprite(), cache.GetDownloadedTexture("Gift"));
        EXPECT_EQ(image->color.a, 1);
    }
    EXPECT_EQ(images[3]->GetSprite(), nullptr);
    EXPECT_EQ(textures, 0);
    // With the picture in the cache the callback runs inside the call, so no frame has to pass
    // before the check.
    cache.DownloadTexture("Gift", [&](auto sprite) { textures += sprite != nullptr; });
    EXPECT_EQ(textures, 1);

    cache.UnloadTexture({"Gift"});
    EXPECT_EQ(cache.GetDownloadedTexture("Gift"), nullptr);
}

TEST_F(ThumbnailsTest, AMissingPictureReportsAnErrorAndIsNotCached) {
    AssetManager& cache = AssetManager::Instance();
    std::vector<std::string> answers;
    cache.PreDownloadThumbnail(
        "Moon", [&](const std::string& name) { answers.push_back("got " + name); },
        [&](const std::string& name) { answers.push_back("failed " + name); });
    // Gift is in the archive, so the error callback is not needed and may be null.
    cache.PreDownloadThumbnail("Gift", [&](const std::string& name) { answers.push_back("got " + name); }, nullptr);
    RunSeconds(1);
    // The two requests may finish in either order.
    EXPECT_THAT(answers, testing::UnorderedElementsAre("failed Moon", "got Gift"));
    // Fetching ahead does not fill the thumbnail cache, unlike DownloadThumbnail in the test
    // above.
    EXPECT_FALSE(cache.IsThumbnailCached("Gift"));
}

} // namespace
} // namespace M3Core
