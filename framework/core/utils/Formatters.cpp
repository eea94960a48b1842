/*
 * Shortens large amounts to thousands or millions.
 */
#include "framework/core/utils/Formatters.h"

#include "support/Format.h"

namespace Orvane::Utils {

std::string Formatters::ResourceAmount(std::int64_t amount) {
    // The limits are inclusive: 10000 stays plain, and 10000000 gives "10000.00K". Negative
    // amounts stay plain.
    if (amount <= 10'000) {
        return std::to_string(amount);
    }
    const auto value = static_cast<float>(amount);
    return amount <= 10'000'000 ? Support::Format("{0:0.00}K", value / 1e3f)
                                : Support::Format("{0:0.00}M", value / 1e6f);
}

} // namespace Orvane::Utils
