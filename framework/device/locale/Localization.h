#pragma once

#include "support/Format.h"
#include "support/Object.h"
#include "support/OrderedMap.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Orvane::Base {
class Error;
}

namespace Orvane::Locale {

/// The texts of one language, by key.
class Localization : public virtual Support::Object {
public:
    static constexpr std::string_view DefaultFormat = "{0}<{1}>";

    /// For a missing key: the default text, or without one the key.
    [[nodiscard]] std::string Get(const std::string& key, std::optional<std::string> defaultText = {}) const;
    /// What to tell the player about an error.
    [[nodiscard]] std::string Get(const Base::Error& error, std::optional<std::string> defaultText = {}) const;
    /// Fills in "{0}", "{1}" and so on. A malformed text is returned as it is.
    [[nodiscard]] std::string GetWithParams(const std::string& key,
                                            std::span<const Support::FormatArgument> parameters) const;

    void Set(std::string key, std::string text) { m_strings.Set(std::move(key), std::move(text)); }
    void Add(const Localization& other);
    [[nodiscard]] bool ContainsKey(const std::string& key) const { return m_strings.Contains(key); }
    void Clear() { m_strings.Clear(); }
    [[nodiscard]] const Support::OrderedMap<std::string, std::string>& Strings() const { return m_strings; }

    [[nodiscard]] const std::string& Language() const { return m_language; }
    void SetLanguage(std::string language) { m_language = std::move(language); }
    /// Makes missing keys show as "en<key>". Release builds never do.
    [[nodiscard]] bool ShowKeysOnDevMode() const { return m_showKeysOnDevMode; }
    void SetShowKeysOnDevMode(bool show);

    [[nodiscard]] std::string ToString() const;

private:
    [[nodiscard]] std::string GetDefault(const std::string& key, std::optional<std::string> defaultText) const;

    Support::OrderedMap<std::string, std::string> m_strings;
    std::string m_language;
    bool m_showKeysOnDevMode = false;
};

} // namespace Orvane::Locale
