#pragma once

#include "framework/core/dependency/Installer.h"

namespace Orvane::Marketing {

/// Binds the attribution manager with every tracker that the container knows, and starts it.
class MarketingInstaller : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        bool DebugMode = false;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
};

/// Binds the attribution tracker where it is active. Its keys are settings, shipped empty.
class AppsFlyerInstaller : public Dependency::ServiceInstaller {
public:
    struct SettingsData {
        bool ActiveOnIOS = false;
        std::string IosAppsFlyerKey, IosAppID;
        bool ActiveOnAndroid = false;
        std::string AndroidAppsFlyerKey, AndroidAppID, OneLinkId;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;
};

} // namespace Orvane::Marketing
