#pragma once

#include <chrono>
#include <cstdint>

namespace Orvane::Utils {

/// A signed stretch of time in ticks of 100 nanoseconds.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A calendar date and time of day. It is UTC unless the function that gives it says otherwise.
using DateTime = std::chrono::sys_time<TimeSpan>;

} // namespace Orvane::Utils
