/*
 * Passes log messages and breadcrumbs to a custom sink or else to the console. The sink is looked
 * up for each message, so a change of sink counts from the next one on. The `LOG_` macros have
 * already filtered by level, so nothing is dropped here.
 */
#include "framework/core/base/Log.h"

#include "host/Console.h"

#include <fmt/format.h>

namespace Orvane::Base::Log {
namespace {

/// The built-in sink, which writes to the console.
class InternalLogger : public ILogger, public IBreadcrumbLogger {
public:
    void Log(std::string_view message) override { Host::LogInfo(std::string(message)); }
    void LogWarning(std::string_view message) override { Host::LogWarning(std::string(message)); }
    void LogError(std::string_view message) override { Host::LogError(std::string(message)); }
    void LogException(const std::exception& exception) override { Host::LogException(exception); }
    void Leave(std::string_view breadcrumb) override { Log(breadcrumb); }
};

// Not kept with the runtime, since any thread may log at any time. Being weak, they outlast no test.
Support::Ref<ILogger> customLogger;
// Separate from the logger, so replacing one sink leaves the other as it was.
Support::Ref<IBreadcrumbLogger> customBreadcrumbLogger;

// Each sink type gets its own default instance, made on first use. That makes no difference, since
// the built-in sink has no state.
template <class Sink>
Sink& OrDefault(const Support::Ref<Sink>& custom) {
    static InternalLogger defaultLogger;
    return custom ? *custom : defaultLogger;
}

} // namespace

void SetLogger(ILogger* logger) {
    customLogger = logger;
}

void SetBreadcrumbLogger(IBreadcrumbLogger* logger) {
    customBreadcrumbLogger = logger;
}

void b(std::string_view breadcrumb) {
    OrDefault(customBreadcrumbLogger).Leave(breadcrumb);
}

void Detail::Write(Level level, std::string_view message) {
    ILogger& logger = OrDefault(customLogger);
    switch (level) {
    case Level::Warning: logger.LogWarning(message); break;
    case Level::Error: logger.LogError(message); break;
    // Verbose, debug and info messages look the same to a sink, which is not told the level.
    default: logger.Log(message); break;
    }
}

void Detail::Write(Level level, std::string_view tag, std::string_view message) {
    Write(level, fmt::format("[{}] {}", tag, message));
}

void Detail::Write(Level, const std::exception& exception) {
    OrDefault(customLogger).LogException(exception);
}

} // namespace Orvane::Base::Log
