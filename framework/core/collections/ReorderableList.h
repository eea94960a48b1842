#pragma once

#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <initializer_list>
#include <span>
#include <vector>

/// A list that is stored as an object around its elements. An index out of range throws.
template <class T>
class StoredList {
public:
    StoredList() = default;
    StoredList(std::initializer_list<T> items) : m_items(items) {}

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    [[nodiscard]] int Count() const { return Support::Count(m_items); }
    T& operator[](int index) { return m_items[Checked(index, Count())]; }
    const T& operator[](int index) const { return m_items[Checked(index, Count())]; }
    [[nodiscard]] std::span<const T> AsReadOnly() const { return m_items; }

    [[nodiscard]] bool Contains(const T& item) const { return Support::Contains(m_items, item); }
    [[nodiscard]] int IndexOf(const T& item) const { return Support::IndexOf(m_items, item); }
    /// The first match, or null.
    [[nodiscard]] const T* Find(auto predicate) const {
        const auto found = std::ranges::find_if(m_items, predicate);
        return found != end() ? &*found : nullptr;
    }

    void Add(T item) { m_items.push_back(std::move(item)); }
    void Insert(int index, T item) { m_items.insert(begin() + Checked(index, Count() + 1), std::move(item)); }
    bool Remove(const T& item) { return Support::RemoveFirst(m_items, item); }
    void RemoveAt(int index) { m_items.erase(begin() + Checked(index, Count())); }
    void Clear() { m_items.clear(); }

protected:
    std::vector<T> m_items;

private:
    static int Checked(int index, int limit) {
        if (index < 0 || index >= limit) {
            throw Support::ArgumentOutOfRangeException("The index lies outside the list.");
        }
        return index;
    }
};

/// A list whose order is authored. Stored as {"array": [...]}.
template <class T>
class ReorderableList : public StoredList<T> {
public:
    using StoredList<T>::StoredList;

    void Describe(auto& fields) { fields("array", this->m_items); }
};

/// A list that authors search in. Stored as {"_internal": [...]}.
template <class T>
class SearchableList : public StoredList<T> {
public:
    using StoredList<T>::StoredList;

    void Describe(auto& fields) { fields("_internal", this->m_items); }
};
