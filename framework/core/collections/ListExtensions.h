#pragma once

#include "support/Algorithms.h"

#include <algorithm>
#include <type_traits>
#include <vector>

// What `std::vector` and the standard algorithms do not already do for a list.
namespace Orvane::Utils::ListExtensions {

template <class T>
[[nodiscard]] T First(const std::vector<T>& list, std::type_identity_t<T> fallback = {}) {
    return list.empty() ? fallback : list.front();
}

template <class T>
[[nodiscard]] T Last(const std::vector<T>& list, std::type_identity_t<T> fallback = {}) {
    return list.empty() ? fallback : list.back();
}

/// Keeps an ascending list ascending. An item that equals the last goes after it; otherwise it goes before its equals.
template <class T>
void AddSorted(std::vector<T>& list, std::type_identity_t<T> item) {
    const bool append = list.empty() || !(item < list.back());
    const auto place = append ? list.end() : std::lower_bound(list.begin(), list.end(), item);
    list.insert(place, std::move(item));
}

/// Appends to the result without clearing it.
template <class T>
std::vector<T>& Where(const std::vector<T>& source, std::vector<T>& result, auto predicate) {
    std::copy_if(source.begin(), source.end(), std::back_inserter(result), predicate);
    return result;
}

/// The elements of the new list that the old one lacks, each once.
template <class T>
std::vector<T>& NewElements(const std::vector<T>& newList, const std::vector<T>& oldList, std::vector<T>& result) {
    result.clear();
    return Where(newList, result, [&](const T& element) {
        return !Support::Contains(oldList, element) && !Support::Contains(result, element);
    });
}

template <class T>
std::vector<T>& RemovedElements(const std::vector<T>& newList, const std::vector<T>& oldList, std::vector<T>& result) {
    return NewElements(oldList, newList, result);
}

/// The elements of the new list that the old one has too, each once.
template <class T>
std::vector<T>& IntersectedElements(const std::vector<T>& newList, const std::vector<T>& oldList,
                                    std::vector<T>& result) {
    result.clear();
    return Where(newList, result, [&](const T& element) {
        return Support::Contains(oldList, element) && !Support::Contains(result, element);
    });
}

} // namespace Orvane::Utils::ListExtensions
