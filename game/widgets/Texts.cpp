/*
 * Turns counts and text keys into the player's language through services resolved on each call. A
 * missing service is tolerated for counts but not for translations.
 */
#include "game/widgets/Texts.h"

#include "framework/core/dependency/Services.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "framework/device/locale/Localization.h"
#include "support/Text.h"

namespace M3Core {

std::string FormatCount(std::int64_t count) {
    const auto localization = Orvane::Dependency::Services::Resolve<Orvane::Locale::ILocalizationManager>();
    const std::string language = localization ? localization->CurrentLanguage() : std::string();
    // Without a manager or a chosen language, the count is written the English way.
    return Support::FormatInteger(count, language.empty() ? "en" : language);
}

std::string TranslateList(const std::string& key, std::span<const Support::FormatArgument> parameters) {
    const auto localization = Orvane::Dependency::Services::Resolve<Orvane::Locale::Localization>();
    if (!localization) {
        throw Support::InvalidOperationException("Could not find Localization");
    }
    // Translate without arguments arrives here with an empty list and takes the plain lookup.
    return parameters.empty() ? localization->Get(key) : localization->GetWithParams(key, parameters);
}

} // namespace M3Core
