#include "engine/board/RandomGenerator.h"

#include "support/Exceptions.h"
#include "support/Numbers.h"

#include <cstdlib>
#include <limits>

namespace Vesk {

namespace {

constexpr std::int32_t kModulus = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSeedBase = 161803398;
constexpr std::size_t kLast = 55;

/// A seed above `kSeedBase` leaves negative entries in the table, so the difference may wrap around.
std::int32_t Difference(std::int32_t a, std::int32_t b) {
    const std::int32_t difference = Support::WrappingSubtract(a, b);
    return difference < 0 ? difference + kModulus : difference;
}

} // namespace

RandomGenerator::RandomGenerator(std::int32_t seed) {
    const std::int32_t magnitude = seed == std::numeric_limits<std::int32_t>::min() ? kModulus : std::abs(seed);
    std::int32_t previous = m_table[kLast] = kSeedBase - magnitude;
    std::int32_t current = 1;
    for (std::size_t i = 1; i < kLast; ++i) {
        const std::size_t place = 21 * i % kLast;
        m_table[place] = current;
        current = Difference(previous, current);
        previous = m_table[place];
    }
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t i = 1; i <= kLast; ++i) {
            m_table[i] = Difference(m_table[i], m_table[1 + (i + 30) % kLast]);
        }
    }
}

int RandomGenerator::Next() {
    // Both places run from 1 to 55 and then start again at 1; the first draw moves `m_next` on from 0.
    m_next = m_next < kLast ? m_next + 1 : 1;
    m_lagged = m_lagged < kLast ? m_lagged + 1 : 1;
    const std::int32_t sample = Difference(m_table[m_next], m_table[m_lagged]);
    return m_table[m_next] = sample == kModulus ? kModulus - 1 : sample;
}

int RandomGenerator::Next(int count) {
    return Next(0, count);
}

int RandomGenerator::Next(int min, int max) {
    if (min > max) {
        throw Support::ArgumentOutOfRangeException("The lower bound of a random draw is above its upper bound.");
    }
    const std::int64_t range = std::int64_t{max} - min;
    if (range <= 1) {
        // Only `min` can come out, yet the draw takes its turn in the sequence. Most of gravity's draws choose
        // among a single way.
        Next();
        return min;
    }
    const double fraction = range <= kModulus ? NextDouble() : NextWideFraction();
    return static_cast<int>(min + static_cast<std::int64_t>(fraction * static_cast<double>(range)));
}

double RandomGenerator::NextDouble() {
    return Next() * (1.0 / kModulus);
}

double RandomGenerator::NextWideFraction() {
    const double magnitude = Next();
    const double sample = Next() % 2 == 0 ? -magnitude : magnitude;
    return (sample + (kModulus - 1.0)) / (2.0 * kModulus - 1.0);
}

} // namespace Vesk
