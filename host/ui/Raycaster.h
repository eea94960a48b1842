#pragma once

#include "host/Math.h"
#include "host/render/Camera.h"
#include "host/scene/SceneObject.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Host {

class IRaycaster;
struct PointerEventData;

/// One object under a pointer.
struct RaycastResult {
    Ref<SceneObject> object;
    Ref<IRaycaster> module;
    /// Null for an overlay.
    Ref<Camera> camera;
    /// For one camera, UI lies over colliders.
    bool isUI = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0;
    /// Its place in the list when it was added.
    int index = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
};

/// Finds objects under a pointer. It lists itself while it is enabled.
class IRaycaster : public virtual Support::Object {
public:
    /// Those that are listed, the oldest first.
    [[nodiscard]] static const std::vector<IRaycaster*>& All();

    /// Appends its hits, the best first.
    virtual void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) = 0;
    /// Whether the event system asks it.
    [[nodiscard]] virtual bool TakesPointers() const { return true; }

protected:
    void SetListed(bool listed);
};

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

/// A shape that rays can hit. It moves, turns and scales with its object.
class Collider : public Component {
public:
    Vector3 center;

    [[nodiscard]] std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

    void Describe(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The ray is relative to the centre and its direction has any length. Only distance and normal are filled in.
    [[nodiscard]] virtual std::optional<RaycastHit> Intersect(const Ray& local) const = 0;
};

/// With a depth of 0 it is a flat rectangle.
class BoxCollider : public Collider {
public:
    Vector3 size{1};

    void Describe(Fields& fields) override;

protected:
    [[nodiscard]] std::optional<RaycastHit> Intersect(const Ray& local) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Describe(Fields& fields) override;

protected:
    [[nodiscard]] std::optional<RaycastHit> Intersect(const Ray& local) const override;
};

/// Every enabled collider of those layers on the ray, the nearest first.
[[nodiscard]] std::vector<RaycastHit> RaycastColliders(const Ray& ray, float maxDistance, std::uint32_t layerMask);

/// Put on a camera, it lets pointer events reach the colliders that the camera sees.
class PhysicsRaycaster : public Component, public IRaycaster {
public:
    std::uint32_t eventMask = ~0u;

    /// The camera on its object, else the main one; may be null.
    [[nodiscard]] Camera* EventCamera() const;

    void Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) override;
    void Describe(Fields& fields) override;
    void OnEnable() override { SetListed(true); }
    void OnDisable() override { SetListed(false); }

protected:
    /// The hits between the camera's clip planes, on the layers of both masks.
    [[nodiscard]] std::vector<RaycastHit> HitsAlong(const Ray& ray, const Camera& camera) const;
    void AppendResult(const RaycastHit& hit, const PointerEventData& pointer, std::vector<RaycastResult>& results);
};

} // namespace Host
