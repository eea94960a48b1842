#pragma once

#include "game/core/Forward.h"
#include "game/economy/BoosterModels.h"
#include "host/scene/SceneObject.h"
#include "host/ui/Graphic.h"
#include "support/Event.h"

namespace M3Core {

/// One booster to pick before a level. It is locked, to be bought, owned, selected, or free for a while.
class BoosterItemCell : public Host::Component {
public:
    Support::Event<BoosterItemCell&> OnBoosterClicked;
    /// Raised after every change of selection, including the one that a timed free use forces.
    Support::Event<BoosterItemCell&> OnBoosterStateChanged;

    /// The level's number counts from 1. The booster must be one of that inventory's.
    void Init(std::shared_ptr<BoostersManager> inventory, const BoosterConfig& booster, int currentLevel,
              int indexButton);
    [[nodiscard]] const BoosterConfig& Booster() const { return *m_booster; }
    [[nodiscard]] bool IsLocked() const { return m_inactive; }
    [[nodiscard]] bool IsSelected() const { return m_isSelected; }
    /// Shows an unlocked booster with that many owned, unselected.
    void UpdateBoosterState(int amount);
    /// A free booster stays selected, and a locked one unselected.
    void UpdateSelectedState(bool active);
    void UpdatePosition(Host::Vector3 offset);

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;
    void Update() override { UpdateSemidurable(); }

private:
    void OnBoosterClick() { OnBoosterClicked.Raise(*this); }
    void OnBoosterStateChange() { OnBoosterStateChanged.Raise(*this); }
    void SetDisableState();
    void UpdateSemidurable();

    Host::Ref<Host::Transform> m_contentTransform;
    Host::Ref<Host::Image> m_imageResource, m_bgButton;
    Host::Ref<Host::SceneObject> m_boosterInactive, m_boosterActive, m_boosterHasEnoughObj, m_boosterSelected,
        m_boosterShop, m_boosterUnlimited;
    Host::Ref<Host::Text> m_unlockLevelText, m_boosterAmount, m_boosterTimer;
    Host::AssetPtr<Host::Sprite> m_buttonNormalState, m_selectedState;
    std::shared_ptr<BoostersManager> m_boostersManager;
    const BoosterConfig* m_booster = nullptr;
    bool m_isSelected = false, m_inactive = false, m_unlimited = false;
};

} // namespace M3Core
