/*
 * Converts texts to and from URL escapes, query strings, ISO times and UTF-16 bytes, and matches
 * wildcard patterns. One percent-encoding loop serves the escape functions, each of which passes a
 * predicate for the characters to keep, and one decoder reads the result back. Matching
 * upper-cases both sides into code points, then takes a shallow or a deep route, and both end in
 * the same backtracking matcher.
 */
#include "framework/core/utils/StringUtils.h"

#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Orvane::Utils::StringUtils {
namespace {

// ASCII digits only, whatever the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '-' || c == '.' || c == '_' ||
           c == '~';
}

std::string PercentEncode(std::string_view text, bool (*isKept)(char)) {
    std::string result;
    for (const char c : text) {
        if (isKept(c)) {
            result += c;
        } else {
            // Works on bytes, so a character outside ASCII becomes several sequences: "é" in UTF-8
            // gives "%C3%A9". The cast keeps bytes above 0x7F from being formatted as negative
            // numbers.
            result += fmt::format("%{:02X}", static_cast<std::uint8_t>(c));
        }
    }
    return result;
}

// A "=" may stay in a value because the reader splits a piece at its first "=". A "%" may not,
// since it would read as the start of an escape.
bool IsPlainInValue(char c) {
    return c != QuerySeparator && c != '%';
}

bool IsPlainInKey(char c) {
    return IsPlainInValue(c) && c != QueryAssign;
}

/// What a URL's path holds as it is: the unreserved characters, the separator, the sub-delimiters and ":" and "@".
bool IsPlainInPath(char c) {
    return IsUnreserved(c) || c == UriSeparator || std::string_view("!$&'()*+,;=:@").find(c) != std::string_view::npos;
}

/// Character by character, so that "?" still stands for one character of the original.
std::u32string UpperCased(std::string_view text) {
    std::u32string result;
    while (!text.empty()) {
        char32_t character = Support::TakeCodePoint(text);
        if (character >= 'a' && character <= 'z') {
            character -= 'a' - 'A';
        } else if (character > 0x7F) {
            std::string original;
            Support::AppendUtf8(original, character);
            const std::string upper = Support::ToUpper(original);
            std::string_view rest = upper;
            const char32_t first = Support::TakeCodePoint(rest);
            // An upper case of more than one character, as "SS" would be for "ß", would upset the
            // character count, so the original is kept instead.
            character = rest.empty() ? first : character;
        }
        result += character;
    }
    return result;
}

/// Only the latest star is ever lengthened, which keeps the time quadratic whatever the pattern.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text) {
    // `afterStar` is the pattern behind the latest star, and `afterRun` the text behind what that
    // star has taken so far. The optional tells "no star yet" from a star at the pattern's end,
    // whose rest is empty.
    std::optional<std::u32string_view> afterStar;
    std::u32string_view afterRun;
    while (!text.empty()) {
        // Tested before the literal comparison, so a star in the pattern remains a wildcard even
        // where the text has a star too.
        if (pattern.starts_with(WildcardMultiChar)) {
            pattern.remove_prefix(1);
            afterStar = pattern;
            afterRun = text;
        } else if (pattern.starts_with(WildcardOneChar) || pattern.starts_with(text.front())) {
            pattern.remove_prefix(1);
            text.remove_prefix(1);
        } else if (afterStar) {
            // On a mismatch the star takes one more character and the rest is tried again. For
            // "*AB" and "AAB", "A" fits, "B" fails against the second "A", the run grows to "A",
            // and "AB" then matches.
            afterRun.remove_prefix(1);
            pattern = *afterStar;
            text = afterRun;
        } else {
            return false;
        }
    }
    // Once the text is used up, only stars may be left, since they match nothing as well: "A*"
    // fits "A".
    return pattern.find_first_not_of(WildcardMultiChar) == std::u32string_view::npos;
}

std::ptrdiff_t CountSlashes(std::u32string_view text) {
    return std::ranges::count(text, U'/');
}

/// With as many slashes on both sides, the pattern's own use up the text's, and none is left for a wildcard.
bool ShallowMatch(std::u32string_view pattern, std::u32string_view text) {
    return CountSlashes(pattern) == CountSlashes(text) && WildcardMatch(pattern, text);
}

/// The first star takes the folders that the rest of the pattern has no slash for. Later stars cross none.
bool DeepMatch(std::u32string_view pattern, std::u32string_view text) {
    // The pattern must hold a star, which `GlobMatch` ensures by coming here only for "**".
    // Without one, the position could not be used to cut the prefixes below.
    const std::size_t star = pattern.find(WildcardMultiChar);
    // This part of the pattern has no star, so it fits only a text of its own length. Success
    // therefore proves that the text has at least `star` characters to remove.
    if (!WildcardMatch(pattern.substr(0, star), text.substr(0, star))) {
        return false;
    }
    pattern.remove_prefix(star);
    text.remove_prefix(star);
    for (auto surplus = CountSlashes(text) - CountSlashes(pattern); surplus > 0; --surplus) {
        text.remove_prefix(text.find(U'/') + 1);
    }
    return ShallowMatch(pattern, text);
}

} // namespace

std::string EscapeDataString(std::string_view text) {
    return PercentEncode(text, IsUnreserved);
}

std::string EscapeUriPath(std::string_view path) {
    return PercentEncode(path, IsPlainInPath);
}

std::string UnescapeDataString(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        std::uint8_t byte = 0;
        // The end pointer proves that both digits were hexadecimal. In "%4G" parsing stops after
        // the 4, so the percent sign is copied as it is and reading goes on one character later.
        const bool escaped = text.front() == '%' && text.size() >= 3 &&
                             std::from_chars(text.data() + 1, text.data() + 3, byte, 16).ptr == text.data() + 3;
        result += escaped ? static_cast<char>(byte) : text.front();
        text.remove_prefix(escaped ? 3 : 1);
    }
    return result;
}

std::string DictionaryToQuery(const StringMap& parameters) {
    std::vector<std::string> pieces;
    for (const auto& [key, value] : parameters) {
        pieces.push_back(PercentEncode(key, IsPlainInKey) + QueryAssign + PercentEncode(value, IsPlainInValue));
    }
    return Support::Join(pieces, std::string(1, QuerySeparator));
}

StringMap QueryToDictionary(std::string_view query) {
    StringMap parameters;
    for (const std::string& piece : Support::Split(query, QuerySeparator)) {
        // Skipping empty pieces lets a query start with a separator, as the result of
        // `GetJoinedUrlParams` does.
        if (!piece.empty()) {
            const std::string key = piece.substr(0, piece.find(QueryAssign));
            // Decoding follows splitting, so an escaped separator stays part of its text. The
            // minimum covers a piece without "=": for "flag" it gives 4, not 5, and `substr`
            // returns an empty value instead of throwing.
            parameters.Set(UnescapeDataString(key),
                           UnescapeDataString(piece.substr(std::min(key.size() + 1, piece.size()))));
        }
    }
    return parameters;
}

std::string GetJoinedUrlParams(std::span<const std::pair<std::string, std::string>> parameters) {
    std::string result;
    for (const auto& [key, value] : parameters) {
        result += QuerySeparator + key + QueryAssign + EscapeDataString(value);
    }
    return result;
}

std::string FixBaseUri(std::string_view uri) {
    return uri.empty() || uri.ends_with(UriSeparator) ? std::string(uri) : std::string(uri) + UriSeparator;
}

std::string CombineUri(std::string_view base, std::string_view relative) {
    // An empty base gets no slash, so the result is then the relative part without its leading
    // slash.
    return FixBaseUri(base).append(Support::TrimStart(relative, "/"));
}

Server ParseServer(std::string_view input) {
    const auto pieces = Support::Split(input, ServerSeparator);
    // Pieces after the second are ignored: "host:80:x" gives port 80.
    return {pieces[0], pieces.size() > 1 ? Support::Parse<int>(pieces[1]).value_or(0) : 0};
}

std::string GetIsoTimeStr(DateTime time) {
    using namespace std::chrono;
    // Rounding down, not towards zero, puts times before 1970 on their own day and keeps the time
    // of day from being negative. Fractions of a second are dropped below.
    const auto midnight = floor<days>(time);
    const year_month_day date(midnight);
    const hh_mm_ss clock(time - midnight);
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

std::string GetIsoTimeStr(std::string_view date) {
    // The digit check rules out signs, and eight digits fit an int. Zero marks bad input, because
    // month 0 fails the check below.
    const int digits = date.size() == 8 && std::ranges::all_of(date, IsDigit) ? *Support::Parse<int>(date) : 0;
    const auto day = std::chrono::year(digits / 10000) / (digits / 100 % 100) / (digits % 100);
    // 20240131 splits into 2024, 1 and 31, while 20230229 is no real day. The second test rejects
    // year 0, which the calendar type would accept.
    if (!day.ok() || digits < 10000) {
        throw Support::FormatException("String was not recognized as a valid DateTime.");
    }
    return GetIsoTimeStr(std::chrono::sys_days(day));
}

std::vector<std::uint8_t> GetBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // "A" gives 0x41, 0x00. A character that needs a surrogate pair gives four bytes.
    for (const char16_t unit : Support::ToUtf16(text)) {
        bytes.push_back(static_cast<std::uint8_t>(unit));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string GetString(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0) {
        throw Support::ArgumentException("A UTF-16 text has an even number of bytes.");
    }
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The even length checked above keeps `i + 1` within the bytes.
        units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
    }
    return Support::ToUtf8(units);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

bool Contains(std::string_view source, std::string_view search, StringComparison comparison) {
    // The culture makes no difference here: both case-sensitive modes compare the text as it is,
    // and the other two compare upper-cased copies.
    if (comparison == StringComparison::CurrentCulture || comparison == StringComparison::Ordinal) {
        return Support::ContainsText(source, search);
    }
    return UpperCased(source).find(UpperCased(search)) != std::u32string::npos;
}

bool IsWildcard(std::string_view path) {
    return Support::Contains(path, WildcardOneChar) || Support::Contains(path, WildcardMultiChar);
}

bool GlobMatch(std::string_view pattern, std::string_view text) {
    const std::u32string upperPattern = UpperCased(pattern);
    const std::u32string upperText = UpperCased(text);
    // The original pattern can be tested for "**" because upper-casing leaves stars unchanged.
    return Support::ContainsText(pattern, WildcardDeep) ? DeepMatch(upperPattern, upperText)
                                                        : ShallowMatch(upperPattern, upperText);
}

} // namespace Orvane::Utils::StringUtils
