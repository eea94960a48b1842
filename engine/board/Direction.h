#pragma once

#include "host/Math.h"

#include <array>
#include <bit>
#include <cstdint>
#include <ranges>
#include <string_view>

namespace Vesk {

/// A cell's column and row, or a size in cells. Up is +y.
using Host::Vector2Int;

/// A set of compass directions. Straight ones fill the low nibble and diagonals the high one, each clockwise.
enum class Direction : std::int32_t {
    None = 0,
    Up = 1,
    Right = 2,
    Down = 4,
    Left = 8,
    UpRight = 16,
    DownRight = 32,
    DownLeft = 64,
    UpLeft = 128,
    Straight = 15,
    Diagonals = 240,
    All = 255,
};

/// How content spells directions.
[[nodiscard]] constexpr std::string_view EnumNames(Direction) {
    return "None Up Right Down=4 Left=8 UpRight=16 DownRight=32 DownLeft=64 UpLeft=128 Straight=15 Diagonals=240 "
           "All=255";
}

/// The order of every indexed operation and of every neighbour table.
inline constexpr std::array kClockwise{Direction::Up,   Direction::UpRight,  Direction::Right, Direction::DownRight,
                                       Direction::Down, Direction::DownLeft, Direction::Left,  Direction::UpLeft};
inline constexpr std::array kStraightDirections{Direction::Up, Direction::Right, Direction::Down, Direction::Left};

/// Operations on direction sets. All of them are total, and all are visible in `Vesk`.
inline namespace DirectionExtensions {

[[nodiscard]] constexpr unsigned Bits(Direction set) {
    return static_cast<unsigned>(set);
}

[[nodiscard]] constexpr Direction Plus(Direction set, Direction other) {
    return static_cast<Direction>(Bits(set) | Bits(other));
}

[[nodiscard]] constexpr Direction Minus(Direction set, Direction other) {
    return static_cast<Direction>(Bits(set) & ~Bits(other));
}

[[nodiscard]] constexpr Direction Intersection(Direction set, Direction other) {
    return static_cast<Direction>(Bits(set) & Bits(other));
}

/// Whether every member of `other` is in the set; true for `None`.
[[nodiscard]] constexpr bool Contains(Direction set, Direction other) {
    return Intersection(set, other) == other;
}

[[nodiscard]] constexpr bool HasAnyOf(Direction set, Direction other) {
    return Intersection(set, other) != Direction::None;
}

namespace Detail {

/// For each set of the eight directions, its size and, for a single one, its place in `kClockwise` (else -1). The
/// searches ask these in their innermost loops, and the target has no instruction that counts bits.
struct DirectionFacts {
    std::array<std::int8_t, 256> length{};
    std::array<std::int8_t, 256> clockwiseIndex{};
    /// The members of a set as bits in clockwise order.
    std::array<std::uint8_t, 256> clockwiseBits{};
};

inline constexpr DirectionFacts kDirectionFacts = [] {
    DirectionFacts facts;
    for (unsigned bits = 0; bits < 256; ++bits) {
        facts.length[bits] = static_cast<std::int8_t>(std::popcount(bits));
        const int bit = std::countr_zero(bits);
        facts.clockwiseIndex[bits] = static_cast<std::int8_t>(std::has_single_bit(bits) ? bit % 4 * 2 + bit / 4 : -1);
    }
    for (unsigned bits = 0; bits < 256; ++bits) {
        unsigned clockwise = 0;
        for (unsigned bit = 0; bit < 8; ++bit) {
            if ((bits & 1u << bit) != 0) {
                clockwise |= 1u << facts.clockwiseIndex[1u << bit];
            }
        }
        facts.clockwiseBits[bits] = static_cast<std::uint8_t>(clockwise);
    }
    return facts;
}();

} // namespace Detail

[[nodiscard]] constexpr int Length(Direction set) {
    return Detail::kDirectionFacts.length[Bits(Intersection(set, Direction::All))];
}

/// The place of a single direction in `kClockwise`; -1 for anything else.
[[nodiscard]] constexpr int ClockwiseIndex(Direction direction) {
    return Bits(direction) > Bits(Direction::All) ? -1 : Detail::kDirectionFacts.clockwiseIndex[Bits(direction)];
}

/// The unit step of a single direction; zero for anything else.
[[nodiscard]] inline Vector2Int AsVector2Int(Direction direction) {
    // A table, since the searches call this in their innermost loops and a switch is hard to predict.
    static constexpr int kSteps[][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    const auto& [x, y] = kSteps[ClockwiseIndex(direction) + 1];
    return {x, y};
}

/// Degrees from Up, clockwise turns negative; 0 for anything but a single direction.
[[nodiscard]] constexpr float GetAngle(Direction direction) {
    const int index = ClockwiseIndex(direction);
    return index > 0 ? static_cast<float>(-45 * index) : 0.0f;
}

/// Turns the members of one nibble clockwise by up to four quarter turns and leaves the others.
[[nodiscard]] constexpr Direction TurnNibble(Direction set, Direction nibble, int quarterTurns) {
    if (quarterTurns < 0 || quarterTurns > 4) {
        return Minus(set, nibble);
    }
    const unsigned members = Bits(Intersection(set, nibble));
    const auto turned = static_cast<Direction>(members << quarterTurns | members >> (4 - quarterTurns));
    return Plus(Intersection(turned, nibble), Minus(set, nibble));
}

[[nodiscard]] constexpr Direction NextStraight(Direction set, int offset = 1) {
    return TurnNibble(set, Direction::Straight, offset);
}

/// Always one quarter turn, whatever the offset.
[[nodiscard]] constexpr Direction PreviousStraight(Direction set, [[maybe_unused]] int offset = 1) {
    return TurnNibble(set, Direction::Straight, 3);
}

[[nodiscard]] constexpr Direction NextDiagonal(Direction set, int offset = 1) {
    return TurnNibble(set, Direction::Diagonals, offset);
}

/// Always one quarter turn, whatever the offset.
[[nodiscard]] constexpr Direction PreviousDiagonal(Direction set, [[maybe_unused]] int offset = 1) {
    return TurnNibble(set, Direction::Diagonals, 3);
}

[[nodiscard]] constexpr Direction Opposite(Direction set) {
    return NextDiagonal(NextStraight(set, 2), 2);
}

/// Turns every member clockwise by 45 degrees, `offset` times but at least once.
[[nodiscard]] constexpr Direction Next(Direction set, int offset = 1) {
    for (int turns = offset < 1 ? 1 : offset % 8; turns > 0; --turns) {
        const auto swapped = static_cast<Direction>((Bits(set) & 15) << 4 | (Bits(set) & 240) >> 4);
        set = NextStraight(swapped);
    }
    return set;
}

/// Turns every member counter-clockwise by 45 degrees, `offset` times but at least once.
[[nodiscard]] constexpr Direction Previous(Direction set, int offset = 1) {
    return Next(set, offset < 1 ? 7 : 8 - offset % 8);
}

/// The member at that place in clockwise order; `None` when the set has too few.
[[nodiscard]] constexpr Direction At(Direction set, int offset) {
    for (unsigned places = Detail::kDirectionFacts.clockwiseBits[Bits(set) & Bits(Direction::All)]; places != 0;
         places &= places - 1) {
        if (offset-- == 0) {
            return kClockwise[std::countr_zero(places)];
        }
    }
    return Direction::None;
}

/// The inverse of `At`: -1 for what is not a single member, and the member count for `None`.
[[nodiscard]] constexpr int IndexOf(Direction set, Direction direction) {
    for (int index = 0; index <= Length(set); ++index) {
        if (At(set, index) == direction) {
            return index;
        }
    }
    return -1;
}

/// The members of a set in clockwise order, as a range that does not allocate.
class DirectionList {
public:
    constexpr explicit DirectionList(Direction set) {
        for (unsigned places = Detail::kDirectionFacts.clockwiseBits[Bits(set) & Bits(Direction::All)]; places != 0;
             places &= places - 1) {
            m_members[m_count++] = kClockwise[std::countr_zero(places)];
        }
    }

    [[nodiscard]] constexpr const Direction* begin() const { return m_members.data(); }
    [[nodiscard]] constexpr const Direction* end() const { return m_members.data() + m_count; }

private:
    std::array<Direction, kClockwise.size()> m_members{};
    std::size_t m_count = 0;
};

[[nodiscard]] constexpr DirectionList AsCollection(Direction set) {
    return DirectionList(set);
}

/// Calls `action` with each member of the set, lowest bit first. Loops whose result does not depend on the order use
/// this in the hot searches, as it spares listing the members clockwise.
template <class Action>
constexpr void ForEachMember(Direction set, Action action) {
    for (unsigned bits = Bits(Intersection(set, Direction::All)); bits != 0; bits &= bits - 1) {
        action(static_cast<Direction>(bits & ~(bits - 1)));
    }
}

/// Calls `action` with the place in `kClockwise` of each member of the set, in clockwise order. Loops that look up
/// something kept by place, such as a cell's neighbours, use this to spare working each place out from its direction.
template <class Action>
constexpr void ForEachPlace(Direction set, Action action) {
    for (unsigned places = Detail::kDirectionFacts.clockwiseBits[Bits(set) & Bits(Direction::All)]; places != 0;
         places &= places - 1) {
        action(std::countr_zero(places));
    }
}

[[nodiscard]] inline auto AsVector2IntCollection(Direction set) {
    return std::views::transform(AsCollection(set), &AsVector2Int);
}

} // namespace DirectionExtensions

} // namespace Vesk
