/*
 * Keeps one drawer for each runtime and runs the drawing callbacks that were added to it, in the
 * order they were added.
 */
#include "engine/view/authoring/GizmoDrawer.h"

#include "host/PerRuntime.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"

namespace Vesk::View {

GizmoDrawer& GizmoDrawer::Instance() {
    auto& instance = Host::PerRuntime<Host::Ref<GizmoDrawer>>();
    if (!instance) {
        instance = Host::SceneObject::Create("GizmoDrawer").AddComponent<GizmoDrawer>();
    }
    return *instance;
}

void GizmoDrawer::RemoveGizmoDrawAction(const Action& action) {
    Support::RemoveFirst(m_toDrawGizmos, action);
}

void GizmoDrawer::DrawGizmos() const {
    // Runs over a copy, so that an action may add or remove actions, or reset the drawer, without
    // upsetting the loop.
    for (const Action& action : std::vector(m_toDrawGizmos)) {
        action();
    }
}

} // namespace Vesk::View
