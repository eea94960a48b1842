#pragma once

#include "host/ui/Raycaster.h"

#include <functional>
#include <string_view>

namespace Orvane::GUIControl {

/// For a component beside a collider that should win over, or yield to, the colliders that it overlaps.
class ITouchPrioritizable : public virtual Support::Object {
public:
    /// The larger wins. An object without one counts as -1.
    [[nodiscard]] virtual int TouchPriority() const = 0;
};

/// Reports only the best of the colliders under a pointer.
class PhysicsRaycasterCustomSort : public Host::PhysicsRaycaster {
public:
    enum class SortType { Priority, DistanceToCenter, Distance };
    friend std::string_view EnumNames(SortType) { return "Priority DistanceToCenter Distance"; }

    void Raycast(const Host::PointerEventData& pointer, std::vector<Host::RaycastResult>& results) override;
    void Describe(Host::Fields& fields) override;

private:
    /// Whether the first hit is the better one.
    using Comparer = std::function<bool(const Host::RaycastHit&, const Host::RaycastHit&)>;

    [[nodiscard]] Comparer GetComparer(const Host::Ray& ray) const;

    SortType m_sortType = SortType::Priority;
};

} // namespace Orvane::GUIControl
