#pragma once

#include "engine/board/Forward.h"
#include "host/scene/Component.h"
#include "support/Event.h"

namespace Host {
class RectTransform;
class Text;
} // namespace Host

namespace Vesk {

namespace Boosters {
class BoostersManager;
} // namespace Boosters

/// Shows a level's activation counts, and a button that arms each of its boosters.
class DebugOverlay final : public Host::Component {
public:
    /// On a canvas of its own, at the root of the scene.
    static DebugOverlay& CreateObject();

    /// Brings it up to date; call it once a frame.
    void DrawDebugOverlay(Level& level);

    void Awake() override;

private:
    void RebuildBoosterButtons(Level& level);

    Host::Ref<Host::Text> m_resources;
    Host::Ref<Host::RectTransform> m_boostersBox;
    /// Whose boosters the buttons stand for.
    Host::Ref<Boosters::BoostersManager> m_boosters;
    std::vector<Support::Subscription> m_clicks;
};

} // namespace Vesk
