#pragma once

#include <cstdint>
#include <string>

namespace Orvane::Utils::Formatters {

/// "9500", "12.50K" above ten thousand, and "25.00M" above ten million.
[[nodiscard]] std::string ResourceAmount(std::int64_t amount);

} // namespace Orvane::Utils::Formatters
