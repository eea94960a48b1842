#pragma once

#include <cstdint>
#include <span>

namespace Host {

/// A small generator whose sequence for a seed is the same everywhere. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : m_state(seed) {}

    std::uint64_t Next();
    /// From 0 up to, but without, 1.
    float Value();
    /// `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    float Range(float min, float max);

private:
    std::uint64_t m_state;
};

/// The program's unseeded randomness. The operating system seeds it, unless a test does.
[[nodiscard]] Random& GetRandom();

/// Randomness from the operating system, fit for tokens. Callable from any thread.
void FillWithSecureRandom(std::span<std::uint8_t> bytes);

} // namespace Host
