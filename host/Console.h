#pragma once

#include "support/Event.h"

#include <exception>
#include <string>
#include <string_view>

namespace Host {

enum class LogType { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogType type;
    std::string text;
    /// Where an exception was caught; empty for other entries.
    std::string source;
};

/// The program's log. Main thread only.
class Console {
public:
    Support::Event<const LogEntry&> MessageReceived;

    void Write(const LogEntry& entry);
    /// Whether entries also go to standard error.
    void SetEcho(bool echo) { m_echo = echo; }

private:
    bool m_echo = true;
    bool m_notifying = false;
};

[[nodiscard]] Console& GetConsole();

// Without a runtime, and on other threads, these only write to standard error.
void LogInfo(std::string text);
void LogWarning(std::string text);
void LogError(std::string text);
/// Leaves out a `Support::RepeatedIOException`, which has been told of already. A `ContentError` while the platform's
/// `contentErrorsEnd` is set ends the program with it instead.
/// An exception that tells of memory, or of a thread, that could not be had (`IsWantOfMemory`) is logged as nothing:
/// it ends the program (`EndForWantOfMemory`), since the game cannot be trusted to go on without what it asked for.
void LogException(const std::exception& exception, std::string_view source = {});

/// Whether the exception tells that memory, or a thread, could not be had: `std::bad_alloc`, a `std::system_error`
/// of too few resources, as a thread that cannot be started throws, or a `Support::IOException` of a call that the
/// system had no memory for (`ENOMEM`).
[[nodiscard]] bool IsWantOfMemory(const std::exception& exception);
/// On the frame's thread, and nothing elsewhere: ends the program after this frame as a failure for want of memory
/// (`Platform::outOfMemory`). Allocates nothing.
void EndForWantOfMemory();
/// The line that such an end tells.
inline constexpr const char* kOutOfMemoryLine = "the system has no more memory for the game, so it has ended";

/// Runs a call whose failure must not stop its caller. False, with the exception logged, when it threw.
template <class Function>
bool LogExceptions(std::string_view source, Function&& function) {
    try {
        function();
        return true;
    } catch (const std::exception& exception) {
        LogException(exception, source);
        return false;
    }
}

} // namespace Host
