/*
 * Writes and reads physics values field by field, in full or as a diff against an older value.
 * FieldsOf lists the fields of a type in wire order, and ForEachField walks that list for the
 * serializer and the parser alike, which keeps both sides in step. Wire picks the form of a single
 * field by its type. For a diff, Compare sets one flag per field, and the writing and the reading
 * side then take the flags in that same order.
 */
#include "multiplayer/physics/PhysicsSerializers.h"

#include <cmath>
#include <functional>
#include <tuple>

namespace Orvane::Physics {
namespace {

using IO::Bitset;
using IO::IReader;
using IO::IWriter;

/// A field that is a data member, or one that has a getter and a setter.
template <class Getter, class Setter = Getter>
struct Field {
    // A pointer to a data member or to a member function; std::invoke handles both.
    Getter getter;
    // Falls back to the getter, which works only for data members. A field read through a function
    // needs its own setter.
    Setter setter = getter;

    // Returns a copy, so a later Set does not change what was read.
    auto Get(const auto& value) const { return std::invoke(getter, value); }

    void Set(auto& value, const auto& content) const {
        // Has to be decided at compile time, because each branch compiles only for its own kind of
        // pointer.
        if constexpr (std::is_member_object_pointer_v<Setter>) {
            value.*setter = content;
        } else {
            (value.*setter)(content);
        }
    }
};

template <class Getter>
Field(Getter) -> Field<Getter>;
template <class Getter, class Setter>
Field(Getter, Setter) -> Field<Getter, Setter>;

// The fields of each value, in wire order.
auto FieldsOf(const RVector&) {
    // The parameter only selects the overload. The order here is the wire format, so changing it
    // breaks the exchange with any peer or stored data that uses the old order.
    return std::tuple(Field{&RVector::X}, Field{&RVector::Y}, Field{&RVector::Z});
}
auto FieldsOf(const RQuaternion&) {
    return std::tuple(Field{&RQuaternion::X}, Field{&RQuaternion::Y}, Field{&RQuaternion::Z}, Field{&RQuaternion::W});
}
auto FieldsOf(const RMatrix&) {
    // Each row is a vector, so a matrix has three flags of its own, and a changed row is written
    // as a nested diff.
    return std::tuple(Field{&RMatrix::Row1, &RMatrix::SetRow1}, Field{&RMatrix::Row2, &RMatrix::SetRow2},
                      Field{&RMatrix::Row3, &RMatrix::SetRow3});
}
auto FieldsOf(const Ray&) {
    return std::tuple(Field{&Ray::Origin}, Field{&Ray::Direction, &Ray::SetDirection}, Field{&Ray::LayerMask});
}
auto FieldsOf(const TriangleVertexIndices&) {
    return std::tuple(Field{&TriangleVertexIndices::I0}, Field{&TriangleVertexIndices::I1},
                      Field{&TriangleVertexIndices::I2});
}

void ForEachField(const auto& value, auto visit) {
    // A fold over the comma operator runs strictly from left to right. Passing the visits as
    // function arguments would leave their order open.
    std::apply([&](const auto&... fields) { (visit(fields), ...); }, FieldsOf(value));
}

/// The forms of a single field. A number is the same in a diff as in full; a vector nests a diff of its own.
template <FloatForm Floats>
struct Wire {
    // A move from 1 to 1.000001 is not sent, one from 1 to 1.001 is.
    static bool Differs(float now, float before) { return std::abs(now - before) > 1e-5f; }
    static bool Differs(int now, int before) { return now != before; }
    // Uses the vector's own inequality, not the tolerance for floats above.
    static bool Differs(const RVector& now, const RVector& before) { return now != before; }

    static void Write(float value, IWriter& writer) {
        Floats == FloatForm::Short ? writer.WriteShortFloat(value) : writer.Write(value);
    }
    static void Write(int value, IWriter& writer) { writer.Write(value); }
    // Nested vectors travel with full floats whatever Floats says. The short forms instantiated
    // below, for vectors and quaternions, contain plain floats only.
    static void Write(const RVector& value, IWriter& writer) { RVectorSerializer::Instance.Serialize(value, writer); }

    // The unnamed first argument only selects the overload by its type; its value is not used.
    static float Read(float, IReader& reader) {
        return Floats == FloatForm::Short ? reader.ReadShortFloat() : reader.ReadSingle();
    }
    static int Read(int, IReader& reader) { return reader.ReadInt32(); }
    static RVector Read(const RVector&, IReader& reader) { return RVectorParser::Instance.Parse(reader); }

    static void WriteDiff(auto now, auto, IWriter& writer) { Write(now, writer); }
    // For vectors this overload wins over the generic one above, since a plain function is
    // preferred to a template that matches equally well.
    static void WriteDiff(RVector now, RVector before, IWriter& writer) {
        IO::SerializeDiff(RVectorSerializer::Instance, now, before, writer);
    }

    static auto ReadDiff(auto before, IReader& reader) { return Read(before, reader); }
    // The old vector is needed because a nested diff carries only the components that changed.
    static RVector ReadDiff(RVector before, IReader& reader) {
        return IO::ParseDiff(RVectorParser::Instance, before, reader);
    }
};

} // namespace

template <class Value, FloatForm Floats>
void FieldSerializer<Value, Floats>::Serialize(const Value& newObj, IWriter& writer) {
    ForEachField(newObj, [&](const auto& field) { Wire<Floats>::Write(field.Get(newObj), writer); });
}

template <class Value, FloatForm Floats>
void FieldSerializer<Value, Floats>::Compare(const Value& newObj, const Value& oldObj, Bitset& dirty) {
    ForEachField(newObj,
                 [&](const auto& field) { dirty.Set(Wire<Floats>::Differs(field.Get(newObj), field.Get(oldObj))); });
}

template <class Value, FloatForm Floats>
void FieldSerializer<Value, Floats>::Serialize(const Value& newObj, const Value& oldObj, IWriter& writer,
                                               Bitset* dirty) {
    ForEachField(newObj, [&](const auto& field) {
        // Must be asked once per field, even for those that are then skipped, to stay aligned with
        // the flags from Compare.
        if (Bitset::NullOrGet(dirty)) {
            Wire<Floats>::WriteDiff(field.Get(newObj), field.Get(oldObj), writer);
        }
    });
}

template <class Value, FloatForm Floats>
Value FieldParser<Value, Floats>::Parse(IReader& reader) {
    Value value;
    // The field's present content is passed only to pick the matching Read.
    ForEachField(value, [&](const auto& field) { field.Set(value, Wire<Floats>::Read(field.Get(value), reader)); });
    return value;
}

template <class Value, FloatForm Floats>
Value FieldParser<Value, Floats>::Parse(const Value& oldObj, IReader& reader, Bitset* dirty) {
    // Starting from the old value leaves unflagged fields as they were. If only the second flag is
    // set for the old vector (1, 2, 3) and 5 is read, the result is (1, 5, 3).
    Value value = oldObj;
    ForEachField(value, [&](const auto& field) {
        if (Bitset::NullOrGet(dirty)) {
            field.Set(value, Wire<Floats>::ReadDiff(field.Get(oldObj), reader));
        }
    });
    return value;
}

template <class Value, FloatForm Floats>
int FieldParser<Value, Floats>::GetDirtyBitsSize(const Value& obj) {
    // Known at compile time from the type alone: 4 for a quaternion and 3 for the other types
    // here. The flags of nested vectors are not included.
    return std::tuple_size_v<decltype(FieldsOf(obj))>;
}

// The members are defined in this file, so other files can link only to the combinations listed
// here. A new value type needs a FieldsOf overload as well as its two lines.
template class FieldSerializer<RVector>;
template class FieldParser<RVector>;
template class FieldSerializer<RVector, FloatForm::Short>;
template class FieldParser<RVector, FloatForm::Short>;
template class FieldSerializer<RQuaternion>;
template class FieldParser<RQuaternion>;
template class FieldSerializer<RQuaternion, FloatForm::Short>;
template class FieldParser<RQuaternion, FloatForm::Short>;
template class FieldSerializer<RMatrix>;
template class FieldParser<RMatrix>;
template class FieldSerializer<Ray>;
template class FieldParser<Ray>;
template class FieldSerializer<TriangleVertexIndices>;
template class FieldParser<TriangleVertexIndices>;

} // namespace Orvane::Physics
