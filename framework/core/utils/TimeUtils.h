#pragma once

#include "framework/core/utils/DateTime.h"
#include "support/Coroutine.h"
#include "support/Event.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// The time by which every service stamps its records: the device's clock, corrected to agree with the server's.
namespace Orvane::Utils::TimeUtils {

enum class TimeType { DAY, HOUR, MIN, SEC };
enum class RoundingMode { CEIL, ROUND, FLOOR };

inline constexpr int SecondsInADay = 86400;
inline constexpr DateTime Epoch{};

/// What the login has found the server's clock to be ahead of the device's.
[[nodiscard]] TimeSpan Offset();
void SetOffset(TimeSpan offset);
[[nodiscard]] std::int64_t SecondsOffset();
/// Raised with the difference between the new and the old offset.
[[nodiscard]] Support::Event<TimeSpan>& OffsetChanged();

/// The device's clock without the offset.
[[nodiscard]] DateTime DeviceNow();
[[nodiscard]] DateTime Now();
/// Seconds since the epoch.
[[nodiscard]] std::int64_t Timestamp();
[[nodiscard]] double TimestampDouble();
[[nodiscard]] std::int64_t TimestampMilliseconds();

[[nodiscard]] std::int64_t GetTimestamp(DateTime time);
[[nodiscard]] double GetTimestampDouble(DateTime time);
[[nodiscard]] std::int64_t GetTimestampMilliseconds(DateTime time);

/// Each of these throws `ArgumentOutOfRangeException` outside the years 1 to 9999.
[[nodiscard]] DateTime GetDateTime(std::int64_t timestamp);
[[nodiscard]] DateTime ToUtcDateTime(std::int64_t timestamp);
/// These two give local time.
[[nodiscard]] DateTime ToDateTime(std::int64_t timestamp);
[[nodiscard]] DateTime GetTime(double timestamp);

/// The seconds until the midnight that starts the day so many days on.
[[nodiscard]] int GetSecondsUntilDay(DateTime currentDay, int amountOfDays);

/// The names of the units in the player's language, which the localisation fills in.
struct UnitLabels {
    std::string DayLocalized, DaysLocalized, HourLocalized, MinLocalized, SecLocalized;
};

[[nodiscard]] UnitLabels& Labels();

/// The two largest units, such as "1 day 3 h" or "59 s".
[[nodiscard]] std::string FormatTime(double seconds);
/// Fills in the days, hours, minutes and seconds as {0} to {3}.
[[nodiscard]] std::string FormatTime(TimeSpan span, std::string_view format);
/// The span, rounded to the last of the units, without leading units that are zero. A limit below 1 is none.
[[nodiscard]] std::string GetLocalizedTimeWithTypes(TimeSpan span, const std::vector<TimeType>& types,
                                                    int maxTypesToShow, RoundingMode mode);

[[nodiscard]] TimeSpan GetRoundingCorrection(TimeSpan span, TimeType type, RoundingMode mode);
/// ROUND takes a half to the even neighbour.
[[nodiscard]] double Round(double value, RoundingMode mode);

/// Waits by the corrected clock, whatever the time scale.
[[nodiscard]] Support::Coroutine WaitForRealSeconds(float seconds);

} // namespace Orvane::Utils::TimeUtils
