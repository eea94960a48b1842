#include "framework/device/hardware/InfoToStringExtension.h"

#include "framework/http/Url.h"

#include <fmt/format.h>

namespace Orvane::Hardware {

std::string_view ToString(INetworkInfoStatus status) {
    constexpr std::string_view names[] = {"NotReachable", "ReachableViaWiFi", "ReachableViaWWAN", "Unknown"};
    return names[static_cast<int>(status)];
}

std::string ToString(const IAppInfo& info) {
    return fmt::format("seed id: {}\nid: {}\nversion: {}\nshort version: {}\nlanguage: {}\ncountry: {}", info.SeedId(),
                       info.Id(), info.Version(), info.ShortVersion(), info.Language(), info.Country());
}

std::string ToString(const IMemoryInfo& info) {
    return fmt::format("total memory: {}\nfree memory: {}\nused memory: {}\nactive memory: {}", info.TotalMemory(),
                       info.FreeMemory(), info.UsedMemory(), info.ActiveMemory());
}

std::string ToString(const IStorageInfo& info) {
    return fmt::format("total storage: {}\nfree storage: {}\nused storage: {}", info.TotalStorage(), info.FreeStorage(),
                       info.UsedStorage());
}

std::string ToString(const INetworkInfo& info) {
    return fmt::format("conectivity: {}\nproxy: {}\nip address: {}", ToString(info.Connectivity()),
                       Network::RedactUrl(info.Proxy().value_or("")), info.IpAddress());
}

std::string ToString(const IDeviceInfo& info) {
    return fmt::format("string: {}\nuid: {}\nidfa: {} {}\nplatform: {} {}\narchitecture: "
                       "{}\napp:\n{}\nmemory:\n{}\nstorage:\n{}\nnet:\n{}",
                       info.String(), info.Uid(), info.AdvertisingId(), info.AdvertisingIdEnabled() ? "True" : "False",
                       info.Platform(), info.PlatformVersion(), info.Architecture(), ToString(info.AppInfo()),
                       ToString(info.MemoryInfo()), ToString(info.StorageInfo()), ToString(info.NetworkInfo()));
}

} // namespace Orvane::Hardware
