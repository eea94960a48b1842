#pragma once

#include "framework/device/locale/Localization.h"
#include "support/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Locale {

/// Chooses the player's language and keeps its translations loaded. Languages are codes such as "es".
class ILocalizationManager : public virtual Support::Object {
public:
    template <class T>
    using ByLanguage = Support::OrderedMap<std::string, T>;

    /// The stored choice is then neither read nor written.
    [[nodiscard]] virtual bool UseAlwaysDeviceLanguage() const = 0;
    [[nodiscard]] virtual const ByLanguage<std::string>& ConfiguredFallbackLanguages() const = 0;
    [[nodiscard]] virtual const std::vector<std::string>& SupportedLanguages() const = 0;

    /// The one that is loaded.
    [[nodiscard]] virtual std::string CurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(const std::string& language) = 0;
    /// The one that was asked for, before fallbacks.
    [[nodiscard]] virtual std::string SelectedLanguage() const = 0;
    /// Culture names, such as "en-US".
    [[nodiscard]] virtual std::string CurrentCultureInfo() const = 0;
    [[nodiscard]] virtual std::string SelectedCultureInfo() const = 0;

    /// Always the same table; loading a language refills it.
    [[nodiscard]] virtual std::shared_ptr<Localization> GetLocalization() const = 0;
    [[nodiscard]] virtual const ByLanguage<std::shared_ptr<Localization>>& Locales() const = 0;

    /// After each load of the current language.
    [[nodiscard]] virtual Support::Event<>& Loaded() = 0;
    [[nodiscard]] virtual Support::Event<>& LoadFailed() = 0;

    /// Whether each downloadable language has a packaged file, and a downloaded one.
    [[nodiscard]] virtual ByLanguage<bool> LanguagesInBundle() const = 0;
    [[nodiscard]] virtual ByLanguage<bool> LanguagesInCache() const = 0;
    [[nodiscard]] virtual std::optional<std::string> GetFallback(const std::string& language) const = 0;
    virtual void DownloadSupportedLanguages(std::function<void()> finish) = 0;
};

} // namespace Orvane::Locale
