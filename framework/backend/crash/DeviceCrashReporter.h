#pragma once

#include "framework/backend/crash/BaseCrashReporter.h"

namespace Orvane::Crash {

/// Adds the capture of native crashes. There can be only one at a time, as there is only one handler of a signal.
class DeviceCrashReporter : public BaseCrashReporter {
public:
    static constexpr const char* CrashesFolder = "/crashes/";

    DeviceCrashReporter(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                        std::shared_ptr<Network::IHttpClient> httpClient,
                        std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                        std::shared_ptr<IBreadcrumbManager> breadcrumbManager = {});
    ~DeviceCrashReporter() override { DeviceCrashReporter::OnDestroy(); }

    void ForceCrash() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Makes room for the next reporter.
    void OnDestroy() override;
    std::vector<std::shared_ptr<Report>> GetPendingCrashes() override;

private:
    void OnPathsLoaded();

    std::string m_crashesBasePath;
};

using OrvaneCrashReporter = DeviceCrashReporter;

} // namespace Orvane::Crash
