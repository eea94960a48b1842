/*
 * Plays the settings popup, the inbox, the reminders, the banners and the toasts in a loaded game
 * and checks what the player would see, hear or be paid. Most tests press UI paths in a HUD built
 * for them and then read back both the screen and the managers behind it. Inbox messages are put
 * straight into the shared news model as parsed JSON, and have to be there before the popup that
 * shows them is opened. Where the outgoing calls matter, a recorder takes the place of the command
 * queue or of the notification service, and its list is compared whole, order included.
 */
#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/CommandQueue.h"
#include "framework/backend/notifications/NotificationServices.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/events/IAppEvents.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/data/GameModel.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/LivesManager.h"
#include "game/meta/inbox/NewsViews.h"
#include "game/meta/notifications/GameNotificationManager.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/meta/settings/SettingsController.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/platform/Platform.h"
#include "support/Files.h"
#include "tests/fixtures/game/GameTest.h"

namespace M3Core {
namespace {

using namespace Testing;

// A test starts with a loaded player, no HUD and the inbox still locked. One that presses
// NewsButton therefore calls both ShowHUD and UnlockInbox first, in either order.
struct MetaPopupsTest : GameTest {
    MetaPopupsTest() { LoadPlayer(); }

    void ShowHUD() {
        InstantiateTemplate("Components/HUDButtons",
                            &Host::SceneObject::Create("HUD").AddComponent<Host::Canvas>().GetTransform());
        RunFrames(2);
    }

    // The second after the click lets a popup finish opening or closing, so the next path is
    // looked up on a settled screen.
    void Press(std::string_view path) {
        ClickUI(*this, path);
        RunSeconds(1);
    }

    // Level 3 is enough for the inbox. The level is written straight into the model, so the
    // unlocking is asked for by hand, and the frame lets a HUD that is already up take notice.
    void UnlockInbox() {
        Game().PlayerModel->Level = 3;
        Game().UnlockFeaturesManager->UnlockFeaturesIfNeeded();
        RunFrames();
    }

    /// A picture beside the content rather than in it, and the path that would lead to it from the content.
    [[nodiscard]] std::string PictureOutsideTheContent() const {
        // The copied picture is a real icon that loads from its usual place, so a refusal can only
        // come from where the copy lies. The returned path has no extension, just like
        // "Art/Icons/Gift".
        const auto picture = Support::ReadFile(std::string(MATCH3_SOURCE_DIR) + "/content/Art/Icons/Gift.svg");
        Support::WriteFileAtomically(DataFolder() / "Outside.svg", picture.value());
        return "../" + DataFolder().filename().string() + "/Outside";
    }

    // Replaces the whole list rather than adding to it, so a test that delivers in a loop has just
    // the latest messages in the inbox. The text must be valid JSON, since the parsed result is
    // dereferenced unchecked.
    static void Deliver(std::string_view messages) {
        Resolve<NewsManager>()->NewsModel.NewsItems =
            NewsItemModelParser::ParseList(*Orvane::Attributes::JsonAttrParser().ParseString(messages));
    }
};

TEST_F(MetaPopupsTest, TheSwitchesKeepTheirStateBetweenVisits) {
    ShowHUD();
    Press("SettingsButton");
    // Taken while the music is on, this sprite is the reference for both later visits: the icon
    // must differ from it after the popup is reopened and match it again after the second press.
    const auto on = FindUI<Host::Image>("MusicIcon").GetSprite();
    Press("Frame/Music");
    Screenshot("settings");
    EXPECT_FALSE(Match3SoundUtils::MusicEnabled());
    EXPECT_TRUE(Match3SoundUtils::SfxEnabled());
    Press("Frame/Close");
    EXPECT_EQ(Popups().Count(), 0);

    Press("SettingsButton");
    EXPECT_NE(FindUI<Host::Image>("MusicIcon").GetSprite(), on);
    Press("Frame/Music");
    Press("Frame/Sfx");
    EXPECT_EQ(FindUI<Host::Image>("MusicIcon").GetSprite(), on);
    EXPECT_FALSE(Match3SoundUtils::SfxEnabled());
}

// The document as the game last wrote it is what a kill leaves, so nothing is saved here before the restart.
TEST_F(MetaPopupsTest, EachSwitchIsKeptByAKillASecondAfterIt) {
    for (const auto& [button, enabled] : {std::pair("Frame/Music", &Match3SoundUtils::MusicEnabled),
                                          std::pair("Frame/Sfx", &Match3SoundUtils::SfxEnabled)}) {
        SCOPED_TRACE(button);
        Game().EnableAutoSync();
        ShowHUD();
        Press("SettingsButton");
        ASSERT_TRUE(enabled());
        // The second that Press runs after its click is all the time the change has to reach the
        // stored document before the restart.
        Press(button);
        RestartGame();
        LoadPlayer();
        EXPECT_FALSE(enabled());
        // The stored switch outlives the restart, so both are turned on again for the next round,
        // which asserts that its own switch starts on.
        Match3SoundUtils::SetMusicEnabled(true);
        Match3SoundUtils::SetSfxEnabled(true);
        RunFrames();
    }
}

TEST_F(MetaPopupsTest, HelpWithoutASupportServiceSaysThatThereIsNoneInThisGame) {
    ShowHUD();
    Press("SettingsButton");
    // Either way of closing must take away the alert alone. The second round relies on it, as it
    // presses Help in the settings left open by the first.
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "closed by the back key" : "closed by its button");
        Press("Frame/Help");
        ASSERT_TRUE(TryFindUI("AlertView/Frame/Message"));
        EXPECT_EQ(TextOf("AlertView/Frame/Message"), "This game has no help.");
        if (byKey) {
            PressEscape();
        } else {
            ClickUI(*this, FindUI("AlertView/Frame/Buttons").GetTransform().GetChild(0).Owner());
            RunFrames(30);
        }
        EXPECT_FALSE(TryFindUI("AlertView"));
        EXPECT_TRUE(TryFindUI("Frame/Help")) << "the settings stay open beneath it";
    }
}

// The switches have to look up the current document at each call. Had they held on to the one they
// started with, the toggles would land in `first` and leave `replaced` as it was.
TEST_F(MetaPopupsTest, TheSwitchesChangeTheDocumentThatReplacedTheirs) {
    const auto first = Game().GameDataLoader->GetGameModel();
    EXPECT_TRUE(Match3SoundUtils::SfxEnabled());
    GameModel further;
    further.LoadFromJson(first->ToJson());
    ++further.Player->Level;
    Game().GameDataLoader->LoadModel(Orvane::Attributes::JsonAttrParser().ParseString(further.ToJson())->AsDic());
    const auto replaced = Game().GameDataLoader->GetGameModel();
    ASSERT_NE(replaced, first);

    Match3SoundUtils::ToggleSfx();
    Match3SoundUtils::ToggleMusic();
    EXPECT_FALSE(replaced->Settings->SfxEnabled);
    EXPECT_FALSE(replaced->Settings->MusicEnabled);
    EXPECT_TRUE(first->Settings->SfxEnabled);
}

// Two kinds of absence are told apart: a missing key inside the settings keeps its default of on,
// while a missing settings object reads as off for both.
TEST_F(MetaPopupsTest, ASwitchThatIsNotStoredIsOnButWithoutSettingsBothAreOff) {
    GameModel stored;
    stored.LoadFromJson(R"({"_settings": {"MusicEnabled": false}})");
    EXPECT_TRUE(stored.Settings->SfxEnabled);
    EXPECT_FALSE(stored.Settings->MusicEnabled);

    Game().GameDataLoader->GetGameModel()->Settings = nullptr;
    EXPECT_FALSE(Match3SoundUtils::SfxEnabled());
    EXPECT_FALSE(Match3SoundUtils::MusicEnabled());
}

TEST_F(MetaPopupsTest, TheInboxAppearsOnceUnlocked) {
    ShowHUD();
    EXPECT_FALSE(TryFindUI("NewsButton"));
    UnlockInbox();
    EXPECT_FALSE(TryFindUI("NewsButton/Badge"));
    Press("NewsButton");
    Screenshot("inbox-empty");
    EXPECT_TRUE(TryFindUI("EmptyNewsLabel"));
    Press("NewsPopup/Close");
    // The inbox is counted among the screens, whereas the settings popup is counted among the
    // popups.
    EXPECT_EQ(Screens().Count(), 0);
}

TEST_F(MetaPopupsTest, ARewardIsPaidOnceAndABadMessageCostsOnlyItself) {
    // Of the three messages only the gift counts as unread: the negative amount drops the first,
    // and the "read" tag takes out the second. Hence a badge of 1. The gift's coins come as the
    // string "120" and must still be read as a number.
    Deliver(R"([
        {"message_id": "bad", "payload": {"message_type": "Rewards", "rewards": {"Coins": -1}}},
        {"message_id": "old", "tags": ["read"], "payload": {"message_type": "Update", "icon": "../README",
            "subject_key": "LID_NEWS_TITLE", "body_key": "LID_NOTIFICATIONS_COME_BACK_2"}},
        {"message_id": "gift", "payload": {"message_type": "Rewards", "rewards": {"Coins": "120", "Lives": 3},
            "icon": "Art/Icons/Gift", "subject_key": "LID_BUNDLE_ID_1", "body_key": "LID_NOTIFICATIONS_COME_BACK_1"}}])");
    UnlockInbox();
    ShowHUD();
    EXPECT_EQ(TextOf("NewsButton/Badge"), "1");
    Screenshot("hud-buttons");
    Press("NewsButton");
    Screenshot("inbox");
    EXPECT_FALSE(TryFindUI("NewsButton/Badge"));
    EXPECT_EQ(TextOf("RewardTitle"), "+120");

    Press("NewsCell/Button");
    // The balance was 503 before the press, and 503 + 120 = 623.
    EXPECT_EQ(Game().CoinsManager->CoinsAmount(), 623);
    EXPECT_FALSE(TryFindUI("NewsCell/Button"));
    Press("NewsPopup/Close");
    Press("NewsButton");
    EXPECT_TRUE(TryFindUI("NewsCell"));
    EXPECT_FALSE(TryFindUI("NewsCell/Button"));
}

TEST_F(MetaPopupsTest, AMessageReadsItsTypeByExactNameAndMissingKeysAsEmpty) {
    // The fallback type is Link: it is what a missing type, "rewards" with a small r and the
    // number 0 all become. An empty rewards object still gives a reward, one without entries,
    // unlike a missing key, which gives none.
    const auto items = NewsItemModelParser::ParseList(*Orvane::Attributes::JsonAttrParser().ParseString(R"([
        {"message_id": "bare"},
        {"payload": {"message_type": "rewards", "rewards": {}}},
        {"payload": {"message_type": 0}},
        {"payload": {"message_type": "Update"}}])"));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].Id, "bare");
    EXPECT_EQ(items[0].Type, NewsItemType::Link);
    EXPECT_EQ(items[0].TextKey, "");
    EXPECT_FALSE(items[0].Reward);
    EXPECT_EQ(items[1].Type, NewsItemType::Link);
    ASSERT_TRUE(items[1].Reward);
    EXPECT_EQ(items[1].Reward->begin(), items[1].Reward->end());
    EXPECT_EQ(items[2].Type, NewsItemType::Link);
    EXPECT_EQ(items[3].Type, NewsItemType::Update);
}

TEST_F(MetaPopupsTest, EachChangeOfTheInboxIsSentOnce) {
    using namespace Orvane::ServerSync;
    // Notes each command as its name, message id and tag, and drops the finished callback, so
    // nothing here waits for an answer.
    struct Recorder : EmptyCommandQueue {
        void Add(std::shared_ptr<Command> command, CommandFinished) override {
            const auto& arguments = *command->Arguments();
            sent.push_back(command->Name() + " " + arguments["message_id"].ToValue<std::string>() + " " +
                           arguments["tag"].ToValue<std::string>());
        }
        std::vector<std::string> sent;
    };
    const auto queue = std::make_shared<Recorder>();
    NewsManager news(queue);
    news.NewsModel.NewsItems = {{.Id = "a", .Reward = ResourcePool{{"Coins", 5}}}};
    news.AddReadNewsList({"a", "a"});
    news.ResetReadNews();
    EXPECT_EQ(news.GetUnreadNewsCount(), 1);
    EXPECT_TRUE(news.CollectReward("a"));
    EXPECT_FALSE(news.CollectReward("a"));
    // The doubled "a" gives one add, and the refused second collection gives no command. The last
    // entry ends in a space because the remove command has no tag, which reads as an empty string.
    EXPECT_EQ(queue->sent, (std::vector<std::string>{"inbox.message.tag.add a read", "inbox.message.tag.remove a read",
                                                     "inbox.message.remove a "}));
}

TEST_F(MetaPopupsTest, OnlyWebLinksAreOpened) {
    std::vector<std::string> opened;
    const auto listener =
        Host::GetPlatform().UrlOpened.Subscribe([&](const std::string& url) { opened.push_back(url); });
    UnlockInbox();
    ShowHUD();
    for (const std::string url : {"file:///etc/passwd", "https://example.org/"}) {
        Deliver(R"([{"payload": {"uri": ")" + url + R"("}}])");
        Press("NewsButton");
        Press("NewsCell/Button");
        Press("NewsPopup/Close");
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
}

TEST_F(MetaPopupsTest, AnIconIsLoadedOnlyFromInsideTheContent) {
    const std::string outside = PictureOutsideTheContent();
    UnlockInbox();
    ShowHUD();
    for (const auto& [icon, shown] : {std::pair{outside, false}, std::pair{std::string("Art/Icons/Gift"), true}}) {
        Deliver(R"([{"payload": {"message_type": "Update", "icon": ")" + icon + R"("}}])");
        Press("NewsButton");
        EXPECT_EQ(FindUI<Host::Image>("NewsCell/Title/Icon").GetSprite() != nullptr, shown) << icon;
        Press("NewsPopup/Close");
    }
}

TEST_F(MetaPopupsTest, RemindersAreScheduledOnLeaving) {
    struct Recorder : Orvane::Notifications::EmptyNotificationServices {
        void Schedule(const Orvane::Notifications::Notification& notification) override {
            delays.push_back(notification.FireDelay());
        }
        // Clearing here is what lets the second leave below yield five delays instead of nine: the
        // reminders of the first leave must be cancelled before new ones are scheduled.
        void CancelPending() override { delays.clear(); }
        std::vector<std::int64_t> delays;
    };
    const auto device = std::make_shared<Recorder>();
    const auto events = Resolve<Orvane::AppEvents::IAppEvents>();
    GameNotificationManager reminders(device, events, nullptr, nullptr);
    const auto leave = [&] {
        events->TriggerWillGoBackground();
        return device->delays;
    };
    EXPECT_TRUE(leave().empty());
    reminders.Init(Game().LivesManager);
    EXPECT_EQ(leave(), (std::vector<std::int64_t>{86400, 172800, 432000, 864000}));
    Game().LivesManager->ConsumeLife();
    Game().LivesManager->ConsumeLife();
    // Two lives are used up, yet only one delay joins the four that were there already, and it
    // comes first.
    EXPECT_EQ(leave(), (std::vector<std::int64_t>{1800, 86400, 172800, 432000, 864000}));
}

TEST_F(MetaPopupsTest, BannersTakeTurns) {
    for (const char* text : {"one", "two", "three"}) {
        Game().NotificationInGameManager->ShowNotification(text);
    }
    RunSeconds(2);
    EXPECT_EQ(TextOf("Banner"), "one");
    RunSeconds(2);
    EXPECT_EQ(TextOf("Banner"), "two");
    // "three" is still waiting for its turn, so the clear meets one banner on the screen and one
    // in the queue.
    Game().NotificationInGameManager->ClearNotifications();
    RunFrames();
    EXPECT_FALSE(TryFindUI("Banner"));
}

TEST_F(MetaPopupsTest, AFifthToastTakesTheOldestView) {
    const auto toasts = Resolve<HUDNotificationsController>();
    for (const char* text : {"1", "2", "3", "4", "5"}) {
        toasts->ShowNotification(text);
    }
    // A banner shown at the same time must neither take a toast's view nor put its text among the
    // labels collected below.
    Game().NotificationInGameManager->ShowNotification("A banner");
    RunSeconds(1);
    Screenshot("toasts");
    auto labels = toasts->Owner().GetComponentsInChildren<Host::Text>();
    std::ranges::sort(labels, {}, [](const Host::Text* label) { return label->GetTransform().Position().y; });
    std::string upwards;
    for (const Host::Text* label : labels) {
        upwards += label->GetText();
        EXPECT_FLOAT_EQ(label->color.a, 1);
    }
    // Read from the bottom up, the newest toast comes first. Four views are in use, and "1", the
    // oldest, has given its own to "5".
    EXPECT_EQ(upwards, "5432");
    RunSeconds(2.1f);
    EXPECT_FALSE(TryFindUI("Toast"));
}

} // namespace
} // namespace M3Core
