#pragma once

#include "framework/core/serialization/Serializers.h"
#include "multiplayer/fixedmath/Fix64Quaternion.h"
#include "multiplayer/fixedmath/Fix64Vector.h"

#include <string>

namespace Orvane::NetworkModel {

using FixedMath::Fix64Quaternion;
using FixedMath::Fix64Vector;
using Support::Fix64;

/// Where an object of the deterministic model stands. Equality is exact, on the raw values.
struct Transform {
    Fix64Vector Position = Fix64Vector::Zero;
    Fix64Quaternion Rotation = Fix64Quaternion::Identity;
    Fix64Vector Scale = Fix64Vector::One;

    [[nodiscard]] static Transform Identity() { return {}; }
    void Reset() { *this = {}; }

    [[nodiscard]] static bool Compare(const Transform& a, const Transform& b) {
        return a.Position == b.Position && a.Rotation == b.Rotation && a.Scale == b.Scale;
    }
    friend bool operator==(const Transform& a, const Transform& b) { return Compare(a, b); }
    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] Fix64Vector Forward() const;
    /// The step towards the target for `dt`, never beyond it.
    [[nodiscard]] Fix64Vector GetLinearMovementVector(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) const;
    void MoveTowards(const Fix64Vector& targetPos, Fix64 speed, Fix64 dt) {
        Position = Position + GetLinearMovementVector(targetPos, speed, dt);
    }
    /// A `deltaSqr` of 0 means a tenth.
    [[nodiscard]] bool IsNear(const Fix64Vector& pos, Fix64 deltaSqr) const;
};

namespace TransformExtension {
[[nodiscard]] Fix64Vector Forward(const Transform& transform);
[[nodiscard]] Fix64Vector Right(const Transform& transform);
} // namespace TransformExtension

/// Ten raw values: position, rotation, scale, eighty bytes in all.
class TransformSerializer final : public IO::IWriteSerializer<Transform> {
public:
    static TransformSerializer Instance;
    void Serialize(const Transform& value, IO::IWriter& writer) override;
};

class TransformParser final : public IO::IReadParser<Transform> {
public:
    static TransformParser Instance;
    Transform Parse(IO::IReader& reader) override;
};

} // namespace Orvane::NetworkModel
