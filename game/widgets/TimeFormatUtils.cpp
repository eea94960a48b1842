/*
 * Writes seconds as clock text, rounding to milliseconds before dropping the fraction.
 */
#include "game/widgets/TimeFormatUtils.h"

#include "support/Format.h"
#include "support/Numbers.h"

namespace M3Core::TimeFormatUtils {

std::string DigitalFormatTime(double seconds) {
    // 59.9996 becomes 60000 ms, so "01:00"; 59.9994 stays "00:59". Negative input counts as 0.
    const std::int64_t whole = Support::Truncate<std::int64_t>(std::round(std::max(seconds, 0.0) * 1000)) / 1000;
    if (whole < 3600) {
        return Support::Format("{0:00}:{1:00}", whole / 60, whole % 60);
    }
    return Support::Format("{0}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}

} // namespace M3Core::TimeFormatUtils
