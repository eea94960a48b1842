/*
 * Pins down how tile and polygon limits shape a 32-bit reference, and how a mesh finds an added
 * tile again by place, slot and reference.
 */
#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

#include "support/Exceptions.h"

#include <gmock/gmock.h>

namespace Navigation {
namespace {

TEST(TiledNavMeshTest, LimitsDecideTheLayoutOfReferences) {
    const NavPolyIdManager ids = TiledNavMesh({}, 1, 1, 256, 1000).IdManager().value();
    EXPECT_EQ((std::array{ids.PolyBits(), ids.TileBits(), ids.SaltBits()}), (std::array{10, 8, 14}));
    // 1000 polygons take 10 bits and 256 tiles take 8, which leaves 14 for the salt. Tile 0x105 is
    // cut to its low 8 bits, 5, so the value is 0x3FFF << 18 | 5 << 10 | 3.
    const NavPolyId id = ids.Encode(0x3FFF, 0x105, 3);
    EXPECT_EQ(static_cast<std::uint32_t>(id.Id), 0xFFFC1403);
    const auto [poly, tile, salt] = ids.Decode(ids.SetPolyIndex(id, 900));
    EXPECT_EQ((std::array{poly, tile, salt}), (std::array{900, 5, 0x3FFF}));

    EXPECT_EQ(TiledNavMesh({}, 1, 1, 1, 1).IdManager()->SaltBits(), 31);

    // Two 12-bit indices leave 8 bits for the salt. Adding a tile then throws, while a lookup just
    // comes back empty.
    TiledNavMesh saltless({}, 1, 1, 4096, 4096);
    EXPECT_THROW(saltless.AddTileAt(NavTile({}, 0, ids, id), id), Support::InvalidOperationException);
    EXPECT_FALSE(saltless.TryGetTileAndPolyByRef(id));
}

TEST(TiledNavMeshTest, TilesAreFoundByPlaceSlotAndReference) {
    TiledNavMesh mesh({}, 1, 1, 5, 8);
    const NavPolyIdManager ids = *mesh.IdManager();
    const NavPolyId base = ids.Encode(9, 3, 0);
    NavTile tile({4, -2}, 1, ids, base);
    tile.Salt = 9;
    tile.Polys.resize(3);
    tile.PolyCount = 2;
    const NavTile& added = mesh.AddTileAt(tile, base);

    EXPECT_THROW(mesh.AddTileAt(tile, ids.Encode(9, 4, 0)), Support::ArgumentException);
    EXPECT_THAT(mesh.Tiles(), testing::ElementsAre(nullptr, nullptr, nullptr, &added));
    EXPECT_EQ(mesh.GetTileRef(&tile), base);
    tile.Layer = 2;
    EXPECT_EQ(mesh.GetTileRef(&tile), NavPolyId::Null);
    EXPECT_EQ(mesh.GetTileRef(nullptr), NavPolyId::Null);

    EXPECT_EQ(mesh.TryGetTileAndPolyByRef(ids.Encode(9, 3, 1)).value().Poly, &added.Polys[1]);
    // In order: null, a stale salt, an index past PolyCount though Polys has three entries, the
    // empty slot 2, slot 4 past the end of the list, and slot 7, which fits in 3 bits but exceeds
    // the limit of 5.
    for (const NavPolyId bad : {NavPolyId::Null, ids.Encode(8, 3, 1), ids.Encode(9, 3, 2), ids.Encode(9, 2, 0),
                                ids.Encode(9, 4, 0), ids.Encode(9, 7, 0)}) {
        EXPECT_FALSE(mesh.TryGetTileAndPolyByRef(bad)) << bad.Id;
    }
}

} // namespace
} // namespace Navigation
