#include "host/assets/Json.h"

#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <nlohmann/json.hpp>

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
    bool number_integer(number_integer_t value) override { return Put(value); }
    bool number_unsigned(number_unsigned_t value) override { return Put(value); }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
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

Json Json::Parse(std::string_view text) {
    Builder builder;
    Outside::sax_parse(text, &builder, Outside::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
    return std::move(builder.root);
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
