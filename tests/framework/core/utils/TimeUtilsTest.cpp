/*
 * Sets the host clock by hand and checks how the adjustable offset feeds into timestamps, day
 * boundaries and real-time waits, and how durations are worded. The offset and the unit labels are
 * reached through free functions, so the tests set them before reading any result.
 */
#include "framework/core/utils/TimeUtils.h"

#include "host/Clock.h"
#include "support/Exceptions.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils::TimeUtils {
namespace {

using namespace std::chrono_literals;
using enum TimeType;
using enum RoundingMode;
using TimeUtilsTest = Testing::HostTest;

TEST_F(TimeUtilsTest, TheOffsetCorrectsTheClockAndReportsItsChanges) {
    Host::GetClock().SetWallTime(Host::Clock::WallTimePoint(1000s), 2h);
    std::vector<TimeSpan> changes;
    const auto listening = OffsetChanged().Subscribe([&](TimeSpan change) { changes.push_back(change); });
    SetOffset(30s);
    SetOffset(30s);
    SetOffset(-1500ms);
    // Listeners hear the difference, not the new offset: from 30 s to -1.5 s is -31.5 s. Setting
    // the same offset again is silent.
    EXPECT_THAT(changes, testing::ElementsAre(30s, -31500ms));
    // Whole seconds of the offset are cut towards zero, from -1.5 to -1.
    EXPECT_EQ(SecondsOffset(), -1);
    EXPECT_EQ(Timestamp(), 998);
    EXPECT_EQ(TimestampMilliseconds(), 998'500);
    // The two-hour zone stays in the round trip: 10 + 7200 = 7210.
    EXPECT_EQ(GetTimestamp(ToDateTime(10)), 7210);
    // 42 hours is 18:00 on day 1, with six hours left to midnight.
    EXPECT_EQ(GetSecondsUntilDay(Epoch + 42h, 1), 21600);
    EXPECT_THROW((void)GetDateTime(INT64_MAX), Support::ArgumentOutOfRangeException);
}

TEST_F(TimeUtilsTest, ShowsDurations) {
    Labels() = {"day", "days", "h", "min", "s"};
    // Two units are shown from the largest that is not zero. Rounding applies to the smallest unit
    // asked for and carries upwards: 23.5 hours rounded up is 1 day 0 h, or 24 h when days are not
    // asked for. The exact half of 2.5 minutes goes down to 2.
    const std::pair<std::string, const char*> cases[] = {
        {FormatTime(90061), "1 day 1 h"},
        {FormatTime(172800), "2 days 0 h"},
        {FormatTime(59.9), "59 s"},
        {FormatTime(0), "0 s"},
        {FormatTime(26h + 5s, "{0}d {1:00}:{2:00}:{3:00}"), "1d 02:00:05"},
        {GetLocalizedTimeWithTypes(125min, {HOUR, MIN}, 0, FLOOR), "2 h 5 min"},
        {GetLocalizedTimeWithTypes(150s, {HOUR, MIN}, 0, ROUND), "2 min"},
        {GetLocalizedTimeWithTypes(26h + 30min, {DAY, HOUR}, 0, CEIL), "1 day 3 h"},
        {GetLocalizedTimeWithTypes(23h + 30min, {DAY, HOUR}, 0, CEIL), "1 day 0 h"},
        {GetLocalizedTimeWithTypes(23h + 30min, {HOUR}, 0, CEIL), "24 h"},
    };
    for (const auto& [shown, expected] : cases) {
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(TimeUtilsTest, ARealWaitIgnoresTheTimeScaleButFollowsTheOffset) {
    EXPECT_FALSE(WaitForRealSeconds(0).Step());
    Host::GetClock().SetTimeScale(0);
    const auto wait = WaitForRealSeconds(2);
    EXPECT_TRUE(wait.Step());
    RunSeconds(1.5f);
    EXPECT_TRUE(wait.Step());
    // 1.5 s have passed and the offset adds 1 s, which exceeds the wait of 2 s without another
    // frame.
    SetOffset(1s);
    EXPECT_FALSE(wait.Step());
}

} // namespace
} // namespace Orvane::Utils::TimeUtils
