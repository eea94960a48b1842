#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/fixedmath/Fix64Quaternion.h"
#include "multiplayer/fixedmath/Fix64Vector.h"

namespace Orvane::FixedMath {

/// Writes each component as its raw 64 bits, so that every peer reads back the very same value.
template <class Value>
class RawSerializer final : public IO::IWriteSerializer<Value> {
public:
    static RawSerializer Instance;

    void Serialize(const Value& newObj, IO::IWriter& writer) override;
};

/// Reads what the RawSerializer of the same value wrote. Every bit pattern is valid.
template <class Value>
class RawParser final : public IO::IReadParser<Value> {
public:
    static RawParser Instance;

    Value Parse(IO::IReader& reader) override;
};

template <class Value>
constinit RawSerializer<Value> RawSerializer<Value>::Instance;
template <class Value>
constinit RawParser<Value> RawParser<Value>::Instance;

using Fix64Serializer = RawSerializer<Fix64>;
using Fix64Parser = RawParser<Fix64>;
using Fix64VectorSerializer = RawSerializer<Fix64Vector>;
using Fix64VectorParser = RawParser<Fix64Vector>;
using Fix64QuaternionSerializer = RawSerializer<Fix64Quaternion>;
using Fix64QuaternionParser = RawParser<Fix64Quaternion>;

} // namespace Orvane::FixedMath
