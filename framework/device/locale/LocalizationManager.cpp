/*
 * Chooses the language, fills one shared table with its texts and renews them from a server.
 * SetupLanguages builds the fallback map, and Select resolves a request through it into the
 * current language. Loading prefers a downloaded file to the packaged ones and raises an event for
 * success or failure. Once the game has loaded, a refresh downloads first and loads afterwards,
 * even if the download brought nothing. The server's tag is kept in the name of the downloaded
 * file, from where the next request takes it. Init must come before SetupLanguages when texts are
 * to be loaded.
 */
#include "framework/device/locale/LocalizationManager.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/core/base/IAppInfo.h"
#include "framework/core/base/Log.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/StepCallback.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/IAttrStorage.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/http/IHttpClient.h"
#include "host/assets/Fields.h"
#include "host/assets/Resources.h"
#include "host/platform/SavedFileWriter.h"
#include "support/Files.h"
#include "support/Text.h"

#include <algorithm>
#include <cctype>

namespace Orvane::Locale {
namespace {

using Attributes::Attr;
using Support::ReplaceAll;

constexpr const char* kDuplicated = "Language duplicated. Remove it from your settings.";
constexpr std::size_t kMaxTagLength = 128;

std::string CodeOf(LanguageCode language) {
    return std::string(Utils::EnumUtils::GetDescription(language));
}

/// False for a file that is no JSON.
bool ReadTexts(const std::string& file, Localization& table) {
    Attr root;
    try {
        root = Attributes::JsonAttrParser().ParseString(IO::FileUtils::ReadAllText(file)).value_or(Attr());
    } catch (const Attributes::SerializationException& exception) {
        LOG_W("Localization", file + ": " + exception.what());
        return false;
    }
    // The texts are a list of dictionaries, such as [{"ok": "Yes"}]. Other valid JSON adds nothing
    // and still counts as read.
    if (root.IsList()) {
        for (const Attr& entry : root.AsList()) {
            for (const auto& [key, value] : entry.AsDic()) {
                // A key that comes again replaces the earlier text. A backslash followed by n or t
                // that is still in the parsed text becomes a real line break or tab.
                table.Set(key, ReplaceAll(ReplaceAll(value.ToValue<std::string>(), "\\n", "\n"), "\\t", "\t"));
            }
        }
    }
    return true;
}

/// The tag becomes part of a file name. One that had to be changed for that only costs a download each time.
std::string ToStoredTag(std::string_view header) {
    // The header W/"a/1" loses its weak mark and quotes here and is cut to the limit; the next
    // step turns the slash into a hyphen, which gives a-1.
    std::string tag = ReplaceAll(header.substr(header.starts_with("W/") ? 2 : 0), "\"", "").substr(0, kMaxTagLength);
    // Taking an unsigned char keeps bytes above 127 valid arguments for isgraph. Spaces and
    // control characters become hyphens too.
    std::ranges::replace_if(tag, [](unsigned char c) { return c == '/' || c == '\\' || std::isgraph(c) == 0; }, '-');
    return tag;
}

std::string TagOfFile(const std::string& path) {
    // From "x_a-1.json" this takes "a-1". An empty path gives an empty tag: npos + 1 wraps to 0,
    // and substr cuts the huge length to the end of the string.
    const std::size_t start = path.rfind('_') + 1;
    return path.substr(start, path.rfind('.') - start);
}

} // namespace

void LanguageSupported::Describe(Host::Fields& fields) {
    fields("language", Language);
}

void LanguageFallback::Describe(Host::Fields& fields) {
    fields("selected", Selected);
    fields("fallback", Fallback);
}

void LocalizationManager::EnvironmentData::Describe(Host::Fields& fields) {
    fields("environmentType", EnvironmentType);
    fields("id", Id);
    fields("secretKey", SecretKey);
}

void LocalizationManager::TimeTextIdentifiers::Describe(Host::Fields& fields) {
    fields("dayIdentifier", DayIdentifier);
    fields("daysIdentifier", DaysIdentifier);
    fields("hourIdentifier", HourIdentifier);
    fields("minIdentifier", MinIdentifier);
    fields("secIdentifier", SecIdentifier);
}

std::string LocalizationManager::LocationData::Format(std::string_view pattern, std::string_view language,
                                                      Base::EnvironmentType environment) const {
    std::string text =
        ReplaceAll(ReplaceAll(pattern, ProjectIdPlaceholder, ProjectId), PlatformPlaceholder, DefaultPlatform);
    // The first entry for the environment counts. Without one, the placeholders for its id and key
    // stay in the text.
    const auto data = std::ranges::find(EnvironmentsData, environment, &EnvironmentData::EnvironmentType);
    if (data != EnvironmentsData.end()) {
        text = ReplaceAll(ReplaceAll(text, EnvionmentIdPlaceholder, data->Id), SecretKeyPlaceholder, data->SecretKey);
    }
    return ReplaceAll(text, LanguagePlaceholder, language);
}

LocalizationManager::LocalizationManager(std::string bundleDir, std::shared_ptr<AppEvents::IAppEvents> appEvents)
    : m_bundleDir(std::move(bundleDir)), m_appEvents(std::move(appEvents)) {
    if (m_appEvents) {
        m_appEvents->GameWasLoaded().Add(0, this, &LocalizationManager::OnGameWasLoaded);
    }
    // The cache folder depends on a path that is known only once the paths are loaded, so
    // m_cachePath is set in the callback and not in the constructor itself.
    IO::PathsManager::CallOnLoaded(Support::Weakly(this, [this] {
        m_cachePath = IO::PathsManager::Combine(IO::PathsManager::TemporaryDataPath(), "localization");
        IO::FileUtils::CreateDirectory(m_cachePath);
        Support::RemoveUnfinishedWrites(m_cachePath);
    }));
}

void LocalizationManager::Init(std::shared_ptr<Attributes::IAttrStorage> storage,
                               std::shared_ptr<Network::IHttpClient> httpClient,
                               std::shared_ptr<Hardware::IAppInfo> appInfo,
                               std::shared_ptr<Base::IBackendEnvironment> backendEnvironment) {
    m_storage = std::move(storage);
    m_httpClient = std::move(httpClient);
    m_appInfo = std::move(appInfo);
    m_backendEnvironment = std::move(backendEnvironment);
}

void LocalizationManager::Dispose() {
    m_running = false;
    if (m_appEvents) {
        m_appEvents->GameWasLoaded().Remove(this, &LocalizationManager::OnGameWasLoaded);
    }
}

void LocalizationManager::SetupLanguages(std::span<const LanguageFallback> fallbacks,
                                         std::span<const LanguageSupported> supported) {
    // Codes are compared, not enum values, so TraditionalHongKongChineseIdentifier and
    // SimplifiedChineseServerIdentifier, both "zh", cannot be supported together.
    Support::OrderedSet<std::string> codes;
    for (const LanguageSupported& entry : supported) {
        if (!codes.Add(CodeOf(entry.Language))) {
            throw Support::ArgumentException(kDuplicated);
        }
    }
    if (codes.empty()) {
        throw Support::ArgumentException("At least one supported language must be provided.");
    }
    m_supportedLanguages.assign(codes.begin(), codes.end());

    for (const LanguageFallback& rule : fallbacks) {
        // The map is not emptied first, so a second call with the same rules throws.
        if (!m_fallbacks.TryAdd(CodeOf(rule.Selected), CodeOf(rule.Fallback))) {
            throw Support::ArgumentException(kDuplicated);
        }
    }
    for (const std::string& code : m_supportedLanguages) {
        // A configured rule is already in the map and wins; only a language without one maps to
        // itself. With "gl" ruled to "es", the language to download is "es".
        m_fallbacks.TryAdd(code, code);
        m_downloadableLanguages.Add(m_fallbacks.At(code));
    }
    if (IsRuntime()) {
        ChooseStartLanguage();
    }
}

std::optional<std::string> LocalizationManager::GetFallback(const std::string& language) const {
    const std::string* fallback = m_fallbacks.Find(language);
    return fallback != nullptr ? std::optional(*fallback) : std::nullopt;
}

void LocalizationManager::ChooseStartLanguage() {
    // The stored code was resolved before it was saved, so it skips Select. With the default
    // rules, resolving a stored "zh" again would give "tw".
    if (const auto stored = m_useAlwaysDeviceLanguage ? std::nullopt : m_storage->Load(kLanguageSettingsKey)) {
        m_currentLanguage = m_selectedLanguage = stored->ToValue<std::string>();
    } else {
        Select(m_currentLanguage);
    }
    LoadCurrentLanguage();
}

void LocalizationManager::Select(std::string request) {
    // An empty request stands for the device's language, such as "es-MX" or, without a country,
    // "es".
    if (request.empty() && m_appInfo) {
        const std::string country = m_appInfo->Country();
        request = m_appInfo->Language() + (country.empty() ? "" : "-" + country);
    }
    // For "es-MX" this is "es"; a request without a hyphen stays whole, as npos takes the full
    // string. Only the last piece goes, so "zh-Hant-HK" leaves "zh-Hant".
    const std::string withoutCountry = request.substr(0, request.rfind('-'));
    // The full request is tried first, then the one without its country, then English. The result
    // is the fallback's code, while m_selectedLanguage keeps the request.
    m_currentLanguage = GetFallback(request).value_or(GetFallback(withoutCountry).value_or("en"));
    m_selectedLanguage = std::move(request);
}

void LocalizationManager::SetCurrentLanguage(const std::string& language) {
    const std::string previous = m_currentLanguage;
    Select(language);
    // Compares resolved codes: going from "es" to "gl" with the default rules changes the
    // selection but leads to no save or load.
    if (m_currentLanguage == previous) {
        return;
    }
    if (!m_useAlwaysDeviceLanguage && m_storage) {
        m_storage->Save(kLanguageSettingsKey, m_currentLanguage);
    }
    // Once the game has loaded, the switch waits for a download attempt; before that it uses the
    // files at hand at once.
    m_running ? RefreshCurrentLanguage() : LoadCurrentLanguage();
}

void LocalizationManager::LoadCurrentLanguage() {
    // Must come before Fill, which empties the shared table. Otherwise the entry of the former
    // language in m_locales would be emptied with it.
    DetachSharedTable();
    if (Fill(*m_localization, m_currentLanguage)) {
        // The shared table itself is entered, so holders of GetLocalization see the new texts
        // without asking again.
        m_locales.Set(m_currentLanguage, m_localization);
        m_loaded.Raise();
    } else {
        m_loadFailed.Raise();
    }
}

/// The language that the shared table is about to leave keeps its texts.
void LocalizationManager::DetachSharedTable() {
    // Going from "en" to "es", the entry "en" gets a copy here, and the shared table is later
    // entered under "es".
    auto* entry = m_locales.Find(m_localization->Language());
    if (entry != nullptr && *entry == m_localization) {
        *entry = std::make_shared<Localization>(*m_localization);
    }
}

bool LocalizationManager::Fill(Localization& table, const std::string& language) {
    table.Clear();
    table.SetLanguage(language);
    // A downloaded file takes the place of all packaged ones; they are not merged.
    const std::optional<std::string> downloaded = FindDownloadedFile(language);
    const std::vector<std::string> files = downloaded ? std::vector{*downloaded} : PackagedFiles(language);
    if (files.empty() || !std::ranges::all_of(files, [&](const std::string& file) { return ReadTexts(file, table); })) {
        // Reading stops at the first file that fails, so texts of earlier files may already be in
        // the table.
        table.Clear();
        // A downloaded file that cannot be read is handed on for removal, so that a later load can
        // use the packaged texts.
        if (downloaded) {
            IO::FileUtils::HandOnRemoval(*downloaded);
        }
        return false;
    }
    // The labels lie outside the table, so filling a table for another language must not touch
    // them.
    if (language == m_currentLanguage) {
        SetTimeLabels(table);
    }
    return true;
}

void LocalizationManager::SetTimeLabels(const Localization& table) const {
    Utils::TimeUtils::Labels() = {table.Get(TimeTids.DayIdentifier), table.Get(TimeTids.DaysIdentifier),
                                  table.Get(TimeTids.HourIdentifier), table.Get(TimeTids.MinIdentifier),
                                  table.Get(TimeTids.SecIdentifier)};
}

std::string LocalizationManager::Format(std::string_view pattern, std::string_view language) const {
    // The environment is asked for only when IsRuntime() holds; otherwise the production entry is
    // used.
    return Location.Format(pattern, language,
                           IsRuntime() ? m_backendEnvironment->GetEnvironment().Type
                                       : Base::EnvironmentType::Production);
}

std::vector<std::string> LocalizationManager::PackagedFiles(const std::string& language) const {
    const Host::Resources& resources = Host::GetResources();
    const std::string base = m_bundleDir + "/" + language;
    std::vector<std::string> paths = resources.List(base);
    // The language's own file goes first, so texts in the listed files replace its texts for the
    // same key.
    paths.insert(paths.begin(), base);

    std::vector<std::string> files;
    for (const std::string& path : paths) {
        if (const auto file = resources.FindFile(path + JsonExtension)) {
            files.push_back(file->string());
        }
    }
    return files;
}

std::string LocalizationManager::CachePrefix(const std::string& language) const {
    return m_cachePath + "/" + Format(FilePrefixFormat, language);
}

std::optional<std::string> LocalizationManager::FindDownloadedFile(const std::string& language) const {
    const std::string prefix = CachePrefix(language);
    for (const std::string& file :
         IO::FileUtils::GetFilesInDirectory(m_cachePath).value_or(std::vector<std::string>())) {
        // Whole paths are compared, and the first match is taken. The extension may be in
        // capitals.
        if (file.starts_with(prefix) && Support::ToLower(file).ends_with(JsonExtension)) {
            return file;
        }
    }
    return std::nullopt;
}

ILocalizationManager::ByLanguage<bool> LocalizationManager::LanguagesInBundle() const {
    ByLanguage<bool> present;
    // The keys are languages after fallback, so "gl" appears as "es" under the default rules.
    for (const std::string& language : m_downloadableLanguages) {
        present.Set(language, !PackagedFiles(language).empty());
    }
    return present;
}

ILocalizationManager::ByLanguage<bool> LocalizationManager::LanguagesInCache() const {
    ByLanguage<bool> present;
    for (const std::string& language : m_downloadableLanguages) {
        present.Set(language, FindDownloadedFile(language).has_value());
    }
    return present;
}

void LocalizationManager::OnGameWasLoaded() {
    // Only the first event starts a refresh. From then on m_running makes language changes
    // download as well.
    if (!std::exchange(m_running, true)) {
        RefreshCurrentLanguage();
    }
}

void LocalizationManager::RefreshCurrentLanguage() {
    // Loads the language that is current when the download ends, which may differ from the one
    // requested here. The load follows a failed or unneeded download too.
    DownloadLocalization(m_currentLanguage, [this] { LoadCurrentLanguage(); });
}

void LocalizationManager::DownloadSupportedLanguages(std::function<void()> finish) {
    Utils::StepCallbackBuilder steps([this, finish = std::move(finish)] {
        for (const std::string& language : m_downloadableLanguages) {
            const auto table = std::make_shared<Localization>();
            // Languages that already have a table keep it. One whose texts cannot be read gets no
            // entry.
            if (!m_locales.Contains(language) && Fill(*table, language)) {
                m_locales.Set(language, table);
            }
        }
        if (finish) {
            finish();
        }
    });
    for (const std::string& language : m_downloadableLanguages) {
        DownloadLocalization(language, steps.Add());
    }
    // Comes after the last Add, because a step can finish before DownloadLocalization returns, for
    // example when no server is set.
    steps.Ready();
}

void LocalizationManager::DownloadLocalization(const std::string& language, std::function<void()> finish) {
    if (language.empty() || Location.Server.empty() || !m_httpClient) {
        finish();
        return;
    }
    Network::HttpRequest request(Location.Server + Format(LocationData::UrlFormat, language));
    const std::string tag = TagOfFile(FindDownloadedFile(language).value_or(""));
    // Lets the server answer 304 without a body when the texts are unchanged. Outside the runtime
    // the tag is left out, so that the full texts come for the copy in the packaged folder.
    if (!tag.empty() && IsRuntime()) {
        request.SetHeader(IfNoneMatchHeader, '"' + tag + '"');
    }
    request.SetTimeout(Timeout);
    request.SetUrlSecret(Format(LocationData::SecretKeyPlaceholder, language));
    m_httpClient->Send(
        std::move(request),
        Support::Weakly(this, [this, language, finish = std::move(finish)](const Network::HttpResponse& response) {
            try {
                // True means that the write's callback will call finish; calling it here as well
                // would run the caller's step twice.
                if (StoreDownload(language, response, finish)) {
                    return;
                }
            } catch (const Support::Exception& exception) {
                LOG_W("Localization", "Could not keep the texts of " + language + ": " + exception.what());
            }
            finish();
        }));
}

// Returns false when there is nothing to keep. Then, as after an exception, calling finish is left
// to the caller.
bool LocalizationManager::StoreDownload(const std::string& language, const Network::HttpResponse& response,
                                        const std::function<void()>& finish) const {
    if (response.StatusCode() == Network::HttpResponse::NotModified || response.HasError()) {
        return false;
    }
    const std::string tag = ToStoredTag(response.GetHeader(EtagHeader).value_or(""));
    // The tag is part of the stored file's name, so texts that come without one are not kept.
    if (tag.empty() || response.Body().empty()) {
        return false;
    }
    // The download takes the place of the texts kept so far, so one cut short is not kept.
    const std::string_view text(reinterpret_cast<const char*>(response.Body().data()), response.Body().size());
    if (const auto problem = Attributes::WholeDocumentProblem(text)) {
        throw Support::FormatException("the download is not whole: " + *problem);
    }
    if (!IsRuntime()) {
        const std::string bundlePath = IO::PathsManager::Combine(IO::PathsManager::StreamingAssetsPath(), m_bundleDir);
        IO::FileUtils::WriteAllBytes(bundlePath + "/" + language + JsonExtension, response.Body());
    }
    // Written off the frame's thread. The texts kept so far go once the new ones are on the disk, and they are used
    // from then on.
    const std::optional<std::string> oldFile = FindDownloadedFile(language);
    const std::string newFile = CachePrefix(language) + tag + JsonExtension;
    // The write gets its own copy of the text, since the view points into the response.
    IO::FileUtils::HandOnWrite(
        newFile, std::string(text),
        Support::Weakly(this, [language, oldFile, newFile, finish](const Host::SaveOutcome& outcome) {
            if (!outcome.Saved()) {
                LOG_W("Localization", "Could not keep the texts of " + language + ": " + outcome.failure);
            } else if (oldFile && *oldFile != newFile) {
                // Skipped when both names are equal, as for an unchanged tag, because it would
                // remove the file just written.
                IO::FileUtils::HandOnRemoval(*oldFile);
            }
            finish();
        }));
    return true;
}

} // namespace Orvane::Locale
