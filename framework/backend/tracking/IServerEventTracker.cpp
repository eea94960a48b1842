/*
 * Turns metrics and log lines into the attributes that are posted, with their enum values written
 * as names.
 */
#include "framework/backend/tracking/IServerEventTracker.h"

#include "framework/core/utils/TimeUtils.h"

#include <array>

namespace Orvane::Network::ServerEvents {

using Attributes::AttrDic;

namespace {

// The position in each array is the value of the enumerator, so both must keep the order of
// MetricType and LogLevel.
constexpr std::array kMetricKeys{"timings", "gauges", "counters", "sets", "histograms"};
constexpr std::array kLevelNames{"debug", "info", "notice", "warning", "error", "critical", "alert", "emergency"};

// A value outside the names is written as its number: as a log level, 3 gives "warning" and 9
// gives "9".
std::string NameOrNumber(std::span<const char* const> names, int value) {
    return value >= 0 && value < std::ssize(names) ? names[value] : std::to_string(value);
}

} // namespace

std::string ToApiKey(MetricType type) {
    return NameOrNumber(kMetricKeys, static_cast<int>(type));
}

// The time is taken here and not at the post, so a metric that waits or is sent again keeps the
// moment of its sampling.
Metric::Metric(ServerEvents::MetricType type, std::string stat, int value, std::vector<std::string> tags,
               Base::ErrorDelegate response)
    : MetricType(type), Stat(std::move(stat)), Value(value), Time(Utils::TimeUtils::Timestamp()), Tags(std::move(tags)),
      ResponseDelegate(std::move(response)) {}

AttrDic Metric::ToAttr() const {
    return {{AttrKeyStat, Stat},
            {AttrKeyValue, Value},
            {AttrKeyTimestamp, Time},
            {AttrKeyTags, Attributes::AttrList(std::span<const std::string>(Tags))}};
}

AttrDic Log::ToAttr() const {
    return {{AttrKeyLevel, NameOrNumber(kLevelNames, static_cast<int>(Level))},
            {AttrKeyMessage, Message},
            {AttrKeyContext, Context}};
}

} // namespace Orvane::Network::ServerEvents
