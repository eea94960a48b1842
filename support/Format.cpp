/*
 * Builds text from a pattern with numbered items in braces. `FormatList` walks the pattern from
 * the left, copies plain characters and hands the inside of an item to `ItemText`, which picks the
 * argument and pads the text that `ValueText` makes of it. Finite numbers with a style other than
 * hexadecimal go through `ParseStyle` and `StyledNumber`. A malformed item throws, so no partial
 * text is returned.
 */
#include "support/Format.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Support {
namespace {

[[noreturn]] void ThrowMalformed() {
    throw FormatException("Input string was not in a correct format.");
}

/// Widths and digit counts are bytes, so that no pattern can ask for a huge text.
template <class Byte>
int ParseSmall(std::string_view text) {
    const auto number = Parse<Byte>(text);
    if (!number) {
        ThrowMalformed();
    }
    return *number;
}

struct NumberStyle {
    int wholeDigits = 1;
    int leastDecimals = 0;
    int mostDecimals = 0;
    bool grouped = false;
};

// The style must not be empty, as its first character is read at once; `ValueText` handles an
// empty one itself.
NumberStyle ParseStyle(std::string_view style) {
    const auto digits = [&](int fallback) {
        return style.size() > 1 ? ParseSmall<std::uint8_t>(style.substr(1)) : fallback;
    };
    switch (style.front()) {
    case 'D':
    case 'd': return {.wholeDigits = std::max(digits(1), 1)};
    case 'F':
    case 'f': return {1, digits(2), digits(2), false};
    case 'N':
    case 'n': return {1, digits(2), digits(2), true};
    default: break;
    }
    if (style.find_first_not_of("0#.,") != std::string_view::npos) {
        ThrowMalformed();
    }
    const auto point = std::min(style.find('.'), style.size());
    const auto whole = style.substr(0, point);
    const auto fraction = style.substr(std::min(point + 1, style.size()));
    // In a custom style, zeros are digits that must appear: "#,##0.0#" gives one whole digit, one
    // to two decimals and grouping.
    return {static_cast<int>(std::ranges::count(whole, '0')), static_cast<int>(std::ranges::count(fraction, '0')),
            Count(fraction), Contains(whole, ',')};
}

/// A long double holds every 64-bit integer exactly.
std::string StyledNumber(long double number, const NumberStyle& style) {
    const long double scaled = std::round(std::abs(number) * std::pow(10.0L, style.mostDecimals));
    // Padded to one digit more than the decimals, so that the split below works for small numbers:
    // 0.05 with two decimals is "005", which splits into "0" and "05".
    const std::string digits = fmt::format("{:0{}.0f}", scaled, style.mostDecimals + 1);
    std::string whole(TrimStart(std::string_view(digits).substr(0, digits.size() - style.mostDecimals), "0"));
    std::string fraction = digits.substr(digits.size() - style.mostDecimals);

    whole.insert(0, std::max(style.wholeDigits - Count(whole), 0), '0');
    // Goes from right to left, so that a comma put in does not shift the places still to come:
    // "1234567" becomes "1234,567", then "1,234,567".
    for (int at = Count(whole) - 3; style.grouped && at > 0; at -= 3) {
        whole.insert(at, 1, ',');
    }
    while (Count(fraction) > style.leastDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }
    // The sign depends on the rounded value, so -0.001 with two decimals gives "0.00" without a
    // minus.
    return (number < 0 && scaled != 0 ? "-" : "") + whole + (fraction.empty() ? "" : ".") + fraction;
}

std::string ValueText(const FormatArgument& argument, std::string_view style) {
    const auto integer = [&](std::integral auto number) {
        if (style.starts_with('X') || style.starts_with('x')) {
            const int width = style.size() > 1 ? ParseSmall<std::uint8_t>(style.substr(1)) : 1;
            // Negative numbers are shown as their 64-bit two's complement, so -1 gives sixteen f
            // digits.
            const std::string hex = fmt::format("{:0{}x}", static_cast<std::uint64_t>(number), width);
            return style.front() == 'X' ? ToUpper(hex) : hex;
        }
        return style.empty() ? std::to_string(number) : StyledNumber(number, ParseStyle(style));
    };
    const auto real = [&](std::floating_point auto number) {
        // Infinities and NaN have no digits to lay out, so they ignore the style.
        return style.empty() || !std::isfinite(number) ? ToText(number) : StyledNumber(number, ParseStyle(style));
    };
    return std::visit(Overloaded{[](const std::string& text) { return text; }, integer, real}, argument.value);
}

/// `item` is what stands between the braces: an index, then perhaps ",width" and ":style".
std::string ItemText(std::string_view item, std::span<const FormatArgument> arguments) {
    const auto colon = std::min(item.find(':'), item.size());
    // Capped at the colon, so that a comma inside the style, as in "0:#,0", does not start a
    // width.
    const auto comma = std::min(item.find(','), colon);
    const int index = ParseSmall<std::uint8_t>(item.substr(0, comma));
    if (index >= Count(arguments)) {
        ThrowMalformed();
    }
    const int width = comma < colon ? ParseSmall<std::int8_t>(item.substr(comma + 1, colon - comma - 1)) : 0;
    const std::string text = ValueText(arguments[index], item.substr(std::min(colon + 1, item.size())));
    const std::string padding(std::max(std::abs(width) - Count(text), 0), ' ');
    // A positive width aligns right, a negative one left; longer text is never cut.
    return width > 0 ? padding + text : text + padding;
}

} // namespace

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
    std::string result;
    while (!pattern.empty()) {
        std::size_t taken = 1;
        // Doubled braces are tested before items, so "{{0}}" gives the text "{0}".
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern.front();
            taken = 2;
        } else if (pattern.front() == '{' && Contains(pattern, '}')) {
            taken = pattern.find('}') + 1;
            result += ItemText(pattern.substr(1, taken - 2), arguments);
        } else if (pattern.front() == '{' || pattern.front() == '}') {
            ThrowMalformed();
        } else {
            result += pattern.front();
        }
        pattern.remove_prefix(taken);
    }
    return result;
}

} // namespace Support
