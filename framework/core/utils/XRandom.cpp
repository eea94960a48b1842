#include "framework/core/utils/XRandom.h"

#include "host/Random.h"
#include "support/Numbers.h"

namespace Orvane::Utils {
namespace {

constexpr std::uint64_t kMultiplier = 48271;
constexpr int kModulus = 2147483647;

/// No draw reaches the sign bit.
template <class Integer>
Integer Within(Integer min, Integer max, std::uint64_t draw) {
    const std::int64_t width = Support::WrappingSubtract(max, min);
    return width != 0 ? Support::WrappingAdd(min, static_cast<Integer>(static_cast<std::int64_t>(draw) % width)) : min;
}

} // namespace

std::uint32_t XRandom::LinearCongruentialEngine::Next() {
    return m_previous = static_cast<std::uint32_t>(m_previous * kMultiplier % kModulus);
}

std::uint64_t XRandom::LinearCongruentialEngine::Next64() {
    const std::uint64_t high = Next();
    return high << 32 | Next();
}

std::uint32_t XRandom::GenerateSeed() {
    return Host::GetRandom().Range(0, kModulus);
}

std::uint32_t XRandom::Range(std::uint32_t min, std::uint32_t max) {
    return Within(min, max, m_engine.Next());
}

int XRandom::Range(int min, int max) {
    return Within(min, max, m_engine.Next());
}

Support::Fix64 XRandom::Range(Support::Fix64 min, Support::Fix64 max) {
    return Support::Fix64::FromRaw(Within(min.RawValue(), max.RawValue(), m_engine.Next64()));
}

} // namespace Orvane::Utils
