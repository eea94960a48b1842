#pragma once

#include "host/Math.h"

#include <array>
#include <string>

namespace Host {
class RectTransform;
class SceneObject;
class Transform;
} // namespace Host

namespace Orvane::GUIAnimation {

/// How an element is tied to its parent's rectangle when it is anchored again.
enum class AnchorMode { Disabled, CurrentPosition, ClosestSide, Custom };

inline std::string_view EnumNames(AnchorMode) {
    return "Disabled CurrentPosition ClosestSide Custom";
}

/// The four values that place a rectangle within its parent's.
struct AnchorProperties {
    Host::Vector2 AnchorMin{0.5f}, AnchorMax{0.5f}, OffsetMin, OffsetMax;

    void Copy(const AnchorProperties& other) { *this = other; }
    void Describe(auto& fields) {
        fields("anchorMin", AnchorMin);
        fields("anchorMax", AnchorMax);
        fields("offsetMin", OffsetMin);
        fields("offsetMax", OffsetMax);
    }
};

/// Anchor minimum, anchor maximum, offset minimum and offset maximum.
using AnchorValues = std::array<Host::Vector2, 4>;

/// Reads and writes the anchoring of UI rectangles, re-anchors them by mode while keeping them where they are, and
/// makes the helper objects of the step tree.
namespace AnchorUtility {

[[nodiscard]] AnchorValues GetAnchors(const Host::Transform& transform);
/// Re-anchors by mode, computing the offsets from the element's corners. Needs a canvas in the scene and a rectangle
/// on the element's parent or above it.
AnchorValues SetAnchors(Host::Transform& transform, AnchorMode mode);
/// Re-anchors to the given anchors, computing the offsets from the element's corners.
AnchorValues SetAnchors(Host::Transform& transform, Host::Vector2 anchorMin, Host::Vector2 anchorMax);
/// Writes the four values and returns them as read back.
AnchorValues SetAnchors(Host::Transform& transform, Host::Vector2 anchorsMin, Host::Vector2 anchorsMax,
                        Host::Vector2 offsetsMin, Host::Vector2 offsetsMax);

/// A new root object of that name with a rectangle.
Host::RectTransform& CreatePivotTransform(const std::string& name);
Host::RectTransform& CreateParentTransform(const std::string& name);
/// Anchors it to its parent's corners, leaving the offsets.
void SetStretchedAnchors(Host::Transform& transform);
Host::Transform& ConvertTransformToRectTransform(Host::Transform& transform);

[[nodiscard]] bool CanBeAnchored(const Host::SceneObject& object);
[[nodiscard]] bool CanBeAnchorParent(const Host::SceneObject& object);
/// The scale factor of the first canvas of the scene, on both axes.
[[nodiscard]] Host::Vector2 GetCanvasScale();
[[nodiscard]] Host::Transform* GetAnchorParent(const Host::Transform& transform);
[[nodiscard]] inline bool IsFullyAnchored(const Host::Transform&) {
    return true;
}
[[nodiscard]] inline Host::Vector3 GetNormalizedPosition(Host::Vector3 position, const Host::Transform*) {
    return position;
}
/// Not supported: positions are never converted between clip space and pixels.
[[noreturn]] Host::Vector2 ToPixels(Host::Vector2 clipSpace);
[[noreturn]] Host::Vector2 ToClipSpace(Host::Vector2 pixels, const Host::SceneObject& object);

} // namespace AnchorUtility

} // namespace Orvane::GUIAnimation
