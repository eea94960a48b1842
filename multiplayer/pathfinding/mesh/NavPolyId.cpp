/*
 * Packs a salt, a tile index and a polygon index into one 32-bit value, and swaps the polygon
 * index of a packed value.
 */
#include "multiplayer/pathfinding/mesh/NavPolyId.h"

namespace Navigation::Pathfinding {

NavPolyIdManager::NavPolyIdManager(int polyBits, int tileBits, int saltBits)
    : m_polyBits(polyBits), m_tileBits(tileBits), m_saltBits(saltBits) {}

NavPolyId NavPolyIdManager::Encode(int salt, int tileIndex, int polyIndex) const {
    const auto place = [](int value, int offset, int bits) {
        // Bits above a field's width are dropped, so a value too large cannot spill into the next
        // field.
        return (static_cast<std::uint32_t>(value) & Mask(bits)) << offset;
    };
    return {static_cast<std::int32_t>(place(salt, m_polyBits + m_tileBits, m_saltBits) |
                                      place(tileIndex, m_polyBits, m_tileBits) | place(polyIndex, 0, m_polyBits))};
}

NavPolyId NavPolyIdManager::SetPolyIndex(NavPolyId reference, int polyIndex) const {
    const auto mask = static_cast<std::int32_t>(Mask(m_polyBits));
    return {(reference.Id & ~mask) | (polyIndex & mask)};
}

} // namespace Navigation::Pathfinding
