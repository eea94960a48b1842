/*
 * Turns drawing calls that use the physics engine's vectors and quaternions into the host's debug
 * lines. Single lines go straight to the host's debug drawer, a triangle is built from three of
 * them, and the other shapes are handed to the wire frame functions of the utility namespace.
 * Arguments are converted on the way and nothing is kept between calls, so the calls may come in
 * any order.
 */
#include "multiplayer/physics/debug/HostPhysicsDebugger.h"

#include "host/render/DebugDraw.h"
#include "multiplayer/physics/PhysicsModelExtensions.h"
#include "multiplayer/physics/debug/HostPhysicsDebuggerUtility.h"

namespace Orvane::Physics {
namespace {

using PhysicsModelExtensions::ToHost;
namespace Utility = HostPhysicsDebuggerUtility;

// Leaves the scale at its default of 1, so the sizes passed along with it are already final
// lengths.
Utility::Placement At(const RVector& position, const RQuaternion& rotation) {
    return {ToHost(position), ToHost(rotation)};
}

} // namespace

void HostPhysicsDebugger::DrawLine(const RVector& from, const RVector& to, const RVector& color) {
    Host::GetDebugDraw().DrawLine(ToHost(from), ToHost(to), ColorFromVector(color));
}

void HostPhysicsDebugger::DrawBox(const RVector& position, const RQuaternion& rotation, const RVector& size,
                                  const RVector& color) {
    Utility::DebugDrawBox(At(position, rotation), ToHost(size), ColorFromVector(color));
}

// The caller gives no rotation, so the identity is used and the three outlines stay aligned with
// the world axes.
void HostPhysicsDebugger::DrawSphere(const RVector& position, float radius, const RVector& color) {
    Utility::DebugDrawSphere(At(position, RQuaternion::Identity), Host::Vector3(radius), ColorFromVector(color));
}

void HostPhysicsDebugger::DrawTriangle(const RVector& a, const RVector& b, const RVector& c, const RVector& color) {
    DrawLine(a, b, color);
    DrawLine(b, c, color);
    // The last edge runs back to a and closes the outline.
    DrawLine(c, a, color);
}

void HostPhysicsDebugger::DrawCapsule(float radius, float halfHeight, int upAxis, const RVector& position,
                                      const RQuaternion& rotation, const RVector& color) {
    Utility::DebugDrawCapsule(At(position, rotation), radius, halfHeight, upAxis, ColorFromVector(color));
}

void HostPhysicsDebugger::DrawCylinder(float radius, float halfHeight, int upAxis, const RVector& position,
                                       const RQuaternion& rotation, const RVector& color) {
    Utility::DebugDrawCylinder(At(position, rotation), radius, halfHeight, upAxis, ColorFromVector(color));
}

void HostPhysicsDebugger::DrawCone(float radius, float height, int upAxis, const RVector& position,
                                   const RQuaternion& rotation, const RVector& color) {
    Utility::DebugDrawCone(At(position, rotation), radius, height, upAxis, ColorFromVector(color));
}

// The normal and its constant are in the shape's own space; the utility function applies the
// rotation and then the position.
void HostPhysicsDebugger::DrawPlane(const RVector& planeNormal, float planeConst, const RVector& position,
                                    const RQuaternion& rotation, const RVector& color) {
    Utility::DebugDrawPlane(At(position, rotation), ToHost(planeNormal), planeConst, ColorFromVector(color));
}

} // namespace Orvane::Physics
