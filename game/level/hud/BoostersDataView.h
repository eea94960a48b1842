#pragma once

#include "game/core/Forward.h"
#include "host/ui/Controls.h"
#include "host/ui/Graphic.h"

namespace Vesk {
class Level;
namespace Boosters {
class IBooster;
}
} // namespace Vesk

namespace M3Core {

/// The button of one in-level booster. It turns green while armed, and pulses as a hint when moves are short.
class HUDBooster : public Host::Component {
public:
    Support::Event<Vesk::Boosters::IBooster&> Clicked;

    void Setup(Vesk::Boosters::IBooster& booster);
    void UpdateAmount(int amount);
    void ActivateHint(bool enable) { m_hint = enable; }
    [[nodiscard]] Host::Button& Button() const { return *m_button; }
    /// Null once its board has gone.
    [[nodiscard]] Vesk::Boosters::IBooster* Booster() const { return m_booster.Get(); }

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    void OnClicked();

    Host::Ref<Host::Text> m_amountText;
    Host::Ref<Host::Image> m_image, m_background;
    Host::Ref<Host::Button> m_button;
    Host::Ref<Vesk::Boosters::IBooster> m_booster;
    int m_amount = 0;
    bool m_hint = false;
};

/// The HUD's row of boosters. A tap arms one that the player owns, and offers one that they do not.
class BoostersDataView : public Host::Component {
public:
    /// Builds the row anew for the level's current board. `showAll` ignores the unlock levels.
    void Init(Vesk::Level& level, bool showAll = false);
    void UpdateBoosters();
    void OnBoosterClick(Vesk::Boosters::IBooster& booster);

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    void ClearBoosters();
    void SetupBoosters(bool showAll);
    /// Marks every button while moves are short.
    void ActivateBoostersHint(bool enabled);
    void Arm(Vesk::Boosters::IBooster& booster);
    void Disarm(Vesk::Boosters::IBooster& booster);
    void OnBoosterUsed(Vesk::Boosters::IBooster& booster);
    void OnBoosterFinishedRunning(Vesk::Boosters::IBooster& booster);
    void OnGoalsCompleted();

    Host::Ref<HUDBooster> m_boosterTemplate;
    Host::Ref<Host::Transform> m_boostersParent;
    Host::Ref<Vesk::Level> m_level;
    std::shared_ptr<BoostersManager> m_inventory;
    std::vector<Host::Ref<HUDBooster>> m_buttons;
    std::vector<Support::Subscription> m_subscriptions;
    bool m_hintsActivated = false;
};

} // namespace M3Core
