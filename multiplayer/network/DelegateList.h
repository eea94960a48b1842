#pragma once

#include "support/Object.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Orvane::Network {

/// The listeners of an endpoint, in the order they were added. They are borrowed: one that is destroyed is skipped.
///
/// A dispatch walks the live list by index, so a listener added while it runs is called in the same pass.
template <class T>
class DelegateList {
public:
    void Add(T* item) { m_items.emplace_back(item); }

    /// Takes out the first occurrence.
    void Remove(const T* item) {
        const auto found = std::ranges::find_if(m_items, [item](const Support::Ref<T>& ref) { return ref == item; });
        if (found != m_items.end()) {
            m_items.erase(found);
        }
    }

    void Clear() { m_items.clear(); }
    [[nodiscard]] bool Contains(const T* item) const {
        return std::ranges::any_of(m_items, [item](const Support::Ref<T>& ref) { return ref == item; });
    }
    [[nodiscard]] bool Empty() const { return m_items.empty(); }

    template <class Call>
    void ForEach(Call&& call) const {
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (T* item = m_items[i].Get()) {
                const auto pin = item->Pin();
                call(*item);
            }
        }
    }

private:
    std::vector<Support::Ref<T>> m_items;
};

} // namespace Orvane::Network
