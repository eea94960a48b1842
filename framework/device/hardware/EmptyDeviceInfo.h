#pragma once

#include "framework/device/hardware/DeviceInfoBase.h"

// Each of these answers with what was last set, and computes nothing.
namespace Orvane::Hardware {

class EmptyAppInfo : public IAppInfo {
public:
    std::string SeedId() const override { return m_seedId; }
    void SetSeedId(std::string value) { m_seedId = std::move(value); }
    std::string Id() const override { return m_id; }
    void SetId(std::string value) { m_id = std::move(value); }
    std::string Version() const override { return m_version; }
    void SetVersion(std::string value) { m_version = std::move(value); }
    std::string ShortVersion() const override { return m_shortVersion; }
    void SetShortVersion(std::string value) { m_shortVersion = std::move(value); }
    std::string Language() const override { return m_language; }
    void SetLanguage(std::string value) { m_language = std::move(value); }
    std::string Country() const override { return m_country; }
    void SetCountry(std::string value) { m_country = std::move(value); }

private:
    std::string m_seedId, m_id, m_version, m_shortVersion, m_language, m_country;
};

class EmptyMemoryInfo : public IMemoryInfo {
public:
    std::uint64_t TotalMemory() const override { return m_totalMemory; }
    void SetTotalMemory(std::uint64_t value) { m_totalMemory = value; }
    std::uint64_t FreeMemory() const override { return m_freeMemory; }
    void SetFreeMemory(std::uint64_t value) { m_freeMemory = value; }
    std::uint64_t UsedMemory() const override { return m_usedMemory; }
    void SetUsedMemory(std::uint64_t value) { m_usedMemory = value; }
    std::uint64_t ActiveMemory() const override { return m_activeMemory; }
    void SetActiveMemory(std::uint64_t value) { m_activeMemory = value; }

private:
    std::uint64_t m_totalMemory = 0, m_freeMemory = 0, m_usedMemory = 0, m_activeMemory = 0;
};

class EmptyStorageInfo : public IStorageInfo {
public:
    std::uint64_t TotalStorage() const override { return m_totalStorage; }
    void SetTotalStorage(std::uint64_t value) { m_totalStorage = value; }
    std::uint64_t FreeStorage() const override { return m_freeStorage; }
    void SetFreeStorage(std::uint64_t value) { m_freeStorage = value; }
    std::uint64_t UsedStorage() const override { return m_usedStorage; }
    void SetUsedStorage(std::uint64_t value) { m_usedStorage = value; }

private:
    std::uint64_t m_totalStorage = 0, m_freeStorage = 0, m_usedStorage = 0;
};

class EmptyNetworkInfo : public INetworkInfo {
public:
    INetworkInfoStatus Connectivity() const override { return m_connectivity; }
    void SetConnectivity(INetworkInfoStatus value) { m_connectivity = value; }
    std::optional<std::string> Proxy() const override { return m_proxy; }
    void SetProxy(std::optional<std::string> value) { m_proxy = std::move(value); }
    std::string IpAddress() const override { return m_ipAddress; }
    void SetIpAddress(std::string value) { m_ipAddress = std::move(value); }

private:
    INetworkInfoStatus m_connectivity = INetworkInfoStatus::Unknown;
    std::optional<std::string> m_proxy;
    std::string m_ipAddress;
};

class EmptyDeviceInfo : public DeviceInfoBase {
public:
    EmptyDeviceInfo()
        : DeviceInfoBase({std::make_shared<EmptyMemoryInfo>(), std::make_shared<EmptyStorageInfo>(),
                          std::make_shared<EmptyAppInfo>(), std::make_shared<EmptyNetworkInfo>()}) {}

    using DeviceInfoBase::Sources;

    std::string String() const override { return m_string; }
    void SetString(std::string value) { m_string = std::move(value); }
    std::string Uid() const override { return m_uid; }
    void SetUid(std::string value) { m_uid = std::move(value); }
    std::string Platform() const override { return m_platform; }
    void SetPlatform(std::string value) { m_platform = std::move(value); }
    std::string PlatformVersion() const override { return m_platformVersion; }
    void SetPlatformVersion(std::string value) { m_platformVersion = std::move(value); }
    std::string Architecture() const override { return m_architecture; }
    void SetArchitecture(std::string value) { m_architecture = std::move(value); }
    std::string Model() const override { return m_model; }
    void SetModel(std::string value) { m_model = std::move(value); }
    std::string Language() const override { return m_language; }
    void SetLanguage(std::string value) { m_language = std::move(value); }
    std::string AdvertisingId() const override { return m_advertisingId; }
    void SetAdvertisingId(std::string value) { m_advertisingId = std::move(value); }
    bool AdvertisingIdEnabled() const override { return m_advertisingIdEnabled; }
    void SetAdvertisingIdEnabled(bool value) { m_advertisingIdEnabled = value; }
    int MaxTextureSize() const override { return m_maxTextureSize; }
    void SetMaxTextureSize(int value) { m_maxTextureSize = value; }
    Host::Vector2 ScreenSize() const override { return m_screenSize; }
    void SetScreenSize(Host::Vector2 value) { m_screenSize = value; }
    Host::Rect SafeAreaRectSize() const override { return m_safeAreaRectSize; }
    void SetSafeAreaRectSize(Host::Rect value) { m_safeAreaRectSize = value; }
    float ScreenDpi() const override { return m_screenDpi; }
    void SetScreenDpi(float value) { m_screenDpi = value; }
    int CpuCores() const override { return m_cpuCores; }
    void SetCpuCores(int value) { m_cpuCores = value; }
    int CpuFreq() const override { return m_cpuFreq; }
    void SetCpuFreq(int value) { m_cpuFreq = value; }
    std::string CpuModel() const override { return m_cpuModel; }
    void SetCpuModel(std::string value) { m_cpuModel = std::move(value); }
    std::string CpuArchitecture() const override { return m_cpuArchitecture; }
    void SetCpuArchitecture(std::string value) { m_cpuArchitecture = std::move(value); }
    std::string OpenglVendor() const override { return m_openglVendor; }
    void SetOpenglVendor(std::string value) { m_openglVendor = std::move(value); }
    std::string OpenglRenderer() const override { return m_openglRenderer; }
    void SetOpenglRenderer(std::string value) { m_openglRenderer = std::move(value); }
    int OpenglShadingVersion() const override { return m_openglShadingVersion; }
    void SetOpenglShadingVersion(int value) { m_openglShadingVersion = value; }
    std::string OpenglVersion() const override { return m_openglVersion; }
    void SetOpenglVersion(std::string value) { m_openglVersion = std::move(value); }
    int OpenglMemorySize() const override { return m_openglMemorySize; }
    void SetOpenglMemorySize(int value) { m_openglMemorySize = value; }

private:
    std::string m_string, m_uid, m_platform, m_platformVersion, m_architecture, m_model, m_language, m_advertisingId,
        m_cpuModel, m_cpuArchitecture, m_openglVendor, m_openglRenderer, m_openglVersion;
    bool m_advertisingIdEnabled = false;
    int m_maxTextureSize = 0, m_cpuCores = 0, m_cpuFreq = 0, m_openglShadingVersion = 0, m_openglMemorySize = 0;
    Host::Vector2 m_screenSize{};
    Host::Rect m_safeAreaRectSize;
    float m_screenDpi = 0;
};

} // namespace Orvane::Hardware
