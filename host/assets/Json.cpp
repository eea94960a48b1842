#include "host/assets/Json.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace Host {
namespace {

using Outside = nlohmann::ordered_json;

constexpr int kMaxDepth = 200;

/// Builds a `Json` from the parser's events.
class Builder : public nlohmann::json_sax<Outside> {
public:
    Json root;

    bool null() override { return Put({}); }
    bool boolean(bool value) override { return Put(value); }
    // Each number is taken by the rule that every reader of JSON follows, from its text: the parser's own value may be
    // one that the rule refuses, such as a whole number past the signed range, or a rounded one past 64 bits.
    bool number_integer(number_integer_t value) override { return PutWhole(value); }
    bool number_unsigned(number_unsigned_t value) override { return PutWhole(value); }
    bool number_float(number_float_t, const string_t& text) override { return PutNumber(text); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::Object()); }
    bool start_array(std::size_t) override { return Open(Json::Array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        m_open.back()->As<Json::Object>()->push_back({std::move(name), {}});
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        const std::string_view message = error.what();
        throw Support::FormatException(std::string(message.substr(message.find("] ") + 2)));
    }

private:
    Json& NextPlace() {
        if (m_open.empty()) {
            return root;
        }
        auto* items = m_open.back()->As<Json::Array>();
        return items != nullptr ? items->emplace_back() : m_open.back()->As<Json::Object>()->back().value;
    }

    bool Put(Json value) {
        NextPlace() = std::move(value);
        return true;
    }

    /// A strict JSON integer's text is the digits of its value.
    template <class Whole>
    bool PutWhole(Whole value) {
        std::array<char, 24> digits{};
        const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        return PutNumber(std::string_view(digits.data(), end));
    }

    bool PutNumber(std::string_view text) {
        using enum Support::NumberToken::Kind;
        const Support::NumberToken number = Support::ReadNumberToken(text);
        switch (number.kind) {
        case Whole: return Put(number.whole);
        case Real: return Put(number.real);
        case OutOfRange:
        case NotFinite: return Put(std::string(text));
        case NotANumber: break;
        }
        throw Support::FormatException("invalid number " + std::string(text));
    }

    bool Open(Json container) {
        if (m_open.size() == kMaxDepth) {
            throw Support::FormatException("the JSON is nested too deeply");
        }
        m_open.push_back(&(NextPlace() = std::move(container)));
        return true;
    }

    bool Close() {
        m_open.pop_back();
        return true;
    }

    std::vector<Json*> m_open;
};

std::string ScalarText(const Outside& value) {
    return value.dump(-1, ' ', false, Outside::error_handler_t::replace);
}

bool Replaces(const Json& patch, const Json& base) {
    const Json* type = patch.Find("$type");
    const Json* baseType = base.Find("$type");
    return patch.Find("$extends") != nullptr ||
           (type != nullptr && baseType != nullptr && type->ToString() != baseType->ToString());
}

/// The text of a number to put where a run of number characters stood, when the parser cannot read the run as the
/// rule for numbers takes it: the string of its text for one that no value holds ("1e400", "NaN", "Infinity"), so that
/// its member reads as one of the wrong kind and the rest as it was, or the exact text of the largest double for the
/// text that fifteen digits give it. Nothing where the run stays as it is.
std::optional<std::string> Rewritten(std::string_view run) {
    const Support::NumberToken number = Support::ReadNumberToken(run);
    if (number.IsHeldAsText()) {
        return "\"" + std::string(run) + "\"";
    }
    return number.pastLargest ? std::optional(fmt::format("{}", number.real)) : std::nullopt;
}

/// The text with each number that the parser cannot read as the rule for numbers takes it rewritten (`Rewritten`).
/// Strings and comments are left as they are. Nothing when nothing is rewritten.
std::optional<std::string> RewriteNumbersThatTheParserRefuses(std::string_view text) {
    std::string rewritten;
    rewritten.reserve(text.size());
    bool changed = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        std::size_t length = 1;
        std::optional<std::string> replacement;
        if (rest.front() == '"') {
            for (; length < rest.size() && rest[length] != '"'; ++length) {
                length += rest[length] == '\\' ? 1 : 0;
            }
            length = std::min(length + 1, rest.size());
        } else if (rest.starts_with("//")) {
            length = std::min(rest.find('\n'), rest.size());
        } else if (rest.starts_with("/*")) {
            const std::size_t end = rest.find("*/", 2);
            length = end == std::string_view::npos ? rest.size() : end + 2;
        } else if (const std::string_view word = Support::NotFiniteWordAtStart(rest); !word.empty()) {
            length = word.size();
            replacement = Rewritten(word);
        } else if (rest.front() == '-' || (rest.front() >= '0' && rest.front() <= '9')) {
            length =
                static_cast<std::size_t>(std::ranges::find_if_not(rest, Support::IsNumberCharacter) - rest.begin());
            replacement = Rewritten(rest.substr(0, length));
        }
        changed |= replacement.has_value();
        rewritten += replacement ? *replacement : std::string(rest.substr(0, length));
        i += length;
    }
    return changed ? std::optional(std::move(rewritten)) : std::nullopt;
}

Json ParseWith(std::string_view text) {
    Builder builder;
    Outside::sax_parse(text, &builder, Outside::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    return std::move(builder.root);
}

} // namespace

Json::Json() = default;
Json::Json(bool value) : m_value(value) {}
Json::Json(std::int64_t value) : m_value(value) {}
Json::Json(double value) : m_value(value) {}
Json::Json(std::string value) : m_value(std::move(value)) {}
Json::Json(Array value) : m_value(std::move(value)) {}
Json::Json(Object value) : m_value(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json::~Json() = default;

Json::Json(std::uint64_t value) : m_value(value) {
    if (std::in_range<std::int64_t>(value)) {
        m_value = static_cast<std::int64_t>(value);
    }
}

Json& Json::operator=(Json other) noexcept {
    m_value = std::move(other.m_value);
    return *this;
}

// Read again only when it fails, so that whole text is read once.
Json Json::Parse(std::string_view text) {
    try {
        return ParseWith(text);
    } catch (const Support::FormatException&) {
        const std::optional<std::string> rewritten = RewriteNumbersThatTheParserRefuses(text);
        if (!rewritten) {
            throw;
        }
        return ParseWith(*rewritten);
    }
}

std::string Json::ToString() const {
    const auto array = [](const Array& items) {
        std::string text = "[";
        for (const Json& item : items) {
            text += (text.size() > 1 ? "," : "") + item.ToString();
        }
        return text + "]";
    };
    const auto object = [](const Object& members) {
        std::string text = "{";
        for (const auto& [key, value] : members) {
            text += (text.size() > 1 ? "," : "") + ScalarText(key) + ":" + value.ToString();
        }
        return text + "}";
    };
    const auto null = [](std::monostate) { return std::string("null"); };
    return std::visit(Support::Overloaded{array, object, null, [](const auto& value) { return ScalarText(value); }},
                      m_value);
}

const Json* Json::Find(std::string_view key) const {
    return const_cast<Json*>(this)->Find(key);
}

Json* Json::Find(std::string_view key) {
    auto* members = As<Object>();
    if (members == nullptr) {
        return nullptr;
    }
    const auto member = std::ranges::find(*members, key, &Member::key);
    return member != members->end() ? &member->value : nullptr;
}

Json& Json::operator[](std::string_view key) {
    if (Json* value = Find(key)) {
        return *value;
    }
    if (As<Object>() == nullptr) {
        m_value = Object();
    }
    return As<Object>()->emplace_back(Member{std::string(key), {}}).value;
}

Json Json::Take(std::string_view key) {
    Json* member = Find(key);
    if (member == nullptr) {
        return {};
    }
    Json value = std::move(*member);
    std::erase_if(*As<Object>(), [key](const Member& other) { return other.key == key; });
    return value;
}

void Json::Merge(const Json& patch) {
    if (As<Object>() == nullptr || patch.As<Object>() == nullptr || Replaces(patch, *this)) {
        *this = patch;
        return;
    }
    for (const auto& [key, value] : *patch.As<Object>()) {
        if (value.IsNull()) {
            Take(key);
        } else {
            (*this)[key].Merge(value);
        }
    }
}

} // namespace Host
