/*
 * Maps types to one-byte codes and codes to entries, in two separate tables. Lookups go from type
 * to code and then to entry, and either step can come up empty. Derived registries fill both
 * tables through `Set`.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace Orvane::IO {

/// The one-byte codes of a typed serializer or parser, and its entry for each. A subtype does not inherit a code.
template <class Entry>
class TypeCodes {
public:
    /// The type keeps its code.
    template <class K>
    void Unregister() {
        // Only the entry goes, so `FindCode` still answers while `FindEntry` gives null.
        if (const auto code = FindCode<K>()) {
            m_entries.erase(*code);
        }
    }

    [[nodiscard]] std::optional<std::uint8_t> FindCode(std::type_index type) const {
        const auto found = m_codes.find(type);
        return found != m_codes.end() ? std::optional(found->second) : std::nullopt;
    }

    template <class K>
    [[nodiscard]] std::optional<std::uint8_t> FindCode() const {
        return FindCode(typeid(K));
    }

    // A polymorphic object is looked up by its dynamic type. `std::type_info` is itself
    // polymorphic and is excluded so that a `typeid` result reaches the `type_index` overload.
    template <class Object>
        requires std::is_polymorphic_v<Object> && (!std::is_same_v<Object, std::type_info>)
    [[nodiscard]] std::optional<std::uint8_t> FindCode(const Object& obj) const {
        return FindCode(typeid(obj));
    }

protected:
    using EntryMap = std::map<std::uint8_t, Entry>;

    void Set(std::type_index type, std::uint8_t code, Entry entry) {
        m_codes.insert_or_assign(type, code);
        // Another type registered earlier under this code still maps to it and now finds the new
        // entry.
        m_entries.insert_or_assign(code, std::move(entry));
    }

    [[nodiscard]] const Entry* FindEntry(std::optional<std::uint8_t> code) const {
        const auto found = code ? m_entries.find(*code) : m_entries.end();
        // The pointer holds until the entry is erased, as map nodes do not move.
        return found != m_entries.end() ? &found->second : nullptr;
    }

    [[nodiscard]] const EntryMap& Entries() const { return m_entries; }

private:
    std::unordered_map<std::type_index, std::uint8_t> m_codes;
    EntryMap m_entries;
};

} // namespace Orvane::IO
