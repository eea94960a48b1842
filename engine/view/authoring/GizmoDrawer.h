#pragma once

#include "host/scene/Component.h"
#include "support/Delegate.h"

namespace Vesk::View {

/// Collects debug drawing, for a tool to call up. The game never does.
class GizmoDrawer final : public Host::Component {
public:
    using Action = Support::Delegate<void()>;

    /// Made on first use, and again after it was destroyed.
    [[nodiscard]] static GizmoDrawer& Instance();

    void AddGizmoDrawAction(Action action) { m_toDrawGizmos.push_back(std::move(action)); }
    void RemoveGizmoDrawAction(const Action& action);
    void Reset() { m_toDrawGizmos.clear(); }
    void DrawGizmos() const;

private:
    std::vector<Action> m_toDrawGizmos;
};

} // namespace Vesk::View
