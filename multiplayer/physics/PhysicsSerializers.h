#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/physics/Ray.h"
#include "multiplayer/physics/shapes/Octree.h"

namespace Orvane::Physics {

using Rigid::Collision::TriangleVertexIndices;

/// How the floats of a value travel: in four bytes each, or in two on a grid of 1/64.
enum class FloatForm { Full, Short };

/// Writes a value field by field. In a diff each field has one flag, and a float counts as changed beyond 1e-5.
template <class Value, FloatForm Floats = FloatForm::Full>
class FieldSerializer final : public IO::IDiffWriteSerializer<Value> {
public:
    static FieldSerializer Instance;

    void Serialize(const Value& newObj, IO::IWriter& writer) override;
    void Compare(const Value& newObj, const Value& oldObj, IO::Bitset& dirty) override;
    void Serialize(const Value& newObj, const Value& oldObj, IO::IWriter& writer, IO::Bitset* dirty) override;
};

/// Reads what the FieldSerializer of the same arguments wrote.
template <class Value, FloatForm Floats = FloatForm::Full>
class FieldParser final : public IO::IDiffReadParser<Value> {
public:
    static FieldParser Instance;

    Value Parse(IO::IReader& reader) override;
    Value Parse(const Value& oldObj, IO::IReader& reader, IO::Bitset* dirty) override;
    int GetDirtyBitsSize(const Value& obj) override;
};

template <class Value, FloatForm Floats>
constinit FieldSerializer<Value, Floats> FieldSerializer<Value, Floats>::Instance;
template <class Value, FloatForm Floats>
constinit FieldParser<Value, Floats> FieldParser<Value, Floats>::Instance;

using RVectorSerializer = FieldSerializer<RVector>;
using RVectorParser = FieldParser<RVector>;
using RVectorShortSerializer = FieldSerializer<RVector, FloatForm::Short>;
using RVectorShortParser = FieldParser<RVector, FloatForm::Short>;
using RQuaternionSerializer = FieldSerializer<RQuaternion>;
using RQuaternionParser = FieldParser<RQuaternion>;
using RQuaternionShortSerializer = FieldSerializer<RQuaternion, FloatForm::Short>;
using RQuaternionShortParser = FieldParser<RQuaternion, FloatForm::Short>;
using RMatrixSerializer = FieldSerializer<RMatrix>;
using RMatrixParser = FieldParser<RMatrix>;
using RaySerializer = FieldSerializer<Ray>;
using RayParser = FieldParser<Ray>;
using TriangleVertexIndicesSerializer = FieldSerializer<TriangleVertexIndices>;
using TriangleVertexIndicesParser = FieldParser<TriangleVertexIndices>;

} // namespace Orvane::Physics
