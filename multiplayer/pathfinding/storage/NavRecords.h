/*
 * Pairs a writer with a reader for the records of a stored mesh, through two class templates that
 * share one Instance per record type. Callers hand that instance to a list function:
 * `Mesh::Serialize` passes `NavVector3Serializer::Instance` to write its vertices, and
 * `Mesh::Deserialize` passes `NavVector3Parser::Instance` to read them back. Both sides must agree
 * on the order and width of a record's fields, so a change to one needs the same change to the
 * other.
 */
#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/pathfinding/mesh/NavTile.h"

namespace Orvane::Pathfinding {

/// Writes one of the records that a stored mesh is made of. The kinds are those named below.
template <class Record>
class NavRecordSerializer final : public IO::IWriteSerializer<Record> {
public:
    // The class declares no fields of its own, so one object can serve many lists.
    static NavRecordSerializer Instance;

    // Declared without a body, so a new record type needs a definition of this and of `Parse`
    // before code that uses them links.
    void Serialize(const Record& record, IO::IWriter& writer) override;
};

/// Reads such a record as it stands. Whether it fits the rest of its tile is for `NavMeshParser` to check.
template <class Record>
class NavRecordParser final : public IO::IReadParser<Record> {
public:
    static NavRecordParser Instance;

    // Relations between records are still unchecked in the result. `Mesh::Deserialize` has the
    // same split: it reads both lists first and tests the indices afterwards.
    Record Parse(IO::IReader& reader) override;
};

// A static member of a template may be defined in a header, since the linker merges the copies
// into one object per record type.
template <class Record>
NavRecordSerializer<Record> NavRecordSerializer<Record>::Instance;

template <class Record>
NavRecordParser<Record> NavRecordParser<Record>::Instance;

using NavVector3Serializer = NavRecordSerializer<Navigation::Vector3>;
using NavVector2iSerializer = NavRecordSerializer<Navigation::Vector2i>;
using NavBBox3Serializer = NavRecordSerializer<Navigation::BBox3>;
using NavPolyVertexSerializer = NavRecordSerializer<Navigation::PolyVertex>;
using NavPolyBoundsSerializer = NavRecordSerializer<Navigation::PolyBounds>;
using NavBVTreeNodeSerializer = NavRecordSerializer<Navigation::Pathfinding::BVTree::Node>;
using NavDetailMeshDataSerializer = NavRecordSerializer<Navigation::Pathfinding::MeshData>;
using NavDetailTriangleDataSerializer = NavRecordSerializer<Navigation::Pathfinding::TriangleData>;
using NavLinkSerializer = NavRecordSerializer<Navigation::Pathfinding::Link>;
using NavOffMeshConnSerializer = NavRecordSerializer<Navigation::Pathfinding::OffMeshConnection>;
using NavPolySerializer = NavRecordSerializer<Navigation::NavPoly>;
using NavTagSerializer = NavRecordSerializer<Navigation::GroundTag>;

using NavVector3Parser = NavRecordParser<Navigation::Vector3>;
using NavVector2iParser = NavRecordParser<Navigation::Vector2i>;
using NavBBox3Parser = NavRecordParser<Navigation::BBox3>;
using NavPolyVertexParser = NavRecordParser<Navigation::PolyVertex>;
using NavPolyBoundsParser = NavRecordParser<Navigation::PolyBounds>;
using NavBVTreeNodeParser = NavRecordParser<Navigation::Pathfinding::BVTree::Node>;
using NavDetailMeshDataParser = NavRecordParser<Navigation::Pathfinding::MeshData>;
using NavDetailTriangleDataParser = NavRecordParser<Navigation::Pathfinding::TriangleData>;
using NavLinkParser = NavRecordParser<Navigation::Pathfinding::Link>;
using NavOffMeshConnParser = NavRecordParser<Navigation::Pathfinding::OffMeshConnection>;
using NavPolyParser = NavRecordParser<Navigation::NavPoly>;
using NavTagParser = NavRecordParser<Navigation::GroundTag>;

} // namespace Orvane::Pathfinding
