#pragma once

#include "support/OrderedMap.h"

#include <memory>
#include <ranges>

/// A view of a dictionary that it shares with its owner, whose later changes show through.
template <class Key, class Value>
class ReadOnlyDictionary {
public:
    using Dictionary = Support::OrderedMap<Key, Value>;

    explicit ReadOnlyDictionary(std::shared_ptr<const Dictionary> dictionary = std::make_shared<Dictionary>())
        : m_dictionary(std::move(dictionary)) {}

    auto begin() const { return m_dictionary->begin(); }
    auto end() const { return m_dictionary->end(); }
    [[nodiscard]] auto Keys() const { return std::views::keys(*m_dictionary); }
    [[nodiscard]] auto Values() const { return std::views::values(*m_dictionary); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_dictionary->size()); }

    /// Throws for a missing key.
    const Value& operator[](const Key& key) const { return m_dictionary->At(key); }
    /// Null for a missing key.
    [[nodiscard]] const Value* TryGetValue(const Key& key) const { return m_dictionary->Find(key); }
    [[nodiscard]] bool ContainsKey(const Key& key) const { return m_dictionary->Contains(key); }
    [[nodiscard]] bool Contains(const Key& key, const Value& value) const {
        const Value* found = TryGetValue(key);
        return found != nullptr && *found == value;
    }

    // Generic code that fills a dictionary compiles against the view, and is refused.
    void Add(const Key&, const Value&) const { RefuseWrite(); }
    void Set(const Key&, const Value&) const { RefuseWrite(); }
    bool Remove(const Key&) const { RefuseWrite(); }
    void Clear() const { RefuseWrite(); }

private:
    [[noreturn]] static void RefuseWrite() {
        throw Support::NotSupportedException("Writting is not allowed on ReadOnly Dictionary");
    }

    std::shared_ptr<const Dictionary> m_dictionary;
};
