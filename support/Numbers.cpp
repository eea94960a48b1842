/*
 * Turns floating-point numbers into short text and reads numbers back from text, keeping no state
 * between calls. A run of number characters goes to the integer path or to the decimal path,
 * depending on whether it holds a point or an exponent. The decimal path tries three readings in a
 * fixed order: a plain parse, then underflow to zero, then a wider type for values just above the
 * largest double. The last step relies on the second having already taken the numbers that are too
 * small.
 */
#include "support/Numbers.h"

#include "support/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Support {
namespace {

// NaN and the infinities get fixed words because the "G" format would write them in its own
// spelling. The test against 0 also catches negative zero, which is written "0" and so loses its
// sign.
std::string GeneralText(double value, int digits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value == 0 ? "0" : fmt::format("{:.{}G}", value, digits);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The power of ten of a well-formed number's first significant digit: 2 for "-123.4", -3 for "0.01e-1". An exponent of
/// any length saturates rather than overflowing.
std::int64_t DecimalOrder(std::string_view number) {
    constexpr std::int64_t kSaturated = 1'000'000'000'000;
    number.remove_prefix(number.starts_with('-') ? 1 : 0);
    const auto mantissaEnd = std::ranges::find_if_not(number, [](char c) { return IsDigit(c) || c == '.'; });
    // For "0.01e-1" the mantissa is "0.01", with its point at 1 and its first significant digit at
    // 3, which gives 1 - 3 = -2. The exponent -1 makes that -3. For "123.4" the digit stands
    // before the point, so one more is taken off: 3 - 0 - 1 = 2.
    const std::string_view mantissa(number.begin(), mantissaEnd);
    number.remove_prefix(mantissa.size());
    // Without a point, the search gives `npos`, and the minimum puts the point after the last
    // digit.
    const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
    const auto first = static_cast<std::int64_t>(std::min(mantissa.find_first_of("123456789"), mantissa.size()));
    std::int64_t exponent = 0;
    for (const char c : number) {
        exponent = IsDigit(c) ? std::min(exponent * 10 + (c - '0'), kSaturated) : exponent;
    }
    return point - first - (first < point ? 1 : 0) +
           (number.find('-') != std::string_view::npos ? -exponent : exponent);
}

/// The digits as one decimal number, negative when the last sign is "-": from -2^63 to 2^63 - 1, the range of a
/// signed 64-bit number, and out of range beyond, which would otherwise wrap into another number.
NumberToken ReadWhole(std::string_view run) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 63;
    std::uint64_t magnitude = 0;
    bool negative = false;
    bool beyond = false;
    for (const char c : run) {
        if (IsDigit(c)) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Asks before multiplying whether `magnitude * 10 + digit` would pass the unsigned
            // limit. The flag stays set, so the wrapped magnitude that may follow is not used.
            beyond |= magnitude > (kLargest - digit) / 10;
            magnitude = magnitude * 10 + digit;
        } else {
            // A later sign overrides an earlier one, wherever it stands: "-+5" gives 5 and "1-2"
            // gives -12.
            negative = c == '-';
        }
    }
    if (beyond || magnitude > (negative ? kMostNegative : kMostNegative - 1)) {
        return {.kind = NumberToken::Kind::OutOfRange};
    }
    // The negation is done unsigned because 2^63 has no positive signed counterpart; the cast then
    // yields -2^63.
    return {.kind = NumberToken::Kind::Whole, .whole = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude)};
}

NumberToken ReadReal(std::string_view run) {
    using enum NumberToken::Kind;
    if (const auto number = Parse<double>(run)) {
        return {.kind = Real, .real = *number};
    }
    if (const auto zero = UnderflowToZero(run)) {
        return {.kind = Real, .real = *zero};
    }
    // Fifteen digits round the largest double up and out of range, and what we write must stay readable.
    constexpr long double kLargestWritten = 1.79769313486232E+308L;
    constexpr long double kLargest = std::numeric_limits<double>::max();
    // `from_chars` takes no leading "+", so it is cut off here. "+-1.5" keeps its plus and is
    // rejected, where cutting it would let "-1.5" through.
    std::string_view unsigned_ = run;
    unsigned_.remove_prefix(run.starts_with('+') && !run.starts_with("+-") ? 1 : 0);
    long double wide = 0;
    const auto [stop, error] = std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), wide);
    if (stop != unsigned_.data() + unsigned_.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range)) {
        return {.kind = NotANumber};
    }
    // An out-of-range error can only mean too large here, since numbers that are too small have
    // returned above. "1.8E+308" fits a wider long double but exceeds the written limit, so it is
    // not finite either.
    if (error != std::errc() || std::abs(wide) > kLargestWritten) {
        return {.kind = NotFinite};
    }
    // "1.79769313486232E+308", the text that `ToText` writes for the largest double, lies slightly
    // above that double. It is clamped back to it and flagged.
    return {.kind = Real, .real = static_cast<double>(std::clamp(wide, -kLargest, kLargest)), .pastLargest = true};
}

} // namespace

NumberToken ReadNumberToken(std::string_view text) {
    using enum NumberToken::Kind;
    if (std::ranges::find(kNotFiniteWords, text) != std::end(kNotFiniteWords)) {
        return {.kind = NotFinite};
    }
    // The empty text needs its own test: `all_of` holds for it, and `ReadWhole` would return 0.
    if (text.empty() || !std::ranges::all_of(text, IsNumberCharacter)) {
        return {.kind = NotANumber};
    }
    return text.find_first_of(".eE") == std::string_view::npos ? ReadWhole(text) : ReadReal(text);
}

std::optional<double> UnderflowToZero(std::string_view number) {
    number.remove_prefix(number.starts_with('+') && !number.starts_with("+-") ? 1 : 0);
    double ignored = 0;
    const auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), ignored);
    // `from_chars` reports the same error for too large and too small, so the order of magnitude
    // decides: "1e400" has order 400 and gives nothing, "1e-400" has order -400 and gives zero.
    // `DecimalOrder` comes last because it expects a well-formed number, which the first two tests
    // establish.
    if (error != std::errc::result_out_of_range || stop != number.data() + number.size() || DecimalOrder(number) >= 0) {
        return std::nullopt;
    }
    // Zero keeps the number's sign, as IEEE rounding does.
    return number.starts_with('-') ? -0.0 : 0.0;
}

// The float widens to a double exactly, and seven digits hide the tail this exposes: 0.1f is about
// 0.100000001 and prints as "0.1". Some floats need nine digits, so the text may read back as a
// neighbour.
std::string ToText(float value) {
    return GeneralText(value, 7);
}

std::string ToText(double value) {
    return GeneralText(value, 15);
}

// Trailing characters, overflow and underflow all give nothing, as does "-1" for an unsigned type.
// For `float` and `double`, `from_chars` also accepts words such as "inf" and "nan" in either
// case, so a result need not be finite.
template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

// The template's body is visible only in this source file, so callers elsewhere can link only
// against the types instantiated here. A new number type needs its own line.
template std::optional<std::int8_t> Parse(std::string_view);
template std::optional<std::uint8_t> Parse(std::string_view);
template std::optional<std::int16_t> Parse(std::string_view);
template std::optional<std::uint16_t> Parse(std::string_view);
template std::optional<std::int32_t> Parse(std::string_view);
template std::optional<std::uint32_t> Parse(std::string_view);
template std::optional<std::int64_t> Parse(std::string_view);
template std::optional<std::uint64_t> Parse(std::string_view);
template std::optional<float> Parse(std::string_view);
template std::optional<double> Parse(std::string_view);

} // namespace Support
