#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The part of crash reporting that still works in a dying process. Its state belongs to the process, as signals do.
namespace Orvane::Crash::Native {

/// Runs inside the signal handler, so it may not allocate, lock or throw.
using DumpCallback = void (*)(const char* dumpPath);

/// A crash leaves "<seconds since the epoch><separator><version><extension>" in the folder, once with each extension,
/// unless the folder is no longer the one that was there when it was given, such as after it has been moved.
void QZHostCrashReporter_Create(const std::string& folder, const std::string& version, const std::string& separator,
                                const std::string& dumpExtension, const std::string& logExtension,
                                DumpCallback callback);
/// After the files are written, the signal goes on to whoever handled it before.
void QZHostCrashReporter_Enable();
void QZHostCrashReporter_Disable();
[[noreturn]] void QZHostCrashReporter_ForceCrash();

inline constexpr int kDefaultBreadcrumbCount = 100;
/// Longer lines are cut.
inline constexpr std::size_t kBreadcrumbLength = 512;

/// Nothing is dumped without a file name, nor once the folder is no longer the one that was there when it was given.
void QZHostBreadcrumbManager_SetDumpFilePath(const std::string& folder, const std::string& file);
/// These two are safe in a signal handler.
void QZHostBreadcrumbManager_Log(std::string_view line);
void QZHostBreadcrumbManager_DumpToFile();
/// At most 256.
void QZHostBreadcrumbManager_SetMaxLogs(int count);
void QZHostBreadcrumbManager_Clear();

} // namespace Orvane::Crash::Native
