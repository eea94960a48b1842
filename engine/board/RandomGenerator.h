#pragma once

#include <array>
#include <cstdint>

namespace Vesk {

/// Knuth's subtractive generator. Authored level seeds rely on its exact sequence.
class RandomGenerator {
public:
    explicit RandomGenerator(std::int32_t seed);

    /// From 0 up to, but not including, the largest `int`.
    int Next();
    /// In [0, `count`). Draws also when `count` is 0 or 1; throws when it is negative.
    int Next(int count);
    /// In [`min`, `max`), or `min` when both are equal. Always draws; throws when `min` is above `max`.
    int Next(int min, int max);
    /// In [0, 1).
    double NextDouble();

private:
    double NextWideFraction();

    std::array<std::int32_t, 56> m_table{};
    std::size_t m_next = 0;
    std::size_t m_lagged = 21;
};

} // namespace Vesk
