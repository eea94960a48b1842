#pragma once

#include "framework/core/attributes/Attr.h"
#include "host/Math.h"
#include "support/Exceptions.h"
#include "support/Text.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Values out of comma-separated text and out of attribute lists. Empty pieces between commas are skipped.
namespace M3Core::ParseUtils {

[[nodiscard]] std::vector<std::string> ParseStrings(std::string_view text);
/// These throw `FormatException` for a piece that is no number.
[[nodiscard]] std::vector<int> ParseInts(std::string_view text);
[[nodiscard]] std::vector<float> ParseFloats(std::string_view text);
/// Zero for an empty text; `ArgumentOutOfRangeException` for fewer than three numbers.
[[nodiscard]] Host::Vector3 ParseVector3(std::string_view text);
[[nodiscard]] Host::Vector3 ParseVector3(const Orvane::Attributes::AttrList& list);
[[nodiscard]] std::vector<int> ParseIntAttrList(const Orvane::Attributes::AttrList& list);
[[nodiscard]] Orvane::Attributes::AttrList ParseFloatsToAttrList(float x, float y, float z);
/// "255,128,0" is orange; the alpha is always 1.
[[nodiscard]] Host::Color ParseColor(std::string_view text);

template <class T>
[[nodiscard]] std::vector<T> ParseAttrList(const Orvane::Attributes::AttrList& list,
                                           const std::function<T(const Orvane::Attributes::Attr&)>& convert) {
    std::vector<T> result;
    for (const auto& element : list) {
        result.push_back(convert(element));
    }
    return result;
}

template <class T>
[[nodiscard]] std::vector<T> ParseList(std::string_view text, const std::function<T(const std::string&)>& convert) {
    std::vector<T> result;
    for (const auto& piece : ParseStrings(text)) {
        result.push_back(convert(piece));
    }
    return result;
}

} // namespace M3Core::ParseUtils

/// Enumerators by name, for enums that list their names in `EnumNames` ("None=-1 Up Right").
namespace M3Core::EnumUtils {

namespace Detail {
/// The value of the name that matches, in the order of the list.
[[nodiscard]] std::optional<int> Find(std::string_view names, std::string_view text, bool ignoreCase);
} // namespace Detail

/// Case is ignored. `ArgumentException` when no member has that name.
template <class T>
[[nodiscard]] T ParseEnum(std::string_view text) {
    if (const auto value = Detail::Find(EnumNames(T{}), text, true)) {
        return static_cast<T>(*value);
    }
    throw Support::ArgumentException("Requested value '" + std::string(text) + "' was not found.");
}

/// Only an exact name counts.
template <class T>
[[nodiscard]] T TryParseEnum(std::string_view text, T fallback) {
    const auto value = Detail::Find(EnumNames(T{}), text, false);
    return value ? static_cast<T>(*value) : fallback;
}

} // namespace M3Core::EnumUtils
