#pragma once

#include "host/Math.h"

#include <utility>

/// Wire frames made of the host's debug lines. An up axis is 0, 1 or 2 for x, y or z.
namespace Orvane::Physics::HostPhysicsDebuggerUtility {

using Host::Color;
using Host::Vector3;

inline constexpr float Two_PI = 6.2831855f;
inline constexpr float RADS_PER_DEG = 0.017453292f;
inline constexpr float SQRT12 = 0.70710677f;

/// Where a shape stands.
struct Placement {
    Vector3 position{0};
    Host::Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};

    [[nodiscard]] Vector3 Rotated(Vector3 point) const { return position + rotation * point; }
    [[nodiscard]] Vector3 Transformed(Vector3 point) const { return Rotated(point * scale); }
};

/// The box spans from -maxVec to maxVec.
void DebugDrawBox(const Placement& at, Vector3 maxVec, Color color);
void DebugDrawSphere(const Placement& at, Vector3 radius, Color color);
void DebugDrawCapsule(const Placement& at, float radius, float halfHeight, int upAxis, Color color);
void DebugDrawCylinder(const Placement& at, float radius, float halfHeight, int upAxis, Color color);
void DebugDrawCone(const Placement& at, float radius, float height, int upAxis, Color color);
/// A cross of two long lines. The scale plays no part.
void DebugDrawPlane(const Placement& at, Vector3 planeNormal, float planeConst, Color color);
/// A line with a mark at both ends and at res points between them.
void DebugDrawRope(const Placement& at, Vector3 begin, Vector3 end, int res, Color color);
/// A net between four corners, of which c10 lies across from c00 and c01 along. It needs both resolutions to be 2 or
/// more.
void DebugDrawPatch(const Placement& at, Vector3 c00, Vector3 c01, Vector3 c10, Vector3 c11, int resX, int resY,
                    Color color);
/// Part of an ellipse that starts on the axis at angle 0. The angles are radians; drawSect joins its ends to the
/// centre.
void DebugDrawArc(Vector3 center, Vector3 normal, Vector3 axis, float radiusA, float radiusB, float minAngle,
                  float maxAngle, Color color, bool drawSect, float stepDegrees);

/// Two unit vectors that span the plane of a unit normal.
[[nodiscard]] std::pair<Vector3, Vector3> GetPlaneSpaceVector(Vector3 planeNormal);

} // namespace Orvane::Physics::HostPhysicsDebuggerUtility
