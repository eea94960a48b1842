/*
 * Writes and reads fixed-point values as raw 64-bit integers, with one ComponentsOf overload per
 * type setting the order for both directions, so that writer and reader cannot drift apart.
 */
#include "multiplayer/fixedmath/Fix64Serializers.h"

#include <array>

namespace Orvane::FixedMath {
namespace {

// The components of each value, in wire order.
auto ComponentsOf(Fix64& number) {
    return std::array{&number};
}
auto ComponentsOf(Fix64Vector& v) {
    return std::array{&v.x, &v.y, &v.z};
}
auto ComponentsOf(Fix64Quaternion& q) {
    return std::array{&q.x, &q.y, &q.z, &q.w};
}

} // namespace

template <class Value>
void RawSerializer<Value>::Serialize(const Value& newObj, IO::IWriter& writer) {
    // ComponentsOf hands out mutable pointers, so it needs a copy of the const argument.
    Value value = newObj;
    for (const Fix64* component : ComponentsOf(value)) {
        writer.Write(component->RawValue());
    }
}

template <class Value>
Value RawParser<Value>::Parse(IO::IReader& reader) {
    Value value;
    for (Fix64* component : ComponentsOf(value)) {
        *component = Fix64::FromRaw(reader.ReadInt64());
    }
    return value;
}

// The template bodies live only here, so a further value type needs its own ComponentsOf overload
// and a pair of these lines to link.
template class RawSerializer<Fix64>;
template class RawParser<Fix64>;
template class RawSerializer<Fix64Vector>;
template class RawParser<Fix64Vector>;
template class RawSerializer<Fix64Quaternion>;
template class RawParser<Fix64Quaternion>;

} // namespace Orvane::FixedMath
