/*
 * Turns text into numbers, vectors, colours and enum values. The number lists go through
 * `ParseList`, which splits with `ParseStrings` and converts each piece with `Number`; the text
 * forms of the vector and colour parsers then pick values by position through `At`. A malformed
 * piece or a missing value ends in an exception, whereas an unknown enum name comes back as an
 * empty optional for the caller to judge.
 */
#include "game/widgets/ParseUtils.h"

#include "support/Numbers.h"

namespace M3Core::ParseUtils {
namespace {

template <class T>
T Number(const std::string& piece) {
    const auto value = Support::Parse<T>(piece);
    if (!value) {
        throw Support::FormatException("Input string was not in a correct format: " + piece);
    }
    return *value;
}

template <class T>
const T& At(const std::vector<T>& values, std::size_t index) {
    if (index >= values.size()) {
        throw Support::ArgumentOutOfRangeException("Index was out of range.");
    }
    return values[index];
}

} // namespace

std::vector<std::string> ParseStrings(std::string_view text) {
    std::vector<std::string> pieces = Support::Split(text, ',');
    // Dropping an empty piece moves the later ones forward: "1,,2" gives two pieces, with the 2 at
    // index 1.
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    return pieces;
}

std::vector<int> ParseInts(std::string_view text) {
    return ParseList<int>(text, &Number<int>);
}

std::vector<float> ParseFloats(std::string_view text) {
    return ParseList<float>(text, &Number<float>);
}

Host::Vector3 ParseVector3(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    // Numbers after the third are ignored, but they are still parsed and so must be valid.
    const auto values = ParseFloats(text);
    return {At(values, 0), At(values, 1), At(values, 2)};
}

Host::Vector3 ParseVector3(const Orvane::Attributes::AttrList& list) {
    return {list.Get(0).ToFloat(), list.Get(1).ToFloat(), list.Get(2).ToFloat()};
}

std::vector<int> ParseIntAttrList(const Orvane::Attributes::AttrList& list) {
    return list.ToList<int>();
}

Orvane::Attributes::AttrList ParseFloatsToAttrList(float x, float y, float z) {
    using Orvane::Attributes::AttrFloat;
    return {AttrFloat(x), AttrFloat(y), AttrFloat(z)};
}

Host::Color ParseColor(std::string_view text) {
    // An empty text throws here, unlike in `ParseVector3`, as `At` finds no first value.
    // Components are not clamped: 510 becomes 2.0.
    const auto values = ParseInts(text);
    return {At(values, 0) / 255.0f, At(values, 1) / 255.0f, At(values, 2) / 255.0f, 1};
}

} // namespace M3Core::ParseUtils

namespace M3Core::EnumUtils::Detail {

std::optional<int> Find(std::string_view names, std::string_view text, bool ignoreCase) {
    int value = 0;
    for (const std::string& entry : Support::Split(names, ' ')) {
        std::string_view name = entry;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            // An explicit value restarts the count for the names after it: "None=-1 Up Right"
            // gives -1, 0 and 1. A value that does not parse leaves the count as it was.
            value = Support::Parse<int>(name.substr(equals + 1)).value_or(value);
            name = name.substr(0, equals);
        }
        if (ignoreCase ? Support::EqualsIgnoreCase(name, text) : name == text) {
            return value;
        }
        ++value;
    }
    return std::nullopt;
}

} // namespace M3Core::EnumUtils::Detail
