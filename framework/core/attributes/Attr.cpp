/*
 * Implements a tree of plain values, dictionaries and lists, whose handles point to shared nodes.
 * A change made through one handle shows in the others on the same node, and cloning is what
 * separates them. Conversions visit the plain value, while text, hash and equality walk down the
 * tree. An empty value has no node, but a dictionary or list is given one by its constructors.
 */
#include "framework/core/attributes/Attr.h"

#include "framework/core/utils/CryptographyUtils.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <algorithm>
#include <ostream>

namespace Orvane::Attributes {
namespace {

using Support::Overloaded;

// The flag lies in the node beside the items, so all handles to one list obey the same setting.
struct Elements {
    std::vector<Attr> items;
    bool allowDuplicates = true;
};

template <class Number>
Number ParseNumber(std::string text) {
    if constexpr (std::floating_point<Number>) {
        // Commas group the digits before the decimal point.
        const auto wholeEnd = text.begin() + std::min(text.find_first_of(".eE"), text.size());
        // "1,234.5" becomes "1234.5": the point at index 5 ends the range that is searched for
        // commas. Without a point or exponent the whole text is searched.
        text.erase(std::remove(text.begin(), wholeEnd, ','), wholeEnd);
    }
    // Text that does not parse counts as 0, so callers cannot tell it from a real zero.
    return Support::Parse<Number>(text).value_or(0);
}

template <class Number>
Number ToNumber(const PlainValue& value) {
    return std::visit(Overloaded{[](std::monostate) { return Number{}; },
                                 [](const std::string& text) { return ParseNumber<Number>(text); },
                                 []<class Source>(Source number) -> Number {
                                     if constexpr (std::floating_point<Source> && std::integral<Number>) {
                                         // A plain cast of a floating-point number that is out of
                                         // the integer's range is undefined behaviour in C++.
                                         return Support::Truncate<Number>(number);
                                     } else {
                                         return static_cast<Number>(number);
                                     }
                                 }},
                      value);
}

/// What a BOOL stores. It is more willing than `ToBool`: "yes" and 0.5 are true.
bool ToStoredBool(const PlainValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        const std::string_view word = Support::Trim(*text);
        return !word.empty() && word != "0" && !Support::EqualsIgnoreCase(word, "false");
    }
    return ToNumber<double>(value) != 0;
}

/// Every bit counts: a change that the hash misses is progress that is never sent to the server.
int HashBytes(std::string_view bytes) {
    const std::uint64_t hash = std::hash<std::string_view>()(bytes);
    // Folds the upper half into the lower, so that the cast does not simply drop those bits.
    // `std::hash` promises equal results only within one run of the program, and the hashes built
    // on it here promise no more.
    return static_cast<int>(hash ^ (hash >> 32));
}

int HashPlain(const PlainValue& value) {
    return std::visit(Overloaded{[](std::monostate) { return 0; },
                                 [](const std::string& text) { return HashBytes(text); },
                                 []<class Number>(Number number) {
                                     // 0.0 and -0.0 compare equal but differ in their bytes, so
                                     // both are hashed as the same zero.
                                     const Number oneZero = number == Number{} ? Number{} : number;
                                     return HashBytes({reinterpret_cast<const char*>(&oneZero), sizeof oneZero});
                                 }},
                      value);
}

void CheckIndex(bool valid) {
    if (!valid) {
        throw Support::ArgumentOutOfRangeException("Index was out of range.");
    }
}

} // namespace

struct Attr::Node {
    /// In the order of `AttrType`.
    std::variant<PlainValue, AttrDic::Entries, Elements> content;
};

// The bool case must stay beside the integral one, which would otherwise take a bool and write "1"
// for true. An empty value gives an empty text.
std::string ToText(const PlainValue& value) {
    return std::visit(Overloaded{[](std::monostate) { return std::string(); },
                                 [](const std::string& text) { return text; },
                                 [](bool flag) { return std::string(flag ? "True" : "False"); },
                                 [](std::integral auto number) { return std::to_string(number); },
                                 [](std::floating_point auto number) { return Support::ToText(number); }},
                      value);
}

Attr::Attr(PlainValue value) {
    if (!std::holds_alternative<std::monostate>(value)) {
        m_node = std::make_shared<Node>(std::move(value));
    }
}

AttrType Attr::GetAttrType() const {
    // The position in the variant is the type, so reordering `Node::content` or `AttrType` alone
    // would turn lists into dictionaries or the like. The same bond holds between `PlainValue` and
    // `AttrValueType` below.
    return m_node ? static_cast<AttrType>(m_node->content.index()) : AttrType::VALUE;
}

AttrValueType Attr::GetAttrValueType() const {
    return static_cast<AttrValueType>(Plain().index());
}

// Returns a reference, so containers and empty values need a lasting object to refer to. Through
// it, a number asked of a dictionary or list comes out as 0.
const PlainValue& Attr::Plain() const {
    static constinit const PlainValue nothing;
    return m_node && IsValue() ? std::get<PlainValue>(m_node->content) : nothing;
}

// The result shares the node, so `Assign` on it changes this value too. A dictionary or list gives
// an empty value.
AttrValue Attr::AsValue() const {
    AttrValue value;
    if (IsValue()) {
        value.m_node = m_node;
    }
    return value;
}

// A dictionary comes back as a handle to the same node, and writes to it reach this object. A list
// is converted to a new dictionary of clones keyed by position, so [a,b] gives {0 = a, 1 = b} and
// writes stay in the copy. A plain value gives an empty dictionary.
AttrDic Attr::AsDic() const {
    if (IsDic()) {
        return AttrDic(m_node);
    }
    AttrDic dic;
    if (IsList()) {
        for (const Attr& element : AsList()) {
            dic.Set(std::to_string(dic.Count()), element.Clone());
        }
    }
    return dic;
}

AttrList Attr::AsList() const {
    if (IsList()) {
        return AttrList(m_node);
    }
    AttrList list;
    if (IsDic()) {
        for (const auto& [key, child] : AsDic()) {
            list.Add(child.Clone());
        }
    }
    return list;
}

Attr Attr::operator[](std::string_view key) const {
    return IsValue() ? Attr() : AsDic().Get(key);
}

// Works on a dictionary by position, through a list of clones. A negative index throws, even on a
// plain value, while one past the end gives an empty `Attr`.
Attr Attr::operator[](int index) const {
    return AsList().Get(index);
}

int Attr::ToInt() const {
    return ToNumber<int>(Plain());
}

std::int64_t Attr::ToLong() const {
    return ToNumber<std::int64_t>(Plain());
}

float Attr::ToFloat() const {
    return ToNumber<float>(Plain());
}

double Attr::ToDouble() const {
    return ToNumber<double>(Plain());
}

// Of texts only "true" counts, in any case, so "1" is false. Numbers are cut to whole ones first,
// which makes 0.5 false as well.
bool Attr::ToBool() const {
    const auto* text = std::get_if<std::string>(&Plain());
    return text != nullptr ? Support::EqualsIgnoreCase(Support::Trim(*text), "true") : ToLong() != 0;
}

std::string Attr::ToString() const {
    std::string text;
    AppendToStringBuilder(text);
    return text;
}

// For reading, not for parsing back: texts get no quotes, as in {a = 1, b = [2,3]}. The separator
// starts out empty and is exchanged on first use, so none precedes the first child.
void Attr::AppendToStringBuilder(std::string& text) const {
    std::string_view separator;
    if (IsDic()) {
        text += '{';
        for (const auto& [key, child] : AsDic()) {
            text.append(std::exchange(separator, ", ")).append(key).append(" = ");
            child.AppendToStringBuilder(text);
        }
        text += '}';
    } else if (IsList()) {
        text += '[';
        for (const Attr& element : AsList()) {
            text += std::exchange(separator, ",");
            element.AppendToStringBuilder(text);
        }
        text += ']';
    } else {
        text += ToText(Plain());
    }
}

Attr Attr::Clone() const {
    if (IsValue()) {
        return AsValue().Clone();
    }
    return IsDic() ? Attr(AsDic().Clone()) : Attr(AsList().Clone());
}

std::optional<Attr> Attr::Copy(const std::optional<Attr>& attr) {
    return attr ? std::optional(attr->Clone()) : std::nullopt;
}

int Attr::GetHashCode() const {
    using Utils::CryptographyUtils::HashCombine;
    int hash = 0;
    if (IsDic()) {
        for (const auto& [key, child] : AsDic()) {
            hash = HashCombine(HashCombine(hash, HashBytes(key)), child.GetHashCode());
        }
    } else if (IsList()) {
        for (const Attr& element : AsList()) {
            hash = HashCombine(hash, element.GetHashCode());
        }
    } else {
        hash = HashPlain(Plain()) ^ static_cast<int>(GetAttrValueType());
    }
    // Mixing in the type keeps empty things apart: an empty value hashes to 0, an empty dictionary
    // to 1 and an empty list to 2.
    return hash ^ static_cast<int>(GetAttrType());
}

bool Attr::Equals(const Attr& other) const {
    if (IsSameNode(other)) {
        return true;
    }
    if (GetAttrType() != other.GetAttrType()) {
        return false;
    }
    if (IsValue()) {
        // The variants must hold the same type as well as the same value, so an int 1 does not
        // equal a double 1.
        return Plain() == other.Plain();
    }
    if (IsList()) {
        return AsList().Data() == other.AsList().Data();
    }
    // The references outlive the temporary handles, because `AsDic` on a dictionary shares the
    // node that this object holds.
    const AttrDic::Entries& ours = AsDic().Data();
    const AttrDic::Entries& theirs = other.AsDic().Data();
    // Entries are looked up by key, so their order does not matter. The sizes must match first, or
    // {a = 1} would equal {a = 1, b = 2}.
    return ours.size() == theirs.size() && std::ranges::all_of(ours, [&](const auto& entry) {
               const Attr* counterpart = theirs.Find(entry.first);
               return counterpart != nullptr && entry.second.Equals(*counterpart);
           });
}

std::ostream& operator<<(std::ostream& stream, const Attr& attr) {
    return stream << attr.ToString();
}

// The stored type stays and the source is converted to it: an int given the text "7" becomes 7,
// and a text given true becomes "True". An empty value has no type to convert to and stays empty.
// The node is changed in place, so other handles to it see the new value.
void AttrValue::Assign(const PlainValue& source) {
    if (IsEmptyValue()) {
        return;
    }
    std::visit(Overloaded{[](std::monostate) {}, [&](std::string& text) { text = ToText(source); },
                          [&](bool& flag) { flag = ToStoredBool(source); },
                          [&]<class Number>(Number& number) { number = ToNumber<Number>(source); }},
               std::get<PlainValue>(m_node->content));
}

// Creates the node even for an empty dictionary, since `Data` reads it unchecked. The other
// constructors run this one first for the same reason.
AttrDic::AttrDic() {
    m_node = std::make_shared<Node>(Entries());
}

// Children are stored without cloning, and a repeated key keeps the last one. The constructor from
// `Entries` clones instead, so its dictionary is independent of the source.
AttrDic::AttrDic(std::initializer_list<std::pair<std::string_view, Attr>> entries) : AttrDic() {
    for (const auto& [key, child] : entries) {
        Set(key, child);
    }
}

AttrDic::AttrDic(const Support::OrderedMap<std::string, std::string>& texts) : AttrDic() {
    for (const auto& [key, text] : texts) {
        Set(key, text);
    }
}

AttrDic::AttrDic(const Entries& entries) : AttrDic() {
    for (const auto& [key, child] : entries) {
        Set(key, child.Clone());
    }
}

// Const applies to the handle, not to the content: even a const dictionary gives out entries that
// can be changed.
AttrDic::Entries& AttrDic::Data() const {
    return std::get<Entries>(m_node->content);
}

AttrDic::Entries::const_iterator AttrDic::begin() const {
    return Data().begin();
}

AttrDic::Entries::const_iterator AttrDic::end() const {
    return Data().end();
}

int AttrDic::Count() const {
    return Support::Count(Data());
}

// A snapshot, so the dictionary can be changed while the caller goes through the keys.
std::vector<std::string> AttrDic::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, child] : *this) {
        keys.push_back(key);
    }
    return keys;
}

// A missing key and a stored empty value look alike here; `TryGet` tells them apart.
Attr AttrDic::Get(std::string_view key) const {
    const Attr* child = Data().Find(key);
    return child != nullptr ? *child : Attr();
}

std::optional<Attr> AttrDic::TryGet(std::string_view key) const {
    const Attr* child = Data().Find(key);
    return child != nullptr ? std::optional(*child) : std::nullopt;
}

bool AttrDic::ContainsKey(std::string_view key) const {
    return Data().Contains(key);
}

bool AttrDic::ContainsValue(const Attr& child) const {
    return std::ranges::any_of(Data(), [&](const auto& entry) { return entry.second.Equals(child); });
}

void AttrDic::Set(std::string_view key, const Attr& child) {
    Data()[key] = child;
}

bool AttrDic::Remove(std::string_view key) {
    return Data().Remove(key);
}

void AttrDic::Clear() {
    Data().Clear();
}

AttrList::AttrList() {
    m_node = std::make_shared<Node>(Elements());
}

AttrList::AttrList(std::initializer_list<Attr> elements) : AttrList() {
    Data() = elements;
}

AttrList::AttrList(std::span<const std::string> texts) : AttrList() {
    // Writes past the check for duplicates, which a new list allows anyway.
    Data().assign(texts.begin(), texts.end());
}

AttrList::AttrList(std::span<const Attr> elements) : AttrList() {
    Data().reserve(elements.size());
    for (const Attr& element : elements) {
        Add(element.Clone());
    }
}

std::vector<Attr>& AttrList::Data() const {
    return std::get<Elements>(m_node->content).items;
}

// With duplicates allowed, the search through the list is skipped.
bool AttrList::Refuses(const Attr& element) const {
    return !AllowDuplicates() && Contains(element);
}

std::vector<Attr>::const_iterator AttrList::begin() const {
    return Data().begin();
}

std::vector<Attr>::const_iterator AttrList::end() const {
    return Data().end();
}

int AttrList::Count() const {
    return Support::Count(Data());
}

bool AttrList::AllowDuplicates() const {
    return std::get<Elements>(m_node->content).allowDuplicates;
}

// Applies to later additions; duplicates that are already in the list stay.
void AttrList::SetAllowDuplicates(bool allow) {
    std::get<Elements>(m_node->content).allowDuplicates = allow;
}

// Only a negative index throws here. `GetValue` checks the upper end itself and leaves the lower
// one to this method.
Attr AttrList::Get(int index) const {
    CheckIndex(index >= 0);
    return index < Count() ? Data()[index] : Attr();
}

AttrValue AttrList::GetValue(int index) const {
    CheckIndex(index < Count());
    return Get(index).AsValue();
}

int AttrList::IndexOf(const Attr& element) const {
    return Support::IndexOf(Data(), element);
}

bool AttrList::Add(const Attr& element) {
    return Insert(Count(), element);
}

// A bad index throws here, whereas `Insert` returns false for one. With duplicates forbidden, the
// element being replaced is compared as well, so setting an equal one returns false.
bool AttrList::Set(int index, const Attr& element) {
    CheckIndex(index >= 0 && index < Count());
    if (Refuses(element)) {
        return false;
    }
    Data()[index] = element;
    return true;
}

bool AttrList::Insert(int index, const Attr& element) {
    // An index equal to the count is valid and appends, which is how `Add` works.
    if (index < 0 || index > Count() || Refuses(element)) {
        return false;
    }
    Data().insert(begin() + index, element);
    return true;
}

bool AttrList::Remove(const Attr& element) {
    return Support::RemoveFirst(Data(), element);
}

void AttrList::RemoveAt(int index) {
    // Erasing at the end iterator is undefined behaviour, so unlike in `Insert` the count itself
    // is out of range.
    CheckIndex(index >= 0 && index < Count());
    Data().erase(begin() + index);
}

// Empties the items but leaves the setting for duplicates as it was.
void AttrList::Clear() {
    Data().clear();
}

} // namespace Orvane::Attributes
