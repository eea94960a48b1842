#pragma once

#include "framework/core/base/IAppInfo.h"
#include "host/Math.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane::Hardware {

/// In bytes.
class IMemoryInfo : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::uint64_t TotalMemory() const = 0;
    [[nodiscard]] virtual std::uint64_t FreeMemory() const = 0;
    [[nodiscard]] virtual std::uint64_t UsedMemory() const = 0;
    [[nodiscard]] virtual std::uint64_t ActiveMemory() const = 0;
};

/// The storage that holds the app's data, in bytes.
class IStorageInfo : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::uint64_t TotalStorage() const = 0;
    [[nodiscard]] virtual std::uint64_t FreeStorage() const = 0;
    [[nodiscard]] virtual std::uint64_t UsedStorage() const = 0;
};

enum class INetworkInfoStatus { NotReachable, ReachableViaWiFi, ReachableViaWWAN, Unknown };

class INetworkInfo : public virtual Support::Object {
public:
    [[nodiscard]] virtual INetworkInfoStatus Connectivity() const = 0;
    /// The absolute URI of the system's HTTP proxy.
    [[nodiscard]] virtual std::optional<std::string> Proxy() const = 0;
    [[nodiscard]] virtual std::string IpAddress() const = 0;
};

/// Facts about the device. A text that is not known is empty.
class IDeviceInfo : public virtual Support::Object {
public:
    /// A readable name.
    [[nodiscard]] virtual std::string String() const = 0;
    /// What the backend knows the device by.
    [[nodiscard]] virtual std::string Uid() const = 0;

    [[nodiscard]] virtual IMemoryInfo& MemoryInfo() const = 0;
    [[nodiscard]] virtual IStorageInfo& StorageInfo() const = 0;
    [[nodiscard]] virtual IAppInfo& AppInfo() const = 0;
    [[nodiscard]] virtual INetworkInfo& NetworkInfo() const = 0;

    /// "android", "ios", "tvos" or "host".
    [[nodiscard]] virtual std::string Platform() const = 0;
    [[nodiscard]] virtual std::string PlatformVersion() const = 0;
    [[nodiscard]] virtual std::string Architecture() const = 0;
    [[nodiscard]] virtual std::string Model() const = 0;
    /// By its English name, such as "Spanish".
    [[nodiscard]] virtual std::string Language() const = 0;

    [[nodiscard]] virtual std::string AdvertisingId() const = 0;
    /// Whether the player allows tracking with it.
    [[nodiscard]] virtual bool AdvertisingIdEnabled() const = 0;
    [[nodiscard]] std::string IDFA() const { return AdvertisingId(); }

    // In pixels.
    [[nodiscard]] virtual int MaxTextureSize() const = 0;
    [[nodiscard]] virtual Host::Vector2 ScreenSize() const = 0;
    [[nodiscard]] virtual Host::Rect SafeAreaRectSize() const = 0;
    [[nodiscard]] virtual float ScreenDpi() const = 0;

    [[nodiscard]] virtual int CpuCores() const = 0;
    /// In MHz; -1 when it is not known.
    [[nodiscard]] virtual int CpuFreq() const = 0;
    [[nodiscard]] virtual std::string CpuModel() const = 0;
    [[nodiscard]] virtual std::string CpuArchitecture() const = 0;

    [[nodiscard]] virtual std::string OpenglVendor() const = 0;
    [[nodiscard]] virtual std::string OpenglRenderer() const = 0;
    [[nodiscard]] virtual std::string OpenglExtensions() const = 0;
    [[nodiscard]] virtual int OpenglShadingVersion() const = 0;
    [[nodiscard]] virtual std::string OpenglVersion() const = 0;
    /// In megabytes.
    [[nodiscard]] virtual int OpenglMemorySize() const = 0;
};

} // namespace Orvane::Hardware
