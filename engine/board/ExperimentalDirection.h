#pragma once

#include "engine/board/Direction.h"

#include <string>

/// Directions as value types, which keep a single direction and a set of them apart.
namespace Vesk::Experimental {

/// Exactly one compass direction.
class Direction {
public:
    enum class Values : std::uint8_t { Up, Right, Down, Left, UpRight, DownRight, DownLeft, UpLeft };

    static const Direction Up, Right, Down, Left, UpRight, DownRight, DownLeft, UpLeft;

    constexpr explicit Direction(Values value) : m_value(value) {}
    /// The set's first member in clockwise order. Throws for an empty set.
    explicit Direction(Vesk::Direction set);

    [[nodiscard]] constexpr Vesk::Direction Flag() const {
        return static_cast<Vesk::Direction>(1 << static_cast<int>(m_value));
    }
    [[nodiscard]] Direction Opposite() const { return Direction(Vesk::Opposite(Flag())); }
    [[nodiscard]] float GetAngle() const { return Vesk::GetAngle(Flag()); }
    [[nodiscard]] Vector2Int ToVector2Int() const { return AsVector2Int(Flag()); }
    [[nodiscard]] std::string ToString() const;

    bool operator==(const Direction&) const = default;

private:
    Values m_value;
};

inline constexpr Direction Direction::Up{Values::Up}, Direction::Right{Values::Right}, Direction::Down{Values::Down},
    Direction::Left{Values::Left}, Direction::UpRight{Values::UpRight}, Direction::DownRight{Values::DownRight},
    Direction::DownLeft{Values::DownLeft}, Direction::UpLeft{Values::UpLeft};

/// Any number of directions, indexed clockwise from Up. A single direction converts to the set of just itself.
class DirectionSet {
public:
    using Flags = Vesk::Direction;

    static const DirectionSet None, Straight, Diagonals, All;

    constexpr DirectionSet(Flags flags) : m_flags(static_cast<std::uint8_t>(flags)) {}
    constexpr DirectionSet(Direction direction) : DirectionSet(FlagsFromDirection(direction)) {}

    [[nodiscard]] static constexpr Flags FlagsFromDirection(Direction direction) { return direction.Flag(); }
    /// Up for an index out of range.
    [[nodiscard]] static Direction DirectionForClockwiseIndex(int clockwiseIndex);

    [[nodiscard]] constexpr Flags GetFlags() const { return static_cast<Flags>(m_flags); }
    [[nodiscard]] int Count() const { return Length(GetFlags()); }
    /// Throws for an index out of range.
    [[nodiscard]] Direction operator[](int index) const { return Direction(At(GetFlags(), index)); }
    /// Any index wraps onto the members; -1 is the last. Throws for an empty set.
    [[nodiscard]] Direction AtWrappedIndex(int index) const;
    /// -1 when it is no member.
    [[nodiscard]] int IndexOf(Direction direction) const { return Vesk::IndexOf(GetFlags(), direction.Flag()); }

    [[nodiscard]] bool Contains(DirectionSet other) const { return Vesk::Contains(GetFlags(), other.GetFlags()); }
    [[nodiscard]] bool Overlaps(DirectionSet other) const { return HasAnyOf(GetFlags(), other.GetFlags()); }
    [[nodiscard]] DirectionSet Intersection(DirectionSet other) const {
        return Vesk::Intersection(GetFlags(), other.GetFlags());
    }
    [[nodiscard]] DirectionSet Complementary() const { return Minus(Flags::All, GetFlags()); }
    [[nodiscard]] std::string ToString() const;

    bool operator==(const DirectionSet&) const = default;

private:
    std::uint8_t m_flags;
};

inline constexpr DirectionSet DirectionSet::None{Flags::None}, DirectionSet::Straight{Flags::Straight},
    DirectionSet::Diagonals{Flags::Diagonals}, DirectionSet::All{Flags::All};

[[nodiscard]] inline DirectionSet operator+(DirectionSet a, DirectionSet b) {
    return Plus(a.GetFlags(), b.GetFlags());
}

[[nodiscard]] inline DirectionSet operator-(DirectionSet a, DirectionSet b) {
    return Minus(a.GetFlags(), b.GetFlags());
}

[[nodiscard]] inline DirectionSet operator&(DirectionSet a, DirectionSet b) {
    return a.Intersection(b);
}

[[nodiscard]] inline DirectionSet operator~(DirectionSet set) {
    return set.Complementary();
}

} // namespace Vesk::Experimental
