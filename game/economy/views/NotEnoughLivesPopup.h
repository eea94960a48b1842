#pragma once

#include "game/core/Forward.h"
#include "game/widgets/Popup.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Shows the lives and when the next one comes, and sells a refill.
class NotEnoughLivesPopup : public Popup {
public:
    /// Pushes itself over the popups.
    void Init();

    void BuyLives();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override { Refresh(); }

private:
    void Refresh();

    Host::Ref<Host::Text> m_priceLives, m_currentLives, m_nextLifeCooldown;
    Host::Ref<Host::SceneObject> m_containerInfiniteLives, m_buyButton;
};

} // namespace M3Core
