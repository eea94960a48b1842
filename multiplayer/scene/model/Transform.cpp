/*
 * Compares, describes, turns and moves a transform, leaving much of the arithmetic to
 * TransformMath and QuaternionExtension. MoveLookTowards combines the near test, the turn and the
 * step; both LookAt versions share FaceTowards.
 */
#include "multiplayer/scene/model/Transform.h"

#include "multiplayer/physics/math/QuaternionExtension.h"
#include "multiplayer/scene/model/TransformMath.h"

#include <cmath>

namespace Orvane::Multiplayer {

bool Transform::Compare(const Transform& a, const Transform& b) {
    return a.Position.Equals(b.Position) && a.Rotation.Equals(b.Rotation) && a.Scale.Equals(b.Scale);
}

int Transform::GetHashCode() const {
    return TransformMath::HashOf(*this);
}

std::string Transform::ToString() const {
    return TransformMath::Text(*this);
}

RVector Transform::Forward() const {
    return Rigid::LinearMath::QuaternionExtension::Forward(Rotation);
}

RVector Transform::GetLinearMovementVector(const RVector& target, float speed, float dt) const {
    return TransformMath::LinearMovement(
        Position, target, speed, dt, [](const RVector& v) { return v.LengthSquared(); },
        [](float value) { return std::sqrt(value); }, [](const RVector& v) { return RVector::Normalize(v); });
}

namespace {

void FaceTowards(Transform& transform, const RVector& d) {
    // Yaw is measured from +Z: a target along +Z gives 0, and one along +X gives about 1.571.
    // Height is ignored, and any earlier pitch or roll is lost.
    const float yaw = std::atan2(d.X, d.Z);
    transform.Rotation = RQuaternion::CreateFromYawPitchRoll(yaw, 0, 0);
}

} // namespace

void Transform::LookAt(const RVector& target) {
    const RVector d = target - Position;
    // The limit is 0.01 squared. Closer targets leave the rotation alone, since their direction
    // means little.
    if (d.LengthSquared() > 0.0001f) {
        FaceTowards(*this, d);
    }
}

bool Transform::IsNear(const RVector& pos, float deltaSqr) const {
    const float squared = (pos - Position).LengthSquared();
    // At distance 2 the square is 4; scale (1, 2, 1) makes that 4, 8 and 4, which is near for a
    // deltaSqr of 10 but not for 5.
    return TransformMath::WithinScaled(Scale.X, Scale.Y, Scale.Z, squared, deltaSqr);
}

bool Transform::MoveLookTowards(const RVector& target, float speed, float dt, float deltaSqr) {
    if (IsNear(target, deltaSqr)) {
        return false;
    }
    // Turning comes first, because a step that reaches the target would leave no direction to
    // face.
    LookAt(target);
    MoveTowards(target, speed, dt);
    return true;
}

namespace TransformExtension {

RVector Forward(const Transform& transform) {
    return Rigid::LinearMath::QuaternionExtension::Forward(transform.Rotation);
}

RVector Right(const Transform& transform) {
    return Rigid::LinearMath::QuaternionExtension::Right(transform.Rotation);
}

RVector Up(const Transform& transform) {
    return Rigid::LinearMath::QuaternionExtension::Up(transform.Rotation);
}

void LookAt(Transform& transform, const RVector& target) {
    // A target at the object's own position gives yaw 0, replacing the current rotation.
    FaceTowards(transform, target - transform.Position);
}

} // namespace TransformExtension

} // namespace Orvane::Multiplayer
