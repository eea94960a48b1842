#pragma once

#include <string_view>

namespace Orvane::Utils {

/// An enumeration gets descriptions from a function `EnumDescriptions(E)` beside it, which returns a range of these in
/// the order of declaration.
template <class Enum>
struct EnumDescription {
    Enum value;
    std::string_view text;
};

namespace EnumUtils {

template <class Enum>
[[nodiscard]] std::string_view GetDescription(Enum value, std::string_view defaultText = {}) {
    for (const auto& description : EnumDescriptions(value)) {
        if (description.value == value) {
            return description.text;
        }
    }
    return defaultText;
}

/// The first value with exactly this description, or else the zero value.
template <class Enum>
[[nodiscard]] Enum FromDescription(std::string_view text) {
    for (const auto& description : EnumDescriptions(Enum())) {
        if (description.text == text) {
            return description.value;
        }
    }
    return Enum();
}

} // namespace EnumUtils
} // namespace Orvane::Utils
