/*
 * Trims, splits, joins, replaces, cases, compares, formats and converts UTF-8 text. The searching
 * and cutting functions work on bytes, and the trimming ones return views into the caller's text,
 * which must outlive them. Whatever depends on a language goes through ICU: text is widened by
 * ToIcu, handled as UTF-16 and brought back by FromIcu. The number formatters fall back on a plain
 * form instead of failing, while Collate throws when ICU gives it no collator.
 */
#include "support/Text.h"

#include "support/Exceptions.h"

#include <fmt/format.h>
#include <unicode/coll.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <map>
#include <memory>

namespace Support {
namespace {

icu::UnicodeString ToIcu(std::string_view text) {
    return icu::UnicodeString::fromUTF8(text);
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string result;
    text.toUTF8String(result);
    return result;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view Trim(std::string_view text, std::string_view characters) {
    return TrimEnd(TrimStart(text, characters), characters);
}

std::string_view TrimStart(std::string_view text, std::string_view characters) {
    // With nothing but trimmed characters the search gives npos, and substr throws for a start
    // past the end; the minimum turns that into an empty view.
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

std::string_view TrimEnd(std::string_view text, std::string_view characters) {
    // When nothing is to be kept, npos + 1 wraps round to 0 and the result is empty. For "ab  "
    // the last kept index is 1, so two bytes stay.
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    // The view shrinks past each separator, so "a,,b" gives "a", "" and "b", and "a," ends with an
    // empty piece from the line after the loop.
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Addresses are compared, not contents, so a later piece equal to the first still gets its
        // separator.
        if (&piece != pieces.data()) {
            result += separator;
        }
        result += piece;
    }
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // An empty `from` would be found at 0 for ever without shortening the text, so it leaves the
    // text as it is. What was put in is not searched again: "aa" for "a" in "aba" gives "aabaa".
    for (auto at = text.find(from); !from.empty() && at != std::string_view::npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

bool ContainsText(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string ToLower(std::string_view text, const std::string& language) {
    return FromIcu(ToIcu(text).toLower(icu::Locale(language.c_str())));
}

std::string ToUpper(std::string_view text, const std::string& language) {
    return FromIcu(ToIcu(text).toUpper(icu::Locale(language.c_str())));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

int Collate(std::string_view a, std::string_view b) {
    UErrorCode status = U_ZERO_ERROR;
    // Created once, by the first call. If that fails the pointer stays null, and later calls throw
    // as well.
    static const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (!collator) {
        throw InvalidOperationException("ICU has no collation data.");
    }
    return collator->compareUTF8(a, b, status);
}

std::string FormatCurrency(double amount, std::string_view currency, const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale wanted = icu::Locale::forLanguageTag(locale, status);
    const std::unique_ptr<icu::NumberFormat> format(
        U_SUCCESS(status) ? icu::NumberFormat::createCurrencyInstance(wanted, status) : nullptr);
    // The length is counted in UTF-16 units because setCurrency reads exactly three of them,
    // whatever the string holds.
    const std::u16string code = ToUtf16(currency);
    if (format && U_SUCCESS(status) && code.size() == 3) {
        format->setCurrency(code.c_str(), status);
    }
    // For a language that it has no data for, ICU falls back to the process's default locale, which differs from
    // machine to machine: such a price is written in no locale's form.
    const bool known = format && U_SUCCESS(status) &&
                       std::string_view(format->getLocale(ULOC_VALID_LOCALE, status).getLanguage()) ==
                           std::string_view(wanted.getLanguage());
    // An amount of 0.99 with "USD" then reads "0.99 USD".
    if (!known || U_FAILURE(status) || code.size() != 3) {
        return fmt::format("{:.2f} {}", amount, currency);
    }
    icu::UnicodeString text;
    return FromIcu(format->format(amount, text));
}

std::string FormatInteger(std::int64_t value, const std::string& locale) {
    // Making a format costs far more than using one, and counts on screen are written again in every frame: the format
    // of each language is made once a thread, or found to be missing once.
    thread_local std::map<std::string, std::unique_ptr<const icu::NumberFormat>, std::less<>> formats;
    auto found = formats.find(locale);
    if (found == formats.end()) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale wanted = icu::Locale::forLanguageTag(locale, status);
        std::unique_ptr<icu::NumberFormat> format(U_SUCCESS(status) ? icu::NumberFormat::createInstance(wanted, status)
                                                                    : nullptr);
        // As for a price, a language without data would be written in the machine's default locale's form.
        const bool known = format && U_SUCCESS(status) &&
                           std::string_view(format->getLocale(ULOC_VALID_LOCALE, status).getLanguage()) ==
                               std::string_view(wanted.getLanguage());
        // A null is stored for a missing language too, which is what keeps the search for it from
        // being repeated.
        found = formats.emplace(locale, known && U_SUCCESS(status) ? std::move(format) : nullptr).first;
    }
    if (!found->second) {
        return std::to_string(value);
    }
    icu::UnicodeString text;
    return FromIcu(found->second->format(static_cast<int64_t>(value), text));
}

std::u16string ToUtf16(std::string_view text) {
    const icu::UnicodeString converted = ToIcu(text);
    // The length is passed on because ICU's buffer need not end with a zero, and so that zeros
    // within the text survive.
    return {converted.getBuffer(), static_cast<std::size_t>(converted.length())};
}

std::string ToUtf8(std::u16string_view text) {
    return FromIcu(icu::UnicodeString(text.data(), static_cast<std::int32_t>(text.size())));
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    // The macro below writes without checks, so surrogates and values beyond Unicode's range must
    // be replaced first.
    if (codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) {
        codePoint = 0xFFFD;
    }
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    U8_APPEND_UNSAFE(bytes, length, codePoint);
    text.append(bytes, length);
}

char32_t TakeCodePoint(std::string_view& text) {
    // No code point takes more than U8_MAX_LENGTH bytes, and the cap lets the size of a very long
    // text fit 32 bits. Malformed bytes still move the position on, so a loop over a text ends.
    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    std::int32_t length = 0;
    UChar32 codePoint = 0;
    U8_NEXT_OR_FFFD(text.data(), length, available, codePoint);
    text.remove_prefix(length);
    return codePoint;
}

} // namespace Support
