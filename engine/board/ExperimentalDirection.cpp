/*
 * Turns sets of direction flags into text and into single directions for the two value types. Both
 * `ToString` methods go through `ToText`, while indexed access ends in the constructor that takes
 * a set, where `FirstMember` rejects an empty one.
 */
#include "engine/board/ExperimentalDirection.h"

#include "support/Exceptions.h"
#include "support/Format.h"

namespace Vesk::Experimental {

namespace {

using Flags = DirectionSet::Flags;

struct NamedFlags {
    Flags flags;
    std::string_view name;
};

/// From the highest value down, so that a group is named before its members.
constexpr std::array<NamedFlags, 11> kNames{{{Flags::All, "All"},
                                             {Flags::Diagonals, "Diagonals"},
                                             {Flags::UpLeft, "UpLeft"},
                                             {Flags::DownLeft, "DownLeft"},
                                             {Flags::DownRight, "DownRight"},
                                             {Flags::UpRight, "UpRight"},
                                             {Flags::Straight, "Straight"},
                                             {Flags::Left, "Left"},
                                             {Flags::Down, "Down"},
                                             {Flags::Right, "Right"},
                                             {Flags::Up, "Up"}}};

std::string ToText(Flags set) {
    std::string text;
    for (const auto& [flags, name] : kNames) {
        if (Contains(set, flags)) {
            // Names go in front while the values descend, so the text ascends: 143 gives UpLeft
            // first, then "Straight, UpLeft".
            text = std::string(name) + (text.empty() ? "" : ", ") + text;
            // Without this, the members of a group just named would be listed again.
            set = Minus(set, flags);
        }
    }
    return text.empty() ? "None" : text;
}

Direction::Values FirstMember(Flags set) {
    const Flags first = At(set, 0);
    if (first == Flags::None) {
        throw Support::ArgumentOutOfRangeException("The set of directions has no such member.");
    }
    // `Values` numbers each direction by the bit of its flag: DownLeft is 64, so bit 6 and value
    // 6.
    return static_cast<Direction::Values>(std::countr_zero(Bits(first)));
}

} // namespace

Direction::Direction(Vesk::Direction set) : m_value(FirstMember(set)) {}

std::string Direction::ToString() const {
    return Support::Format("Direction.{0}", ToText(Flag()));
}

Direction DirectionSet::DirectionForClockwiseIndex(int clockwiseIndex) {
    return clockwiseIndex >= 0 && clockwiseIndex < All.Count() ? All[clockwiseIndex] : Direction::Up;
}

Direction DirectionSet::AtWrappedIndex(int index) const {
    const int count = Count();
    // Adding the count lifts a negative remainder: with 3 members, -1 becomes 2. An empty set must
    // skip the division by zero, and its index 0 then throws.
    return (*this)[count > 0 ? (index % count + count) % count : 0];
}

std::string DirectionSet::ToString() const {
    return Support::Format("DirectionSet {{{0}}}", ToText(GetFlags()));
}

} // namespace Vesk::Experimental
