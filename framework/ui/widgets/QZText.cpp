/*
 * Keeps a text in step with its key, parameters, effect and the chosen language. Start fetches the
 * localization, and from then on each change ends in LocalizeText, which asks Translation for the
 * words and applies the effect.
 */
#include "framework/ui/widgets/QZText.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "host/assets/Fields.h"
#include "support/Text.h"

namespace Orvane::GUIControl {

void QZText::Describe(Host::Fields& fields) {
    Text::Describe(fields);
    fields("key", Key);
    fields("parameters", Parameters);
    fields("effect", Effect);
    fields("fallbackText", m_fallbackText);
}

void QZText::Start() {
    m_localizationManager = Dependency::Services::Resolve<Locale::ILocalizationManager>().get();
    if (!m_localizationManager) {
        throw Support::InvalidOperationException("Could not find Localization");
    }
    m_localization = m_localizationManager->GetLocalization();
    // A text that always uses the device's language has no change to follow, so it does not
    // subscribe.
    if (!m_localizationManager->UseAlwaysDeviceLanguage()) {
        m_localizationManager->Loaded().Add(this, &QZText::OnChangeLanguage);
    }
    LocalizeText();
}

void QZText::SetKey(std::string key, std::vector<std::string> parameters, TextEffect effect) {
    // Key and effect go first, because UpdateParameters localizes at once and would otherwise show
    // the old ones.
    Key = std::move(key);
    Effect = effect;
    UpdateParameters(std::move(parameters));
}

void QZText::UpdateParameters(std::vector<std::string> parameters) {
    Parameters = std::move(parameters);
    LocalizeText();
}

void QZText::Clear() {
    m_fallbackText.clear();
    Key.clear();
    SetText({});
}

void QZText::LocalizeText() {
    // Before Start both are null, so a key set early is only stored.
    if (!m_localizationManager || !m_localization) {
        return;
    }
    if (Effect == TextEffect::None) {
        SetText(Translation());
        return;
    }
    const std::string culture = m_localizationManager->SelectedCultureInfo();
    SetText(Effect == TextEffect::ToUpper ? Support::ToUpper(Translation(), culture)
                                          : Support::ToLower(Translation(), culture));
}

std::string QZText::Translation() const {
    if (Key.empty()) {
        // Without key and fallback the current text stays, so refreshing does not blank it.
        return m_fallbackText.empty() ? GetText() : m_fallbackText;
    }
    if (Parameters.empty()) {
        return m_localization->Get(Key);
    }
    return m_localization->GetWithParams(Key,
                                         std::vector<Support::FormatArgument>(Parameters.begin(), Parameters.end()));
}

} // namespace Orvane::GUIControl
