/*
 * Casts a ray through the pointer and reports at most one hit, the best by the chosen sort type.
 * GetComparer turns the sort type into an order and Raycast takes its minimum, so a comparer must
 * put the better hit first.
 */
#include "framework/ui/input/PhysicsRaycasterCustomSort.h"

#include "host/assets/Fields.h"
#include "host/ui/PointerEvents.h"

namespace Orvane::GUIControl {

using Host::RaycastHit;

namespace {

int PriorityOf(const RaycastHit& hit) {
    const auto* prioritizable = hit.collider->Owner().GetComponent<ITouchPrioritizable>();
    return prioritizable != nullptr ? prioritizable->TouchPriority() : -1;
}

float DistanceToLine(const RaycastHit& hit, const Host::Ray& ray) {
    // The cross product's length is the distance from the line if the direction has length 1:
    // direction (0, 0, 1) and an offset of (3, 4, 10) give 5. It measures the collider's position,
    // not the point that was hit.
    return glm::length(glm::cross(ray.direction, hit.collider->GetTransform().Position() - ray.origin));
}

} // namespace

void PhysicsRaycasterCustomSort::Describe(Host::Fields& fields) {
    PhysicsRaycaster::Describe(fields);
    fields("sortType", m_sortType);
}

void PhysicsRaycasterCustomSort::Raycast(const Host::PointerEventData& pointer,
                                         std::vector<Host::RaycastResult>& results) {
    const Host::Camera* camera = EventCamera();
    if (camera == nullptr) {
        return;
    }
    const Host::Ray ray = camera->ScreenPointToRay(pointer.position);
    // The minimum of an empty range is undefined, hence the check. Among equals the earliest hit
    // wins.
    if (const std::vector<RaycastHit> hits = HitsAlong(ray, *camera); !hits.empty()) {
        AppendResult(std::ranges::min(hits, GetComparer(ray)), pointer, results);
    }
}

auto PhysicsRaycasterCustomSort::GetComparer(const Host::Ray& ray) const -> Comparer {
    switch (m_sortType) {
    case SortType::Priority:
        return [](const RaycastHit& a, const RaycastHit& b) { return PriorityOf(a) > PriorityOf(b); };
    case SortType::DistanceToCenter:
        // The ray is captured by value because the comparer outlives the reference.
        return
            [ray](const RaycastHit& a, const RaycastHit& b) { return DistanceToLine(a, ray) < DistanceToLine(b, ray); };
    default: return [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; };
    }
}

} // namespace Orvane::GUIControl
