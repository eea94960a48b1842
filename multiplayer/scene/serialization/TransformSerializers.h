/*
 * Encodes and decodes a transform as position, rotation and scale, through field codecs chosen by
 * the `Floats` parameter. The form is not written to the stream, so both ends must use the same
 * one. In a diff, `Compare` sets three bits, and `Serialize` and `Parse` then take them in the
 * same order to decide which fields are present.
 */
#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/physics/PhysicsSerializers.h"
#include "multiplayer/scene/model/Transform.h"

namespace Orvane::Multiplayer {

/// Writes a transform as ten floats, in four bytes each or as short floats. A diff flags position, rotation and scale
/// when they differ at all, then each component that differs by more than 1e-5, and carries the new values.
template <Physics::FloatForm Floats>
class TransformFieldsSerializer final : public IO::IDiffWriteSerializer<Transform> {
public:
    // One shared instance per form is enough, as the class has no fields of its own.
    static TransformFieldsSerializer Instance;

    // Three floats for the position, four for the rotation and three for the scale make the ten.
    void Serialize(const Transform& value, IO::IWriter& writer) override {
        Vectors::Instance.Serialize(value.Position, writer);
        Quaternions::Instance.Serialize(value.Rotation, writer);
        Vectors::Instance.Serialize(value.Scale, writer);
    }
    void Compare(const Transform& newObj, const Transform& oldObj, IO::Bitset& dirty) override {
        // The order of these calls fixes the meaning of the bits. If only the rotation changed
        // they are 0, 1, 0, and the diff holds the rotation alone.
        dirty.Set(newObj.Position != oldObj.Position);
        dirty.Set(newObj.Rotation != oldObj.Rotation);
        dirty.Set(newObj.Scale != oldObj.Scale);
    }
    void Serialize(const Transform& newObj, const Transform& oldObj, IO::IWriter& writer, IO::Bitset* dirty) override {
        // Each check takes the next bit, so the three must stay in the order of `Compare` and none
        // may be skipped.
        if (IO::Bitset::NullOrGet(dirty)) {
            IO::SerializeDiff(Vectors::Instance, newObj.Position, oldObj.Position, writer);
        }
        if (IO::Bitset::NullOrGet(dirty)) {
            IO::SerializeDiff(Quaternions::Instance, newObj.Rotation, oldObj.Rotation, writer);
        }
        if (IO::Bitset::NullOrGet(dirty)) {
            IO::SerializeDiff(Vectors::Instance, newObj.Scale, oldObj.Scale, writer);
        }
    }

private:
    using Vectors = Physics::FieldSerializer<RVector, Floats>;
    using Quaternions = Physics::FieldSerializer<RQuaternion, Floats>;
};

/// Reads what the serializer of the same form wrote; a diff starts from the current transform.
template <Physics::FloatForm Floats>
class TransformFieldsParser final : public IO::IDiffReadParser<Transform> {
public:
    static TransformFieldsParser Instance;

    Transform Parse(IO::IReader& reader) override {
        Transform value;
        value.Position = Vectors::Instance.Parse(reader);
        value.Rotation = Quaternions::Instance.Parse(reader);
        value.Scale = Vectors::Instance.Parse(reader);
        return value;
    }
    Transform Parse(const Transform& oldObj, IO::IReader& reader, IO::Bitset* dirty) override {
        // Starting from a copy lets a field whose bit is clear keep its old value, and leaves
        // `oldObj` untouched.
        Transform value = oldObj;
        if (IO::Bitset::NullOrGet(dirty)) {
            value.Position = IO::ParseDiff(Vectors::Instance, oldObj.Position, reader);
        }
        if (IO::Bitset::NullOrGet(dirty)) {
            value.Rotation = IO::ParseDiff(Quaternions::Instance, oldObj.Rotation, reader);
        }
        if (IO::Bitset::NullOrGet(dirty)) {
            value.Scale = IO::ParseDiff(Vectors::Instance, oldObj.Scale, reader);
        }
        return value;
    }
    // One bit for each `Set` in the serializer's `Compare`; a field added there needs this number
    // raised too.
    int GetDirtyBitsSize(const Transform&) override { return 3; }

private:
    using Vectors = Physics::FieldParser<RVector, Floats>;
    using Quaternions = Physics::FieldParser<RQuaternion, Floats>;
};

// `constinit` makes the compiler reject an instance that would need code to run at startup, so
// other static objects can use these in their own initialisation whatever the order.
template <Physics::FloatForm Floats>
constinit TransformFieldsSerializer<Floats> TransformFieldsSerializer<Floats>::Instance;
template <Physics::FloatForm Floats>
constinit TransformFieldsParser<Floats> TransformFieldsParser<Floats>::Instance;

using TransformSerializer = TransformFieldsSerializer<Physics::FloatForm::Full>;
using TransformParser = TransformFieldsParser<Physics::FloatForm::Full>;
using TransformShortSerializer = TransformFieldsSerializer<Physics::FloatForm::Short>;
using TransformShortParser = TransformFieldsParser<Physics::FloatForm::Short>;

} // namespace Orvane::Multiplayer
