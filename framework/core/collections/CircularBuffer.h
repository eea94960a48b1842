#pragma once

#include "host/Math.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Orvane::Utils {

/// Keeps the most recent samples of a measured value, to smooth it over a sliding window.
/// The statistics take the last `n` samples, or all that are held when those are fewer.
template <class Sample>
class CircularBuffer {
public:
    static constexpr int kAll = INT32_MAX;

    explicit CircularBuffer(int capacity) {
        if (capacity < 1) {
            throw Support::ArgumentOutOfRangeException("A circular buffer holds at least one sample.");
        }
        m_samples.resize(capacity, Sample(0));
    }

    [[nodiscard]] int Count() const { return static_cast<int>(std::min<std::uint64_t>(m_added, m_samples.size())); }
    void Reset() { m_added = 0; }
    void Add(Sample sample) { m_samples[m_added++ % m_samples.size()] = sample; }
    /// By its number in the order of addition since the last `Reset`.
    [[nodiscard]] Sample GetItemAt(std::uint64_t index) const { return m_samples[index % m_samples.size()]; }

    /// The sum of the magnitudes.
    [[nodiscard]] float GetMagnitude(int n = kAll) const {
        float sum = 0;
        for (int age = 1; age <= Used(n); ++age) {
            sum += Magnitude(GetItemAt(m_added - age));
        }
        return sum;
    }

    [[nodiscard]] float GetAverageMagnitude(int n = kAll) const {
        return Used(n) > 0 ? GetMagnitude(n) / static_cast<float>(Used(n)) : 0;
    }

    /// Whole numbers round towards zero.
    [[nodiscard]] Sample GetAverage(int n = kAll) const {
        constexpr bool kWhole = std::is_integral_v<Sample>;
        std::conditional_t<kWhole, std::int64_t, Sample> sum(0);
        for (int age = 1; age <= Used(n); ++age) {
            sum += GetItemAt(m_added - age);
        }
        const std::conditional_t<kWhole, std::int64_t, float> divisor = std::max(Used(n), 1);
        return static_cast<Sample>(sum / divisor);
    }

private:
    int Used(int n) const { return std::min(n, Count()); }

    static float Magnitude(Sample sample) {
        if constexpr (std::is_arithmetic_v<Sample>) {
            return std::abs(static_cast<float>(sample));
        } else {
            return glm::length(sample);
        }
    }

    std::vector<Sample> m_samples;
    std::uint64_t m_added = 0;
};

using IntCircularBuffer = CircularBuffer<int>;
using FloatCircularBuffer = CircularBuffer<float>;
using Vector2CircularBuffer = CircularBuffer<Host::Vector2>;
using Vector3CircularBuffer = CircularBuffer<Host::Vector3>;

} // namespace Orvane::Utils
