#pragma once

#include "host/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Locale {
class ILocalizationManager;
class Localization;
} // namespace Orvane::Locale

namespace Orvane::GUIControl {

/// Shows the translation of a key, and follows changes of language. What is set before it starts shows when it does.
class QZText : public Host::Text {
public:
    enum class TextEffect { None, ToLower, ToUpper };
    friend std::string_view EnumNames(TextEffect) { return "None ToLower ToUpper"; }

    /// Empty for a text that is not translated.
    std::string Key;
    std::vector<std::string> Parameters;
    TextEffect Effect = TextEffect::None;

    void SetKey(std::string key, TextEffect effect = TextEffect::None) { SetKey(std::move(key), {}, effect); }
    void SetKey(std::string key, std::vector<std::string> parameters, TextEffect effect);
    void UpdateParameters(std::vector<std::string> parameters);
    void Clear();
    void Refresh() { LocalizeText(); }

    void Describe(Host::Fields& fields) override;
    void Start() override;

private:
    void OnChangeLanguage() { LocalizeText(); }
    void LocalizeText();
    [[nodiscard]] std::string Translation() const;

    /// Shown when there is no key.
    std::string m_fallbackText;
    Host::Ref<Locale::ILocalizationManager> m_localizationManager;
    std::shared_ptr<Locale::Localization> m_localization;
};

} // namespace Orvane::GUIControl
