#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Object.h"

#include <functional>
#include <vector>

namespace Orvane::Network::ServerEvents {

enum class MetricType { Timing, Gauge, Counter, Set, Histogram };

/// The key under which metrics of the type are posted.
[[nodiscard]] std::string ToApiKey(MetricType type);

/// A named sample, stamped when it is made.
struct Metric {
    static constexpr std::string_view AttrKeyStat = "stat";
    static constexpr std::string_view AttrKeyValue = "value";
    static constexpr std::string_view AttrKeyTimestamp = "timestamp";
    static constexpr std::string_view AttrKeyTags = "tags";

    Metric(ServerEvents::MetricType type, std::string stat, int value, std::vector<std::string> tags = {},
           Base::ErrorDelegate response = {});

    ServerEvents::MetricType MetricType;
    std::string Stat;
    int Value;
    std::int64_t Time;
    /// Each is "name:value".
    std::vector<std::string> Tags;
    /// Called once the metric has been posted successfully.
    Base::ErrorDelegate ResponseDelegate;

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
};

enum class LogLevel { Debug, Info, Notice, Warning, Error, Critical, Alert, Emergency };

/// A line for the collector's log.
struct Log {
    static constexpr std::string_view AttrKeyLevel = "level";
    static constexpr std::string_view AttrKeyMessage = "message";
    static constexpr std::string_view AttrKeyContext = "context";

    Log(LogLevel level, std::string message, const Attributes::AttrDic& context = {}, Base::ErrorDelegate response = {})
        : Level(level), Message(std::move(message)), Context(context), ResponseDelegate(std::move(response)) {}

    LogLevel Level;
    std::string Message;
    Attributes::AttrDic Context;
    /// Called once the line has been posted successfully.
    Base::ErrorDelegate ResponseDelegate;

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
};

/// A server component that hands out its metrics, logs and tracks through whichever callbacks its owner has set.
class IServerEventTracker : public virtual Support::Object {
public:
    std::function<void(Metric)> SendMetric;
    std::function<void(Log, bool immediate)> SendLog;
    std::function<void(const std::string& eventName, const Attributes::AttrDic& data, Base::ErrorDelegate)> SendTrack;
};

} // namespace Orvane::Network::ServerEvents
