#pragma once

#include <cstdint>
#include <span>

namespace M3Core {

/// Something that changes by itself at a known moment.
class ISimulateable {
public:
    virtual ~ISimulateable() = default;
    /// Seconds since the epoch; 0 for none.
    [[nodiscard]] virtual std::int64_t KeyTimestamp() const = 0;
};

namespace SimulateableUtils {

/// The earliest moment of those that have one; 0 when none has.
[[nodiscard]] inline std::int64_t KeyTimestamp(std::span<const ISimulateable* const> objects) {
    std::int64_t earliest = 0;
    for (const ISimulateable* object : objects) {
        const std::int64_t next = object != nullptr ? object->KeyTimestamp() : 0;
        if (next != 0 && (earliest == 0 || next < earliest)) {
            earliest = next;
        }
    }
    return earliest;
}

} // namespace SimulateableUtils
} // namespace M3Core
