/*
 * Derives a corrected time from the device's clock and one offset kept per runtime; the current
 * timestamps and the real-time wait both read it, so a new offset affects them at once.
 * Conversions from a timestamp check its range before any arithmetic. Formatting rounds the whole
 * span first and splits it into units afterwards, so that a carry reaches the larger units.
 */
#include "framework/core/utils/TimeUtils.h"

#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "support/Exceptions.h"
#include "support/Format.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Utils::TimeUtils {
namespace {

using namespace std::chrono;
using enum TimeType;

struct ServerTime {
    TimeSpan offset{};
    Support::Event<TimeSpan> offsetChanged;
};

TimeSpan UnitOf(TimeType type) {
    switch (type) {
    case DAY: return days(1);
    case HOUR: return hours(1);
    case MIN: return minutes(1);
    default: return seconds(1);
    }
}

/// What is left of a span without its whole units larger than the given one.
TimeSpan WithoutLargerUnits(TimeSpan span, TimeType type) {
    switch (type) {
    case DAY: return span;
    case HOUR: return span % days(1);
    case MIN: return span % hours(1);
    default: return span % minutes(1);
    }
}

// The number a clock would show for this unit: 26 h 5 min has the hour component 2, since the full
// day is removed first. Days have no larger unit and are not limited.
std::int64_t Component(TimeSpan span, TimeType type) {
    return WithoutLargerUnits(span, type) / UnitOf(type);
}

const std::string& LabelOf(TimeType type, std::int64_t count) {
    switch (type) {
    case DAY: return count == 1 ? Labels().DayLocalized : Labels().DaysLocalized;
    case HOUR: return Labels().HourLocalized;
    case MIN: return Labels().MinLocalized;
    default: return Labels().SecLocalized;
    }
}

void CheckRange(double timestamp) {
    constexpr double kYear1 = -62'135'596'800;
    constexpr double kYear10000 = 253'402'300'800;
    // Written as a negated condition so that NaN, which fails both comparisons, is rejected too.
    if (!(timestamp >= kYear1 && timestamp < kYear10000)) {
        throw Support::ArgumentOutOfRangeException("The timestamp lies outside the range of dates.");
    }
}

/// To the nearest millisecond, and within a range in which rounding up cannot overflow.
TimeSpan FromSeconds(double count) {
    constexpr double kLimit = 9e11;
    // Rounding recovers milliseconds that a double holds slightly too low: 1.001 * 1000 may come
    // out just under 1001, which truncation alone would make 1000.
    return milliseconds(Support::Truncate<std::int64_t>(std::round(std::clamp(count, -kLimit, kLimit) * 1000)));
}

} // namespace

TimeSpan Offset() {
    return Host::PerRuntime<ServerTime>().offset;
}

void SetOffset(TimeSpan offset) {
    // The new offset is stored before the event is raised, so listeners that read the time already
    // get the corrected one. A change from 2 s to 5 s raises 3 s, and an equal offset raises
    // nothing.
    const TimeSpan old = std::exchange(Host::PerRuntime<ServerTime>().offset, offset);
    if (offset != old) {
        OffsetChanged().Raise(offset - old);
    }
}

std::int64_t SecondsOffset() {
    // Truncates towards zero: -1.5 s gives -1.
    return duration_cast<seconds>(Offset()).count();
}

Support::Event<TimeSpan>& OffsetChanged() {
    return Host::PerRuntime<ServerTime>().offsetChanged;
}

DateTime DeviceNow() {
    return time_point_cast<TimeSpan>(Host::GetClock().WallTime());
}

DateTime Now() {
    return DeviceNow() + Offset();
}

std::int64_t Timestamp() {
    return GetTimestamp(Now());
}

double TimestampDouble() {
    return GetTimestampDouble(Now());
}

std::int64_t TimestampMilliseconds() {
    return GetTimestampMilliseconds(Now());
}

std::int64_t GetTimestamp(DateTime time) {
    return duration_cast<seconds>(time - Epoch).count();
}

double GetTimestampDouble(DateTime time) {
    return duration<double>(time - Epoch).count();
}

std::int64_t GetTimestampMilliseconds(DateTime time) {
    return duration_cast<milliseconds>(time - Epoch).count();
}

DateTime GetDateTime(std::int64_t timestamp) {
    CheckRange(static_cast<double>(timestamp));
    return Epoch + seconds(timestamp);
}

DateTime ToUtcDateTime(std::int64_t timestamp) {
    return GetDateTime(timestamp);
}

DateTime ToDateTime(std::int64_t timestamp) {
    return GetDateTime(timestamp) + Host::GetClock().UtcOffset();
}

DateTime GetTime(double timestamp) {
    CheckRange(timestamp);
    return Epoch + FromSeconds(timestamp) + Host::GetClock().UtcOffset();
}

int GetSecondsUntilDay(DateTime currentDay, int amountOfDays) {
    const duration<double> timeOfDay = currentDay - floor<days>(currentDay);
    // At 18:00 one day on gives 86400 - 64800 = 21600. With 0 days the result is zero or negative,
    // as that midnight has been reached already.
    return Support::Truncate(static_cast<double>(amountOfDays) * SecondsInADay - timeOfDay.count());
}

UnitLabels& Labels() {
    return Host::PerRuntime<UnitLabels>();
}

std::string FormatTime(double seconds) {
    // Rounding down keeps a countdown from showing more than is left: 59.9 s is still 59.
    return GetLocalizedTimeWithTypes(FromSeconds(seconds), {DAY, HOUR, MIN, SEC}, 2, RoundingMode::FLOOR);
}

std::string FormatTime(TimeSpan span, std::string_view format) {
    return Support::Format(format, Component(span, DAY), Component(span, HOUR), Component(span, MIN),
                           Component(span, SEC));
}

std::string GetLocalizedTimeWithTypes(TimeSpan span, const std::vector<TimeType>& types, int maxTypesToShow,
                                      RoundingMode mode) {
    if (types.empty()) {
        return {};
    }
    // Rounding comes before splitting, and the first unit takes the carry: 23 h 30 min is 1 day, or else 24 hours.
    const TimeSpan rounded = GetRoundingCorrection(WithoutLargerUnits(span, types.front()), types.back(), mode);
    std::vector<std::string> shown;
    for (const TimeType& type : types) {
        // Comparing addresses finds the first entry by its position in the list. It must bypass
        // `Component`, whose remainder would turn a carry to 24 hours into 0.
        const std::int64_t count = &type == &types.front() ? rounded / UnitOf(type) : Component(rounded, type);
        // Leading zeros are skipped, but later ones stay, as in "1 day 0 h". The last unit is
        // shown in any case, so a zero span gives "0 s" and not an empty text.
        if (count != 0 || !shown.empty() || &type == &types.back()) {
            shown.push_back(std::to_string(count) + ' ' + LabelOf(type, count));
            // The limit only cuts the list. Rounding has already been done to the last of the
            // units, shown or not.
            if (std::ssize(shown) == maxTypesToShow) {
                break;
            }
        }
    }
    return Support::Join(shown, " ");
}

TimeSpan GetRoundingCorrection(TimeSpan span, TimeType type, RoundingMode mode) {
    // Relies on the declared order from `DAY` to `SEC`. Other values give a zero span.
    if (type < DAY || type > SEC) {
        return {};
    }
    // Returns the rounded span itself, not a difference: 90 minutes in hours are 1.5 units, so
    // CEIL and ROUND give 2 h and FLOOR gives 1 h.
    const double units = static_cast<double>(span.count()) / static_cast<double>(UnitOf(type).count());
    return UnitOf(type) * static_cast<std::int64_t>(Round(units, mode));
}

double Round(double value, RoundingMode mode) {
    switch (mode) {
    case RoundingMode::CEIL: return std::ceil(value);
    // Under the default floating-point rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    case RoundingMode::ROUND: return std::nearbyint(value);
    case RoundingMode::FLOOR: return std::floor(value);
    }
    return value;
}

Support::Coroutine WaitForRealSeconds(float seconds) {
    // The end is fixed once in corrected time, so an offset raised by 2 s during the wait ends it
    // 2 s sooner.
    const double end = TimestampDouble() + seconds;
    while (TimestampDouble() < end) {
        co_yield {};
    }
}

} // namespace Orvane::Utils::TimeUtils
