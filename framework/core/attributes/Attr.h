#pragma once

#include "support/OrderedMap.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvane::Attributes {

enum class AttrType { VALUE, DICTIONARY, LIST };
enum class AttrValueType { EMPTY, STRING, BOOL, INT, LONG, FLOAT, DOUBLE };

/// What a value holds, in the order of `AttrValueType`.
using PlainValue = std::variant<std::monostate, std::string, bool, int, std::int64_t, float, double>;

/// How deeply trees from outside may nest.
inline constexpr int kMaxAttrDepth = 256;

class AttrValue;
class AttrDic;
class AttrList;

/// A handle to a node of the framework's data tree: a value, a dictionary or a list.
///
/// Copies of a handle, and the results of look-ups, share their node; `Clone` makes a new tree. A look-up that misses
/// or asks for the wrong kind gives an empty node that belongs to no tree, so `reply["error"]["code"].ToInt()` needs no
/// checks. A handle is never null: where "no tree" differs from the empty value, it is a `std::optional<Attr>`.
class Attr {
public:
    /// The empty value.
    Attr() = default;
    Attr(std::string text) : Attr(PlainValue(std::move(text))) {}
    Attr(std::string_view text) : Attr(std::string(text)) {}
    Attr(const char* text) : Attr(std::string(text != nullptr ? text : "")) {}
    Attr(std::nullptr_t) = delete;
    Attr(std::same_as<bool> auto flag) : Attr(PlainValue(flag)) {}
    Attr(std::floating_point auto number) : Attr(PlainValue(number)) {}
    /// An INT for the types whose every value fits one, else a LONG.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    Attr(T number)
        : Attr(PlainValue(std::conditional_t<std::is_same_v<decltype(+number), int>, int, std::int64_t>(number))) {}
    explicit Attr(PlainValue value);

    // A handle that was moved from keeps its node, and `dic["key"] = 1`, which would change nothing, does not compile.
    Attr(const Attr&) = default;
    Attr& operator=(const Attr&) & = default;

    [[nodiscard]] AttrType GetAttrType() const;
    /// EMPTY for a container too.
    [[nodiscard]] AttrValueType GetAttrValueType() const;
    [[nodiscard]] bool IsValue() const { return GetAttrType() == AttrType::VALUE; }
    [[nodiscard]] bool IsDic() const { return GetAttrType() == AttrType::DICTIONARY; }
    [[nodiscard]] bool IsList() const { return GetAttrType() == AttrType::LIST; }
    /// Whether this is the empty value. A container never is, even without children.
    [[nodiscard]] bool IsEmptyValue() const { return m_node == nullptr; }
    [[nodiscard]] static bool IsNullOrEmpty(const std::optional<Attr>& attr) { return !attr || attr->IsEmptyValue(); }

    /// The same node when it is of that kind. A list and a dictionary turn into a deep copy of the other kind, with the
    /// keys "0", "1" and so on; anything else gives a new empty node.
    [[nodiscard]] AttrValue AsValue() const;
    [[nodiscard]] AttrDic AsDic() const;
    [[nodiscard]] AttrList AsList() const;

    /// Short for `AsDic().Get(key)` and `AsList().Get(index)`.
    [[nodiscard]] Attr operator[](std::string_view key) const;
    [[nodiscard]] Attr operator[](int index) const;

    /// Every value converts to every type. A text that does not parse, and a container, give 0 or false.
    [[nodiscard]] int ToInt() const;
    [[nodiscard]] std::int64_t ToLong() const;
    [[nodiscard]] float ToFloat() const;
    [[nodiscard]] double ToDouble() const;
    [[nodiscard]] bool ToBool() const;
    /// A value's text, or a container as "{a = 1, b = [x,y]}". `AsValue().ToString()` is empty for a container.
    [[nodiscard]] std::string ToString() const;
    void AppendToStringBuilder(std::string& text) const;
    /// One of the above by type, with `std::string` for a value's text. Other numbers and enumerations are cast.
    template <class T>
    [[nodiscard]] T ToValue() const;
    [[nodiscard]] const PlainValue& Plain() const;

    [[nodiscard]] Attr Clone() const;
    [[nodiscard]] static std::optional<Attr> Copy(const std::optional<Attr>& attr);
    [[nodiscard]] bool IsSameNode(const Attr& other) const { return m_node == other.m_node; }
    /// Changes with the content, and with the order of a dictionary's keys.
    [[nodiscard]] int GetHashCode() const;

    /// Deep and strict about kinds: the INT 1 is not the LONG 1. The order of keys plays no part.
    friend bool operator==(const Attr& left, const Attr& right) { return left.Equals(right); }
    [[nodiscard]] bool Equals(const Attr& other) const;
    friend std::ostream& operator<<(std::ostream& stream, const Attr& attr);

private:
    friend class AttrValue;
    friend class AttrDic;
    friend class AttrList;
    struct Node;

    /// Null for the empty value, which nothing can change.
    std::shared_ptr<Node> m_node;
};

/// A handle that is known to be a value. A setter keeps the value's kind and converts to it.
class AttrValue : public Attr {
public:
    AttrValue() = default;
    explicit AttrValue(PlainValue value) : Attr(std::move(value)) {}
    AttrValue(const AttrValue&) = default;
    AttrValue& operator=(const AttrValue&) & = default;

    [[nodiscard]] const PlainValue& GetValue() const { return Plain(); }
    [[nodiscard]] AttrValue Clone() const { return AttrValue(Plain()); }

    void SetInt(int value) { Assign(value); }
    void SetLong(std::int64_t value) { Assign(value); }
    void SetFloat(float value) { Assign(value); }
    void SetDouble(double value) { Assign(value); }
    void SetBool(bool value) { Assign(value); }
    void SetString(std::string value) { Assign(std::move(value)); }

    /// Against a plain value the kind does not count: the text "5" and the float 5.7 both equal the integer 5.
    template <class T>
        requires std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string_view>
    bool operator==(const T& plain) const {
        return ToValue<std::conditional_t<std::is_arithmetic_v<T>, T, std::string>>() == plain;
    }

private:
    friend class Attr;

    void Assign(const PlainValue& source);
};

/// Makes a value of exactly one kind, whatever the type of the expression at hand: `AttrLong(1)`.
template <class T>
class AttrOfKind : public AttrValue {
public:
    explicit AttrOfKind(T value = {}) : AttrValue(PlainValue(std::move(value))) {}
};

using AttrEmpty = AttrOfKind<std::monostate>;
using AttrString = AttrOfKind<std::string>;
using AttrBool = AttrOfKind<bool>;
using AttrInt = AttrOfKind<int>;
using AttrLong = AttrOfKind<std::int64_t>;
using AttrFloat = AttrOfKind<float>;
using AttrDouble = AttrOfKind<double>;

/// A handle to a dictionary, which iterates in insertion order. It stores the nodes that it is given, not copies.
class AttrDic : public Attr {
public:
    using Entries = Support::OrderedMap<std::string, Attr>;

    AttrDic();
    AttrDic(std::initializer_list<std::pair<std::string_view, Attr>> entries);
    explicit AttrDic(const Support::OrderedMap<std::string, std::string>& texts);
    /// Copies deeply.
    explicit AttrDic(const Entries& entries);
    AttrDic(const AttrDic&) = default;
    AttrDic& operator=(const AttrDic&) & = default;

    [[nodiscard]] Entries::const_iterator begin() const;
    [[nodiscard]] Entries::const_iterator end() const;
    [[nodiscard]] int Count() const;
    [[nodiscard]] std::vector<std::string> Keys() const;

    [[nodiscard]] Attr Get(std::string_view key) const;
    [[nodiscard]] AttrValue GetValue(std::string_view key) const { return Get(key).AsValue(); }
    [[nodiscard]] std::optional<Attr> TryGet(std::string_view key) const;
    [[nodiscard]] bool ContainsKey(std::string_view key) const;
    [[nodiscard]] bool ContainsValue(const Attr& child) const;

    /// Adds the entry, or replaces the child in its place. Plain values convert: `Set("coins", 5)`.
    void Set(std::string_view key, const Attr& child);
    void SetValue(std::string_view key, const Attr& value) { Set(key, value); }
    bool Remove(std::string_view key);
    void Clear();

    [[nodiscard]] AttrDic Clone() const { return AttrDic(Data()); }

    template <class T>
    [[nodiscard]] Support::OrderedMap<std::string, T> ToDictionary() const {
        Support::OrderedMap<std::string, T> result;
        for (const auto& [key, child] : *this) {
            result.Set(key, child.template ToValue<T>());
        }
        return result;
    }

private:
    friend class Attr;

    explicit AttrDic(const std::shared_ptr<Node>& node) { m_node = node; }
    [[nodiscard]] Entries& Data() const;
};

/// A handle to a list. It stores the nodes that it is given, not copies. An index that a function does not allow for
/// throws `ArgumentOutOfRangeException`.
class AttrList : public Attr {
public:
    AttrList();
    AttrList(std::initializer_list<Attr> elements);
    explicit AttrList(std::span<const std::string> texts);
    /// Copies deeply.
    explicit AttrList(std::span<const Attr> elements);
    AttrList(const AttrList&) = default;
    AttrList& operator=(const AttrList&) & = default;

    [[nodiscard]] std::vector<Attr>::const_iterator begin() const;
    [[nodiscard]] std::vector<Attr>::const_iterator end() const;
    [[nodiscard]] int Count() const;

    /// While this is off, `Add`, `Set` and `Insert` refuse an element that equals one in the list.
    [[nodiscard]] bool AllowDuplicates() const;
    void SetAllowDuplicates(bool allow);

    /// The empty value at and past the end.
    [[nodiscard]] Attr Get(int index) const;
    template <class T>
    [[nodiscard]] T Get(int index) const {
        return Get(index).ToValue<T>();
    }
    [[nodiscard]] AttrValue GetValue(int index) const;
    [[nodiscard]] bool Contains(const Attr& element) const { return IndexOf(element) >= 0; }
    [[nodiscard]] int IndexOf(const Attr& element) const;

    bool Add(const Attr& element);
    bool Set(int index, const Attr& element);
    /// False for an index outside 0 to `Count`.
    bool Insert(int index, const Attr& element);
    bool AddValue(const Attr& value) { return Add(value); }
    bool SetValue(int index, const Attr& value) { return Set(index, value); }
    bool InsertValue(int index, const Attr& value) { return Insert(index, value); }
    bool Remove(const Attr& element);
    void RemoveAt(int index);
    void Clear();

    /// The copy allows duplicates.
    [[nodiscard]] AttrList Clone() const { return AttrList(std::span<const Attr>(Data())); }

    template <class T>
    [[nodiscard]] std::vector<T> ToList() const {
        std::vector<T> result;
        for (const Attr& element : *this) {
            result.push_back(element.ToValue<T>());
        }
        return result;
    }

private:
    friend class Attr;

    explicit AttrList(const std::shared_ptr<Node>& node) { m_node = node; }
    [[nodiscard]] std::vector<Attr>& Data() const;
    [[nodiscard]] bool Refuses(const Attr& element) const;
};

template <class T>
T Attr::ToValue() const {
    if constexpr (std::is_same_v<T, std::string>) {
        return AsValue().ToString();
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToBool();
    } else if constexpr (std::is_same_v<T, int>) {
        return ToInt();
    } else if constexpr (std::is_same_v<T, float>) {
        return ToFloat();
    } else if constexpr (std::is_same_v<T, double>) {
        return ToDouble();
    } else {
        return static_cast<T>(ToLong());
    }
}

/// A plain value's text: "True", "0.1", "1E+20", and nothing for the empty value.
[[nodiscard]] std::string ToText(const PlainValue& value);

} // namespace Orvane::Attributes
