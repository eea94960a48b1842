/*
 * Checks the binary form of navigation meshes, source meshes and area settings. ToBytes and
 * FromBytes put a serializer and a parser on in-memory streams, and Reloaded chains the two, so a
 * test can change a mesh, send it through storage and compare bytes, paths or tags. Further tests
 * pin the byte layout and feed in contradictory tiles, altered headers and cut-off streams, which
 * must end in an exception. The last tests cover how area and flag names are numbered.
 */
#include "framework/core/collections/TagSet.h"
#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/pathfinding/Pathfinder.h"
#include "multiplayer/pathfinding/storage/NavMeshSerializer.h"
#include "multiplayer/pathfinding/storage/NavRecords.h"
#include "multiplayer/pathfinding/tools/NavMeshBuildUtils.h"
#include "multiplayer/pathfinding/tools/NavmeshAreaSettings.h"
#include "tests/fixtures/multiplayer_pathfinding/Terrain.h"

#include <gmock/gmock.h>

namespace Orvane::Pathfinding {
namespace {

using namespace Navigation;
using namespace Navigation::Pathfinding;
using namespace Navigation::Testing;
using IO::Bytes;
using testing::ElementsAre;

// std::type_identity_t keeps value out of template deduction, so T comes from the serializer and
// callers can pass a braced list.
template <class T>
Bytes ToBytes(IO::IWriteSerializer<T>& serializer, const std::type_identity_t<T>& value) {
    IO::MemoryStream stream;
    IO::SystemBinaryWriter writer(stream);
    serializer.Serialize(value, writer);
    return stream.Data();
}

template <class T>
T FromBytes(IO::IReadParser<T>& parser, Bytes bytes) {
    IO::SystemBinaryReader reader(std::move(bytes));
    T value = parser.Parse(reader);
    // Bytes left over would mean that the parser reads less than was written.
    EXPECT_TRUE(reader.Finished());
    return value;
}

TiledNavMesh Reloaded(const TiledNavMesh& mesh) {
    return FromBytes(NavMeshParser::Instance, ToBytes(NavMeshSerializer::Instance, mesh));
}

GroundTag TagsOf(const Utils::TagSet& tags) {
    return std::make_shared<Utils::TagSet>(tags);
}

std::vector<Vector3> PathOn(const TiledNavMesh& mesh, Vector3 from, Vector3 to) {
    StraightPath path;
    EXPECT_TRUE(Pathfinder(mesh, {3, 0.5f, 3}, 512).TryGetPath(from, to, path));
    return PathExtensions::ToVector3Array(path);
}

TEST(NavStorageTest, RecordsHaveTheirFixedLayout) {
    // Numbers are little-endian: the flags 0x0908 are stored as 8, 9. The stream does not follow
    // the order of the members, since vertex count and area come before the flags, and the cost of
    // 99 is not stored.
    const NavPoly poly = {NavPolyType::OffMeshConnection,
                          {{{0x0201}, 3, BoundarySide::Internal, 4, 5}},
                          {6},
                          {7},
                          TagsOf({"b", "a"}),
                          0x0908,
                          2,
                          Area(10),
                          99};
    // clang-format off
    EXPECT_EQ(ToBytes(NavPolySerializer::Instance, poly), (Bytes{
        1, 0, 0, 0,
        1, 0, 0, 0,  1, 2, 0, 0,  3, 0, 0, 0,  255, 0, 0, 0,  4, 0, 0, 0,  5, 0, 0, 0,
        1, 0, 0, 0,  6, 0, 0, 0,
        1, 0, 0, 0,  7, 0, 0, 0,
        2, 0, 0, 0,  10,  8, 9,
        2, 0, 0, 0,  1, 'b',  1, 'a'}));
    EXPECT_EQ(ToBytes(NavOffMeshConnSerializer::Instance, {{2, 0, 0}, {0, 0, -2}, 0.5f, 3, OffMeshConnectionFlags::Bidirectional, 6}), (Bytes{
        0, 0, 0, 0x40,  0, 0, 0, 0,  0, 0, 0, 0,
        0, 0, 0, 0,     0, 0, 0, 0,  0, 0, 0, 0xC0,
        0, 0, 0, 0x3F,  3, 0, 0, 0,  1,  6}));
    // The header takes 32 bytes: 12 for the origin, then five values of 4, the last being the tile
    // count. Reloading first shows that an empty mesh survives too.
    EXPECT_EQ(ToBytes(NavMeshSerializer::Instance, Reloaded(TiledNavMesh({0, 2, 0}, 0.5f, 8, 3, 4))), (Bytes{
        0, 0, 0, 0,     0, 0, 0, 0x40,  0, 0, 0, 0,
        0, 0, 0, 0x3F,  0, 0, 0, 0x41,  3, 0, 0, 0,  4, 0, 0, 0,  0, 0, 0, 0}));
    // clang-format on
}

TEST(NavStorageTest, AGeneratedMeshSurvivesWithItsTags) {
    Terrain terrain = Terrain::Scattered(30, 10, 2, 7);
    terrain.AddPlatform(20, 4, 24, 8, 0.6f);
    // Both volumes use area 3, so just the tags tell their ground apart. Where they overlap the
    // later one wins: (5, 0, 5) gets mud and deep, (5, 0, 25) mud alone.
    std::array volumes = {BoxVolume(0, 0, 15, 30, Area(3)), BoxVolume(0, 0, 15, 15, Area(3))};
    volumes[0].Tag = TagsOf({"mud"});
    volumes[1].Tag = TagsOf({"mud", "deep"});
    const TiledNavMesh mesh = NavMesh::Generate(terrain.Triangles, {}, volumes);
    const TiledNavMesh loaded = Reloaded(mesh);

    EXPECT_EQ(ToBytes(NavMeshSerializer::Instance, loaded), ToBytes(NavMeshSerializer::Instance, mesh));
    EXPECT_EQ(PathOn(loaded, {2, 0, 2}, {28, 0, 28}), PathOn(mesh, {2, 0, 2}, {28, 0, 28}));
    const auto tagsAt = [&](Vector3 point) {
        const NavPoint nearest = NavMeshQuery(loaded, 1).FindNearestPoly(point, {3, 0.5f, 3}, {}).value();
        return loaded.TryGetTileAndPolyByRef(nearest.Polygon)->Poly->Tag->ToArray();
    };
    EXPECT_THAT(tagsAt({5, 0, 5}), ElementsAre("mud", "deep"));
    EXPECT_THAT(tagsAt({5, 0, 25}), ElementsAre("mud"));
    EXPECT_THAT(tagsAt({25, 0, 25}), ElementsAre());
}

TEST(NavStorageTest, SlotsJumpsAndUnusedPolygonsSurviveButCostsDoNot) {
    TiledNavMesh mesh = HandMadeMesh();
    mesh.Tiles()[0]->Polys[0].Cost = 5;
    mesh.Tiles()[2]->Polys.emplace_back();
    const TiledNavMesh loaded = Reloaded(mesh);
    EXPECT_EQ(loaded.Tiles().at(1), nullptr);
    EXPECT_EQ(loaded.Tiles().at(2)->PolyCount, 2);
    EXPECT_EQ(loaded.Tiles()[0]->OffMeshConnectionCount, 1);
    EXPECT_EQ(loaded.Tiles()[0]->Polys[0].Cost, 0);
    // Start, the bend at (10, 0, 4), take-off, landing and end make five points, so the jump still
    // works after loading.
    EXPECT_EQ(PathOn(loaded, {19, 0, 1}, {5, 5, 3}).size(), 5U);
}

TEST(NavStorageTest, ATileThatContradictsItselfIsRefused) {
    // Tree and count are set together, since a count without nodes is a damage of its own; this
    // leaves the node's index to be refused. The smallest int is a special case because it has no
    // positive counterpart.
    const auto withNode = [](NavTile& tile, int index) {
        tile.BVTree = BVTree({{{}, index}});
        tile.BvNodeCount = 1;
    };
    const std::function<void(NavTile&)> damages[] = {
        [](NavTile& tile) { tile.Salt = 2; },
        [](NavTile& tile) { tile.Verts[0].X = NAN; },
        [](NavTile& tile) { tile.Polys.resize(9); },
        [](NavTile& tile) { tile.Polys[0].PolyType = NavPolyType{2}; },
        [](NavTile& tile) { tile.Polys[0].VertCount = 5; },
        [](NavTile& tile) { tile.Polys[0].Verts.resize(tile.Polys[0].VertCount = 7); },
        [](NavTile& tile) { tile.Polys[0].Verts[1] = 10; },
        [](NavTile& tile) { tile.Polys[0].Links[0].Edge = Link::NoEdge; },
        [](NavTile& tile) { tile.Polys[0].Links[0].Reference = tile.PolyRef(3); },
        [](NavTile& tile) { tile.OffMeshConnections[0].Poly = 3; },
        [](NavTile& tile) { tile.DetailMeshes = {{0, 0, 0, 1}}; },
        [](NavTile& tile) { tile.DetailMeshes = {{0, 0, 0, 1}}, tile.DetailTris = {{0, 1, 4}}; },
        [](NavTile& tile) { tile.BvNodeCount = 1; },
        [&](NavTile& tile) { withNode(tile, 3); },
        [&](NavTile& tile) { withNode(tile, std::numeric_limits<int>::min()); },
    };
    for (const auto& damage : damages) {
        // A fresh mesh for each round, so one damage alone must cause the refusal. The pointer
        // difference prints its position in the array.
        TiledNavMesh mesh = HandMadeMesh();
        damage(*mesh.Tiles()[0]);
        EXPECT_THROW(Reloaded(mesh), Support::FormatException) << "damage " << &damage - damages;
    }
}

TEST(NavStorageTest, BadHeadersAndTruncatedStreamsAreRefused) {
    const Bytes good = ToBytes(NavMeshSerializer::Instance, HandMadeMesh());
    // The top bytes of the tile width, both limits and the tile count.
    for (const auto& [offset, value] : {std::pair(15, 0xFF), {23, 0x7F}, {27, 0x80}, {31, 0x7F}}) {
        // 0xFF and 0x80 set the sign bit, so the width and the second limit turn negative. 0x7F
        // lifts the first limit and the tile count above 2.1 billion.
        Bytes bytes = good;
        bytes[offset] = value;
        EXPECT_THROW(FromBytes(NavMeshParser::Instance, bytes), Support::Exception) << offset;
    }
    // Tries each proper prefix, from the empty stream to one byte short of the full one.
    for (auto end = good.begin(); end != good.end(); ++end) {
        EXPECT_THROW(FromBytes(NavMeshParser::Instance, Bytes(good.begin(), end)), Support::Exception);
    }
}

TEST(NavStorageTest, SourceMeshesAreCheckedOnReading) {
    IO::NetworkShareableSerializer<NavMeshBuildUtils::Mesh> serializer;
    IO::NetworkShareableParser<NavMeshBuildUtils::Mesh> parser;
    NavMeshBuildUtils::Mesh mesh;
    mesh.Vertices = {{1, 2, 3}, {4, 5, 6}};
    mesh.Triangles = {0, 1, 1};
    const NavMeshBuildUtils::Mesh loaded = FromBytes(parser, ToBytes(serializer, mesh));
    EXPECT_EQ(loaded.Vertices, mesh.Vertices);
    EXPECT_EQ(loaded.Triangles, mesh.Triangles);
    // Two vertices allow the indices 0 and 1. A triangle that repeats a corner is accepted, but 2
    // is out of range.
    mesh.Triangles[2] = 2;
    EXPECT_THROW(FromBytes(parser, ToBytes(serializer, mesh)), Support::FormatException);
}

TEST(NavmeshAreaSettingsTest, CodesAndBitsFollowThePairsOnBothSides) {
    // Names at the same position form a pair. Codes count distinct areas from 1, so walk is 1 and
    // water 2. Plain ground has bit 0, and flag names take the bits after it: ground 2, swim 4,
    // road 8. Walk appears twice and collects 2 | 8 = 10.
    const NavmeshAreaSettings written({"walk", "water", "walk"}, {"ground", "swim", "road"});
    const NavmeshAreaSettings settings =
        FromBytes(NavmeshAreaSettingsParser::Instance, ToBytes(NavmeshAreaSettingsSerializer::Instance, written));
    EXPECT_EQ(settings.ExportArea("water"), Area(2));
    EXPECT_EQ(settings.GetFlagsForArea("walk"), 10);
    EXPECT_EQ(settings.ExportFlags(Area(2)), 4);
    EXPECT_EQ(settings.ExportFlags(Area::Default), 1);
    EXPECT_THROW((void)settings.ExportArea("lava"), Support::KeyNotFoundException);
    EXPECT_THROW((void)settings.ExportFlags(Area(3)), Support::KeyNotFoundException);
}

TEST(NavmeshAreaSettingsTest, NamesAreLimitedByTheCodesAndBitsThereAre) {
    const auto make = [](int areas, int flags) {
        std::vector<std::string> areaNames;
        std::vector<std::string> flagNames;
        for (int pair = 0; pair < 300; ++pair) {
            // Names repeat over the 300 pairs, so the limits apply to distinct names, not to
            // pairs. With 15 flags, the name 14 is the fifteenth after bit 0 and gets 1 << 15 =
            // 0x8000, the top of 16 bits.
            areaNames.push_back(std::to_string(pair % areas));
            flagNames.push_back(std::to_string(pair % flags));
        }
        return NavmeshAreaSettings(areaNames, flagNames);
    };
    EXPECT_EQ(make(254, 15).ExportArea("253"), Area(254));
    EXPECT_EQ(make(15, 15).GetFlagsForArea("14"), 0x8000);
    EXPECT_THAT([&] { make(255, 1); }, testing::ThrowsMessage<Support::Exception>(
                                           testing::StrEq("Too many different areas in NavMesh. Max amount: 255")));
    EXPECT_THAT([&] { make(1, 16); }, testing::ThrowsMessage<Support::Exception>(
                                          testing::StrEq("Too many different flags for NavMesh. Max amount: 16")));
    // An area without a flag at the same position is refused.
    EXPECT_THROW(NavmeshAreaSettings({"walk"}, {}), Support::ArgumentOutOfRangeException);
}

} // namespace
} // namespace Orvane::Pathfinding
