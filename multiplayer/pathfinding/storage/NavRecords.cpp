/*
 * Turns records of a navigation mesh into a sequence of plain values and back. StoredFields gives
 * a record's fields as references, which WriteField reads from and ReadField assigns to, so both
 * directions share one field order. Both functions call themselves for nested records and list
 * elements until they reach numbers, enums or tags. Changing an order or a field's type changes
 * the stored form.
 */
#include "multiplayer/pathfinding/storage/NavRecords.h"

#include "framework/core/collections/TagSet.h"

#include <concepts>
#include <tuple>

namespace Orvane::Pathfinding {

using namespace Navigation;
using namespace Navigation::Pathfinding;

namespace {

// Drops const, since StoredFields gets a const record when writing and a mutable one when reading.
template <class T, class... Kinds>
constexpr bool kIs = (std::same_as<std::remove_const_t<T>, Kinds> || ...);

template <class T>
concept List = requires(T list) { list.emplace_back(); };

/// The stored fields of each record, in their order. A field's type decides its form.
template <class T>
auto StoredFields(T& record) {
    if constexpr (kIs<T, Area, NavPolyId>) {
        return std::tie(record.Id);
    } else if constexpr (kIs<T, Vector2i>) {
        return std::tie(record.X, record.Y);
    } else if constexpr (kIs<T, Vector3, PolyVertex>) {
        return std::tie(record.X, record.Y, record.Z);
    } else if constexpr (kIs<T, BBox3, PolyBounds>) {
        return std::tie(record.Min, record.Max);
    } else if constexpr (kIs<T, BVTree::Node>) {
        return std::tie(record.Bounds, record.Index);
    } else if constexpr (kIs<T, MeshData>) {
        return std::tie(record.VertexIndex, record.VertexCount, record.TriangleIndex, record.TriangleCount);
    } else if constexpr (kIs<T, TriangleData>) {
        return std::tie(record.VertexHash0, record.VertexHash1, record.VertexHash2, record.Flags);
    } else if constexpr (kIs<T, Link>) {
        return std::tie(record.Reference, record.Edge, record.Side, record.BMin, record.BMax);
    } else if constexpr (kIs<T, OffMeshConnection>) {
        return std::tie(record.Pos0, record.Pos1, record.Radius, record.Poly, record.Flags, record.Side);
    } else {
        // A type with no branch of its own stops the build here.
        static_assert(kIs<T, NavPoly>);
        return std::tie(record.PolyType, record.Links, record.Verts, record.Neis, record.VertCount, record.Area,
                        record.Flags, record.Tag);
    }
}

template <class T>
void WriteField(const T& value, IO::IWriter& writer) {
    if constexpr (std::is_arithmetic_v<T>) {
        writer.Write(value);
    } else if constexpr (std::is_enum_v<T>) {
        // The enum's underlying type sets the stored form, so changing it breaks meshes stored
        // before.
        writer.Write(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (kIs<T, GroundTag>) {
        // A null tag is written as an empty set and so comes back as an empty set, not as null.
        IO::Write(writer, value ? *value : Utils::TagSet());
    } else if constexpr (List<T>) {
        IO::WriteList(writer, value, WriteField<typename T::value_type>);
    } else {
        // The comma fold runs left to right, so values are written in the order of the tuple: a
        // BBox3 gives the fields of Min, then those of Max.
        std::apply([&](const auto&... fields) { (WriteField(fields, writer), ...); }, StoredFields(value));
    }
}

template <class T>
T ReadField(IO::IReader& reader) {
    // Reads name exact types, while WriteField takes any arithmetic one; a field of type double
    // would not compile here.
    if constexpr (kIs<T, float>) {
        return reader.ReadSingle();
    } else if constexpr (kIs<T, std::int32_t>) {
        return reader.ReadInt32();
    } else if constexpr (kIs<T, std::uint16_t>) {
        return reader.ReadUInt16();
    } else if constexpr (kIs<T, std::uint8_t>) {
        return reader.ReadByte();
    } else if constexpr (std::is_enum_v<T>) {
        // The cast accepts numbers without an enumerator; NavMeshChecks later tests the polygon
        // type and the link side.
        return static_cast<T>(ReadField<std::underlying_type_t<T>>(reader));
    } else if constexpr (kIs<T, GroundTag>) {
        return std::make_shared<Utils::TagSet>(IO::Read<Utils::TagSet>(reader));
    } else if constexpr (List<T>) {
        return IO::ReadList(reader, ReadField<typename T::value_type>);
    } else {
        // Fields are assigned through the references, so a record type must be
        // default-constructible.
        T record;
        std::apply([&]<class... Fields>(Fields&... fields) { ((fields = ReadField<Fields>(reader)), ...); },
                   StoredFields(record));
        return record;
    }
}

} // namespace

template <class Record>
void NavRecordSerializer<Record>::Serialize(const Record& record, IO::IWriter& writer) {
    WriteField(record, writer);
}

template <class Record>
Record NavRecordParser<Record>::Parse(IO::IReader& reader) {
    return ReadField<Record>(reader);
}

// The members are defined in this file alone, so a record type used elsewhere needs a line here
// and one among the parsers below, or linking fails.
template class NavRecordSerializer<Vector3>;
template class NavRecordSerializer<Vector2i>;
template class NavRecordSerializer<BBox3>;
template class NavRecordSerializer<PolyVertex>;
template class NavRecordSerializer<PolyBounds>;
template class NavRecordSerializer<BVTree::Node>;
template class NavRecordSerializer<MeshData>;
template class NavRecordSerializer<TriangleData>;
template class NavRecordSerializer<Link>;
template class NavRecordSerializer<OffMeshConnection>;
template class NavRecordSerializer<NavPoly>;
template class NavRecordSerializer<GroundTag>;
template class NavRecordParser<Vector3>;
template class NavRecordParser<Vector2i>;
template class NavRecordParser<BBox3>;
template class NavRecordParser<PolyVertex>;
template class NavRecordParser<PolyBounds>;
template class NavRecordParser<BVTree::Node>;
template class NavRecordParser<MeshData>;
template class NavRecordParser<TriangleData>;
template class NavRecordParser<Link>;
template class NavRecordParser<OffMeshConnection>;
template class NavRecordParser<NavPoly>;
template class NavRecordParser<GroundTag>;

} // namespace Orvane::Pathfinding
