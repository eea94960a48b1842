/*
 * Ties the process-wide capture of fatal signals to the crash reporter. The constructor claims the
 * single `instance` slot and asks to be called once the storage paths are loaded. Pending crashes
 * are then read before the capture learns where to put new dumps. When a signal strikes, the
 * capture writes its files and calls back here, so that the breadcrumbs are written as well.
 */
#include "framework/backend/crash/DeviceCrashReporter.h"

#include "framework/backend/crash/BreadcrumbManager.h"
#include "framework/backend/crash/NativeCrashCapture.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "host/Console.h"

#include <atomic>

namespace Orvane::Crash {

namespace {

constinit std::atomic<const DeviceCrashReporter*> instance = nullptr;

// Runs in the signal handler once the dump is closed, so trouble here can't cost the dump.
void OnCrashDumped(const char* /*dumpPath*/) {
    if (instance != nullptr) {
        BreadcrumbManager::LogAndDumpWhileCrashing("OnCrashDumped");
    }
}

} // namespace

DeviceCrashReporter::DeviceCrashReporter(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                                         std::shared_ptr<Network::IHttpClient> httpClient,
                                         std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                                         std::shared_ptr<IBreadcrumbManager> breadcrumbManager)
    : BaseCrashReporter(std::move(scheduler), std::move(httpClient), std::move(deviceInfo),
                        std::move(breadcrumbManager)) {
    // A throw here leaves the slot with the first reporter, as no destructor of this class runs
    // for an object whose constructor failed.
    if (instance != nullptr) {
        throw Support::InvalidOperationException("There can only be one DeviceCrashReporter instance.");
    }
    instance = this;
    IO::PathsManager::CallOnLoaded(
        Support::Weakly(this, [this] { Host::LogExceptions("DeviceCrashReporter", [this] { OnPathsLoaded(); }); }));
}

void DeviceCrashReporter::OnPathsLoaded() {
    // The folder's closing slash matters, because the capture appends the dump's name directly to
    // this path.
    m_crashesBasePath = IO::PathsManager::TemporaryDataPath() + CrashesFolder;
    IO::FileUtils::CreateDirectory(m_crashesBasePath);
    ReadPendingCrashes();
    // `DeviceReport` takes names apart with these same constants, so writer and reader stay in
    // step.
    Native::QZHostCrashReporter_Create(m_crashesBasePath, AppVersion(), DeviceReport::FileSeparator,
                                       DeviceReport::CrashExtension, DeviceReport::LogExtension, OnCrashDumped);
}

std::vector<std::shared_ptr<Report>> DeviceCrashReporter::GetPendingCrashes() {
    std::vector<std::shared_ptr<Report>> reports;
    for (const auto& path :
         IO::FileUtils::GetFilesInDirectory(m_crashesBasePath).value_or(std::vector<std::string>())) {
        // Caught per file, so one bad name doesn't hide the other crashes.
        try {
            // Only the dump stands for a crash; counting its log too would report it twice.
            if (!path.ends_with(DeviceReport::CrashExtension)) {
                continue;
            }
            // The log of a dump set aside would wait alone for good.
            const std::string logPath = DeviceReport::GetLogPathFromCrashPath(path);
            if (SetAsideIfTooLarge(path)) {
                if (!SetAsideIfTooLarge(logPath)) {
                    IO::FileUtils::HandOnRemoval(logPath);
                }
                continue;
            }
            // An oversized log doesn't cost the report, whose `Log` then comes back empty.
            SetAsideIfTooLarge(logPath);
            reports.push_back(std::make_shared<DeviceReport>(path));
        } catch (const Support::FormatException& stray) {
            Host::LogWarning(stray.what());
        } catch (const std::exception& failure) {
            Host::LogWarning("Crash reporter: " + std::string(failure.what()));
        }
    }
    return reports;
}

void DeviceCrashReporter::ForceCrash() {
    Native::QZHostCrashReporter_ForceCrash();
}

void DeviceCrashReporter::OnEnable() {
    // Once `OnDestroy` has given up the slot, a late call can't touch the capture of a successor.
    if (instance == this) {
        Native::QZHostCrashReporter_Enable();
    }
}

void DeviceCrashReporter::OnDisable() {
    if (instance == this) {
        Native::QZHostCrashReporter_Disable();
    }
}

void DeviceCrashReporter::OnDestroy() {
    // The destructor calls this again, and then the slot is no longer its own, so nothing happens
    // twice.
    if (instance == this) {
        Native::QZHostCrashReporter_Disable();
        instance = nullptr;
    }
}

} // namespace Orvane::Crash
