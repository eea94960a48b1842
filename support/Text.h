#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// All texts of the project are UTF-8.
namespace Support {

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

[[nodiscard]] std::string_view Trim(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view TrimStart(std::string_view text, std::string_view characters = kWhiteSpace);
[[nodiscard]] std::string_view TrimEnd(std::string_view text, std::string_view characters = kWhiteSpace);

/// Keeps empty pieces, so the result is never empty.
[[nodiscard]] std::vector<std::string> Split(std::string_view text, char separator);
[[nodiscard]] std::string Join(std::span<const std::string> pieces, std::string_view separator);
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
[[nodiscard]] bool ContainsText(std::string_view text, std::string_view part);

/// Casing by the rules of a language such as "tr"; without one, by the rules that hold everywhere.
[[nodiscard]] std::string ToLower(std::string_view text, const std::string& language = {});
[[nodiscard]] std::string ToUpper(std::string_view text, const std::string& language = {});
/// Ignores the case of ASCII letters only, as protocols do.
[[nodiscard]] bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Dictionary order: negative, zero or positive.
[[nodiscard]] int Collate(std::string_view a, std::string_view b);
/// A price as a locale writes it ("en": "$0.99", "es": "0,99 US$"), for an ISO 4217 currency code such as "USD".
/// A language that ICU has no data for, or a code that is not three letters, gives the amount with the code after it.
[[nodiscard]] std::string FormatCurrency(double amount, std::string_view currency, const std::string& locale);
/// A whole number as a locale writes it, with its digits grouped ("en": "20,000", "es": "20.000"). A language that ICU
/// has no data for gives the plain digits.
[[nodiscard]] std::string FormatInteger(std::int64_t value, const std::string& locale);

/// Malformed input becomes U+FFFD in all conversions.
[[nodiscard]] std::u16string ToUtf16(std::string_view text);
[[nodiscard]] std::string ToUtf8(std::u16string_view text);
void AppendUtf8(std::string& text, char32_t codePoint);
/// Takes the first code point off a text that is not empty.
char32_t TakeCodePoint(std::string_view& text);

} // namespace Support
