/*
 * Turns what a lost run left behind into reports, either from the time of its last memory warning
 * or from a dump and its log on disk. A dump's name is parsed on construction and yields time,
 * version and id, while the contents are read anew at each request. Oversized files can be renamed
 * out of the way first, and reading applies the same size limit.
 */
#include "framework/backend/crash/Report.h"

#include "framework/core/storage/FileUtils.h"
#include "framework/core/utils/Base64.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "host/Console.h"
#include "host/platform/SavedFiles.h"
#include "support/Exceptions.h"
#include "support/Files.h"

#include <fmt/chrono.h>

#include <charconv>

namespace Orvane::Crash {

namespace {

// In UTC; one second more would need a year of five digits.
constexpr std::int64_t kEndOfYear9999 = 253'402'300'799;

// A missing or unreadable file gives an empty text, so the rest of the report can still be used.
std::string ReadOrEmpty(const std::string& path) {
    try {
        return Support::ReadFile(path, Host::kLargestSavedFile).value_or("");
    } catch (const Support::IOException&) {
        return {};
    }
}

/// Takes the text up to the next separator off the front.
std::string_view TakeField(std::string_view& name) {
    // Without a separator the whole rest is the field, and `min` keeps the removal within the
    // text. The `+ 1` skips a separator of one character: were it "_", "17_1.4" would give "17",
    // then "1.4", then nothing.
    const std::string_view field = name.substr(0, name.find(DeviceReport::FileSeparator));
    name.remove_prefix(std::min(name.size(), field.size() + 1));
    return field;
}

} // namespace

// Returns true only if the file was moved; a missing file gives false.
bool SetAsideIfTooLarge(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        return false;
    }
    const bool regular = fs::is_regular_file(status);
    const std::uintmax_t size = regular ? fs::file_size(file, error) : 0;
    // A file of exactly the limit stays, as does one whose size can't be read. Anything that isn't
    // a regular file, such as a folder, is moved whatever its size.
    if (regular && (error || size <= Host::kLargestSavedFile)) {
        return false;
    }
    const fs::path aside = file.string() + ".unreadable";
    Support::Rename(file, aside);
    Host::LogWarning(
        file.string() +
        (regular ? fmt::format(" holds {} bytes, more than the {} that it may hold,", size, Host::kLargestSavedFile)
                 : std::string(" is not a regular file,")) +
        " and is set aside unread as " + aside.string());
    return true;
}

Report::Report() : Uuid(Utils::RandomUtils::GetUuid()) {}

OutOfMemoryReport::OutOfMemoryReport(std::int64_t lastMemoryWarning, std::string version)
    : m_message("APP KILLED IN FOREGROUND BECAUSE OF LOW MEMORY.") {
    OutOfMemory = true;
    CrashVersion = std::move(version);
    // For 86400 the text ends in "AT 01/02/1970 00:00:00 ts: 86400". A time outside the range
    // counts as no warning.
    if (lastMemoryWarning > 0 && lastMemoryWarning <= kEndOfYear9999) {
        Timestamp = lastMemoryWarning;
        m_message += fmt::format(" RECEIVED MEMORY WARNING AT {0:%m/%d/%Y %H:%M:%S} ts: {1}",
                                 fmt::gmtime(static_cast<std::time_t>(Timestamp)), Timestamp);
    } else {
        // This is when the report is made, not when the app was killed.
        Timestamp = Utils::TimeUtils::Timestamp();
        m_message += " NO MEMORY WARNING TIMESTAMP";
    }
}

DeviceReport::DeviceReport(const std::string& crashPath)
    : CrashPath(crashPath), LogPath(GetLogPathFromCrashPath(crashPath)) {
    const std::filesystem::path path(crashPath);
    // Drops just the last extension, so the dots of a version such as "1.4.2" survive.
    const std::string stem = path.stem();
    std::string_view name = stem;
    const std::string_view time = TakeField(name);
    const auto [end, error] = std::from_chars(time.begin(), time.end(), Timestamp);
    // The second test refuses "12ab", where parsing stops at the "a" without an error.
    if (error != std::errc() || end != time.end()) {
        throw Support::FormatException("The name of a crash dump does not start with a time: " + stem);
    }
    // Empty if the name holds no version, and `OrvaneCrashLog` then leaves it out.
    CrashVersion = TakeField(name);
    // Replaces the random id, so a dump read again in a later run keeps the same one.
    Uuid = path.filename();
}

std::string DeviceReport::GetLogPathFromCrashPath(const std::string& crashPath) {
    // Finds the log because the capture gives both files of a crash the same name up to the
    // extension.
    return std::filesystem::path(crashPath).replace_extension(LogExtension);
}

void DeviceReport::Remove() {
    IO::FileUtils::HandOnRemoval(CrashPath);
    IO::FileUtils::HandOnRemoval(LogPath);
}

std::string DeviceReport::StackTrace() const {
    const std::string dump = ReadOrEmpty(CrashPath);
    // Encoded as text, since a dump may hold any bytes.
    return Utils::Base64::Encode(IO::Bytes(dump.begin(), dump.end()));
}

std::string DeviceReport::Log() const {
    return ReadOrEmpty(LogPath);
}

std::string DeviceReport::ToString() const {
    return fmt::format("[Crash {} : {} Paths [ {} {} ]]", Uuid, Timestamp, CrashPath, LogPath);
}

} // namespace Orvane::Crash
