#pragma once

#include "host/scene/Component.h"

namespace M3Core {

/// The level scene's development panel, which is always hidden. Its three level buttons all load the scene again.
class Match3Utils : public Host::Component {
public:
    /// Whether the stored preference asks for the panel.
    [[nodiscard]] bool IsActive() const { return m_active; }
    void RestartLevel();

    void DescribeMessages(Host::Messages& messages) override;
    void Awake() override;

private:
    bool m_active = false;
};

} // namespace M3Core
