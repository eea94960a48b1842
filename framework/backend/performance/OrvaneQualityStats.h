#pragma once

#include "framework/backend/performance/QualityStatsHttpClient.h"
#include "framework/core/dependency/Installer.h"
#include "framework/core/scheduling/IUpdateScheduler.h"

namespace Orvane {
namespace AppEvents {
class IAppEvents;
}
namespace Hardware {
class IDeviceInfo;
}
} // namespace Orvane

namespace Orvane::QualityStats {

/// Reports how the device, the frames and the HTTP traffic perform, each time the app goes to the background.
class OrvaneQualityStats : public Utils::IUpdateable, public Support::IDisposable {
public:
    using TrackEventDelegate =
        std::function<void(const std::string& name, Attributes::AttrDic data, Base::ErrorDelegate)>;

    static constexpr const char* kClientPerformanceHttpRequest = "client_performance.http_request";
    static constexpr const char* kClientPerformanceStats = "client_performance.stats";

    OrvaneQualityStats(std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                       std::shared_ptr<AppEvents::IAppEvents> appEvents,
                       std::shared_ptr<Utils::IUpdateScheduler> scheduler);

    TrackEventDelegate TrackEvent;

    void AddQualityStatsHttpClient(std::shared_ptr<QualityStatsHttpClient> client) {
        m_clients.push_back(std::move(client));
    }
    /// The HTTP sums then start again from zero.
    void OnAppWillGoBackground();
    void Update() override;
    void Dispose() override;

private:
    void OnGameLoaded();
    QualityStatsHttpClient::MStats TakeClientStats();
    Attributes::AttrDic TakePerformance(float dataDownloaded);
    void Track(const char* name, const Attributes::AttrDic& client) const;

    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::vector<std::shared_ptr<QualityStatsHttpClient>> m_clients;
    double m_loadingStarted;
    /// From the loading of the game until it has been reported.
    std::optional<double> m_timeToMap;
    float m_frameTimeSum = 0, m_frameTimeVarianceSum = 0;
    int m_numSessionSamples = 1;
};

/// Decorates the HTTP client and starts the reporter.
class QualityStatsInstaller : public Dependency::SubInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        bool UseEmpty = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

} // namespace Orvane::QualityStats
