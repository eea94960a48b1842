/*
 * Stores a mesh as a header followed by its tiles, and rebuilds it from the same sequence.
 * SerializeTile and ParseTile must name the fields in the same order, since a value is known only
 * by its place. While parsing, the header is checked before any tile is read, a tile before it is
 * added, and the links once the last tile is in.
 */
#include "multiplayer/pathfinding/storage/NavMeshSerializer.h"

#include "multiplayer/pathfinding/storage/NavMeshChecks.h"
#include "multiplayer/pathfinding/storage/NavRecords.h"

#include <algorithm>

namespace Orvane::Pathfinding {

using namespace Navigation;

NavMeshSerializer NavMeshSerializer::Instance;
NavMeshParser NavMeshParser::Instance;

void NavMeshSerializer::Serialize(const TiledNavMesh& mesh, IO::IWriter& writer) {
    NavVector3Serializer::Instance.Serialize(mesh.Origin(), writer);
    writer.Write(mesh.TileWidth());
    writer.Write(mesh.TileHeight());
    writer.Write(mesh.MaxTiles());
    writer.Write(mesh.MaxPolys());

    // The list is a copy, so dropping the empty slots leaves the mesh alone. Slots A, empty, B are
    // written as two tiles; each reference carries its slot, so B returns to the third.
    std::vector<NavTile*> tiles = mesh.Tiles();
    std::erase(tiles, nullptr);
    IO::WriteList(writer, tiles, [&](const NavTile* tile, IO::IWriter& to) {
        to.Write(mesh.GetTileRef(tile).Id);
        SerializeTile(*tile, to);
    });
}

void NavMeshSerializer::SerializeTile(const NavTile& tile, IO::IWriter& writer) {
    NavVector2iSerializer::Instance.Serialize(tile.Location, writer);
    writer.Write(tile.Layer);
    writer.Write(tile.Salt);
    NavBBox3Serializer::Instance.Serialize(tile.Bounds, writer);
    IO::SerializeList(NavPolySerializer::Instance, tile.Polys, writer);
    IO::SerializeList(NavVector3Serializer::Instance, tile.Verts, writer);
    IO::SerializeList(NavDetailMeshDataSerializer::Instance, tile.DetailMeshes, writer);
    IO::SerializeList(NavVector3Serializer::Instance, tile.DetailVerts, writer);
    IO::SerializeList(NavDetailTriangleDataSerializer::Instance, tile.DetailTris, writer);
    IO::SerializeList(NavOffMeshConnSerializer::Instance, tile.OffMeshConnections, writer);
    IO::SerializeList(NavBVTreeNodeSerializer::Instance, tile.BVTree.Nodes(), writer);
    writer.Write(tile.BvQuantFactor);
    // Stored beside the node list because it may be smaller than the number of nodes in it.
    writer.Write(tile.BvNodeCount);
    writer.Write(tile.WalkableClimb);
}

TiledNavMesh NavMeshParser::Parse(IO::IReader& reader) {
    const Vector3 origin = NavVector3Parser::Instance.Parse(reader);
    const float tileWidth = reader.ReadSingle();
    const float tileHeight = reader.ReadSingle();
    const int maxTiles = reader.ReadInt32();
    const int maxPolys = reader.ReadInt32();
    TiledNavMesh mesh(origin, tileWidth, tileHeight, maxTiles, maxPolys);

    const int tileCount = IO::ReadCount(reader);
    // Must come before the loop, which dereferences the id manager.
    NavMeshChecks::CheckHeader(mesh, tileCount);
    for (int index = 0; index < tileCount; ++index) {
        const NavPolyId reference{reader.ReadInt32()};
        NavTile tile = ParseTile(*mesh.IdManager(), reference, reader);
        // Looks at the slot while it is still free, and at the tile before it is moved away.
        NavMeshChecks::CheckPlacement(mesh, tile, reference);
        mesh.AddTileAt(std::move(tile), reference);
    }
    NavMeshChecks::CheckLinks(mesh);
    return mesh;
}

NavTile NavMeshParser::ParseTile(const NavPolyIdManager& idManager, NavPolyId reference, IO::IReader& reader) {
    const Vector2i location = NavVector2iParser::Instance.Parse(reader);
    // The location is read on its own line because the order in which arguments are evaluated is
    // not fixed; a second read here could swap the values.
    NavTile tile(location, reader.ReadInt32(), idManager, reference);
    tile.Salt = reader.ReadInt32();
    tile.Bounds = NavBBox3Parser::Instance.Parse(reader);
    tile.Polys = IO::ReadList(NavPolyParser::Instance, reader);
    // Not stored: the count follows from the list, as does the one for off-mesh connections.
    tile.PolyCount = Support::Count(tile.Polys);
    tile.Verts = IO::ReadList(NavVector3Parser::Instance, reader);
    tile.DetailMeshes = IO::ReadList(NavDetailMeshDataParser::Instance, reader);
    tile.DetailVerts = IO::ReadList(NavVector3Parser::Instance, reader);
    tile.DetailTris = IO::ReadList(NavDetailTriangleDataParser::Instance, reader);
    tile.OffMeshConnections = IO::ReadList(NavOffMeshConnParser::Instance, reader);
    tile.OffMeshConnectionCount = Support::Count(tile.OffMeshConnections);
    tile.BVTree = Navigation::Pathfinding::BVTree(IO::ReadList(NavBVTreeNodeParser::Instance, reader));
    tile.BvQuantFactor = reader.ReadSingle();
    tile.BvNodeCount = reader.ReadInt32();
    tile.WalkableClimb = reader.ReadSingle();
    // Comes last, because the checks measure indices against the counts and lists set above.
    NavMeshChecks::CheckTile(tile);
    return tile;
}

} // namespace Orvane::Pathfinding
