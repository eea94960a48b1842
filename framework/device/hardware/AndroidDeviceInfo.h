#pragma once

#include "framework/device/hardware/HostDeviceInfo.h"

namespace Orvane::Hardware {

/// The facts of the installed package. It can only be made on Android.
class AndroidAppInfo : public IAppInfo {
public:
    AndroidAppInfo();

    std::string SeedId() const override { return Id(); }
    std::string Id() const override;
    std::string Version() const override;
    std::string ShortVersion() const override;
    std::string Language() const override;
    std::string Country() const override;

private:
    Cached<std::string> m_version, m_shortVersion, m_language, m_country;
};

/// Read anew each time. A figure that Android fails to give is 0.
class AndroidMemoryInfo : public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override;
    std::uint64_t FreeMemory() const override;
    std::uint64_t UsedMemory() const override;
    std::uint64_t ActiveMemory() const override { return UsedMemory(); }
};

/// The data partition, read anew each time. A figure that Android fails to give is 0.
class AndroidStorageInfo : public IStorageInfo {
public:
    [[nodiscard]] static std::string RootPath();
    [[nodiscard]] static std::string DataPath();

    std::uint64_t TotalStorage() const override;
    std::uint64_t FreeStorage() const override;
    std::uint64_t UsedStorage() const override;
};

/// The host's network facts with the proxy of Android's settings.
class AndroidNetworkInfo : public HostNetworkInfo {
public:
    std::optional<std::string> Proxy() const override;

private:
    mutable std::optional<std::string> m_proxy;
    mutable bool m_proxyLoaded = false;
};

/// Asks the Android runtime, once for each fact that cannot change.
class AndroidDeviceInfo : public HostBackedDeviceInfo {
public:
    AndroidDeviceInfo();

    std::string String() const override;
    std::string Uid() const override;
    std::string Platform() const override { return "android"; }
    std::string PlatformVersion() const override;
    std::string Architecture() const override;
    std::string AdvertisingId() const override;
    bool AdvertisingIdEnabled() const override;

private:
    [[nodiscard]] bool HasPlayServices() const;

    Cached<std::string> m_string, m_uid, m_platformVersion, m_architecture, m_advertisingId;
    Cached<bool> m_hasPlayServices, m_advertisingIdEnabled;
};

} // namespace Orvane::Hardware
