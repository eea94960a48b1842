#pragma once

#include <string>

namespace M3Core::TimeFormatUtils {

/// "04:59" below an hour, "25:00:00" from then on.
[[nodiscard]] std::string DigitalFormatTime(double seconds);

} // namespace M3Core::TimeFormatUtils
