#include "support/Numbers.h"

#include "support/Text.h"

#include <fmt/format.h>

#include <charconv>

namespace Support {
namespace {

std::string GeneralText(double value, int digits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return value == 0 ? "0" : fmt::format("{:.{}G}", value, digits);
}

} // namespace

std::string ToText(float value) {
    return GeneralText(value, 7);
}

std::string ToText(double value) {
    return GeneralText(value, 15);
}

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
