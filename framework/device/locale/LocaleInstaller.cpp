/*
 * Supplies the default language settings and binds the localization manager to the container.
 * Create builds the manager and copies the plain settings into it, then Setup hands it its
 * services and the language lists, which can start the first load. The table of texts is bound
 * through the manager, so both bindings lead to the same table.
 */
#include "framework/device/locale/LocaleInstaller.h"

#include "framework/core/base/IAppInfo.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/http/IHttpClient.h"
#include "host/assets/Fields.h"

namespace Orvane::Locale {

LocaleInstaller::LocalizationSettings::LocalizationSettings() {
    using enum LanguageCode;
    // Relies on the enum's order: EnglishIdentifier is 0 and TraditionalChineseIdentifier 15, so
    // 16 languages are supported by default. A value inserted between them would join the list.
    for (int language = 0; language <= static_cast<int>(TraditionalChineseIdentifier); ++language) {
        SupportedLanguages.push_back({static_cast<LanguageCode>(language)});
    }
    // The left language is the one asked for and the right one is loaded instead, so "ca" uses the
    // texts of "es". The rules are not chained: "zh-Hans" gives "zh", although "zh" has a rule of
    // its own that gives "tw".
    ConfiguredFallbackLanguages = {
        {CatalanIdentifier, SpanishIdentifier},
        {BasqueIdentifier, SpanishIdentifier},
        {GalicianIdentifier, SpanishIdentifier},
        {PortugueseIdentifier, BrasilianIdentifier},
        {TraditionalChineseIdentifier, TraditionalChineseServerIdentifier},
        {TraditionalChineseIdentifierCountry, TraditionalChineseServerIdentifier},
        {TraditionalHongKongChineseIdentifier, TraditionalChineseServerIdentifier},
        {TraditionalHongKongChineseIdentifierCountry, TraditionalChineseServerIdentifier},
        {SimplifiedChineseIdentifier, SimplifiedChineseServerIdentifier},
        {SimplifiedChineseIdentifierCountry, SimplifiedChineseServerIdentifier},
    };
}

void LocaleInstaller::LocalizationSettings::Describe(Host::Fields& fields) {
    fields("server", Server);
    fields("projectId", ProjectId);
    fields("bundleDir", BundleDir);
    fields("showKeysOnDevMode", ShowKeysOnDevMode);
    fields("timeout", Timeout);
    fields("supportedLanguages", SupportedLanguages);
    fields("configuredFallbackLanguages", ConfiguredFallbackLanguages);
    fields("environmentsData", EnvironmentsData);
}

void LocaleInstaller::SettingsData::Describe(Host::Fields& fields) {
    fields("useAlwaysDeviceLanguage", UseAlwaysDeviceLanguage);
    fields("localization", Localization);
    fields("timeTextIdentifiers", TimeTextIdentifiers);
}

void LocaleInstaller::Describe(Host::Fields& fields) {
    ServiceInstaller::Describe(fields);
    fields("settings", Settings);
}

void LocaleInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<bool>("use_always_device_language").ToInstance(Settings.UseAlwaysDeviceLanguage);
    container.Bind<Localization>().ToGetter<ILocalizationManager>(&ILocalizationManager::GetLocalization);
    // Bound as IDisposable too, because the manager's Dispose has to take its handler off the app
    // events.
    container.Bind<ILocalizationManager>()
        .ToMethod(this, &LocaleInstaller::Create, &LocaleInstaller::Setup)
        .As<Support::IDisposable>();
}

std::shared_ptr<LocalizationManager> LocaleInstaller::Create(Dependency::IResolutionContainer& container) const {
    const LocalizationSettings& settings = Settings.Localization;
    auto manager =
        std::make_shared<LocalizationManager>(settings.BundleDir, container.Resolve<AppEvents::IAppEvents>());
    // These must be in place before Setup runs, because a load started there reads the location
    // for its file names, the identifiers for the time labels and the device-language switch for
    // the first choice.
    manager->Location = {settings.Server, settings.ProjectId, settings.EnvironmentsData};
    manager->TimeTids = Settings.TimeTextIdentifiers;
    manager->Timeout = settings.Timeout;
    manager->SetUseAlwaysDeviceLanguage(Settings.UseAlwaysDeviceLanguage);
    manager->GetLocalization()->SetShowKeysOnDevMode(settings.ShowKeysOnDevMode);
    return manager;
}

void LocaleInstaller::Setup(Dependency::IResolutionContainer& container, LocalizationManager& manager) const {
    // Init comes first: SetupLanguages may choose and load the start language, and that needs the
    // services given here.
    manager.Init(container.Resolve<Attributes::IAttrStorage>(kPersistentTag), container.Resolve<Network::IHttpClient>(),
                 container.Resolve<Hardware::IAppInfo>(), container.Resolve<Base::IBackendEnvironment>());
    manager.SetupLanguages(Settings.Localization.ConfiguredFallbackLanguages, Settings.Localization.SupportedLanguages);
}

} // namespace Orvane::Locale
