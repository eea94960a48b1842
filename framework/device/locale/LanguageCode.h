#pragma once

#include "framework/core/collections/EnumUtils.h"

#include <span>
#include <string>
#include <string_view>

namespace Orvane::Locale {

/// The description of a value is its code, which is what files, servers and the stored choice use.
enum class LanguageCode {
    EnglishIdentifier,
    SpanishIdentifier,
    GermanIdentifier,
    FrenchIdentifier,
    TurkishIdentifier,
    ItalianIdentifier,
    PortugueseIdentifier,
    RussianIdentifier,
    JapaneseIdentifier,
    KoreanIdentifier,
    BrasilianIdentifier,
    GalicianIdentifier,
    BasqueIdentifier,
    CatalanIdentifier,
    SimplifiedChineseIdentifier,
    TraditionalChineseIdentifier,
    TraditionalHongKongChineseIdentifier,
    SimplifiedChineseIdentifierCountry,
    TraditionalChineseIdentifierCountry,
    TraditionalHongKongChineseIdentifierCountry,
    SimplifiedChineseServerIdentifier,
    TraditionalChineseServerIdentifier,
};

[[nodiscard]] std::span<const Utils::EnumDescription<LanguageCode>> EnumDescriptions(LanguageCode);
/// Content names a language by its code.
[[nodiscard]] inline std::string_view EnumNames(LanguageCode) {
    return "en es de fr tr it pt ru ja ko br gl eu ca zh-Hans zh-Hant zh zh-CN zh-TW zh-HK tw=21";
}

/// Such as "pt-BR" for "br". A code that is not known counts as English.
[[nodiscard]] std::string CultureOf(std::string_view code);

} // namespace Orvane::Locale
