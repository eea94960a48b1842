#include "host/Console.h"

#include "host/PerRuntime.h"
#include "host/assets/Stored.h"
#include "host/platform/Platform.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <fmt/format.h>

#include <cstdio>

namespace Host {
namespace {

void Echo(const LogEntry& entry) {
    const char* kind = entry.type == LogType::Log ? "" : entry.type == LogType::Warning ? "warning: " : "error: ";
    const std::string source = entry.source.empty() ? "" : " (in " + entry.source + ")";
    std::fputs(fmt::format("{}{}{}\n", kind, entry.text, source).c_str(), stderr);
}

void Log(const LogEntry& entry) {
    if (HasRuntime()) {
        GetConsole().Write(entry);
    } else {
        Echo(entry);
    }
}

} // namespace

void Console::Write(const LogEntry& entry) {
    if (m_echo) {
        Echo(entry);
    }
    // A listener that logs must not hear itself.
    if (m_notifying) {
        return;
    }
    m_notifying = true;
    const Support::ScopeExit done([this] { m_notifying = false; });
    LogExceptions("a log listener", [&] { MessageReceived.Raise(entry); });
}

void LogInfo(std::string text) {
    Log({LogType::Log, std::move(text)});
}

void LogWarning(std::string text) {
    Log({LogType::Warning, std::move(text)});
}

void LogError(std::string text) {
    Log({LogType::Error, std::move(text)});
}

void LogException(const std::exception& exception, std::string_view source) {
    if (dynamic_cast<const Support::RepeatedIOException*>(&exception) != nullptr) {
        return;
    }
    if (const auto* content = dynamic_cast<const ContentError*>(&exception);
        content != nullptr && HasRuntime() && GetPlatform().contentErrorsEnd) {
        Platform& platform = GetPlatform();
        if (platform.failure.empty()) {
            platform.failure = content->what();
        }
        platform.quitRequested = true;
        return;
    }
    Log({LogType::Exception, exception.what(), std::string(source)});
}

} // namespace Host
