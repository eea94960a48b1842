#pragma once

#include "framework/device/hardware/IDeviceInfo.h"

#include <memory>

namespace Orvane::Hardware {

/// Owns the four objects that a device information hands out.
class DeviceInfoBase : public IDeviceInfo {
public:
    /// None may be null.
    struct InfoSources {
        std::shared_ptr<IMemoryInfo> Memory;
        std::shared_ptr<IStorageInfo> Storage;
        std::shared_ptr<IAppInfo> App;
        std::shared_ptr<INetworkInfo> Network;
    };

    IMemoryInfo& MemoryInfo() const override { return *Sources.Memory; }
    IStorageInfo& StorageInfo() const override { return *Sources.Storage; }
    IAppInfo& AppInfo() const override { return *Sources.App; }
    INetworkInfo& NetworkInfo() const override { return *Sources.Network; }

    std::string OpenglExtensions() const override { return m_openglExtensions; }
    void SetOpenglExtensions(std::string value) { m_openglExtensions = std::move(value); }

protected:
    explicit DeviceInfoBase(InfoSources sources) : Sources(std::move(sources)) {}

    InfoSources Sources;

private:
    std::string m_openglExtensions;
};

/// Answers with what the host knows on every platform. The screen is measured once.
class HostBackedDeviceInfo : public DeviceInfoBase {
public:
    std::string Model() const override;
    std::string Language() const override;
    int MaxTextureSize() const override;
    Host::Vector2 ScreenSize() const override;
    Host::Rect SafeAreaRectSize() const override { return Host::Rect::FromCorners({}, ScreenSize()); }
    float ScreenDpi() const override;
    int CpuCores() const override;
    int CpuFreq() const override;
    std::string CpuModel() const override;
    std::string CpuArchitecture() const override { return Architecture(); }
    std::string OpenglRenderer() const override;

    // The host's 2D back end tells nothing of the graphics device but its name.
    std::string OpenglVendor() const override { return {}; }
    int OpenglShadingVersion() const override { return 0; }
    std::string OpenglVersion() const override { return {}; }
    int OpenglMemorySize() const override { return 0; }

protected:
    using DeviceInfoBase::DeviceInfoBase;

private:
    mutable Host::Vector2 m_screenSize{};
};

/// A fact that is read once. A read that throws or gives nothing is repeated the next time.
template <class T>
class Cached {
public:
    template <class Read>
    T Get(Read read) const {
        if (!m_value) {
            m_value = read();
        }
        return m_value.value_or(T());
    }

private:
    mutable std::optional<T> m_value;
};

/// The device's language, as the host knows it.
struct SystemLanguage {
    /// Such as "Spanish", or "Unknown".
    std::string_view name;
    /// Two letters; empty where they would not tell the language.
    std::string_view code;

    [[nodiscard]] static SystemLanguage Current();
};

} // namespace Orvane::Hardware
