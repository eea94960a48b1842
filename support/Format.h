#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Support {

/// One value for `Format`.
struct FormatArgument {
    FormatArgument(std::string_view text) : value(std::string(text)) {}
    FormatArgument(std::string text) : value(std::move(text)) {}
    FormatArgument(const char* text) : value(std::string(text)) {}
    FormatArgument(char character) : value(std::string(1, character)) {}
    FormatArgument(bool flag) : value(std::string(flag ? "True" : "False")) {}
    FormatArgument(std::signed_integral auto number) : value(std::int64_t{number}) {}
    FormatArgument(std::unsigned_integral auto number) : value(std::uint64_t{number}) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}

    std::variant<std::string, std::int64_t, std::uint64_t, float, double> value;
};

[[nodiscard]] std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

/// Fills in a pattern that may come from content: "{0}", "{1,-8}", "{0:00}", "{0:0.##}", "{0:#,0}", and "{0:D2}" with
/// the letters D, F, N and X. "{{" and "}}" are braces. Throws `FormatException` for a malformed pattern or a missing
/// value.
template <class... Args>
[[nodiscard]] std::string Format(std::string_view pattern, const Args&... args) {
    return FormatList(pattern, std::array<FormatArgument, sizeof...(Args)>{FormatArgument(args)...});
}

} // namespace Support
