#pragma once

#include <cstdint>

namespace Navigation::Pathfinding {

/// A reference to a polygon: its tile's salt, its tile's index and its own index, packed by `NavPolyIdManager`.
struct NavPolyId {
    static const NavPolyId Null;

    std::int32_t Id = 0;

    bool operator==(const NavPolyId&) const = default;
};

inline constexpr NavPolyId NavPolyId::Null{};

/// Packs and unpacks references: the polygon index in the lowest bits, then the tile index, then the salt.
class NavPolyIdManager {
public:
    /// The three fields of a reference.
    struct Fields {
        int PolyIndex;
        int TileIndex;
        int Salt;
    };

    /// The widths add up to 32 at most, and each is below 32.
    NavPolyIdManager(int polyBits, int tileBits, int saltBits);

    [[nodiscard]] int PolyBits() const { return m_polyBits; }
    [[nodiscard]] int TileBits() const { return m_tileBits; }
    [[nodiscard]] int SaltBits() const { return m_saltBits; }

    [[nodiscard]] NavPolyId Encode(int salt, int tileIndex, int polyIndex) const;
    [[nodiscard]] NavPolyId SetPolyIndex(NavPolyId reference, int polyIndex) const;

    [[nodiscard]] Fields Decode(NavPolyId id) const {
        return {DecodePolyIndex(id), DecodeTileIndex(id), DecodeSalt(id)};
    }
    [[nodiscard]] int DecodePolyIndex(NavPolyId id) const { return Field(id, 0, m_polyBits); }
    [[nodiscard]] int DecodeTileIndex(NavPolyId id) const { return Field(id, m_polyBits, m_tileBits); }
    [[nodiscard]] int DecodeSalt(NavPolyId id) const { return Field(id, m_polyBits + m_tileBits, m_saltBits); }

private:
    static std::uint32_t Mask(int bits) { return (1U << bits) - 1; }
    static int Field(NavPolyId id, int offset, int bits) {
        return static_cast<int>((static_cast<std::uint32_t>(id.Id) >> offset) & Mask(bits));
    }

    int m_polyBits;
    int m_tileBits;
    int m_saltBits;
};

} // namespace Navigation::Pathfinding
