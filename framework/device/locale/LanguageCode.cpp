#include "framework/device/locale/LanguageCode.h"

#include "host/platform/Platform.h"

namespace Orvane::Locale {

using enum LanguageCode;

std::span<const Utils::EnumDescription<LanguageCode>> EnumDescriptions(LanguageCode) {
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
    case EnglishIdentifier: return "en-US";
    case SpanishIdentifier:
    case GalicianIdentifier:
    case BasqueIdentifier:
    case CatalanIdentifier: return "es-ES";
    case GermanIdentifier: return "de-DE";
    case FrenchIdentifier: return "fr-FR";
    case TurkishIdentifier: return "tr-TR";
    case ItalianIdentifier: return "it-IT";
    case PortugueseIdentifier: return "pt-PT";
    case RussianIdentifier: return "ru-RU";
    case JapaneseIdentifier: return "ja-JP";
    case KoreanIdentifier: return "ko-KR";
    case BrasilianIdentifier: return "pt-BR";
    case SimplifiedChineseIdentifier:
    case TraditionalChineseIdentifier:
    case TraditionalChineseServerIdentifier: return "zh-CN";
    default: break;
    }
    const Host::SystemInfo& device = Host::GetPlatform().system;
    return device.region.empty() ? device.language : device.language + "-" + device.region;
}

} // namespace Orvane::Locale
