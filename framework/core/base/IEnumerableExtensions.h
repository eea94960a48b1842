#pragma once

#include "support/Exceptions.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <ranges>
#include <type_traits>
#include <vector>

// What the standard algorithms do not offer in one call.
namespace Orvane::Base {

template <std::ranges::range Range, class Selector>
[[nodiscard]] auto Select(const Range& range, Selector selector) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Selector&, std::ranges::range_reference_t<const Range>>>> list;
    std::ranges::transform(range, std::back_inserter(list), selector);
    return list;
}

[[nodiscard]] auto ToList(const std::ranges::range auto& range) {
    return Select(range, std::identity());
}

/// Folds from the first element on, and throws when there is none.
[[nodiscard]] auto Aggregate(const std::ranges::forward_range auto& range, auto function) {
    if (std::ranges::empty(range)) {
        throw Support::InvalidOperationException("No elements");
    }
    return std::accumulate(std::next(std::begin(range)), std::end(range), *std::begin(range), function);
}

[[nodiscard]] auto ElementAt(const std::ranges::forward_range auto& range, int index) {
    if (index < 0 || index >= std::ranges::distance(range)) {
        throw Support::ArgumentOutOfRangeException("Index was outside the bounds of the sequence.");
    }
    return *std::next(std::begin(range), index);
}

template <std::ranges::range Range>
[[nodiscard]] std::ranges::range_value_t<Range> FirstOrDefault(const Range& range, auto predicate) {
    const auto found = std::ranges::find_if(range, predicate);
    return found != std::end(range) ? *found : std::ranges::range_value_t<Range>();
}

/// The default value for an empty range.
[[nodiscard]] auto First(const std::ranges::range auto& range) {
    return FirstOrDefault(range, [](const auto&) { return true; });
}

/// A run of consecutive integers.
struct RangeInt {
    int from = 0;
    int count = 0;

    /// One past the last.
    [[nodiscard]] int RelativeCount() const { return from + count; }
    /// 0 for an empty range.
    [[nodiscard]] int Last() const { return count > 0 ? from + count - 1 : 0; }
    [[nodiscard]] bool Contains(int number) const { return number >= from && number < from + count; }
};

/// Unlike `std::clamp`, it allows a minimum above the maximum.
template <class T>
[[nodiscard]] T Clamp(const T& value, const T& minimum, const T& maximum) {
    return value < minimum ? minimum : maximum < value ? maximum : value;
}

} // namespace Orvane::Base
