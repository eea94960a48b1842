#include "framework/device/hardware/HostDeviceInfo.h"

#include "framework/device/hardware/EmptyDeviceInfo.h"
#include "host/Clock.h"
#include "host/platform/Platform.h"
#include "support/Text.h"

#include <fmt/chrono.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace Orvane::Hardware {
namespace {

/// Stands for any site outside the local network when the proxy rules are asked.
constexpr std::string_view kTestHost = "www.example.com";

std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool BypassesProxy(std::string_view host) {
    const std::string_view rules = Variable("no_proxy").empty() ? Variable("NO_PROXY") : Variable("no_proxy");
    return std::ranges::any_of(Support::Split(rules, ','), [&](const std::string& rule) {
        const std::string domain(Support::Trim(rule, " ."));
        return domain == "*" || host == domain || host.ends_with("." + domain);
    });
}

class LinuxMemoryInfo : public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override { return Read("MemTotal:"); }
    std::uint64_t FreeMemory() const override { return Read("MemAvailable:"); }
    std::uint64_t UsedMemory() const override { return TotalMemory() - FreeMemory(); }
    std::uint64_t ActiveMemory() const override { return Read("Active:"); }

private:
    static std::uint64_t Read(std::string_view label) {
        std::ifstream stream("/proc/meminfo");
        std::uint64_t kilobytes = 0;
        for (std::string word; stream >> word && word != label;) {
        }
        stream >> kilobytes;
        return kilobytes * 1024;
    }
};

class LinuxStorageInfo : public IStorageInfo {
public:
    std::uint64_t TotalStorage() const override { return Space().capacity; }
    std::uint64_t FreeStorage() const override { return Space().available; }
    std::uint64_t UsedStorage() const override {
        const std::filesystem::space_info space = Space();
        return space.capacity - space.available;
    }

private:
    /// The data folder is only made when something is saved.
    static std::filesystem::space_info Space() {
        std::error_code error;
        std::filesystem::path folder = std::filesystem::absolute(Host::GetPlatform().persistentDataPath, error);
        while (folder.has_relative_path() && !std::filesystem::exists(folder, error)) {
            folder = folder.parent_path();
        }
        const std::filesystem::space_info space = std::filesystem::space(folder, error);
        return error ? std::filesystem::space_info{} : space;
    }
};

} // namespace

std::string HostAppInfo::Version() const {
    const std::time_t now = std::chrono::system_clock::to_time_t(Host::GetClock().WallTime());
    return m_version.value_or(fmt::format("{:%y%m%d%H%M}", fmt::gmtime(now)));
}

std::string HostAppInfo::Language() const {
    if (!m_language) {
        m_language = SystemLanguage::Current().code;
    }
    return *m_language;
}

INetworkInfoStatus HostNetworkInfo::Connectivity() const {
    switch (Host::GetPlatform().reachability) {
    case Host::Reachability::NotReachable: return INetworkInfoStatus::NotReachable;
    case Host::Reachability::CarrierDataNetwork: return INetworkInfoStatus::ReachableViaWWAN;
    case Host::Reachability::LocalAreaNetwork: return INetworkInfoStatus::ReachableViaWiFi;
    }
    return INetworkInfoStatus::Unknown;
}

std::optional<std::string> HostNetworkInfo::Proxy() const {
    const std::string proxy(Variable("http_proxy"));
    if (proxy.empty() || BypassesProxy(kTestHost)) {
        return std::nullopt;
    }
    return Support::ContainsText(proxy, "://") ? proxy : "http://" + proxy;
}

std::string HostNetworkInfo::IpAddress() const {
    char name[NI_MAXHOST] = {};
    addrinfo* found = nullptr;
    if (gethostname(name, sizeof name - 1) != 0 || getaddrinfo(name, nullptr, nullptr, &found) != 0) {
        return {};
    }
    const int status = getnameinfo(found->ai_addr, found->ai_addrlen, name, sizeof name, nullptr, 0, NI_NUMERICHOST);
    freeaddrinfo(found);
    return status == 0 ? name : "";
}

HostDeviceInfo::HostDeviceInfo()
    : HostBackedDeviceInfo({std::make_shared<EmptyMemoryInfo>(), std::make_shared<EmptyStorageInfo>(),
                            std::make_shared<HostAppInfo>(), std::make_shared<HostNetworkInfo>()}) {}

std::string HostDeviceInfo::Platform() const {
    const Host::PlatformKind kind = Host::GetPlatform().kind;
    return m_platform.value_or(kind == Host::PlatformKind::IOS       ? "ios"
                               : kind == Host::PlatformKind::Android ? "android"
                                                                     : "host");
}

std::string HostDeviceInfo::PlatformVersion() const {
    return Host::GetPlatform().system.operatingSystem;
}

OrvaneDeviceInfo::OrvaneDeviceInfo() {
    const Host::Platform& platform = Host::GetPlatform();
    const auto app = std::make_shared<HostAppInfo>();
    app->SetSeedId(platform.identifier);
    app->SetId(platform.identifier);
    app->SetVersion(platform.version);
    app->SetShortVersion(platform.version);
    app->SetLanguage(platform.system.language);
    app->SetCountry(platform.system.region);

    Sources.App = app;
    Sources.Memory = std::make_shared<LinuxMemoryInfo>();
    Sources.Storage = std::make_shared<LinuxStorageInfo>();
    SetCpuArchitecture(platform.system.architecture);
}

std::string OrvaneDeviceInfo::Uid() const {
    return Host::GetPlatform().system.deviceUniqueId;
}

} // namespace Orvane::Hardware
