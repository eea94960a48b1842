#pragma once

#include "framework/device/hardware/DeviceInfoBase.h"

// These ask the iOS plug-in. Elsewhere every member that needs it throws `NotSupportedException`.
namespace Orvane::Hardware {

/// The bridge's class that has the plug-in's functions.
inline constexpr const char* IosHardwareBridge = "IosHardwareBridge";

class IosAppInfo : public IAppInfo {
public:
    std::string SeedId() const override;
    std::string Id() const override;
    std::string Version() const override;
    std::string ShortVersion() const override;
    std::string Language() const override;
    std::string Country() const override;

private:
    Cached<std::string> m_id, m_version, m_shortVersion, m_language, m_country;
};

class IosMemoryInfo : public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override;
    std::uint64_t FreeMemory() const override;
    std::uint64_t UsedMemory() const override;
    std::uint64_t ActiveMemory() const override;
};

class IosStorageInfo : public IStorageInfo {
public:
    std::uint64_t TotalStorage() const override;
    std::uint64_t FreeStorage() const override;
    std::uint64_t UsedStorage() const override;
};

class IosNetworkInfo : public INetworkInfo {
public:
    /// The plug-in says "none", "wifi" or "wwan".
    INetworkInfoStatus Connectivity() const override;
    /// Any failure means that there is none.
    std::optional<std::string> Proxy() const override;
    std::string IpAddress() const override;
};

class IosDeviceInfo : public HostBackedDeviceInfo {
public:
    static constexpr const char* UidKeychainItemId = "QZDeviceID";
    static constexpr const char* UidKeychainAccessGroup = "es.orvane";

    IosDeviceInfo();

    std::string String() const override;
    /// Made on first use and kept in the keychain, where it survives the app's removal.
    std::string Uid() const override;
    std::string Platform() const override { return "ios"; }
    std::string PlatformVersion() const override;
    std::string Architecture() const override;
    std::string AdvertisingId() const override;
    bool AdvertisingIdEnabled() const override;
    Host::Rect SafeAreaRectSize() const override;
    int CpuFreq() const override;

private:
    Cached<std::string> m_string, m_uid, m_platformVersion, m_architecture, m_advertisingId;
    mutable Host::Rect m_safeArea;
};

} // namespace Orvane::Hardware
