#pragma once

#include <cstdint>
#include <span>

namespace Host {

/// A small generator whose sequence for a seed is the same everywhere. Not for secrets.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : m_state(seed) {}

    std::uint64_t Next();
    /// Moves on as if that many numbers had been drawn, in the time of one.
    void Skip(std::uint64_t count) { m_state += count * kStep; }
    /// From 0 up to, but without, 1.
    float Value();
    /// `max` is excluded; an empty range gives `min`.
    int Range(int min, int max);
    float Range(float min, float max);

private:
    /// Each draw moves the state on by this much, and mixes the bits of the sum.
    static constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15;

    std::uint64_t m_state;
};

/// The program's unseeded randomness. The operating system seeds it, unless a test does.
[[nodiscard]] Random& GetRandom();

/// Randomness from the operating system, fit for tokens. Callable from any thread.
void FillWithSecureRandom(std::span<std::uint8_t> bytes);

} // namespace Host
