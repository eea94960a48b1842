#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>

namespace Support {

/// A signed fixed-point number with 32 fractional bits, which gives the same results on every machine.
/// Arithmetic saturates at `MinValue` and `MaxValue`.
class Fix64 {
public:
    static const Fix64 Zero, One, Half, MaxValue, MinValue, Pi, PiOver2;

    constexpr Fix64() = default;
    constexpr Fix64(std::integral auto whole)
        : m_raw(static_cast<std::int64_t>(static_cast<std::uint64_t>(whole) << 32)) {}
    /// Truncates towards zero.
    explicit Fix64(float value);

    [[nodiscard]] static constexpr Fix64 FromRaw(std::int64_t raw) {
        Fix64 result;
        result.m_raw = raw;
        return result;
    }

    [[nodiscard]] constexpr std::int64_t RawValue() const { return m_raw; }
    explicit constexpr operator float() const { return static_cast<float>(m_raw) * 0x1p-32f; }
    [[nodiscard]] constexpr int Hash() const { return static_cast<int>(m_raw ^ (m_raw >> 32)); }
    /// Decimal text with at most ten decimals.
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] static constexpr Fix64 Abs(Fix64 value) { return value.m_raw < 0 ? -value : value; }
    /// Rounded to nearest. Throws for a negative value.
    [[nodiscard]] static Fix64 Sqrt(Fix64 value);

    friend constexpr Fix64 operator+(Fix64 a, Fix64 b) { return Saturate(Wide{a.m_raw} + b.m_raw); }
    friend constexpr Fix64 operator-(Fix64 a, Fix64 b) { return Saturate(Wide{a.m_raw} - b.m_raw); }
    /// Rounded down.
    friend constexpr Fix64 operator*(Fix64 a, Fix64 b) { return Saturate((Wide{a.m_raw} * b.m_raw) >> 32); }
    /// Rounded to nearest, halves away from zero. Throws for a zero divisor.
    friend Fix64 operator/(Fix64 a, Fix64 b);
    constexpr Fix64 operator-() const { return Saturate(-Wide{m_raw}); }

    constexpr Fix64& operator+=(Fix64 other) { return *this = *this + other; }
    constexpr Fix64& operator-=(Fix64 other) { return *this = *this - other; }
    constexpr Fix64& operator*=(Fix64 other) { return *this = *this * other; }
    Fix64& operator/=(Fix64 other) { return *this = *this / other; }

    friend constexpr auto operator<=>(Fix64, Fix64) = default;

private:
    using Wide = __int128;
    using Limits = std::numeric_limits<std::int64_t>;

    static constexpr Fix64 Saturate(Wide raw) {
        return FromRaw(raw > Limits::max()   ? Limits::max()
                       : raw < Limits::min() ? Limits::min()
                                             : static_cast<std::int64_t>(raw));
    }

    std::int64_t m_raw = 0;
};

inline constexpr Fix64 Fix64::Zero{};
inline constexpr Fix64 Fix64::One{1};
inline constexpr Fix64 Fix64::Half = FromRaw(2147483648);
inline constexpr Fix64 Fix64::MaxValue = FromRaw(Limits::max());
inline constexpr Fix64 Fix64::MinValue = FromRaw(Limits::min());
inline constexpr Fix64 Fix64::Pi = FromRaw(13493037704);
inline constexpr Fix64 Fix64::PiOver2 = FromRaw(6746518852);

} // namespace Support
