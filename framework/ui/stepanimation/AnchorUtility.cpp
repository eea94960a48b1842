/*
 * Changes how a UI element is anchored while its rectangle stays in place. The mode and two-anchor
 * forms of SetAnchors measure the element and its anchor parent in a Frame, then work out the
 * offsets that make up for the new anchors. Both end in the five-argument form, which writes the
 * four values and reads them back. Elements without a rectangle, and measuring without a canvas or
 * a rectangle above, end in an exception.
 */
#include "framework/ui/stepanimation/AnchorUtility.h"

#include "host/scene/World.h"
#include "host/ui/Canvas.h"

namespace Orvane::GUIAnimation::AnchorUtility {

using Host::RectTransform;
using Host::Vector2;

namespace {

RectTransform& RequireRect(Host::Transform& transform) {
    RectTransform* rect = RectTransform::Of(&transform);
    if (rect == nullptr) {
        throw Support::NullReferenceException("The element '" + transform.Name() + "' has no rectangle to anchor.");
    }
    return *rect;
}

Host::Canvas& FirstCanvas() {
    Host::Canvas* canvas = Host::GetWorld().FindFirst<Host::Canvas>();
    if (canvas == nullptr) {
        throw Support::NullReferenceException("Anchoring needs a canvas in the scene.");
    }
    return *canvas;
}

// The search begins at the direct parent and goes on upwards, inactive objects included, so plain
// transforms in between are passed over.
RectTransform& AnchorParentOf(const RectTransform& element) {
    Host::Transform* parent = element.Parent();
    RectTransform* rect =
        parent != nullptr ? parent->Owner().GetComponentInParent<RectTransform>(Host::Inactive::Include) : nullptr;
    if (rect == nullptr) {
        throw Support::NullReferenceException("The element '" + element.Name() + "' has no rectangle above it.");
    }
    return *rect;
}

Vector2 Flat(Host::Vector3 point) {
    return {point.x, point.y};
}

/// The corners of the element and of its anchor parent, in world units times the canvas scale.
struct Frame {
    Vector2 parentMin, half, size, elementMin, elementMax;

    explicit Frame(RectTransform& element) {
        // Only the x scale is read, and it is applied to both axes.
        const float scale = FirstCanvas().GetRectTransform().LocalScale().x;
        const auto parentCorners = AnchorParentOf(element).WorldCorners();
        parentMin = Flat(parentCorners[0]) * scale;
        half = (Flat(parentCorners[2]) - Flat(parentCorners[0])) * 0.5f * scale;
        size = half * 2.0f;
        const auto corners = element.WorldCorners();
        elementMin = Flat(corners[0]) * scale;
        elementMax = Flat(corners[2]) * scale;
    }

    // An offset is the distance from the anchor point in the parent to the element's corner. With
    // a parent starting at 0 and 200 wide, an element starting at 50 and an anchor minimum of 0.5,
    // it is 50 - 100 = -50.
    AnchorValues Apply(RectTransform& element, Vector2 anchorMin, Vector2 anchorMax) const {
        return SetAnchors(element, anchorMin, anchorMax, elementMin - (parentMin + size * anchorMin),
                          elementMax - (parentMin + size * anchorMax));
    }
};

} // namespace

AnchorValues GetAnchors(const Host::Transform& transform) {
    // The const is cast away only to share RequireRect; nothing is written through the reference.
    RectTransform& rect = RequireRect(const_cast<Host::Transform&>(transform));
    return {rect.AnchorMin(), rect.AnchorMax(), rect.OffsetMin(), rect.OffsetMax()};
}

AnchorValues SetAnchors(Host::Transform& transform, AnchorMode mode) {
    RectTransform& element = RequireRect(transform);
    // Measured before any anchor is written, since the offsets have to come from where the element
    // stands now.
    const Frame frame(element);
    // Disabled and Custom match no branch below, so they anchor the element to the centre.
    Vector2 anchorMin{0.5f}, anchorMax{0.5f};
    if (mode == AnchorMode::CurrentPosition) {
        for (int axis = 0; axis < 2; ++axis) {
            // A parent without extent on an axis gives no share to anchor to; that axis stays centred.
            if (frame.size[axis] != 0) {
                // The anchors become the element's share of the parent. A parent from 100 to 300
                // and an element from 150 to 250 give 0.25 and 0.75, which leaves both offsets at
                // zero.
                anchorMin[axis] = (frame.elementMin[axis] - frame.parentMin[axis]) / frame.size[axis];
                anchorMax[axis] = (frame.elementMax[axis] - frame.parentMin[axis]) / frame.size[axis];
            }
        }
    } else if (mode == AnchorMode::ClosestSide) {
        const Host::Rect& parentRect = AnchorParentOf(element).GetRect();
        const Vector2 distance = Flat(element.Position()) - Vector2(parentRect.x, parentRect.y);
        for (int axis = 0; axis < 2; ++axis) {
            // Sides are chosen per axis. With a half extent of 100, a distance above 33 gives 1,
            // one below -33 gives 0, and anything between stays at 0.5.
            if (distance[axis] > 0.33f * frame.half[axis]) {
                anchorMin[axis] = anchorMax[axis] = 1;
            } else if (distance[axis] < -0.33f * frame.half[axis]) {
                anchorMin[axis] = anchorMax[axis] = 0;
            }
        }
    }
    return frame.Apply(element, anchorMin, anchorMax);
}

AnchorValues SetAnchors(Host::Transform& transform, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform& element = RequireRect(transform);
    return Frame(element).Apply(element, anchorMin, anchorMax);
}

AnchorValues SetAnchors(Host::Transform& transform, Vector2 anchorsMin, Vector2 anchorsMax, Vector2 offsetsMin,
                        Vector2 offsetsMax) {
    RectTransform& rect = RequireRect(transform);
    rect.SetAnchorMin(anchorsMin);
    rect.SetAnchorMax(anchorsMax);
    rect.SetOffsetMin(offsetsMin);
    rect.SetOffsetMax(offsetsMax);
    return GetAnchors(rect);
}

RectTransform& CreatePivotTransform(const std::string& name) {
    return RectTransform::CreateObject(name);
}

RectTransform& CreateParentTransform(const std::string& name) {
    RectTransform& rect = CreatePivotTransform(name);
    SetStretchedAnchors(rect);
    return rect;
}

void SetStretchedAnchors(Host::Transform& transform) {
    RectTransform& rect = RequireRect(transform);
    // The offsets are read first and written back afterwards, so they keep their values whatever
    // setting the anchors does to them.
    const Vector2 offsetMin = rect.OffsetMin(), offsetMax = rect.OffsetMax();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsets(offsetMin, offsetMax);
}

// Callers must go on with the returned reference: for a plain transform it is the newly added
// component, not the one passed in.
Host::Transform& ConvertTransformToRectTransform(Host::Transform& transform) {
    if (RectTransform::Of(&transform) != nullptr) {
        return transform;
    }
    return transform.Owner().AddComponent<RectTransform>();
}

bool CanBeAnchored(const Host::SceneObject& object) {
    return RectTransform::Of(object) != nullptr;
}

bool CanBeAnchorParent(const Host::SceneObject& object) {
    return CanBeAnchored(object);
}

// This is the canvas's scale factor, whereas Frame measures with the canvas's local scale.
Vector2 GetCanvasScale() {
    return Vector2(FirstCanvas().ScaleFactor());
}

// The direct parent, which may be null or lack a rectangle, unlike the one that re-anchoring
// measures against.
Host::Transform* GetAnchorParent(const Host::Transform& transform) {
    return transform.Parent();
}

Vector2 ToPixels(Vector2) {
    throw Support::NotSupportedException("Clip space has no measure in pixels here, so it cannot be converted.");
}

Vector2 ToClipSpace(Vector2, const Host::SceneObject&) {
    throw Support::NotSupportedException("Pixels have no measure in clip space here, so they cannot be converted.");
}

} // namespace Orvane::GUIAnimation::AnchorUtility
