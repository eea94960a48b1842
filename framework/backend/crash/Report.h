#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Orvane::Crash {

/// Moves a file of the diagnostics (a crash dump, its log, a breadcrumb log) out of its reader's way, unopened, when it
/// is no regular file or holds more bytes than a file of the player's data may (`Host::kLargestSavedFile`): it is
/// renamed `<name>.unreadable`, over the one that an earlier start set aside, and a warning says so. Whether it did.
/// Throws `Support::IOException` when it cannot.
bool SetAsideIfTooLarge(const std::filesystem::path& file);

/// A crash of an earlier run.
class Report {
public:
    Report();
    virtual ~Report() = default;

    std::string Uuid;
    bool OutOfMemory = false;
    /// In seconds; 0 when it is not known.
    std::int64_t Timestamp = 0;
    std::string CrashVersion;

    /// Deletes what the report was read from, or hands that on to the writer of the game's files.
    virtual void Remove() {}
    [[nodiscard]] virtual std::string StackTrace() const { return {}; }
    [[nodiscard]] virtual std::string Log() const { return {}; }
};

/// A run that ended in the foreground without a dump, which as a rule means that the system wanted its memory.
class OutOfMemoryReport : public Report {
public:
    /// The time is 0 when there was no warning.
    OutOfMemoryReport(std::int64_t lastMemoryWarning, std::string version);

    std::string StackTrace() const override { return m_message; }

private:
    std::string m_message;
};

/// A dump file and the log file beside it, both named after the time of the crash and the app's version.
class DeviceReport : public Report {
public:
    static constexpr const char* CrashExtension = ".crash";
    static constexpr const char* LogExtension = ".logcat";
    static constexpr const char* FileSeparator = "-";

    /// Throws `FormatException` for a name that does not start with a time.
    explicit DeviceReport(const std::string& crashPath);

    const std::string CrashPath, LogPath;

    [[nodiscard]] static std::string GetLogPathFromCrashPath(const std::string& crashPath);
    [[nodiscard]] static std::string ReadStackTraceFromCrashPath(const std::string& crashPath) {
        return DeviceReport(crashPath).StackTrace();
    }

    void Remove() override;
    /// The dump in Base64. Both are empty when their file cannot be read.
    std::string StackTrace() const override;
    std::string Log() const override;
    [[nodiscard]] std::string ToString() const;
};

} // namespace Orvane::Crash
