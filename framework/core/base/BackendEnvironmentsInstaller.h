/*
 * Holds the settings from which the backend bindings are made: a list of environments, and the
 * names that pick a default out of it for each platform. The names in `Defaults` are matched
 * against those in `Settings`, so the two must be changed together. The private factories combine
 * them when the container asks.
 */
#pragma once

#include "framework/core/base/BackendEnvironment.h"
#include "framework/core/dependency/Installer.h"

namespace Orvane::Base {

/// Binds `IBackendEnvironment` and its storage.
class BackendEnvironmentsInstaller : public Dependency::ServiceInstaller {
public:
    static constexpr const char* DefaultDevelopmentName = "Development";
    static constexpr const char* DefaultProductionName = "Production";
    /// A host that never resolves: the real one is a setting.
    static constexpr const char* DefaultDevelopmentUrl = "http://backend.invalid/api/v3";
    static constexpr const char* DefaultProductionUrl = DefaultDevelopmentUrl;
    static constexpr const char* DefaultDynamicEnvironmentEndpointPattern = "http://{0}/api/v3";

    struct SettingsData {
        bool PersistsSelection = false;
        /// Content may carry these two, but no environments are discovered.
        std::vector<std::string> DynamicEnvironmentUrls;
        std::string DynamicEnvironmentEndpointPattern = DefaultDynamicEnvironmentEndpointPattern;
        // If a default names an environment that is not listed here, and no selection or forced
        // URL applies, the lookup ends with an empty URL.
        std::vector<Environment> Environments{
            {DefaultDevelopmentName, DefaultDevelopmentUrl, EnvironmentType::Development},
            {DefaultProductionName, DefaultProductionUrl, EnvironmentType::Production}};

        void Describe(Host::Fields& fields);
    };

    struct DefaultEnvironmentsData {
        std::string IosProductionEnvironment = DefaultProductionName;
        std::string AndroidProductionEnvironment = DefaultProductionName;
        // Stands for every platform but iOS and Android, so those start with the development
        // environment even in a release build.
        std::string CommonProductionEnvironment = DefaultDevelopmentName;
        // Used in development builds on every platform, where the production names above are not
        // consulted.
        std::string DefaultEnvironment = DefaultDevelopmentName;

        [[nodiscard]] const std::string& CurrentProductionEnvironment() const;
        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;
    DefaultEnvironmentsData Defaults;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    std::shared_ptr<IBackendEnvironmentStorage> CreateStorage() const;
    std::shared_ptr<BackendEnvironment> CreateEnvironments(Dependency::IResolutionContainer& container) const;
};

} // namespace Orvane::Base
