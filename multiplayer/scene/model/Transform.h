#pragma once

#include "multiplayer/physics/Rigid.h"

#include <string>

namespace Orvane::Multiplayer {

using Rigid::RBBox;
using Rigid::RQuaternion;
using Rigid::RVector;

/// Where a replicated object stands. Two transforms are equal while every component differs by less than 0.05, which
/// is also what decides whether a changed transform is sent again.
struct Transform {
    RVector Position = RVector::Zero;
    RQuaternion Rotation = RQuaternion::Identity;
    RVector Scale = RVector::One;

    [[nodiscard]] static Transform Identity() { return {}; }

    void Reset() { *this = {}; }

    [[nodiscard]] static bool Compare(const Transform& a, const Transform& b);
    friend bool operator==(const Transform& a, const Transform& b) { return Compare(a, b); }

    [[nodiscard]] int GetHashCode() const;
    [[nodiscard]] std::string ToString() const;

    [[nodiscard]] RVector Forward() const;
    /// The step towards the target for `dt`, never beyond it.
    [[nodiscard]] RVector GetLinearMovementVector(const RVector& target, float speed, float dt) const;
    void MoveTowards(const RVector& target, float speed, float dt) {
        Position += GetLinearMovementVector(target, speed, dt);
    }
    /// Turns about the up axis to face the target, unless it is closer than 0.01.
    void LookAt(const RVector& target);
    /// Each scale component times the squared distance within `deltaSqr`.
    [[nodiscard]] bool IsNear(const RVector& pos, float deltaSqr) const;
    /// False once near; otherwise turns and steps towards the target.
    bool MoveLookTowards(const RVector& target, float speed, float dt, float deltaSqr);
};

namespace TransformExtension {

[[nodiscard]] RVector Forward(const Transform& transform);
[[nodiscard]] RVector Right(const Transform& transform);
[[nodiscard]] RVector Up(const Transform& transform);
/// Faces the target about the up axis, however close it is.
void LookAt(Transform& transform, const RVector& target);

} // namespace TransformExtension

} // namespace Orvane::Multiplayer
