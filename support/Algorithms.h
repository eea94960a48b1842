#pragma once

#include <algorithm>
#include <iterator>
#include <utility>

namespace Support {

template <class Range, class T>
[[nodiscard]] bool Contains(const Range& range, const T& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The position of the first equal element, or -1.
template <class Range, class T>
[[nodiscard]] int IndexOf(const Range& range, const T& value) {
    const auto found = std::find(std::begin(range), std::end(range), value);
    return found != std::end(range) ? static_cast<int>(std::distance(std::begin(range), found)) : -1;
}

/// Removes the first equal element only. False when there is none.
template <class Container, class T>
bool RemoveFirst(Container& container, const T& value) {
    const auto found = std::find(container.begin(), container.end(), value);
    if (found == container.end()) {
        return false;
    }
    container.erase(found);
    return true;
}

/// A container's size as the signed number that game rules count in.
template <class Range>
[[nodiscard]] int Count(const Range& range) {
    return static_cast<int>(std::size(range));
}

/// Runs a function when the scope is left, however it is left.
template <class Function>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Function function) : m_function(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { m_function(); }

private:
    Function m_function;
};

/// Joins lambdas into one visitor for `std::visit`.
template <class... Functions>
struct Overloaded : Functions... {
    using Functions::operator()...;
};

} // namespace Support
