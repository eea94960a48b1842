#include "framework/backend/crash/BreadcrumbManager.h"

#include "framework/backend/crash/NativeCrashCapture.h"
#include "framework/backend/crash/Report.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/TimeUtils.h"
#include "host/Console.h"
#include "host/PerRuntime.h"
#include "host/platform/SavedFiles.h"
#include "support/Files.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <ctime>
#include <utility>

namespace Orvane::Crash {

namespace FileUtils = IO::FileUtils;

namespace {

constexpr const char* kCurrentFileName = "Breadcrumb.log";

/// How far the time in the lines is ahead of the system's, for a signal handler, which cannot ask the host's clock.
constinit std::atomic<std::int64_t> localTimeLead = 0;

/// Makes each runtime start with an empty log and no file.
struct LogState {
    bool isFilePrepared = false;

    ~LogState() {
        Native::QZHostBreadcrumbManager_Clear();
        Native::QZHostBreadcrumbManager_SetDumpFilePath({}, {});
    }
};

std::string Folder() {
    return IO::PathsManager::AppPersistentDataPath() + "/breadcrumb/";
}

std::string CurrentPath() {
    return Folder() + kCurrentFileName;
}

std::string OldPath() {
    return Folder() + fmt::format("Breadcrumb-{0}.log", BreadcrumbManager::LastSessionBreadcrumbsName);
}

void PrepareFile() {
    if (std::exchange(Host::PerRuntime<LogState>().isFilePrepared, true)) {
        return;
    }
    // The folder first, since the dumps go only to the folder that was there when its path was given.
    FileUtils::CreateDirectory(Folder());
    Native::QZHostBreadcrumbManager_SetDumpFilePath(Folder(), kCurrentFileName);
    Support::RemoveUnfinishedWrites(Folder());
    // Neither is ever read whole past the limit of the player's files, nor copied.
    SetAsideIfTooLarge(OldPath());
    if (SetAsideIfTooLarge(CurrentPath())) {
        // The last run's lines are not known then, and an older run's are not its.
        FileUtils::HandOnRemoval(OldPath());
    }
    // The copy is written off the frame's thread; a kill before it is made leaves the lines in the current file, which
    // the next start copies again.
    if (auto text = Support::ReadFile(CurrentPath(), Host::kLargestSavedFile)) {
        FileUtils::HandOnWrite(OldPath(), std::move(*text));
    }
}

/// Does not allocate.
void AddLine(std::int64_t localSeconds, std::string_view info) {
    using namespace std::chrono;
    const sys_seconds time{seconds(localSeconds)};
    const year_month_day date(floor<days>(time));
    const hh_mm_ss clock(time - floor<days>(time));
    std::array<char, Native::kBreadcrumbLength> line;
    const auto end = fmt::format_to_n(line.data(), line.size(), "{:04}/{:02}/{:02} {:02}:{:02}:{:02} \t{}",
                                      int{date.year()}, unsigned{date.month()}, unsigned{date.day()},
                                      clock.hours().count(), clock.minutes().count(), clock.seconds().count(), info);
    Native::QZHostBreadcrumbManager_Log({line.data(), end.out});
}

} // namespace

BreadcrumbManager::BreadcrumbManager() {
    Log("Breadcrumb Log");
    IO::PathsManager::CallOnLoaded([] { Host::LogExceptions("BreadcrumbManager", PrepareFile); });
}

void BreadcrumbManager::Log(std::string_view info) {
    using namespace Utils::TimeUtils;
    const std::int64_t localSeconds = GetTimestamp(ToDateTime(Timestamp()));
    localTimeLead = localSeconds - std::time(nullptr);
    AddLine(localSeconds, info);
}

void BreadcrumbManager::LogAndDumpWhileCrashing(std::string_view info) {
    AddLine(std::time(nullptr) + localTimeLead, info);
    Native::QZHostBreadcrumbManager_DumpToFile();
}

void BreadcrumbManager::DumpToFile() {
    Native::QZHostBreadcrumbManager_DumpToFile();
}

void BreadcrumbManager::RemoveData() {
    FileUtils::HandOnRemoval(CurrentPath());
    FileUtils::HandOnRemoval(OldPath());
}

std::optional<std::string> BreadcrumbManager::CurrentBreadcrumb() const {
    return FileUtils::ReadFile(CurrentPath(), Host::kLargestSavedFile);
}

std::optional<std::string> BreadcrumbManager::OldBreadcrumb() const {
    return FileUtils::ReadFile(OldPath(), Host::kLargestSavedFile);
}

bool BreadcrumbManager::HasOldBreadcrumb() const {
    return FileUtils::ExistsFile(OldPath());
}

} // namespace Orvane::Crash
