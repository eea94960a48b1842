#pragma once

#include "support/Object.h"

#include <cstdint>
#include <ranges>

namespace Orvane::Utils {

/// Something simulated that knows when it next needs attention.
class ISimulateable : public virtual Support::Object {
public:
    /// 0 for never.
    [[nodiscard]] virtual std::int64_t KeyTimestamp() const = 0;
};

namespace SimulateableUtils {

/// The one whose timestamp comes first; on a tie, `b`.
template <class T>
[[nodiscard]] T& KeyTimestamp(T& a, T& b) {
    return a.KeyTimestamp() != 0 && (b.KeyTimestamp() == 0 || a.KeyTimestamp() < b.KeyTimestamp()) ? a : b;
}

/// The first timestamp in a range of pointers, or 0 when there is none.
[[nodiscard]] std::int64_t KeyTimestamp(const std::ranges::range auto& objects) {
    const ISimulateable* first = nullptr;
    for (const auto& object : objects) {
        first = first != nullptr ? &KeyTimestamp<const ISimulateable>(*first, *object) : &*object;
    }
    return first != nullptr ? first->KeyTimestamp() : 0;
}

} // namespace SimulateableUtils
} // namespace Orvane::Utils
