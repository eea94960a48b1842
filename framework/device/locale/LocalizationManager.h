#pragma once

#include "framework/core/base/BackendEnvironment.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/device/locale/LanguageCode.h"

namespace Orvane {
namespace AppEvents {
class IAppEvents;
}
namespace Attributes {
class IAttrStorage;
}
namespace Hardware {
class IAppInfo;
}
namespace Network {
class HttpResponse;
class IHttpClient;
} // namespace Network
} // namespace Orvane

namespace Orvane::Locale {

struct LanguageSupported {
    LanguageCode Language{};

    void Describe(Host::Fields& fields);
};

/// Whoever asks for `Selected` gets the texts of `Fallback`.
struct LanguageFallback {
    LanguageCode Selected{};
    LanguageCode Fallback{};

    void Describe(Host::Fields& fields);
};

/// Loads a language from its downloaded copy, or else from the content, and refreshes the copy once the game has
/// loaded.
///
/// A packaged language is "<folder>/<code>.json" and then every file in "<folder>/<code>/", in name order. Each holds
/// a list of objects that map keys to texts.
class LocalizationManager : public ILocalizationManager, public Support::IDisposable {
public:
    static constexpr const char* kLanguageSettingsKey = "CurrentLanguage";
    static constexpr const char* JsonExtension = ".json";
    static constexpr std::string_view EtagHeader = "Etag";
    static constexpr std::string_view IfNoneMatchHeader = "If-None-Match";
    static constexpr std::string_view FilePrefixFormat = "<PROJ>_localization_<PLAT>_<ENV>_<LANG>_";

    /// The cultures that the languages format and case their texts with.
    static constexpr const char* EnglishUSIdentifier = "en-US";
    static constexpr const char* SpanishESIdentifier = "es-ES";
    static constexpr const char* PortugueseBRIdentifier = "pt-BR";
    static constexpr const char* PortuguesePTIdentifier = "pt-PT";
    static constexpr const char* FrenchFRIdentifier = "fr-FR";
    static constexpr const char* TurkishTRIdentifier = "tr-TR";
    static constexpr const char* ItalianITIdentifier = "it-IT";
    static constexpr const char* JapaneseJPIdentifier = "ja-JP";
    static constexpr const char* KoreanKRIdentifier = "ko-KR";
    static constexpr const char* RussianRUIdentifier = "ru-RU";
    static constexpr const char* GermanDEIdentifier = "de-DE";
    static constexpr const char* ChineseCNIdentifier = "zh-CN";

    /// How the translation server knows one of the backend's environments.
    struct EnvironmentData {
        Base::EnvironmentType EnvironmentType{};
        std::string Id;
        std::string SecretKey;

        void Describe(Host::Fields& fields);
    };

    /// Where the translations are on their server.
    struct LocationData {
        static constexpr std::string_view DefaultPlatform = "ios";
        static constexpr std::string_view UrlFormat =
            "/deploy/<PROJ>/<PLAT>/<ENV>/<PROJ>_<PLAT>_<LANG>_<ENV>_<KEY>.json";
        static constexpr std::string_view ProjectIdPlaceholder = "<PROJ>";
        static constexpr std::string_view PlatformPlaceholder = "<PLAT>";
        static constexpr std::string_view EnvionmentIdPlaceholder = "<ENV>";
        static constexpr std::string_view SecretKeyPlaceholder = "<KEY>";
        static constexpr std::string_view LanguagePlaceholder = "<LANG>";

        /// Scheme and host. Without one nothing is downloaded.
        std::string Server;
        std::string ProjectId;
        std::vector<EnvironmentData> EnvironmentsData;

        /// A placeholder that has no value stays as it is.
        [[nodiscard]] std::string Format(std::string_view pattern, std::string_view language,
                                         Base::EnvironmentType environment) const;
    };

    /// The keys of the names of the units of time.
    struct TimeTextIdentifiers {
        std::string DayIdentifier, DaysIdentifier, HourIdentifier, MinIdentifier, SecIdentifier;

        void Describe(Host::Fields& fields);
    };

    LocalizationManager(std::string bundleDir, std::shared_ptr<AppEvents::IAppEvents> appEvents);

    LocationData Location;
    TimeTextIdentifiers TimeTids;
    /// Of each download, in seconds.
    float Timeout = 20;

    void Init(std::shared_ptr<Attributes::IAttrStorage> storage, std::shared_ptr<Network::IHttpClient> httpClient,
              std::shared_ptr<Hardware::IAppInfo> appInfo,
              std::shared_ptr<Base::IBackendEnvironment> backendEnvironment);
    /// Also loads the start language.
    void SetupLanguages(std::span<const LanguageFallback> fallbacks, std::span<const LanguageSupported> supported);
    /// False when it serves as an authoring tool, whose downloads also replace the packaged files.
    [[nodiscard]] bool IsRuntime() const { return m_storage && m_appInfo && m_backendEnvironment; }
    void Dispose() override;

    bool UseAlwaysDeviceLanguage() const override { return m_useAlwaysDeviceLanguage; }
    void SetUseAlwaysDeviceLanguage(bool use) { m_useAlwaysDeviceLanguage = use; }
    const ByLanguage<std::string>& ConfiguredFallbackLanguages() const override { return m_fallbacks; }
    const std::vector<std::string>& SupportedLanguages() const override { return m_supportedLanguages; }
    std::string CurrentLanguage() const override { return m_currentLanguage; }
    void SetCurrentLanguage(const std::string& language) override;
    std::string SelectedLanguage() const override { return m_selectedLanguage; }
    std::string CurrentCultureInfo() const override { return CultureOf(m_currentLanguage); }
    std::string SelectedCultureInfo() const override { return CultureOf(m_selectedLanguage); }
    std::shared_ptr<Localization> GetLocalization() const override { return m_localization; }
    const ByLanguage<std::shared_ptr<Localization>>& Locales() const override { return m_locales; }
    Support::Event<>& Loaded() override { return m_loaded; }
    Support::Event<>& LoadFailed() override { return m_loadFailed; }
    ByLanguage<bool> LanguagesInBundle() const override;
    ByLanguage<bool> LanguagesInCache() const override;
    std::optional<std::string> GetFallback(const std::string& language) const override;
    void DownloadSupportedLanguages(std::function<void()> finish) override;

private:
    void OnGameWasLoaded();
    void ChooseStartLanguage();
    void Select(std::string request);

    void LoadCurrentLanguage();
    void DetachSharedTable();
    bool Fill(Localization& table, const std::string& language);
    void SetTimeLabels(const Localization& table) const;

    [[nodiscard]] std::string Format(std::string_view pattern, std::string_view language) const;
    [[nodiscard]] std::vector<std::string> PackagedFiles(const std::string& language) const;
    [[nodiscard]] std::string CachePrefix(const std::string& language) const;
    [[nodiscard]] std::optional<std::string> FindDownloadedFile(const std::string& language) const;

    void RefreshCurrentLanguage();
    void DownloadLocalization(const std::string& language, std::function<void()> finish);
    /// Hands on the write of texts downloaded for a language, and `finish` runs once it is made. False when there is
    /// nothing to keep.
    bool StoreDownload(const std::string& language, const Network::HttpResponse& response,
                       const std::function<void()>& finish) const;

    std::string m_bundleDir;
    std::string m_cachePath;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Attributes::IAttrStorage> m_storage;
    std::shared_ptr<Network::IHttpClient> m_httpClient;
    std::shared_ptr<Hardware::IAppInfo> m_appInfo;
    std::shared_ptr<Base::IBackendEnvironment> m_backendEnvironment;

    bool m_useAlwaysDeviceLanguage = false;
    bool m_running = false;
    std::vector<std::string> m_supportedLanguages;
    ByLanguage<std::string> m_fallbacks;
    /// Those that have files of their own.
    Support::OrderedSet<std::string> m_downloadableLanguages;
    std::string m_currentLanguage, m_selectedLanguage;

    std::shared_ptr<Localization> m_localization = std::make_shared<Localization>();
    ByLanguage<std::shared_ptr<Localization>> m_locales;
    Support::Event<> m_loaded, m_loadFailed;
};

} // namespace Orvane::Locale
