#pragma once

#include "host/Math.h"

#include <optional>
#include <string_view>

namespace Host {
class Camera;
class Transform;
struct Touch;
} // namespace Host

// Short forms for placing and aiming. Angles are degrees.
namespace Orvane::Base {

inline constexpr float kRadianToAngle = 57.29578f;

void ResetLocalTransform(Host::Transform& transform);

void SetPositionX(Host::Transform& transform, float value);
void SetPositionY(Host::Transform& transform, float value);
void SetPositionZ(Host::Transform& transform, float value);
void SetLocalPositionX(Host::Transform& transform, float value);
void SetLocalPositionY(Host::Transform& transform, float value);
void SetLocalPositionZ(Host::Transform& transform, float value);
void SetLocalScaleX(Host::Transform& transform, float value);
void SetLocalScaleY(Host::Transform& transform, float value);
void SetLocalScaleZ(Host::Transform& transform, float value);
void SetRotationX(Host::Transform& transform, float value);
void SetRotationY(Host::Transform& transform, float value);
void SetRotationZ(Host::Transform& transform, float value);
void SetLocalRotationX(Host::Transform& transform, float value);
void SetLocalRotationY(Host::Transform& transform, float value);
void SetLocalRotationZ(Host::Transform& transform, float value);

/// The transform itself or its first descendant of that name, inactive ones included.
[[nodiscard]] Host::Transform* FindChildRecursive(const Host::Transform& transform, std::string_view name);
/// The world position of that.
[[nodiscard]] std::optional<Host::Vector3> FindPosition(const Host::Transform& transform, std::string_view name);

/// The angle about the vertical from the forward axis; positive to the right.
[[nodiscard]] float GetYAngleToDir(const Host::Transform& transform, Host::Vector3 direction);
[[nodiscard]] float GetYAngleToPoint(const Host::Transform& transform, Host::Vector3 point);
/// Turns about the transform's own vertical axis.
void RotateY(Host::Transform& transform, float angle);
/// `step` is the share of the turn to make.
void RotateYToDir(Host::Transform& transform, Host::Vector3 direction, float step);
void RotateYToPoint(Host::Transform& transform, Host::Vector3 point, float step);

/// Where the ray through a screen point meets the ground, which is the plane y = 0; the origin when it does not.
[[nodiscard]] Host::Vector3 WorldPosFromScreenPos(const Host::Camera& camera, Host::Vector2 screenPosition);
/// The same for a perspective camera and a position from -1 to 1.
[[nodiscard]] Host::Vector3 WorldPosFromScreenNormalized(const Host::Camera& camera, Host::Vector2 position);

/// A touch's movement, rescaled from its own sampling step to the frame's.
[[nodiscard]] Host::Vector2 NormalizedDeltaPosition(const Host::Touch& touch);

} // namespace Orvane::Base
