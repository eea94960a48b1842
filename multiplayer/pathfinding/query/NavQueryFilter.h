#pragma once

#include "multiplayer/pathfinding/mesh/NavTile.h"

#include <array>
#include <cstdint>

namespace Navigation {

/// Which polygons a query may enter, and what crossing them costs.
class NavQueryFilter {
public:
    NavQueryFilter() { m_areaCosts.fill(1); }

    [[nodiscard]] bool PassFilter(const NavPoly& poly) const {
        return (poly.Flags & m_includeFlags) != 0 && (poly.Flags & m_excludeFlags) == 0;
    }

    /// The cost of walking from a to b inside the polygon.
    [[nodiscard]] float GetCost(Vector3 a, Vector3 b, const NavPoly& poly) const {
        return Distance(a, b) * GetAreaCost(poly.Area) + poly.Cost;
    }

    [[nodiscard]] float GetAreaCost(Area area) const { return m_areaCosts[area.Id]; }
    void SetAreaCost(Area area, float cost) { m_areaCosts[area.Id] = cost; }

    [[nodiscard]] std::uint16_t GetIncludeFlags() const { return m_includeFlags; }
    void SetIncludeFlags(std::uint16_t flags) { m_includeFlags = flags; }

    [[nodiscard]] std::uint16_t GetExcludeFlags() const { return m_excludeFlags; }
    void SetExcludeFlags(std::uint16_t flags) { m_excludeFlags = flags; }

private:
    std::array<float, Area::MaxValues> m_areaCosts{};
    std::uint16_t m_includeFlags = 0xFFFF;
    std::uint16_t m_excludeFlags = 0;
};

} // namespace Navigation
