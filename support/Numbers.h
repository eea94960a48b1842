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
/// outside the signed 64-bit range, and the member that holds it is refused: a text member too, since no reader tells
/// such a number from a string of its characters.
inline constexpr std::string_view kNotFiniteWords[] = {"-Infinity", "Infinity", "NaN"};

/// The one of `kNotFiniteWords` that the text starts with, or the empty text.
[[nodiscard]] constexpr std::string_view NotFiniteWordAtStart(std::string_view text) {
    for (const std::string_view word : kNotFiniteWords) {
        if (text.starts_with(word)) {
            return word;
        }
    }
    return {};
}

/// The characters that the numbers of JSON are written in, as the readers take a run of them: digits, "+", "-", ".",
/// "e" and "E".
[[nodiscard]] constexpr bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

/// What a number of JSON text is taken as. Every reader of JSON asks this one rule of each number it meets, and of each
/// of `kNotFiniteWords`, so that no two of them take the same text as different values.
struct NumberToken {
    enum class Kind {
        /// A whole number from -2^63 to 2^63 - 1, in `whole`.
        Whole,
        /// A number with a fraction or an exponent, in `real`: the nearest double. One nearer to zero than the smallest
        /// double is zero of its sign, and one that fifteen digits round just past the largest double, as this system
        /// writes that one, is the largest.
        Real,
        /// A whole number outside the signed 64-bit range: no member of ours holds it but an unsigned one.
        OutOfRange,
        /// A number beyond a double's range, or one of `kNotFiniteWords`.
        NotFinite,
        /// A text that is no number.
        NotANumber,
    };

    Kind kind = Kind::NotANumber;
    std::int64_t whole = 0;
    double real = 0;
    /// Whether a `Real` lies just past the largest double, which stands for it.
    bool pastLargest = false;

    /// Whether no value holds the number exactly, so that a reader keeps it as its text.
    [[nodiscard]] bool IsHeldAsText() const { return kind == Kind::OutOfRange || kind == Kind::NotFinite; }
};

/// Takes a run of the characters of numbers (`IsNumberCharacter`) or one of `kNotFiniteWords`. A run without ".", "e"
/// or "E" is a whole number of its digits, negative when its last sign is "-", as the lenient grammar of the
/// framework's reader has it; a strict JSON integer reads the same. Any other run is a decimal number, where one
/// leading "+" is allowed. Leading zeros count for nothing in either.
[[nodiscard]] NumberToken ReadNumberToken(std::string_view text);

/// Zero of the number's sign, for a well-formed decimal number that lies nearer to 0 than the smallest double. Nothing
/// for any other text, a number too large for a double included. A leading "+" is allowed.
[[nodiscard]] std::optional<double> UnderflowToZero(std::string_view number);

/// At most 7 significant digits, in any locale: "0.1", "1E+10", "NaN", "-Infinity".
[[nodiscard]] std::string ToText(float value);
/// The same with at most 15 digits.
[[nodiscard]] std::string ToText(double value);

/// Reads a whole text as one decimal number, in any locale. Surrounding white space and a "+" are allowed.
/// Nothing when it is no number or does not fit. Defined for the integer types of 8 to 64 bits, `float` and `double`.
template <class Number>
[[nodiscard]] std::optional<Number> Parse(std::string_view text);

} // namespace Support
