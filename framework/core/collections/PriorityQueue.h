#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <typeinfo>
#include <utility>

namespace Orvane::Utils {

/// Turns an ordering round.
template <class Less = std::less<>>
struct ReverseComparer {
    Less less;

    bool operator()(const auto& x, const auto& y) const { return less(y, x); }
};

/// The equality and the hash of a container that is keyed by pointers. All objects of one type share a hash.
struct ReferenceComparer {
    bool operator()(const auto& x, const auto& y) const { return x == y; }
    std::size_t operator()(const auto& object) const {
        const auto& target = *object;
        return typeid(target).hash_code();
    }
};

/// Values come out from the highest priority down, and within a priority in the order they were added.
/// It must not change while it is walked: whoever runs its values walks a copy.
template <class Priority, class Value, class Less = std::less<>>
class PriorityQueue {
public:
    using LevelMap = std::map<Priority, std::deque<Value>, ReverseComparer<Less>>;
    class Iterator;

    PriorityQueue() = default;
    explicit PriorityQueue(Less less) : m_levels(ReverseComparer<Less>{std::move(less)}) {}

    void Add(const Priority& priority, Value value) { m_levels[priority].push_back(std::move(value)); }
    void Enqueue(const Priority& priority, Value value) { Add(priority, std::move(value)); }

    /// Takes the first value out; a default value when there is none.
    Value Dequeue() {
        for (auto& [priority, values] : m_levels) {
            if (!values.empty()) {
                Value first = std::move(values.front());
                values.pop_front();
                return first;
            }
        }
        return Value();
    }

    /// Removes every occurrence under every priority. Takes a copy, so that an element may be passed.
    bool Remove(Value value) {
        bool found = false;
        for (auto& [priority, values] : m_levels) {
            found |= std::erase(values, value) > 0;
        }
        return found;
    }

    [[nodiscard]] int Count() const { return static_cast<int>(std::distance(begin(), end())); }
    void Clear() { m_levels.clear(); }
    void Dispose() { Clear(); }

    /// Every priority used since the last `Clear`, highest first, including those whose values are gone.
    [[nodiscard]] const LevelMap& Levels() const { return m_levels; }

    Iterator begin() const { return Iterator(m_levels.begin(), m_levels.end()); }
    Iterator end() const { return Iterator(m_levels.end(), m_levels.end()); }

private:
    LevelMap m_levels;
};

template <class Priority, class Value, class Less>
class PriorityQueue<Priority, Value, Less>::Iterator {
    using Level = typename LevelMap::const_iterator;

public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(Level level, Level end) : m_level(level), m_end(end) { SkipSpentLevels(); }

    const Value& operator*() const { return m_level->second[m_index]; }
    bool operator==(const Iterator&) const = default;

    Iterator& operator++() {
        ++m_index;
        SkipSpentLevels();
        return *this;
    }
    Iterator operator++(int) { return std::exchange(*this, std::next(*this)); }

private:
    void SkipSpentLevels() {
        while (m_level != m_end && m_index == m_level->second.size()) {
            ++m_level;
            m_index = 0;
        }
    }

    Level m_level;
    Level m_end;
    std::size_t m_index = 0;
};

} // namespace Orvane::Utils
