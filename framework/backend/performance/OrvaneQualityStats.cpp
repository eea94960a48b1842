/*
 * Collects frame times, the loading time and HTTP sums while the app runs, and turns them into
 * tracking events when it is about to go to the background. The constructor subscribes to the app
 * events and the scheduler; from then on Update feeds the frame sums, while the decorated HTTP
 * clients gather their own. OnAppWillGoBackground takes the HTTP sums first, sends one event per
 * URL and status code, then one with the device and performance figures. The installer creates the
 * reporter, and SetupQualityStats gives it the client and the tracker.
 */
#include "framework/backend/performance/OrvaneQualityStats.h"

#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/device/bundles/ContentBundle.h"
#include "framework/device/hardware/InfoToStringExtension.h"
#include "framework/http/Url.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"

namespace Orvane::QualityStats {
namespace {

using Attributes::AttrDic;
using Dependency::IResolutionContainer;
using Support::Truncate;

/// Before the tracker's own handlers, so that the report leaves with its last send.
constexpr int kReportPriority = 100;

double Kibibytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) * kByteConverter;
}

// The divisions need an Amount of at least 1, which holds because an entry comes into being only
// when a response is added. With 2 calls and a SumTimes of 3.0, avg_time is 1.5.
AttrDic RequestStats(const std::string& url, int statusCode, const QualityStatsHttpClient::Data& data) {
    return {{"url", url},
            {"code", std::to_string(statusCode)},
            {"number_calls", data.Amount},
            {"avg_size", data.SumSize / data.Amount},
            {"avg_download_speed", data.SumSpeed / data.Amount},
            {"avg_time", data.SumTimes / data.Amount},
            {"avg_wait_time", data.SumWaitTimes / data.Amount},
            {"avg_conn_time", data.SumConnectionTimes / data.Amount},
            {"avg_trans_time", data.SumTransferTimes / data.Amount}};
}

AttrDic MemoryStats(const Hardware::IMemoryInfo& memory) {
    return {{"active_memory", Kibibytes(memory.ActiveMemory())},
            {"free_memory", Kibibytes(memory.FreeMemory())},
            {"total_memory", Kibibytes(memory.TotalMemory())},
            {"user_memory", Kibibytes(memory.UsedMemory())}};
}

AttrDic StorageStats(const Hardware::IStorageInfo& storage) {
    return {{"free_storage", Kibibytes(storage.FreeStorage())},
            {"total_storage", Kibibytes(storage.TotalStorage())},
            {"used_storage", Kibibytes(storage.UsedStorage())}};
}

AttrDic AppStats(const Hardware::IAppInfo& app) {
    return {{"seed_id", app.SeedId()},    {"id", app.Id()},
            {"version", app.Version()},   {"short_version", app.ShortVersion()},
            {"language", app.Language()}, {"country", app.Country()},
            {"stored_id", app.Country()}};
}

// Splits the proxy into host and port. With the scheme https, the authority "me@proxy:3128" gives
// "proxy" and 3128; without ":3128" the port is 443. No proxy gives an empty host and -1.
AttrDic NetworkStats(const Hardware::INetworkInfo& network) {
    const std::string proxy = network.Proxy().value_or("");
    const Network::UrlParts parts(proxy);
    // Drops the user part, which keeps it out of the report. Without an '@', rfind gives npos, and
    // npos + 1 wraps to 0, so the whole authority is kept.
    std::string_view host = parts.authority.substr(parts.authority.rfind('@') + 1);
    int port = proxy.empty() ? -1 : parts.scheme == "https" ? 443 : 80;
    // A host that ends with ']' is an IPv6 literal without a port, and its last colon belongs to
    // the address. A port that does not parse leaves the scheme's default.
    if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos && !host.ends_with(']')) {
        port = Support::Parse<int>(host.substr(colon + 1)).value_or(port);
        host = host.substr(0, colon);
    }
    return {{"connectivity", Hardware::ToString(network.Connectivity())}, {"proxy_host", host}, {"port_proxy", port}};
}

AttrDic DeviceStats(const Hardware::IDeviceInfo& device) {
    return {{"max_texture_size", device.MaxTextureSize()},
            {"screen_width", Truncate(device.ScreenSize().x)},
            {"screen_height", Truncate(device.ScreenSize().y)},
            {"screen_dpi", Truncate(device.ScreenDpi())},
            {"cpu_cores", device.CpuCores()},
            {"cpu_freq", device.CpuFreq()},
            {"cpu_model", device.CpuModel()},
            {"cpu_arch", device.CpuArchitecture()},
            {"opengl_vendor", device.OpenglVendor()},
            {"opengl_renderer", device.OpenglRenderer()},
            {"opengl_shading", device.OpenglShadingVersion()},
            {"opengl_version", device.OpenglVersion()},
            {"opengl_memory", device.OpenglMemorySize()}};
}

// Passes the pointer through or throws with its name, so that a missing service shows when the
// reporter is built and not at the first report.
template <class T>
std::shared_ptr<T> Required(std::shared_ptr<T> service, const std::string& name) {
    if (!service) {
        throw Support::ArgumentNullException(name + " cannot be null or empty!");
    }
    return service;
}

std::shared_ptr<OrvaneQualityStats> CreateQualityStats(IResolutionContainer& container) {
    return std::make_shared<OrvaneQualityStats>(container.Resolve<Hardware::IDeviceInfo>(),
                                                container.Resolve<AppEvents::IAppEvents>(),
                                                container.Resolve<Utils::IUpdateScheduler>());
}

// The bound delegate holds the tracker's shared pointer, so the tracker lives at least as long as
// TrackEvent does.
void SetupQualityStats(IResolutionContainer& container, OrvaneQualityStats& stats) {
    using ServerEvents::IEventTracker;
    stats.AddQualityStatsHttpClient(Required(container.Resolve<QualityStatsHttpClient>(), "client"));
    stats.TrackEvent =
        std::bind_front(&IEventTracker::TrackSystemEvent, Required(container.Resolve<IEventTracker>(), "tracker"));
}

} // namespace

// The loading time counts from this call, so time_to_map covers only what is loaded after the
// reporter is built. Dispose undoes the three registrations made here.
OrvaneQualityStats::OrvaneQualityStats(std::shared_ptr<Hardware::IDeviceInfo> deviceInfo,
                                       std::shared_ptr<AppEvents::IAppEvents> appEvents,
                                       std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_deviceInfo(Required(std::move(deviceInfo), "deviceInfo")),
      m_appEvents(Required(std::move(appEvents), "_appEvents")),
      m_scheduler(Required(std::move(scheduler), "scheduler")), m_loadingStarted(Host::GetClock().RealTime()) {
    m_appEvents->WillGoBackground().Add(kReportPriority, this, &OrvaneQualityStats::OnAppWillGoBackground);
    m_appEvents->GameWasLoaded().Add(0, this, &OrvaneQualityStats::OnGameLoaded);
    m_scheduler->Add(this);
}

void OrvaneQualityStats::Dispose() {
    m_appEvents->WillGoBackground().Remove(this, &OrvaneQualityStats::OnAppWillGoBackground);
    m_appEvents->GameWasLoaded().Remove(this, &OrvaneQualityStats::OnGameLoaded);
    m_scheduler->Remove(this);
}

// Taking the handler off makes the first load the only one measured.
void OrvaneQualityStats::OnGameLoaded() {
    m_timeToMap = Host::GetClock().RealTime() - m_loadingStarted;
    m_appEvents->GameWasLoaded().Remove(this, &OrvaneQualityStats::OnGameLoaded);
}

// Adds the frame's squared distance from the mean so far, this frame included. Frames of 0.02 and
// 0.04 s give means of 0.02 and 0.03, hence deviations of 0 and 0.01. The count starts at 1 and
// grows after the division, so the first frame does not divide by zero.
void OrvaneQualityStats::Update() {
    const float delta = Host::GetClock().DeltaTime();
    m_frameTimeSum += delta;
    const float deviation = delta - m_frameTimeSum / static_cast<float>(m_numSessionSamples++);
    m_frameTimeVarianceSum += deviation * deviation;
}

void OrvaneQualityStats::OnAppWillGoBackground() {
    float dataDownloaded = 0;
    // The map is a merged copy and the clients are already reset, so traffic caused by the events
    // below counts toward the next report.
    for (const auto& [url, stats] : TakeClientStats()) {
        dataDownloaded += static_cast<float>(stats.DataDownloaded);
        for (const auto& [statusCode, data] : stats.Requests) {
            Track(kClientPerformanceHttpRequest, {{"performance", RequestStats(url, statusCode, data)}});
        }
    }
    const Hardware::IDeviceInfo& device = *m_deviceInfo;
    Track(kClientPerformanceStats, {{"memory_stats", MemoryStats(device.MemoryInfo())},
                                    {"storage_stats", StorageStats(device.StorageInfo())},
                                    {"app_info", AppStats(device.AppInfo())},
                                    {"mobile", AttrDic{{"arch_info", device.Architecture()}}},
                                    {"network_stats", NetworkStats(device.NetworkInfo())},
                                    {"performance", TakePerformance(dataDownloaded)},
                                    {"device_stats", DeviceStats(device)}});
}

// Merges through Stats::Add, which also rebuilds the totals of each URL: 2 calls in one client and
// 3 in another for the same URL and code become an Amount of 5. The reset right after the read
// keeps a response from being reported twice.
QualityStatsHttpClient::MStats OrvaneQualityStats::TakeClientStats() {
    QualityStatsHttpClient::MStats merged;
    for (const auto& client : m_clients) {
        for (const auto& [url, stats] : client->GetStats()) {
            for (const auto& [statusCode, data] : stats.Requests) {
                merged[url].Add(statusCode, data);
            }
        }
        client->Reset();
    }
    return merged;
}

// The frame sums are not reset here, so they run on over all frames since the reporter was built.
AttrDic OrvaneQualityStats::TakePerformance(float dataDownloaded) {
    AttrDic performance{{"size_cache_dir", AssetBundlesClient::ContentBundle::CacheSize()}};
    // An empty optional compares less than any value, so time_to_map is left out before the game
    // has loaded. The exchange empties it, so one report alone carries it.
    if (const auto timeToMap = std::exchange(m_timeToMap, std::nullopt); timeToMap > 0.0) {
        performance.Set("time_to_map", *timeToMap);
    }
    const auto samples = static_cast<float>(m_numSessionSamples);
    performance.Set("total_data_downloaded", dataDownloaded);
    performance.Set("avg_frame", m_frameTimeSum / samples);
    performance.Set("variance_frame", m_frameTimeVarianceSum / samples);
    return performance;
}

void OrvaneQualityStats::Track(const char* name, const AttrDic& client) const {
    if (TrackEvent) {
        TrackEvent(name, {{"client", client}}, nullptr);
    }
}

void QualityStatsInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useEmpty", UseEmpty);
}

// With UseEmpty nothing is bound: this installer leaves the HTTP client undecorated and does not
// register itself for Initialize.
void QualityStatsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    if (Settings.UseEmpty) {
        return;
    }
    container.Decorate<Network::IHttpClient>().WithMethod(
        [](IResolutionContainer&, std::shared_ptr<Network::IHttpClient> inner) {
            return std::make_shared<QualityStatsHttpClient>(std::move(inner));
        });
    container.Bind<Support::IDisposable>().ToLookup<QualityStatsHttpClient>();
    container.Bind<OrvaneQualityStats>().ToMethod(&CreateQualityStats, &SetupQualityStats).As<Support::IDisposable>();
    container.Bind<IInitializable>().ToInstance(this);
}

// Resolved for its effect alone: building the reporter is what subscribes it.
void QualityStatsInstaller::Initialize(IResolutionContainer& container) {
    container.Resolve<OrvaneQualityStats>();
}

} // namespace Orvane::QualityStats
