/*
 * Does its arithmetic in 128-bit integers, so that no intermediate value overflows before the
 * result is rounded and narrowed.
 */
#include "support/Fix64.h"

#include "support/Exceptions.h"
#include "support/Format.h"
#include "support/Numbers.h"

namespace Support {

Fix64::Fix64(float value) : m_raw(Truncate<std::int64_t>(value * 0x1p32f)) {}

std::string Fix64::ToString() const {
    constexpr std::int64_t kScale = 10'000'000'000;
    // Widened before the sign change, since the negated lowest raw value does not fit 64 bits.
    const Wide magnitude = m_raw < 0 ? -Wide{m_raw} : m_raw;
    const Wide scaled = (magnitude * kScale + Half.m_raw) >> 32;
    std::string text = Format("{0}{1}.{2:D10}", m_raw < 0 ? "-" : "", static_cast<std::int64_t>(scaled / kScale),
                              static_cast<std::int64_t>(scaled % kScale));
    text.erase(text.find_last_not_of('0') + 1);
    if (text.ends_with('.')) {
        text.pop_back();
    }
    return text;
}

Fix64 Fix64::Sqrt(Fix64 value) {
    if (value.m_raw < 0) {
        throw ArgumentOutOfRangeException("A negative number has no square root.");
    }
    const Wide square = Wide{value.m_raw} << 32;
    // The estimate only saves time: the integer steps after it decide the result.
    Wide root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(square)));
    while (root * root > square) {
        --root;
    }
    // Rounds to nearest: the root goes up once square exceeds (root + 1/2)², which for integers
    // means more than root² + root.
    while (square - root * root > root) {
        ++root;
    }
    return Saturate(root);
}

Fix64 operator/(Fix64 a, Fix64 b) {
    if (b.m_raw == 0) {
        throw DivideByZeroException("Attempted to divide by zero.");
    }
    // Twice the quotient keeps one more bit to round by: raw 1 divided by 2 gives 1 here, then (1
    // + 1) / 2 = 1.
    const Fix64::Wide twice = Fix64::Wide{a.m_raw} * (Fix64::Wide{1} << 33) / b.m_raw;
    return Fix64::Saturate((twice + (twice < 0 ? -1 : 1)) / 2);
}

} // namespace Support
