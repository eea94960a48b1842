#pragma once

#include "engine/board/RandomGenerator.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

/// List helpers. The draws that they make are part of the rules: a seed must rebuild the same board.
namespace Vesk::Utils::Extensions {

/// Inserts before the first element that `item` comes before, so after its equals. Ascending by default.
template <class T, class Before = std::less<>>
void AddSorted(std::vector<T>& list, T item, Before comesBefore = {}) {
    const auto place = std::ranges::find_if(list, [&](const T& other) { return comesBefore(item, other); });
    list.insert(place, std::move(item));
}

template <class Range, class T>
void CopyTo(const Range& from, std::vector<T>& to) {
    to.assign(std::begin(from), std::end(from));
}

/// Fisher-Yates from the back. Fewer than two items draw nothing.
template <class T>
void Shuffle(std::vector<T>& list, RandomGenerator& random) {
    for (std::size_t count = list.size(); count > 1; --count) {
        const auto picked = static_cast<std::size_t>(random.Next(static_cast<int>(count)));
        std::swap(list[picked], list[count - 1]);
    }
}

/// Draws one key for each item, in list order, and sorts by key; equal keys keep their order.
template <class T>
void OrderByRandomKey(std::vector<T>& list, RandomGenerator& random) {
    std::vector<std::pair<int, T>> keyed;
    keyed.reserve(list.size());
    for (T& item : list) {
        keyed.emplace_back(random.Next(), std::move(item));
    }
    std::ranges::stable_sort(keyed, {}, &std::pair<int, T>::first);
    std::ranges::transform(keyed, list.begin(), [](auto& entry) { return std::move(entry.second); });
}

/// The `Weight()` of an item that is held by value or through a pointer. A missing one weighs nothing.
template <class Item>
[[nodiscard]] int WeightOf(const Item& item) {
    if constexpr (requires { item.Weight(); }) {
        return item.Weight();
    } else {
        return item ? item->Weight() : 0;
    }
}

/// The index of an item picked by weight, with exactly one draw. -1 when the weights add up to nothing or less.
template <class Range>
[[nodiscard]] int Next(const Range& items, RandomGenerator& random) {
    std::int64_t sum = 0;
    for (const auto& item : items) {
        sum += WeightOf(item);
    }
    std::int64_t rest =
        random.Next(0, static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max())));
    if (sum <= 0) {
        return -1;
    }
    int index = 0;
    for (const auto& item : items) {
        if (rest < WeightOf(item)) {
            return index;
        }
        rest -= WeightOf(item);
        ++index;
    }
    return -1;
}

} // namespace Vesk::Utils::Extensions
