/*
 * Looks texts up by key and decides what to show when a key is missing. Lookups by key, by error
 * and with parameters share one fallback, GetDefault, which shows the key in a marked form while
 * that is switched on and otherwise uses the caller's default or the key.
 */
#include "framework/device/locale/Localization.h"

#include "framework/core/base/DebugUtils.h"
#include "framework/core/base/Error.h"
#include "framework/core/base/Log.h"

namespace Orvane::Locale {

std::string Localization::Get(const std::string& key, std::optional<std::string> defaultText) const {
    const std::string* text = m_strings.Find(key);
    return text != nullptr ? *text : GetDefault(key, std::move(defaultText));
}

std::string Localization::Get(const Base::Error& error, std::optional<std::string> defaultText) const {
    // A translation of the error's key wins. Next comes the error's own message, but not while
    // keys are shown, so that a missing translation stays visible.
    const std::string& key = error.ClientLocalize();
    if (!key.empty() && ContainsKey(key)) {
        return m_strings.At(key);
    }
    if (!m_showKeysOnDevMode && !error.ClientMsg().empty()) {
        return error.ClientMsg();
    }
    return GetDefault(key, std::move(defaultText));
}

std::string Localization::GetDefault(const std::string& key, std::optional<std::string> defaultText) const {
    // With language "es" and key "ok" this gives "es<ok>". An empty key goes on to the default
    // text.
    if (m_showKeysOnDevMode && !key.empty()) {
        return Support::Format(DefaultFormat, m_language, key);
    }
    return std::move(defaultText).value_or(key);
}

std::string Localization::GetWithParams(const std::string& key,
                                        std::span<const Support::FormatArgument> parameters) const {
    const std::string pattern = Get(key);
    try {
        return Support::FormatList(pattern, parameters);
    } catch (const Support::FormatException& exception) {
        // A translator's slip must not break the screen that shows the text.
        LOG_W("Localization", "The text of " + key + " is malformed: " + exception.what());
        return pattern;
    }
}

std::string Localization::ToString() const {
    return Support::Format("Orvane.Locale.Localization ({0} elements)", static_cast<int>(m_strings.size()));
}

void Localization::Add(const Localization& other) {
    // Texts of the other table win for keys that both have; the language stays as it is.
    for (const auto& [key, text] : other.m_strings) {
        Set(key, text);
    }
}

void Localization::SetShowKeysOnDevMode(bool show) {
    m_showKeysOnDevMode = show && Base::DebugUtils::IsDebugBuild();
}

} // namespace Orvane::Locale
