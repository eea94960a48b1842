#pragma once

#include <ranges>

namespace Vesk::Goals {

/// The indexes below `count`, starting from `offset` and wrapping around. Any offset will do.
[[nodiscard]] inline auto Rotation(int offset, int count) {
    const int first = count > 0 ? (offset % count + count) % count : 0;
    return std::views::iota(0, count) | std::views::transform([=](int step) { return (first + step) % count; });
}

} // namespace Vesk::Goals
