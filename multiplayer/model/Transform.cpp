/*
 * Passes the heavier work of a transform on to shared maths helpers, and writes and reads
 * transforms as plain values in a fixed order. Queries work from the current position, rotation
 * and scale and change none of them.
 */
#include "multiplayer/model/Transform.h"

#include "multiplayer/fixedmath/Fix64QuaternionExtension.h"
#include "multiplayer/fixedmath/Fix64Serializers.h"
#include "multiplayer/scene/model/TransformMath.h"

namespace Orvane::NetworkModel {

// The serializer and parser hold no fields of their own, so one shared instance of each is enough.
TransformSerializer TransformSerializer::Instance;
TransformParser TransformParser::Instance;

int Transform::GetHashCode() const {
    return Multiplayer::TransformMath::HashOf(*this);
}

std::string Transform::ToString() const {
    return Multiplayer::TransformMath::Text(*this);
}

Fix64Vector Transform::Forward() const {
    return FixedMath::Fix64QuaternionExtension::Forward(Rotation);
}

Fix64Vector Transform::GetLinearMovementVector(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) const {
    // The helper gets the fixed-point square length, square root and normalising as functions, so
    // this step is computed with Fix64 operations.
    return Multiplayer::TransformMath::LinearMovement(
        Position, targetPos, speed, dt, [](const Fix64Vector& v) { return v.SqrMagnitude(); },
        [](Fix64 value) { return Fix64::Sqrt(value); }, [](const Fix64Vector& v) { return v.Normalized(); });
}

bool Transform::IsNear(const Fix64Vector& pos, Fix64 deltaSqr) const {
    // Zero selects the default limit, so a caller cannot ask for an exact match by passing it.
    if (deltaSqr == Fix64::Zero) {
        deltaSqr = Fix64::One / Fix64(10);
    }
    // The distance stays squared, like the limit: from (1, 0, 0) to (4, 0, 0) it is 9, not 3.
    const Fix64 squared = (pos - Position).SqrMagnitude();
    return Multiplayer::TransformMath::WithinScaled(Scale.x, Scale.y, Scale.z, squared, deltaSqr);
}

namespace TransformExtension {

Fix64Vector Forward(const Transform& transform) {
    return FixedMath::Fix64QuaternionExtension::Forward(transform.Rotation);
}

Fix64Vector Right(const Transform& transform) {
    return FixedMath::Fix64QuaternionExtension::Right(transform.Rotation);
}

} // namespace TransformExtension

void TransformSerializer::Serialize(const Transform& value, IO::IWriter& writer) {
    // Nothing in the stream marks the three parts, so this order must match the one in Parse.
    FixedMath::Fix64VectorSerializer::Instance.Serialize(value.Position, writer);
    FixedMath::Fix64QuaternionSerializer::Instance.Serialize(value.Rotation, writer);
    FixedMath::Fix64VectorSerializer::Instance.Serialize(value.Scale, writer);
}

Transform TransformParser::Parse(IO::IReader& reader) {
    Transform value;
    value.Position = FixedMath::Fix64VectorParser::Instance.Parse(reader);
    value.Rotation = FixedMath::Fix64QuaternionParser::Instance.Parse(reader);
    value.Scale = FixedMath::Fix64VectorParser::Instance.Parse(reader);
    return value;
}

} // namespace Orvane::NetworkModel
