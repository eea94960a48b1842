#pragma once

#include "game/level/hud/BoostersDataView.h"
#include "game/level/hud/LevelDataView.h"
#include "host/ui/Controls.h"

namespace M3Core {

/// What lies over the board: the level's figures, the boosters, and the pause and skip buttons.
class HUDMatch3InGame : public Host::Component {
public:
    void Init(Vesk::Level& level, std::shared_ptr<GameManager> game, LevelController& controller);
    void ShowGoldHUD() { m_levelDataView->OnGoalsComplete(); }
    void ShowSkipButton() { m_skipContainer->SetActive(true); }
    void EnablePauseButton(bool enable) { m_pauseButton->Owner().SetActive(enable); }

    /// Before the first move this leaves the level, at no cost.
    void OnPause();
    void SkipFinishLevelAnimation();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void InitViews();

    Host::Ref<LevelDataView> m_levelDataView;
    Host::Ref<BoostersDataView> m_boostersDataView;
    Host::Ref<Host::Button> m_pauseButton;
    Host::Ref<Host::SceneObject> m_skipContainer;

    std::shared_ptr<GameManager> m_gameManager;
    Host::Ref<Vesk::Level> m_level;
    Host::Ref<LevelController> m_levelController;
    std::vector<Support::Subscription> m_subscriptions;
    bool m_movesDone = false;
};

} // namespace M3Core
