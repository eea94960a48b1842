#include "framework/core/base/Log.h"

#include <fmt/format.h>

namespace Orvane::Base::Log {
namespace {

/// The built-in sink, which writes to the console.
class InternalLogger : public ILogger, public IBreadcrumbLogger {
public:
    void Log(std::string_view message) override { fmt::print(stderr, "{}\n", message); }
    void LogWarning(std::string_view message) override { Log(message); }
    void LogError(std::string_view message) override { Log(message); }
    void LogException(const std::exception& exception) override { Log(exception.what()); }
    void Leave(std::string_view breadcrumb) override { Log(breadcrumb); }
};

Support::Ref<ILogger> customLogger;
Support::Ref<IBreadcrumbLogger> customBreadcrumbLogger;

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
