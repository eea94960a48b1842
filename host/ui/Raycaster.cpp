/*
 * Finds what lies under a pointer among the enabled colliders. PhysicsRaycaster turns the
 * pointer's position into a camera ray, and RaycastColliders tries it on each listed collider and
 * sorts the hits. Collider::Raycast moves the ray into the collider's own space, where the box or
 * sphere solves for the distance and normal, and brings the result back to the world.
 */
#include "host/ui/Raycaster.h"

#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "host/ui/PointerEvents.h"

namespace Host {

namespace {

// These pointers own nothing; disabling a collider or PhysicsRaycaster takes its pointer out.
struct Listed {
    std::vector<IRaycaster*> raycasters;
    std::vector<Collider*> colliders;
};

} // namespace

const std::vector<IRaycaster*>& IRaycaster::All() {
    return PerRuntime<Listed>().raycasters;
}

void IRaycaster::SetListed(bool listed) {
    auto& raycasters = PerRuntime<Listed>().raycasters;
    // Erasing first avoids duplicates, and listing again moves the raycaster to the end.
    std::erase(raycasters, this);
    if (listed) {
        raycasters.push_back(this);
    }
}

std::optional<RaycastHit> Collider::Raycast(const Ray& ray, float maxDistance) {
    const Transform& transform = GetTransform();
    // A scale of zero on some axis leaves no inverse, so such a collider is never hit.
    if (glm::determinant(transform.LocalToWorld()) == 0) {
        return std::nullopt;
    }
    const Matrix4 toLocal = glm::inverse(transform.LocalToWorld());
    // The direction has a w of 0, so translation leaves it alone, and it is not normalized. That
    // keeps distances valid in both spaces: at scale 2 a unit direction becomes 0.5 long, and 2
    // local units still take a distance of 4.
    auto hit = Intersect({MultiplyPoint(toLocal, ray.origin) - center, toLocal * Vector4(ray.direction, 0)});
    // A negative distance means that the shape lies behind the origin or around it, so a ray that
    // starts inside hits nothing.
    if (!hit || hit->distance < 0 || hit->distance > maxDistance) {
        return std::nullopt;
    }
    return RaycastHit{this, hit->distance, ray.PointAt(hit->distance), Normalized(transform.Rotation() * hit->normal)};
}

void Collider::Describe(Fields& fields) {
    fields("center", center);
}

void Collider::OnEnable() {
    PerRuntime<Listed>().colliders.push_back(this);
}

void Collider::OnDisable() {
    std::erase(PerRuntime<Listed>().colliders, this);
}

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("size", size);
}

// Cuts the ray with the pair of faces on each axis, keeping the latest entry and the earliest
// exit. For a size of 2, an origin at x = -5 and a direction of 1, x gives entry 4 and exit 6.
std::optional<RaycastHit> BoxCollider::Intersect(const Ray& local) const {
    RaycastHit entry{.distance = -std::numeric_limits<float>::infinity()};
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float half = std::abs(size[axis]) / 2, origin = local.origin[axis], direction = local.direction[axis];
        // A ray parallel to these faces is either outside them for good or not limited by them.
        if (direction == 0) {
            if (std::abs(origin) > half) {
                return std::nullopt;
            }
            continue;
        }
        const float nearSide = direction > 0 ? -1 : 1;
        if (const float distance = (nearSide * half - origin) / direction; distance > entry.distance) {
            entry = {.distance = distance};
            entry.normal[axis] = nearSide;
        }
        exit = std::min(exit, (-nearSide * half - origin) / direction);
    }
    // Equality counts as a hit, since a box with no depth is entered and left at the same
    // distance.
    return entry.distance <= exit ? std::optional(entry) : std::nullopt;
}

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields("radius", radius);
}

// Solves the quadratic with half of its middle term and takes the nearer root. With radius 0.5,
// origin z = -3 and direction z = 1, the discriminant is 0.25 and the distance 3 - 0.5 = 2.5.
std::optional<RaycastHit> SphereCollider::Intersect(const Ray& local) const {
    const float a = glm::dot(local.direction, local.direction);
    const float halfB = glm::dot(local.origin, local.direction);
    const float discriminant = halfB * halfB - a * (glm::dot(local.origin, local.origin) - radius * radius);
    if (a == 0 || discriminant < 0) {
        return std::nullopt;
    }
    const float distance = (-halfB - std::sqrt(discriminant)) / a;
    // Seen from the centre, the hit point is itself the normal's direction; its length is
    // normalized in Collider::Raycast.
    return RaycastHit{.distance = distance, .normal = local.PointAt(distance)};
}

std::vector<RaycastHit> RaycastColliders(const Ray& ray, float maxDistance, std::uint32_t layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* collider : PerRuntime<Listed>().colliders) {
        if ((layerMask >> collider->Owner().Layer() & 1) == 0) {
            continue;
        }
        if (const auto hit = collider->Raycast(ray, maxDistance)) {
            hits.push_back(*hit);
        }
    }
    // Stable, so colliders at equal distances keep the order in which they were enabled.
    std::ranges::stable_sort(hits, {}, &RaycastHit::distance);
    return hits;
}

Camera* PhysicsRaycaster::EventCamera() const {
    Camera* own = Owner().GetComponent<Camera>();
    return own != nullptr ? own : Camera::Main();
}

void PhysicsRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    if (const Camera* camera = EventCamera()) {
        for (const RaycastHit& hit : HitsAlong(camera->ScreenPointToRay(pointer.position), *camera)) {
            AppendResult(hit, pointer, results);
        }
    }
}

void PhysicsRaycaster::Describe(Fields& fields) {
    fields("eventMask", eventMask);
}

std::vector<RaycastHit> PhysicsRaycaster::HitsAlong(const Ray& ray, const Camera& camera) const {
    return RaycastColliders(ray, camera.farClipPlane - camera.nearClipPlane, eventMask & camera.cullingMask);
}

void PhysicsRaycaster::AppendResult(const RaycastHit& hit, const PointerEventData& pointer,
                                    std::vector<RaycastResult>& results) {
    results.push_back({.object = hit.collider->Owner(),
                       .module = this,
                       .camera = EventCamera(),
                       .distance = hit.distance,
                       .index = static_cast<int>(results.size()),
                       .worldPosition = hit.point,
                       .worldNormal = hit.normal,
                       .screenPosition = pointer.position});
}

} // namespace Host
