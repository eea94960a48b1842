#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Support {

/// Converts towards zero. What does not fit gives the nearest limit, and NaN gives 0.
template <std::integral Integer = int, std::floating_point Float>
[[nodiscard]] constexpr Integer Truncate(Float value) {
    using Limits = std::numeric_limits<Integer>;
    if (value != value) {
        return 0;
    }
    if (value >= static_cast<Float>(Limits::max())) {
        return Limits::max();
    }
    return value <= static_cast<Float>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

[[nodiscard]] int FloorToInt(std::floating_point auto value) {
    return Truncate(std::floor(value));
}

[[nodiscard]] int CeilToInt(std::floating_point auto value) {
    return Truncate(std::ceil(value));
}

/// Halves go to the even neighbour.
[[nodiscard]] int RoundToInt(std::floating_point auto value) {
    return Truncate(std::nearbyint(value));
}

template <std::integral T>
[[nodiscard]] constexpr T WrappingAdd(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

template <std::integral T>
[[nodiscard]] constexpr T WrappingSubtract(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

template <std::integral T>
[[nodiscard]] constexpr T WrappingMultiply(T a, std::type_identity_t<T> b) {
    return static_cast<T>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

/// The sum or difference, or the nearest limit where it does not fit: times from outside may lie anywhere, and an end
/// far in the past must not come out as one far ahead.
template <std::integral T>
[[nodiscard]] constexpr T SaturatingAdd(T a, std::type_identity_t<T> b) {
    T sum{};
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return sum;
}

template <std::integral T>
[[nodiscard]] constexpr T SaturatingSubtract(T a, std::type_identity_t<T> b) {
    T difference{};
    if (__builtin_sub_overflow(a, b, &difference)) {
        return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return difference;
}

/// The words that some writers of JSON give numbers that are not finite. No value holds one exactly, so each reader of
/// outside text takes it as the text of the word, as it takes a number beyond a double's range or a whole number
/// outside the signed 64-bit range, and the member that holds it is refused.
inline constexpr std::string_view kNotFiniteWords[] = {"-Infinity", "Infinity", "NaN"};

/// At most 7 significant digits, in any locale: "0.1", "1E+10", "NaN", "-Infinity".
[[nodiscard]] std::string ToText(float value);
/// The same with at most 15 digits.
[[nodiscard]] std::string ToText(double value);

/// Reads a whole text as one decimal number, in any locale. Surrounding white space and a "+" are allowed.
/// Nothing when it is no number or does not fit. Defined for the integer types of 8 to 64 bits, `float` and `double`.
template <class Number>
[[nodiscard]] std::optional<Number> Parse(std::string_view text);

} // namespace Support
