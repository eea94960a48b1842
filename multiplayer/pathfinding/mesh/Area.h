#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>

namespace Orvane::Utils {
class TagSet;
}

namespace Navigation {

/// The kind of a piece of ground, which decides its flags and what it costs to cross.
struct Area {
    static constexpr int MaxValues = 256;

    /// Ground that is not walkable.
    static const Area Null;
    /// Ground that no volume has marked.
    static const Area Default;

    constexpr Area() = default;
    constexpr explicit Area(std::uint8_t id) : Id(id) {}
    constexpr explicit operator std::uint8_t() const { return Id; }

    [[nodiscard]] constexpr bool IsWalkable() const { return Id != 0; }

    auto operator<=>(const Area&) const = default;

    std::uint8_t Id = 0;
};

inline constexpr Area Area::Null{0};
inline constexpr Area Area::Default{255};

/// The tags that a volume gives to the ground inside it, shared by all polygons built there; null for none.
using GroundTag = std::shared_ptr<const Orvane::Utils::TagSet>;

/// Gives the flags of the polygons of an area.
using AreaToFlagsMap = std::function<std::uint16_t(Area)>;

} // namespace Navigation
