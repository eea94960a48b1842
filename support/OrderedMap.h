/*
 * Stores entries in a linked list in insertion order and, once there are more than eight, adds a
 * hash index from each key to its list position. Smaller maps are searched by walking the list.
 * Lookups, additions and removals each pass through one helper, which keeps list and index in
 * step. For string keys the index holds views into the keys stored in the list, so an index entry
 * must go before its list node does. The set is a thin layer over the same map with an empty
 * value. Nothing here locks.
 */
#pragma once

#include "support/Exceptions.h"

#include <algorithm>
#include <initializer_list>
#include <list>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Support {

/// A hash map that iterates in insertion order. Entries never move, so only their own removal invalidates references.
template <class Key, class Value, class Hash = void>
class OrderedMap {
    using List = std::list<std::pair<const Key, Value>>;
    using KeyView = std::conditional_t<std::is_same_v<Key, std::string>, std::string_view, Key>;
    using Index = std::unordered_map<KeyView, typename List::iterator,
                                     std::conditional_t<std::is_void_v<Hash>, std::hash<KeyView>, Hash>>;

public:
    using value_type = typename List::value_type;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;

    OrderedMap() = default;
    // A repeated key replaces the earlier value but keeps the first position: {a, 1}, {b, 2}, {a,
    // 3} iterates as a = 3, b = 2.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) {
            Set(key, value);
        }
    }
    // The index cannot be copied along, since its iterators and string views refer to the other
    // map's nodes. It is built afresh from the copied list.
    OrderedMap(const OrderedMap& other) : m_entries(other.m_entries) { IndexIfLarge(); }
    OrderedMap(OrderedMap&&) noexcept = default;
    // The copy is complete before anything here changes, so a copy that throws leaves this map as
    // it was, and self-assignment works.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }

    /// The value under the key, or null.
    [[nodiscard]] Value* Find(const KeyView& key) {
        const auto entry = Locate(key);
        return entry != end() ? &entry->second : nullptr;
    }
    // Casting away const is sound because neither `Find` nor `Locate` writes to the map; the
    // result is const again.
    [[nodiscard]] const Value* Find(const KeyView& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    [[nodiscard]] bool Contains(const KeyView& key) const { return Find(key) != nullptr; }

    [[nodiscard]] Value& At(const KeyView& key) {
        if (Value* value = Find(key)) {
            return *value;
        }
        throw KeyNotFoundException("The given key was not present in the dictionary.");
    }
    [[nodiscard]] const Value& At(const KeyView& key) const { return const_cast<OrderedMap*>(this)->At(key); }

    /// The value under the key, which is added with a default value when missing.
    Value& operator[](const KeyView& key) {
        Value* value = Find(key);
        // `Value()` value-initializes, so a missing number starts at 0. Reading through this
        // operator therefore grows the map; `Find` and `At` do not.
        return value != nullptr ? *value : Append(Key(key), Value());
    }

    /// Adds or replaces. A replaced entry keeps its place.
    Value& Set(Key key, Value value) {
        Value* old = Find(key);
        // On replacement only the value is assigned. The stored key stays, because the index may
        // hold a view of it.
        return old != nullptr ? *old = std::move(value) : Append(std::move(key), std::move(value));
    }

    /// False, with nothing changed, when the key is there already.
    bool TryAdd(Key key, Value value) {
        // Both arguments arrive by value, so whatever the caller moved in is gone even when the
        // result is false.
        if (Contains(key)) {
            return false;
        }
        Append(std::move(key), std::move(value));
        return true;
    }

    void Add(Key key, Value value) {
        if (!TryAdd(std::move(key), std::move(value))) {
            throw ArgumentException("An item with the same key has already been added.");
        }
    }

    // `key` may refer to the very entry being removed: it is not used after `Locate`, and `Erase`
    // works from the iterator.
    bool Remove(const KeyView& key) {
        const auto entry = Locate(key);
        if (entry == end()) {
            return false;
        }
        Erase(entry);
        return true;
    }

    // `entry` must belong to this map and must not be `end()`. The result is the following entry,
    // so a loop can remove while it iterates.
    iterator Erase(iterator entry) {
        if (m_index) {
            // Must happen while the node still lives, because the lookup hashes and compares the
            // key stored in it.
            m_index->erase(entry->first);
        }
        // The value dies only when the map is whole again, since its destructor may look at the map.
        const auto next = std::next(entry);
        List removed;
        // Splicing relinks the node without allocating or moving the entry; it is destroyed with
        // `removed` on return.
        removed.splice(removed.end(), m_entries, entry);
        return next;
    }

    void Clear() {
        // The index is dropped and the list emptied before any value is destroyed, so a value's
        // destructor that looks at the map finds it empty. This also returns the map to walking,
        // which removing entries one by one does not.
        m_index.reset();
        List removed;
        removed.swap(m_entries);
    }

private:
    /// Up to this size a walk is faster than hashing.
    static constexpr std::size_t kSmall = 8;

    // Gives `end()` for a missing key. The walk compares with `==` while the index also hashes, so
    // keys that are equal must have equal hashes, or results would change once the map grows past
    // eight.
    iterator Locate(const KeyView& key) {
        if (!m_index) {
            return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; });
        }
        const auto found = m_index->find(key);
        return found != m_index->end() ? found->second : end();
    }

    // The caller must have checked that the key is absent. A duplicate would enter the list a
    // second time, while the index would ignore it.
    Value& Append(Key key, Value value) {
        const auto entry = m_entries.emplace(end(), std::move(key), std::move(value));
        if (m_index) {
            // The index key is taken from the stored entry, not from the parameter: a view of the
            // parameter would dangle after the return.
            m_index->emplace(entry->first, entry);
        } else {
            IndexIfLarge();
        }
        return entry->second;
    }

    void IndexIfLarge() {
        // Eight entries are still walked; the ninth builds the index, which covers that new entry
        // too because it is already in the list.
        if (size() > kSmall) {
            m_index = std::make_unique<Index>();
            for (auto entry = begin(); entry != end(); ++entry) {
                m_index->emplace(entry->first, entry);
            }
        }
    }

    // Declared before the index, so it is destroyed after it and the views in the index do not
    // outlive their keys.
    List m_entries;
    // Null while the map is walked. Once built, it stays when the map shrinks, until `Clear` or an
    // assignment.
    std::unique_ptr<Index> m_index;
};

/// A hash set that iterates in insertion order.
template <class Key, class Hash = void>
class OrderedSet {
    struct Nothing {};
    using Map = OrderedMap<Key, Nothing, Hash>;

public:
    using value_type = Key;

    // Inherits position and comparison from the map's iterator but shows only the key, and only as
    // const: changing a key in place would leave the index with an outdated hash.
    class const_iterator : public Map::const_iterator {
        using Base = typename Map::const_iterator;

    public:
        using value_type = Key;
        using reference = const Key&;
        using pointer = const Key*;

        const_iterator() = default;
        explicit const_iterator(Base position) : Base(position) {}

        reference operator*() const { return Base::operator*().first; }
        pointer operator->() const { return &**this; }
        // The base operator returns a reference to the base part of this same object, so the
        // downcast is valid. The postfix forms return a separate base object and have to wrap it
        // instead.
        const_iterator& operator++() { return static_cast<const_iterator&>(Base::operator++()); }
        const_iterator& operator--() { return static_cast<const_iterator&>(Base::operator--()); }
        const_iterator operator++(int) { return const_iterator(Base::operator++(0)); }
        const_iterator operator--(int) { return const_iterator(Base::operator--(0)); }
    };

    OrderedSet() = default;
    // A repeated key is ignored and keeps its first position.
    OrderedSet(std::initializer_list<Key> keys) {
        for (const Key& key : keys) {
            Add(key);
        }
    }

    const_iterator begin() const { return const_iterator(m_map.begin()); }
    const_iterator end() const { return const_iterator(m_map.end()); }
    [[nodiscard]] std::size_t size() const { return m_map.size(); }
    [[nodiscard]] bool empty() const { return m_map.empty(); }

    [[nodiscard]] bool Contains(const Key& key) const { return m_map.Contains(key); }
    /// False when the key is there already.
    bool Add(Key key) { return m_map.TryAdd(std::move(key), {}); }
    bool Remove(const Key& key) { return m_map.Remove(key); }
    void Clear() { m_map.Clear(); }

private:
    Map m_map;
};

} // namespace Support
