#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Host {

/// A strict JSON value that keeps the order of members and exact 64-bit integers: the form of content and of fields.
class Json {
public:
    struct Member;
    using Array = std::vector<Json>;
    using Object = std::vector<Member>;

    Json();
    Json(bool value);
    Json(std::int64_t value);
    Json(std::uint64_t value);
    Json(int value) : Json(std::int64_t{value}) {}
    Json(double value);
    Json(std::string value);
    Json(const char* value) : Json(std::string(value)) {}
    Json(Array value);
    Json(Object value);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(Json) noexcept;
    ~Json();

    /// Comments are allowed. Numbers are taken as `Support::ReadNumberToken` takes them, so one that no value holds (a
    /// whole number outside the signed 64-bit range, one beyond a double's range, "NaN", "Infinity") reads as the
    /// string of its text, a member of the wrong kind. Throws `Support::FormatException` with the line and column.
    [[nodiscard]] static Json Parse(std::string_view text);
    /// Compact text.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] bool IsNull() const { return m_value.index() == 0; }

    /// Null unless the value is of that kind. Only an integer beyond the signed range that code gives is
    /// `std::uint64_t`; text never reads as one.
    template <class Kind>
    [[nodiscard]] const Kind* As() const {
        return std::get_if<Kind>(&m_value);
    }
    template <class Kind>
    [[nodiscard]] Kind* As() {
        return std::get_if<Kind>(&m_value);
    }

    /// Null when this is no object or has no such member.
    [[nodiscard]] const Json* Find(std::string_view key) const;
    [[nodiscard]] Json* Find(std::string_view key);
    /// The member, added as null when missing. Anything but an object first becomes an empty one.
    Json& operator[](std::string_view key);
    /// Removes a member and returns it; null when there was none.
    Json Take(std::string_view key);

    /// Lays `patch` over this: objects merge member by member, a null member removes, anything else replaces.
    /// An object that names another "$type" or an "$extends" of its own replaces too.
    void Merge(const Json& patch);

private:
    std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> m_value;
};

struct Json::Member {
    std::string key;
    Json value;
};

} // namespace Host
