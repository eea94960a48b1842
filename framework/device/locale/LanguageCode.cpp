/*
 * Ties each language value to its text code and turns such a code into a culture name. CultureOf
 * looks up the value of a code, maps it to a culture and, for values without one, builds a name
 * from the device's language and region.
 */
#include "framework/device/locale/LanguageCode.h"

#include "framework/device/locale/LocalizationManager.h"
#include "host/platform/Platform.h"

namespace Orvane::Locale {

using enum LanguageCode;

// The code "zh" stands for two values here, so a code does not always lead back to a single value.
// Going from a value to its code is unambiguous.
std::span<const Utils::EnumDescription<LanguageCode>> EnumDescriptions(LanguageCode) {
    // Static, because the returned span points into it after the call.
    static constexpr Utils::EnumDescription<LanguageCode> descriptions[] = {
        {EnglishIdentifier, "en"},
        {SpanishIdentifier, "es"},
        {GermanIdentifier, "de"},
        {FrenchIdentifier, "fr"},
        {TurkishIdentifier, "tr"},
        {ItalianIdentifier, "it"},
        {PortugueseIdentifier, "pt"},
        {RussianIdentifier, "ru"},
        {JapaneseIdentifier, "ja"},
        {KoreanIdentifier, "ko"},
        {BrasilianIdentifier, "br"},
        {GalicianIdentifier, "gl"},
        {BasqueIdentifier, "eu"},
        {CatalanIdentifier, "ca"},
        {SimplifiedChineseIdentifier, "zh-Hans"},
        {TraditionalChineseIdentifier, "zh-Hant"},
        {TraditionalHongKongChineseIdentifier, "zh"},
        {SimplifiedChineseIdentifierCountry, "zh-CN"},
        {TraditionalChineseIdentifierCountry, "zh-TW"},
        {TraditionalHongKongChineseIdentifierCountry, "zh-HK"},
        {SimplifiedChineseServerIdentifier, "zh"},
        {TraditionalChineseServerIdentifier, "tw"},
    };
    return descriptions;
}

std::string CultureOf(std::string_view code) {
    switch (Utils::EnumUtils::FromDescription<LanguageCode>(code)) {
    case EnglishIdentifier: return LocalizationManager::EnglishUSIdentifier;
    case SpanishIdentifier:
    // The three regional languages share the culture of Spanish.
    case GalicianIdentifier:
    case BasqueIdentifier:
    case CatalanIdentifier: return LocalizationManager::SpanishESIdentifier;
    case GermanIdentifier: return LocalizationManager::GermanDEIdentifier;
    case FrenchIdentifier: return LocalizationManager::FrenchFRIdentifier;
    case TurkishIdentifier: return LocalizationManager::TurkishTRIdentifier;
    case ItalianIdentifier: return LocalizationManager::ItalianITIdentifier;
    case PortugueseIdentifier: return LocalizationManager::PortuguesePTIdentifier;
    case RussianIdentifier: return LocalizationManager::RussianRUIdentifier;
    case JapaneseIdentifier: return LocalizationManager::JapaneseJPIdentifier;
    case KoreanIdentifier: return LocalizationManager::KoreanKRIdentifier;
    case BrasilianIdentifier: return LocalizationManager::PortugueseBRIdentifier;
    case SimplifiedChineseIdentifier:
    case TraditionalChineseIdentifier:
    case TraditionalChineseServerIdentifier: return LocalizationManager::ChineseCNIdentifier;
    // Reached by "zh", "zh-CN" and "zh-HK", among others: their values have no case above, so the
    // device decides.
    default: break;
    }
    const Host::SystemInfo& device = Host::GetPlatform().system;
    // Language "en" and region "US" give "en-US"; without a region there is no trailing hyphen.
    return device.region.empty() ? device.language : device.language + "-" + device.region;
}

} // namespace Orvane::Locale
