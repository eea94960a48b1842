#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/device/hardware/StorageAnalyzer.h"

namespace Orvane::Hardware {

/// Binds the platform's `IDeviceInfo` and its four sub-objects, `IStorageAnalyzer` and `INativeUtils`.
class HardwareInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        /// For an app information that has no source of its own. An empty text changes nothing.
        std::string AppSeedId, AppId, AppVersion, AppShortVersion, AppLanguage, AppCountry;
        StorageAnalyzerConfig StorageAnalyzer;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void ApplyAppSettings(IAppInfo& app) const;
};

} // namespace Orvane::Hardware
