/*
 * Tests when the app rater may prompt the player, what each answer does to later prompts, and how
 * its stored record copes with updates and odd values. The fixture binds a recording alert view,
 * recording native utilities and an in-memory storage, and Install then sets the rater up with the
 * settings of the test. From there a test moves the clock, changes the network or the app version,
 * and calls ComeBack, which returns the number of new prompts. Answers are given by pressing a
 * button of the last alert, and the effects are read from the record, the alerts or the list of
 * opened pages.
 */
#include "framework/core/storage/StorageInstaller.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/services/rating/DefaultAppRaterGUI.h"
#include "framework/services/rating/RatingInstaller.h"
#include "tests/fixtures/framework_backend/RecordingAlertView.h"
#include "tests/fixtures/framework_backend/SenderTest.h"
#include "tests/fixtures/framework_core/MemoryAttrStorage.h"

#include <gmock/gmock.h>

namespace Orvane::Rating {
namespace {

using Hardware::INetworkInfoStatus;
using testing::ElementsAre;

// Both ways of asking for a review write to the same list with different words, so a test sees
// which one was taken and how often.
struct RecordingNativeUtils : Utils::EmptyNativeUtils {
    bool reviewDialog = false;
    std::vector<std::string> opened;

    bool SupportsReviewDialog() const override { return reviewDialog; }
    void OpenReview() override { opened.emplace_back("review page"); }
    void DisplayReviewDialog() override { opened.emplace_back("review dialog"); }
};

/// The rater as installed, with the player coming back to the game now and then.
class AppRaterTest : public Testing::SenderTest {
protected:
    AppRaterTest() {
        Events();
        Connect(INetworkInfoStatus::ReachableViaWiFi);
        Container().Bind<Hardware::IDeviceInfo>().ToInstance(device);
        Container().Bind<Attributes::IAttrStorage>(Base::StorageInstaller::VolatileTag).ToInstance(storage);
        Container().Bind<Alert::IAlertView>().ToInstance(alerts);
        Container().Bind<Utils::INativeUtils>().ToInstance(native);
    }

    void Connect(INetworkInfoStatus status) {
        dynamic_cast<Hardware::EmptyNetworkInfo&>(device->NetworkInfo()).SetConnectivity(status);
    }

    AppRater& Install(const RatingInstaller::SettingsData& settings = {}) {
        const auto installer = std::make_shared<RatingInstaller>();
        installer->Settings = settings;
        Container().Install(installer);
        Initialize();
        // The temporary pointer is gone after this line, so the reference is good only while the
        // container keeps the rater.
        return *Resolve<AppRater>();
    }

    /// Comes back from the background so often, and says how many prompts that brought.
    int ComeBack(int times = 1) {
        const std::size_t before = alerts->shown.size();
        for (int i = 0; i < times; ++i) {
            Events().TriggerWasOnBackground();
        }
        return static_cast<int>(alerts->shown.size() - before);
    }

    static constexpr int kDay = 86400;

    std::shared_ptr<Testing::MemoryAttrStorage> storage = std::make_shared<Testing::MemoryAttrStorage>();
    std::shared_ptr<Testing::RecordingAlertView> alerts = std::make_shared<Testing::RecordingAlertView>();
    std::shared_ptr<RecordingNativeUtils> native = std::make_shared<RecordingNativeUtils>();
};

TEST_F(AppRaterTest, TheFirstPromptNeedsTwentyReturnsThirtyDaysAndANetwork) {
    // The default settings apply. After 20 returns the count suffices but no time has passed;
    // 2591999 seconds later one second is missing from the thirty days; with that second added,
    // the network is down. Only the 23rd return meets all three rules.
    Install();
    EXPECT_EQ(ComeBack(20), 0);
    MoveClock(30 * kDay - 1);
    EXPECT_EQ(ComeBack(), 0);
    MoveClock(1);
    Connect(INetworkInfoStatus::NotReachable);
    EXPECT_EQ(ComeBack(), 0);
    Connect(INetworkInfoStatus::ReachableViaWWAN);
    ASSERT_EQ(ComeBack(), 1);
    EXPECT_EQ(alerts->Last().Title, "Rate this app");
    EXPECT_EQ(alerts->Last().Message, "Help us rating this app");
    EXPECT_THAT(alerts->Last().Buttons, ElementsAre("Ok", "Cancel", "Later"));
    // Despite its name the member counts upwards, and the returns that brought no prompt count as
    // well: 20 + 1 + 1 + 1 = 23.
    EXPECT_EQ(storage->values["AppRaterInfo"]["usesUntilPrompt"].ToInt(), 23);
    EXPECT_EQ(storage->values["AppRaterInfo"]["promptsLastDay"].ToInt(), 1);
}

TEST_F(AppRaterTest, AnswersHoldForADayForTheVersionOrForGood) {
    RatingInstaller::SettingsData settings;
    settings.UsesUntilPrompt = 1;
    settings.DaysUntilPrompt = 0;
    AppRater& rater = Install(settings);
    std::vector<int> answered;
    const auto onAnswer = rater.OnRequestResultAction.Subscribe([&] { answered.push_back(1); });

    ASSERT_EQ(ComeBack(), 1);
    // Press takes an index into Ok, Cancel and Later, so 2 is Later. It holds back the prompt
    // until the clock has moved by 86400 seconds.
    alerts->Press(2);
    EXPECT_TRUE(alerts->shown.back()->disposed);
    EXPECT_EQ(ComeBack(), 0);
    MoveClock(kDay);
    ASSERT_EQ(ComeBack(), 1);

    // Cancel is bound to the version and not to time: 100 days change nothing, while version 8
    // brings the prompt back.
    alerts->Press(1);
    MoveClock(100 * kDay);
    EXPECT_EQ(ComeBack(), 0);
    dynamic_cast<Hardware::EmptyAppInfo&>(device->AppInfo()).SetVersion("8");
    ASSERT_EQ(ComeBack(), 1);

    // Ok silences the prompt for this version only, as the prompt under version 9 shows.
    alerts->Press(0);
    EXPECT_THAT(native->opened, ElementsAre("review page"));
    EXPECT_EQ(ComeBack(5), 0);
    dynamic_cast<Hardware::EmptyAppInfo&>(device->AppInfo()).SetVersion("9");
    EXPECT_EQ(ComeBack(), 1);
    // The prompt has no button 7, so this press gives no answer and the count stays at the three
    // given above.
    alerts->Press(7);
    EXPECT_EQ(answered.size(), 3u);
}

TEST_F(AppRaterTest, TheSettingsButtonAsksWhateverTheConditions) {
    AppRater& rater = Install();
    // The player has declined and neither the returns nor the days are reached, yet both calls
    // below show the prompt and count towards the day's prompts.
    rater.OnRequestResult(RateRequestResult::Decline);
    rater.ShowRateView();
    rater.ShowRateView();
    EXPECT_EQ(alerts->shown.size(), 2u);
    EXPECT_EQ(storage->values["AppRaterInfo"]["promptsLastDay"].ToInt(), 2);
}

TEST_F(AppRaterTest, ADayWindowEndsAfterMoreThanADay) {
    RatingInstaller::SettingsData settings;
    // The other rules are set to 0, which leaves the limit of two prompts a day as the only one
    // that can hold a prompt back.
    settings.UsesUntilPrompt = 0;
    settings.DaysUntilPrompt = 0;
    settings.DaysBeforeReminding = 0;
    settings.MaxPromptsPerDay = 2;
    Install(settings);
    EXPECT_EQ(ComeBack(3), 2);
    // At exactly 86400 seconds the old window still holds; one second more opens a new one, with
    // two prompts again.
    MoveClock(kDay);
    EXPECT_EQ(ComeBack(), 0);
    MoveClock(1);
    EXPECT_EQ(ComeBack(3), 2);
}

TEST_F(AppRaterTest, AnUpdateStartsTheCountAnew) {
    AppRater& rater = Install();
    rater.IncrementUsesCounts(false);
    rater.IncrementEventCounts(false);
    rater.IncrementEventCounts(false);
    EXPECT_EQ(rater.Record()["eventsUntilPrompt"].ToInt(), 2);

    dynamic_cast<Hardware::EmptyAppInfo&>(device->AppInfo()).SetVersion("8");
    // This is the first call to meet version 8. It starts a new record with one use and does not
    // count its own event, so the two events from before become 0 and not 3.
    rater.IncrementEventCounts(false);
    EXPECT_EQ(rater.Record()["usesUntilPrompt"].ToInt(), 1);
    EXPECT_EQ(rater.Record()["eventsUntilPrompt"].ToInt(), 0);
    EXPECT_EQ(rater.Record()["CurrentVersion"].ToString(), "8");

    rater.ResetStatistics();
    EXPECT_EQ(rater.Record()["firstUseDate"].ToLong(), 0);
    rater.IncrementUsesCounts(false);
    EXPECT_GT(rater.Record()["firstUseDate"].ToLong(), 0);
    rater.RemoveKeys();
    EXPECT_EQ(storage->values.Count(), 0);
    EXPECT_THAT(rater.ToString(), testing::StartsWith("Config:\n[UsesUntilPrompt=20, EventsUntilPrompt=-1, "));
}

/// A member of the stored record as a clock set forward and back, or a damaged file, leaves it, and the prompts of
/// three returns now and of three more a day and a second later.
struct LeftMember {
    const char* key;
    std::int64_t value;
    /// Then the value is added to now.
    bool date;
    int promptsNow, promptsADayOn;
};

void PrintTo(const LeftMember& row, std::ostream* out) {
    *out << row.key;
}

constexpr std::int64_t kYear = 365LL * 86400;

// The rows expect odd values to be brought back into range. Taken as it stands, a date a year
// ahead would hold the prompt for a year, but here it costs one day. A use count of -1000 would
// need 1001 returns to reach 1, yet the prompt comes within three. With -5 prompts shown and a
// limit of 1, each of the three returns could prompt, yet only one does.
const LeftMember kLeftMembers[] = {
    {"Nothing", 0, false, 1, 1},
    {"firstUseDate", kYear, true, 0, 1},
    {"reminderRequestDate", kYear, true, 0, 1},
    // With the day's one prompt shown.
    {"dateStartLastDay", kYear, true, 0, 1},
    {"usesUntilPrompt", -1000, false, 1, 1},
    {"eventsUntilPrompt", -3, false, 1, 1},
    {"promptsLastDay", -5, false, 1, 1},
};

class LeftRecordTest : public AppRaterTest, public testing::WithParamInterface<LeftMember> {};

TEST_P(LeftRecordTest, ADateAheadOfNowOrACountBelowZeroHoldsThePromptOnlyToItsRulesFromNow) {
    const LeftMember& row = GetParam();
    const std::string_view key = row.key;
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    // The version must be the device's own, or the record would start anew as after an update. The
    // other members meet every rule, so only the member under test can hold the prompt back.
    Attributes::AttrDic record{{"CurrentVersion", device->AppInfo().Version()},
                               {"firstUseDate", now - 100 * kDay},
                               {"usesUntilPrompt", 0},
                               {"eventsUntilPrompt", 0},
                               {"ratedCurrentVersion", false},
                               {"ratedAnyVersion", false},
                               {"declineToRate", false},
                               {"reminderRequestDate", std::int64_t{0}},
                               {"promptsLastDay", key == "dateStartLastDay" ? 1 : 0},
                               {"dateStartLastDay", now - 10}};
    // The Nothing row names no member of the record, which therefore stays as built and gives the
    // result to compare the other rows with.
    if (record.ContainsKey(key)) {
        record.Set(key, row.date ? now + row.value : row.value);
    }
    storage->values.Set(AppRater::StorageKey, record);
    RatingInstaller::SettingsData settings;
    settings.UsesUntilPrompt = 1;
    settings.EventsUntilPrompt = 0;
    settings.DaysUntilPrompt = 1;
    settings.DaysBeforeReminding = 1;
    settings.MaxPromptsPerDay = 1;
    Install(settings);
    EXPECT_EQ(ComeBack(3), row.promptsNow);
    // One second more than a day, since the day window still holds at exactly a day.
    MoveClock(kDay + 1);
    EXPECT_EQ(ComeBack(3), row.promptsADayOn);
}

INSTANTIATE_TEST_SUITE_P(, LeftRecordTest, testing::ValuesIn(kLeftMembers),
                         [](const testing::TestParamInfo<LeftMember>& info) { return std::string(info.param.key); });

TEST_F(AppRaterTest, WithoutBackgroundCountingOnlyTheGameCounts) {
    RatingInstaller::SettingsData settings;
    settings.PromptAfterBackground = false;
    AppRater& rater = Install(settings);
    ComeBack(3);
    EXPECT_EQ(rater.Record()["usesUntilPrompt"].ToInt(), 0);
}

TEST_F(AppRaterTest, TheBackKeyAnswersLaterWhereThePromptOffersItAndCancelOtherwise) {
    DefaultAppRaterGUI gui(alerts, native, false);
    for (const auto& [showLater, answer] : {std::pair(true, "Later"), std::pair(false, "Cancel")}) {
        ASSERT_TRUE(gui.Show(showLater));
        const auto& shown = *alerts->shown.back();
        // dismissButton is an index into the dialog's own list of buttons, so the test compares
        // the text found there and not the number.
        ASSERT_TRUE(shown.dismissButton.has_value()) << answer;
        EXPECT_EQ(shown.dialog.Buttons.at(*shown.dismissButton), answer);
    }
}

TEST_F(AppRaterTest, TheNativeDialogAcceptsAtOnce) {
    native->reviewDialog = true;
    RatingInstaller::SettingsData settings;
    settings.NativeRateDialog = true;
    AppRater& rater = Install(settings);
    rater.ShowRateView();
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_THAT(native->opened, ElementsAre("review dialog"));
    // DisplayReviewDialog returns nothing, so there is no answer to wait for and the version
    // counts as rated at once.
    EXPECT_TRUE(rater.Record()["ratedCurrentVersion"].ToBool());

    DefaultAppRaterGUI bare(alerts, nullptr, false);
    EXPECT_THROW(bare.Rate(), Support::InvalidOperationException);
}

} // namespace
} // namespace Orvane::Rating
