/*
 * Describes the localization settings and the installer that passes them to the manager it
 * creates. The settings are read while the bindings are installed and again when the manager is
 * made, so they must be complete before the first of these.
 */
#pragma once

#include "framework/core/dependency/Installer.h"
#include "framework/device/locale/LocalizationManager.h"

namespace Orvane::Locale {

/// Binds `ILocalizationManager` and its `Localization`. The texts are loaded only when the persistent storage,
/// `IAppInfo` and `IBackendEnvironment` are bound too.
class LocaleInstaller : public Dependency::ServiceInstaller {
public:
    static constexpr const char* kPersistentTag = "persistent";

    struct LocalizationSettings {
        // Fills the two language lists with their defaults; other defaults stand beside the
        // members.
        LocalizationSettings();

        std::string Server;
        std::string ProjectId;
        std::string BundleDir = "localization";
        bool ShowKeysOnDevMode = true;
        float Timeout = 20;
        // Must name at least one language and no code twice, or SetupLanguages throws.
        std::vector<LanguageSupported> SupportedLanguages;
        // At most one rule for each selected language, or SetupLanguages throws.
        std::vector<LanguageFallback> ConfiguredFallbackLanguages;
        std::vector<LocalizationManager::EnvironmentData> EnvironmentsData;

        void Describe(Host::Fields& fields);
    };

    struct SettingsData {
        bool UseAlwaysDeviceLanguage = true;
        LocalizationSettings Localization;
        LocalizationManager::TimeTextIdentifiers TimeTextIdentifiers;

        void Describe(Host::Fields& fields);
    };

    SettingsData Settings;

    void Describe(Host::Fields& fields) override;
    void InstallBindings(Dependency::IBindingContainer& container) override;

private:
    std::shared_ptr<LocalizationManager> Create(Dependency::IResolutionContainer& container) const;
    void Setup(Dependency::IResolutionContainer& container, LocalizationManager& manager) const;
};

} // namespace Orvane::Locale
