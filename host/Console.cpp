#include "host/Console.h"

#include "host/PerRuntime.h"
#include "host/assets/Stored.h"
#include "host/platform/Platform.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>

namespace Host {
namespace {

/// One entry is one line: a control character in it, such as a newline in a name that a server sent, is written as
/// its escape, so that no text can add lines of its own to the log.
std::string OnOneLine(std::string text) {
    if (std::ranges::none_of(text, [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        return text;
    }
    std::string line;
    for (const unsigned char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            line += fmt::format("\\x{:02X}", c);
        } else {
            line += static_cast<char>(c);
        }
    }
    return line;
}

void Echo(const LogEntry& entry) {
    const char* kind = entry.type == LogType::Log ? "" : entry.type == LogType::Warning ? "warning: " : "error: ";
    const std::string source = entry.source.empty() ? "" : " (in " + entry.source + ")";
    std::fputs(fmt::format("{}{}{}\n", kind, entry.text, source).c_str(), stderr);
}

void Log(LogEntry entry) {
    entry.text = OnOneLine(std::move(entry.text));
    entry.source = OnOneLine(std::move(entry.source));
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

bool IsWantOfMemory(const std::exception& exception) {
    if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr) {
        return true;
    }
    if (const auto* io = dynamic_cast<const Support::IOException*>(&exception); io != nullptr) {
        // The system had no memory for the call, as a read of a file that is larger than what is left.
        return io->Error() == ENOMEM;
    }
    const auto* system = dynamic_cast<const std::system_error*>(&exception);
    return system != nullptr && (system->code() == std::errc::resource_unavailable_try_again ||
                                 system->code() == std::errc::not_enough_memory);
}

void EndForWantOfMemory() {
    if (HasRuntime()) {
        Platform& platform = GetPlatform();
        platform.outOfMemory = true;
        platform.quitRequested = true;
    }
}

void LogException(const std::exception& exception, std::string_view source) {
    if (dynamic_cast<const Support::RepeatedIOException*>(&exception) != nullptr) {
        return;
    }
    if (IsWantOfMemory(exception) && HasRuntime()) {
        EndForWantOfMemory();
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
