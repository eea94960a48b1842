#pragma once

#include "support/OrderedMap.h"

namespace Rigid::DataStructures {

/// A live view of somebody else's set, in insertion order.
template <class T>
class ReadOnlyHashset {
public:
    ReadOnlyHashset(const Support::OrderedSet<T>& set) : m_set(&set) {}

    [[nodiscard]] auto begin() const { return m_set->begin(); }
    [[nodiscard]] auto end() const { return m_set->end(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_set->size()); }
    [[nodiscard]] bool Contains(const T& item) const { return m_set->Contains(item); }

private:
    const Support::OrderedSet<T>* m_set;
};

} // namespace Rigid::DataStructures
