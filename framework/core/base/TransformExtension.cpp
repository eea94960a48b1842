/*
 * Sets single components of a transform, turns it about its vertical axis and maps screen points
 * to the ground. The component setters read the whole vector, change one entry through `With` and
 * write it back, so the other two survive. Aiming measures a signed angle against the transform's
 * own axes and feeds a share of it to `RotateY`. Both screen functions build a ray and end in
 * `HitGround`.
 */
#include "framework/core/base/TransformExtension.h"

#include "host/Clock.h"
#include "host/input/Input.h"
#include "host/render/Camera.h"
#include "host/scene/SceneObject.h"

#include <cmath>

namespace Orvane::Base {

using Host::Transform;
using Host::Vector3;

namespace {

// The values 0, 1 and 2 index a `Vector3` in `With`, so the order must stay x, y, z.
enum Axis { kX, kY, kZ };

Vector3 With(Vector3 vector, Axis axis, float value) {
    vector[axis] = value;
    return vector;
}

Vector3 WorldAxis(const Transform& transform, Axis axis) {
    return transform.Rotation() * With(Vector3(0), axis, 1);
}

// A miss gives the origin, which a caller cannot tell from a real hit there.
Vector3 HitGround(const Host::Ray& ray) {
    const auto distance = Host::Plane{{0, 1, 0}, Vector3(0)}.Raycast(ray);
    return distance ? ray.PointAt(*distance) : Vector3(0);
}

} // namespace

void ResetLocalTransform(Transform& transform) {
    transform.SetLocalPosition(Vector3(0));
    transform.SetLocalRotation(Host::Quaternion());
    transform.SetLocalScale(Vector3(1));
}

void SetPositionX(Transform& transform, float value) {
    transform.SetPosition(With(transform.Position(), kX, value));
}

void SetPositionY(Transform& transform, float value) {
    transform.SetPosition(With(transform.Position(), kY, value));
}

void SetPositionZ(Transform& transform, float value) {
    transform.SetPosition(With(transform.Position(), kZ, value));
}

void SetLocalPositionX(Transform& transform, float value) {
    transform.SetLocalPosition(With(transform.LocalPosition(), kX, value));
}

void SetLocalPositionY(Transform& transform, float value) {
    transform.SetLocalPosition(With(transform.LocalPosition(), kY, value));
}

void SetLocalPositionZ(Transform& transform, float value) {
    transform.SetLocalPosition(With(transform.LocalPosition(), kZ, value));
}

void SetLocalScaleX(Transform& transform, float value) {
    transform.SetLocalScale(With(transform.LocalScale(), kX, value));
}

void SetLocalScaleY(Transform& transform, float value) {
    transform.SetLocalScale(With(transform.LocalScale(), kY, value));
}

void SetLocalScaleZ(Transform& transform, float value) {
    transform.SetLocalScale(With(transform.LocalScale(), kZ, value));
}

// Euler triples are not unique: the two angles kept are those `ToEuler` reads back, which may
// differ from the ones set earlier.
void SetRotationX(Transform& transform, float value) {
    transform.SetRotation(Host::FromEuler(With(Host::ToEuler(transform.Rotation()), kX, value)));
}

void SetRotationY(Transform& transform, float value) {
    transform.SetRotation(Host::FromEuler(With(Host::ToEuler(transform.Rotation()), kY, value)));
}

void SetRotationZ(Transform& transform, float value) {
    transform.SetRotation(Host::FromEuler(With(Host::ToEuler(transform.Rotation()), kZ, value)));
}

void SetLocalRotationX(Transform& transform, float value) {
    transform.SetLocalEulerAngles(With(transform.LocalEulerAngles(), kX, value));
}

void SetLocalRotationY(Transform& transform, float value) {
    transform.SetLocalEulerAngles(With(transform.LocalEulerAngles(), kY, value));
}

void SetLocalRotationZ(Transform& transform, float value) {
    transform.SetLocalEulerAngles(With(transform.LocalEulerAngles(), kZ, value));
}

Transform* FindChildRecursive(const Transform& transform, std::string_view name) {
    const Host::SceneObject* found = transform.Owner().FindDescendant(name);
    return found != nullptr ? &found->GetTransform() : nullptr;
}

std::optional<Vector3> FindPosition(const Transform& transform, std::string_view name) {
    const Transform* found = FindChildRecursive(transform, name);
    return found != nullptr ? std::optional(found->Position()) : std::nullopt;
}

// The parts along the right and forward axes go to `atan2`, so the result covers -180 to 180 and
// any part along the transform's own up axis is ignored. Unrotated, direction (1, 0, 1) gives 45
// and (-1, 0, 0) gives -90.
float GetYAngleToDir(const Transform& transform, Vector3 direction) {
    const Vector3 unit = Host::Normalized(direction);
    return std::atan2(glm::dot(unit, WorldAxis(transform, kX)), glm::dot(unit, WorldAxis(transform, kZ))) *
           kRadianToAngle;
}

float GetYAngleToPoint(const Transform& transform, Vector3 point) {
    return GetYAngleToDir(transform, point - transform.Position());
}

void RotateY(Transform& transform, float angle) {
    transform.Rotate({0, angle, 0});
}

// With the target 90 degrees to the right, a step of 0.5 turns by 45 and a step of 1 faces it.
// Repeated calls measure the remaining angle afresh, so a constant share slows down as it closes
// in.
void RotateYToDir(Transform& transform, Vector3 direction, float step) {
    RotateY(transform, GetYAngleToDir(transform, direction) * step);
}

void RotateYToPoint(Transform& transform, Vector3 point, float step) {
    RotateY(transform, GetYAngleToPoint(transform, point) * step);
}

Vector3 WorldPosFromScreenPos(const Host::Camera& camera, Host::Vector2 screenPosition) {
    return HitGround(camera.ScreenPointToRay(screenPosition));
}

Vector3 WorldPosFromScreenNormalized(const Host::Camera& camera, Host::Vector2 position) {
    const Transform& eye = camera.GetTransform();
    // Half the view's height at distance 1. For a field of view of 90 this is 1, so with an aspect
    // of 2 the position (1, 0) leans the ray 2 to the right for each 1 forward.
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) / 2);
    const Vector3 direction = WorldAxis(eye, kZ) + WorldAxis(eye, kX) * (halfHeight * camera.Aspect() * position.x) +
                              WorldAxis(eye, kY) * (halfHeight * position.y);
    return HitGround({eye.Position(), Host::Normalized(direction)});
}

Host::Vector2 NormalizedDeltaPosition(const Host::Touch& touch) {
    // A move of 6 sampled over 0.01 s becomes 12 in a frame of 0.02 s. Without a positive sampling
    // time there is no rate to scale by, so the raw movement is returned.
    return touch.deltaTime > 0 ? touch.deltaPosition * (Host::GetClock().DeltaTime() / touch.deltaTime)
                               : touch.deltaPosition;
}

} // namespace Orvane::Base
