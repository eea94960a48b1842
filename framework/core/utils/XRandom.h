#pragma once

#include "support/Fix64.h"

#include <cstdint>

namespace Orvane::Utils {

/// A generator whose sequence depends only on its seed, so that the peers of a simulation draw the same numbers.
class XRandom {
public:
    /// The minimal standard generator.
    class LinearCongruentialEngine {
    public:
        static constexpr std::uint32_t Min = 0;
        static constexpr std::uint32_t Max = 2147483646;

        explicit LinearCongruentialEngine(std::uint32_t seed) : m_previous(seed != 0 ? seed : 1) {}

        std::uint32_t Next();
        /// Two steps, of which the first gives the high half.
        std::uint64_t Next64();

    private:
        std::uint32_t m_previous;
    };

    explicit XRandom(std::uint32_t seed) : m_engine(seed) {}

    [[nodiscard]] static std::uint32_t GenerateSeed();

    std::uint32_t Next() { return m_engine.Next() % LinearCongruentialEngine::Max; }

    /// `max` is excluded. An empty range gives `min`, and draws like any other.
    std::uint32_t Range(std::uint32_t min, std::uint32_t max);
    int Range(int min, int max);
    Support::Fix64 Range(Support::Fix64 min, Support::Fix64 max);

private:
    LinearCongruentialEngine m_engine;
};

} // namespace Orvane::Utils
