#include "framework/device/hardware/IosDeviceInfo.h"

#include "framework/core/utils/RandomUtils.h"
#include "framework/device/hardware/BridgeValues.h"
#include "framework/device/hardware/KeychainItem.h"
#include "framework/http/Url.h"
#include "host/platform/Platform.h"
#include "host/render/Screen.h"
#include "support/Text.h"

namespace Orvane::Hardware {
namespace {

struct ModelsOfFrequency {
    int megahertz;
    std::string_view models;
};

constexpr ModelsOfFrequency CpuFreqMap[] = {
    {412, "iPhone1,1 iPod1,1 iPhone1,2"},
    {520, "Watch1,1 Watch1,2"},
    {532, "iPod2,1"},
    {600, "iPhone2,1 iPod3,1"},
    {800, "iPhone3,1 iPhone3,2 iPhone3,3 iPod4,1 AppleTV2,1 iPhone4,1 iPod5,1"},
    {1000, "iPad1,1 iPad2,1 iPad2,2 iPad2,3 iPad3,1 iPad3,2 iPad3,3 iPad2,5 iPad2,6 iPad2,7 AppleTV3,1"},
    {1100, "iPod7,1"},
    {1300, "iPhone5,1 iPhone5,2 iPhone5,3 iPhone5,4 iPhone6,1 iPhone6,2 iPhone6,3 iPad4,4 iPad4,5 iPad4,6 iPad4,7 "
           "iPad4,8 iPad4,9"},
    {1400, "iPad3,4 iPad3,5 iPad3,6 iPad4,1 iPad4,2 iPad4,3 iPhone7,2 iPhone7,1 AppleTV5,3 iPad5,1 iPad5,2"},
    {1500, "iPad5,3 iPad5,4"},
    {1850, "iPhone8,1 iPhone8,2 iPhone8,4"},
    {2160, "iPad6,3 iPad6,4"},
    {2260, "iPad6,7 iPad6,8"},
    {2340, "iPhone9,1 iPhone9,3 iPhone9,2 iPhone9,4"},
};

Host::BridgeValue Call(const char* function) {
    const Host::Platform& platform = Host::GetPlatform();
    if (platform.kind != Host::PlatformKind::IOS || !platform.bridge) {
        throw Support::NotSupportedException("Only iOS Supported");
    }
    return platform.bridge->Class(IosHardwareBridge)->Call(function);
}

std::string ReadOnce(const Cached<std::string>& cache, const char* function) {
    return cache.Get([function] { return TextOf(Call(function)); });
}

std::uint64_t ReadBytes(const char* function) {
    return static_cast<std::uint64_t>(Call(function).AsLong());
}

} // namespace

std::string IosAppInfo::SeedId() const {
    return IosKeychain::KeychainItem::SeedId();
}

std::string IosAppInfo::Id() const {
    return ReadOnce(m_id, "QZHostHardwareGetAppId");
}

std::string IosAppInfo::Version() const {
    return ReadOnce(m_version, "QZHostHardwareGetAppVersion");
}

std::string IosAppInfo::ShortVersion() const {
    return ReadOnce(m_shortVersion, "QZHostHardwareGetAppShortVersion");
}

std::string IosAppInfo::Language() const {
    return ReadOnce(m_language, "QZHostHardwareGetAppLanguage");
}

std::string IosAppInfo::Country() const {
    return ReadOnce(m_country, "QZHostHardwareGetAppCountry");
}

std::uint64_t IosMemoryInfo::TotalMemory() const {
    return ReadBytes("QZHostHardwareGetTotalMemory");
}

std::uint64_t IosMemoryInfo::FreeMemory() const {
    return ReadBytes("QZHostHardwareGetFreeMemory");
}

std::uint64_t IosMemoryInfo::UsedMemory() const {
    return ReadBytes("QZHostHardwareGetUsedMemory");
}

std::uint64_t IosMemoryInfo::ActiveMemory() const {
    return ReadBytes("QZHostHardwareGetActiveMemory");
}

std::uint64_t IosStorageInfo::TotalStorage() const {
    return ReadBytes("QZHostHardwareGetTotalStorage");
}

std::uint64_t IosStorageInfo::FreeStorage() const {
    return ReadBytes("QZHostHardwareGetFreeStorage");
}

std::uint64_t IosStorageInfo::UsedStorage() const {
    return ReadBytes("QZHostHardwareGetUsedStorage");
}

INetworkInfoStatus IosNetworkInfo::Connectivity() const {
    using enum INetworkInfoStatus;
    const std::string state = Call("QZHostHardwareGetNetworkConnectivity").AsString();
    return state == "none"   ? NotReachable
           : state == "wifi" ? ReachableViaWiFi
           : state == "wwan" ? ReachableViaWWAN
                             : Unknown;
}

std::optional<std::string> IosNetworkInfo::Proxy() const {
    try {
        const std::string uri = "http://" + Call("QZHostHardwareGetNetworkProxy").AsString();
        return Network::UrlParts(uri).IsAbsolute() ? std::optional(uri) : std::nullopt;
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

std::string IosNetworkInfo::IpAddress() const {
    return Call("QZHostHardwareGetNetworkIpAddress").AsString();
}

IosDeviceInfo::IosDeviceInfo()
    : HostBackedDeviceInfo({std::make_shared<IosMemoryInfo>(), std::make_shared<IosStorageInfo>(),
                            std::make_shared<IosAppInfo>(), std::make_shared<IosNetworkInfo>()}) {}

std::string IosDeviceInfo::Uid() const {
    return m_uid.Get([] {
        IosKeychain::KeychainItem item(UidKeychainItemId, UidKeychainAccessGroup);
        std::string uid = item.Value().value_or("");
        if (uid.empty()) {
            uid = Utils::RandomUtils::GetUuid();
            item.SetValue(uid);
        }
        return uid;
    });
}

std::string IosDeviceInfo::String() const {
    return ReadOnce(m_string, "QZHostHardwareGetDeviceString");
}

std::string IosDeviceInfo::PlatformVersion() const {
    return ReadOnce(m_platformVersion, "QZHostHardwareGetDevicePlatformVersion");
}

std::string IosDeviceInfo::Architecture() const {
    return ReadOnce(m_architecture, "QZHostHardwareGetDeviceArchitecture");
}

std::string IosDeviceInfo::AdvertisingId() const {
    return ReadOnce(m_advertisingId, "QZHostHardwareGetDeviceAdvertisingId");
}

bool IosDeviceInfo::AdvertisingIdEnabled() const {
    return Call("QZHostHardwareGetDeviceAdvertisingIdEnabled").AsBool();
}

Host::Rect IosDeviceInfo::SafeAreaRectSize() const {
    if (m_safeArea == Host::Rect()) {
        m_safeArea = Host::GetScreen().SafeArea();
    }
    return m_safeArea;
}

int IosDeviceInfo::CpuFreq() const {
    for (const auto& [megahertz, models] : CpuFreqMap) {
        if (std::ranges::count(Support::Split(models, ' '), Model()) > 0) {
            return megahertz;
        }
    }
    return -1;
}

} // namespace Orvane::Hardware
