#include "host/assets/Fields.h"
#include "support/Numbers.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <span>
#include <utility>

namespace Host {
namespace {

bool IsNumber(const Json& json) {
    return json.As<double>() != nullptr || json.As<std::int64_t>() != nullptr || json.As<std::uint64_t>() != nullptr;
}

/// Reads [1, 2] or {"x": 1, "y": 2}. A list may stop after `least` numbers.
template <class Number>
void ReadParts(std::initializer_list<std::pair<const char*, Number*>> parts, std::size_t least, const Json& json,
               FieldReader& reader) {
    if (json.As<Json::Object>() != nullptr) {
        Fields fields;
        for (const auto& [key, part] : parts) {
            fields(key, *part);
        }
        reader.ReadFields(fields, json);
        return;
    }
    const auto* items = json.As<Json::Array>();
    if (items == nullptr || items->size() < least || items->size() > parts.size()) {
        reader.Expected(fmt::format("a list of {} numbers", parts.size()), json);
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        reader.Read(std::to_string(i), *parts.begin()[i].second, (*items)[i]);
    }
}

template <class Number>
Json WriteParts(std::initializer_list<std::pair<const char*, Number>> parts) {
    Json json;
    for (const auto& [key, part] : parts) {
        json[key] = FieldTraits<Number>::Write(part);
    }
    return json;
}

void ReadValue(Json& value, const Json& json, FieldReader&) {
    value = json;
}

void ReadValue(bool& value, const Json& json, FieldReader& reader) {
    if (json.As<bool>() == nullptr) {
        reader.Expected("true or false", json);
    }
    value = *json.As<bool>();
}

/// A whole number past the signed range reads as its text, as every reader of JSON takes it; only an unsigned member
/// holds it, from its digits. Another text, one of a number within the signed range included, is no number here.
std::optional<std::uint64_t> UpperHalf(const Json& json) {
    if (const auto* large = json.As<std::uint64_t>()) {
        return *large;
    }
    const auto* text = json.As<std::string>();
    if (text == nullptr) {
        return std::nullopt;
    }
    // Digits alone, without a sign or blanks.
    std::uint64_t digits = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, digits);
    const bool whole = error == std::errc() && stop == end;
    return whole && !std::in_range<std::int64_t>(digits) ? std::optional(digits) : std::nullopt;
}

void ReadValue(std::uint64_t& value, const Json& json, FieldReader& reader) {
    const auto large = UpperHalf(json);
    value = large ? *large : reader.ReadInteger(json, 0, std::numeric_limits<std::int64_t>::max());
}

void ReadValue(double& value, const Json& json, FieldReader& reader) {
    if (const auto* real = json.As<double>()) {
        value = *real;
    } else if (const auto* whole = json.As<std::int64_t>()) {
        value = static_cast<double>(*whole);
    } else if (const auto* large = json.As<std::uint64_t>()) {
        value = static_cast<double>(*large);
    } else if (reader.IsContent() || !json.IsNull()) {
        // A document holds null where a number was not finite.
        reader.Expected("a number", json);
    }
}

void ReadValue(float& value, const Json& json, FieldReader& reader) {
    double wide = value;
    ReadValue(wide, json, reader);
    constexpr double kLargest = std::numeric_limits<float>::max();
    value = static_cast<float>(std::clamp(wide, -kLargest, kLargest));
}

// Every reader of JSON takes a number that no value holds as its text, so such a text is that number, which no text
// holds either: a text member would otherwise take it where every other member refuses it.
void ReadValue(std::string& value, const Json& json, FieldReader& reader) {
    const auto* text = json.As<std::string>();
    if (text == nullptr ? !json.IsNull() : Support::ReadNumberToken(*text).IsHeldAsText()) {
        reader.Expected("a text", json);
    }
    value = text != nullptr ? *text : "";
}

// One number stands for all parts of a vector.
template <int Length, class Number>
void ReadValue(glm::vec<Length, Number>& v, const Json& json, FieldReader& reader) {
    if (IsNumber(json)) {
        FieldTraits<Number>::Read(v.x, json, reader);
        v = glm::vec<Length, Number>(v.x);
    } else if constexpr (Length == 2) {
        ReadParts<Number>({{"x", &v.x}, {"y", &v.y}}, 2, json, reader);
    } else if constexpr (Length == 3) {
        ReadParts<Number>({{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, 2, json, reader);
    } else {
        ReadParts<Number>({{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}}, 4, json, reader);
    }
}

// Content gives a turn about z, or three angles.
void ReadValue(Quaternion& q, const Json& json, FieldReader& reader) {
    Vector3 degrees;
    if (json.As<Json::Object>() != nullptr) {
        ReadParts<float>({{"x", &q.x}, {"y", &q.y}, {"z", &q.z}, {"w", &q.w}}, 4, json, reader);
        return;
    }
    if (IsNumber(json)) {
        ReadValue(degrees.z, json, reader);
    } else {
        ReadValue(degrees, json, reader);
    }
    q = FromEuler(degrees);
}

void ReadValue(Color& c, const Json& json, FieldReader& reader) {
    if (json.As<std::string>() == nullptr) {
        ReadParts<float>({{"r", &c.r}, {"g", &c.g}, {"b", &c.b}, {"a", &c.a}}, 3, json, reader);
    } else if (const auto color = Color::FromHex(*json.As<std::string>())) {
        c = *color;
    } else {
        reader.Expected("\"#rrggbb\" or \"#rrggbbaa\"", json);
    }
}

void ReadValue(Rect& r, const Json& json, FieldReader& reader) {
    ReadParts<float>({{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}}, 4, json, reader);
}

template <class T>
Json WriteValue(const T& value) {
    return value;
}

// The shortest text that gives the float back: 0.1, not 0.10000000149.
Json WriteValue(float value) {
    return Support::Parse<double>(fmt::format("{}", value)).value_or(0);
}

template <int Length, class Number>
Json WriteValue(const glm::vec<Length, Number>& v) {
    Json json;
    for (int i = 0; i < Length; ++i) {
        json[std::string(1, "xyzw"[i])] = WriteValue(v[i]);
    }
    return json;
}

Json WriteValue(const Quaternion& q) {
    return WriteValue(Vector4(q.x, q.y, q.z, q.w));
}

Json WriteValue(const Color& c) {
    return WriteParts<float>({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
}

Json WriteValue(const Rect& r) {
    return WriteParts<float>({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

} // namespace

namespace Detail {

template <class T>
void PlainTraits<T>::Read(T& value, const Json& json, FieldReader& reader) {
    ReadValue(value, json, reader);
}

template <class T>
Json PlainTraits<T>::Write(const T& value) {
    return WriteValue(value);
}

template struct PlainTraits<bool>;
template struct PlainTraits<std::uint64_t>;
template struct PlainTraits<float>;
template struct PlainTraits<double>;
template struct PlainTraits<std::string>;
template struct PlainTraits<Vector2>;
template struct PlainTraits<Vector3>;
template struct PlainTraits<Vector4>;
template struct PlainTraits<Vector2Int>;
template struct PlainTraits<Quaternion>;
template struct PlainTraits<Color>;
template struct PlainTraits<Rect>;
template struct PlainTraits<Json>;

} // namespace Detail
} // namespace Host
