#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/pathfinding/mesh/TiledNavMesh.h"

namespace Orvane::Pathfinding {

/// Writes a mesh's grid and limits, then each tile behind its reference. Empty tile slots are left out.
class NavMeshSerializer final : public IO::IWriteSerializer<Navigation::TiledNavMesh> {
public:
    static NavMeshSerializer Instance;

    void Serialize(const Navigation::TiledNavMesh& mesh, IO::IWriter& writer) override;
    static void SerializeTile(const Navigation::NavTile& tile, IO::IWriter& writer);
};

/// Reads a stored mesh. Queries trust a mesh's indices, so one that contradicts itself is a `FormatException`.
class NavMeshParser final : public IO::IReadParser<Navigation::TiledNavMesh> {
public:
    static NavMeshParser Instance;

    Navigation::TiledNavMesh Parse(IO::IReader& reader) override;
    [[nodiscard]] static Navigation::NavTile ParseTile(const Navigation::NavPolyIdManager& idManager,
                                                       Navigation::NavPolyId reference, IO::IReader& reader);
};

} // namespace Orvane::Pathfinding
