/*
 * Draws repeatable numbers by stepping a 64-bit counter and scrambling a copy of it, with the
 * integer and floating-point draws built on `Next`, and separately fills buffers from the
 * operating system.
 */
#include "host/Random.h"

#include "support/Exceptions.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>

namespace Host {

std::uint64_t Random::Next() {
    std::uint64_t bits = m_state += kStep;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
    return bits ^ bits >> 31;
}

float Random::Value() {
    // The 24 bits kept fit a float exactly, so the largest result is 1 - 2^-24.
    return static_cast<float>(Next() >> 40) * 0x1p-24f;
}

int Random::Range(int min, int max) {
    const std::int64_t size = std::int64_t{max} - min;
    return size > 0 ? static_cast<int>(min + static_cast<std::int64_t>(Next() % size)) : min;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

void FillWithSecureRandom(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = getrandom(bytes.data(), bytes.size(), 0);
        // An interrupted call counts as zero bytes and is repeated.
        if (count < 0 && errno != EINTR) {
            throw Support::IOException("The operating system gives no randomness.");
        }
        bytes = bytes.subspan(std::max<ssize_t>(count, 0));
    }
}

} // namespace Host
