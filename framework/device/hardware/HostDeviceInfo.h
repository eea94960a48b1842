#pragma once

#include "framework/device/hardware/DeviceInfoBase.h"

namespace Orvane::Hardware {

/// What was set, with a version and a language of its own where none was.
class HostAppInfo : public IAppInfo {
public:
    std::string SeedId() const override { return m_seedId; }
    void SetSeedId(std::string value) { m_seedId = std::move(value); }
    std::string Id() const override { return m_id; }
    void SetId(std::string value) { m_id = std::move(value); }
    /// Unless set, the present UTC time as "yyMMddHHmm".
    std::string Version() const override;
    void SetVersion(std::string value) { m_version = std::move(value); }
    std::string ShortVersion() const override { return m_shortVersion; }
    void SetShortVersion(std::string value) { m_shortVersion = std::move(value); }
    /// Unless set, that of the system at the first read.
    std::string Language() const override;
    void SetLanguage(std::string value) { m_language = std::move(value); }
    std::string Country() const override { return m_country; }
    void SetCountry(std::string value) { m_country = std::move(value); }

private:
    std::string m_seedId, m_id, m_shortVersion, m_country;
    std::optional<std::string> m_version;
    mutable std::optional<std::string> m_language;
};

/// The network as the host and the process's environment tell it.
class HostNetworkInfo : public INetworkInfo {
public:
    INetworkInfoStatus Connectivity() const override;
    /// The one that an ordinary site is reached through.
    std::optional<std::string> Proxy() const override;
    /// Looks up the machine's own name, which may block.
    std::string IpAddress() const override;
};

/// For any platform that has no source of its own. What the host does not know is set by the holder.
class HostDeviceInfo : public HostBackedDeviceInfo {
public:
    HostDeviceInfo();

    using DeviceInfoBase::Sources;

    std::string String() const override { return Model(); }
    std::string Uid() const override { return "0"; }
    std::string Platform() const override;
    void SetPlatform(std::string value) { m_platform = std::move(value); }
    std::string PlatformVersion() const override;
    std::string Architecture() const override { return {}; }
    std::string AdvertisingId() const override { return m_advertisingId; }
    void SetAdvertisingId(std::string value) { m_advertisingId = std::move(value); }
    bool AdvertisingIdEnabled() const override { return m_advertisingIdEnabled; }
    void SetAdvertisingIdEnabled(bool value) { m_advertisingIdEnabled = value; }
    std::string CpuArchitecture() const override { return m_cpuArchitecture; }
    void SetCpuArchitecture(std::string value) { m_cpuArchitecture = std::move(value); }

private:
    std::optional<std::string> m_platform;
    std::string m_advertisingId, m_cpuArchitecture;
    bool m_advertisingIdEnabled = false;
};

/// The desktop's: with the machine's real identity, memory and disk, and the program's own version.
class OrvaneDeviceInfo : public HostDeviceInfo {
public:
    OrvaneDeviceInfo();

    std::string Uid() const override;
    std::string Architecture() const override { return CpuArchitecture(); }
};

} // namespace Orvane::Hardware
