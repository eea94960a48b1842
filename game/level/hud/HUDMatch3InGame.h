#pragma once

#include "game/core/Forward.h"
#include "game/widgets/Buttons.h"

namespace M3Core {

class BoostersDataView;
class LevelDataView;
class VFXWinLayer;

namespace UI {

/// The pause button, which stops working once the goals are met.
class HUDMatch3Pause : public PPButton {
protected:
    void OnStarted() override;

private:
    void DisableButton() { interactable = false; }
};

} // namespace UI

/// What lies over the board during a level.
class HUDMatch3InGame : public Host::Component {
public:
    void Init(LevelController& levelController);
    void StartVfxWinEffects();
    void ShowGoldHUD();
    void ShowSkipButton(bool show);
    void EnablePauseButton(bool enable);

    /// Before the first move it leaves for the map instead, at no cost: the boosters spent on the level come back.
    void OnPause();
    void SkipFinishLevelAnimation();

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    void InitViews();
    void OnMoveDone(bool byMovement, bool wasBoardIdling);

    Host::Ref<LevelDataView> m_levelDataView;
    Host::Ref<BoostersDataView> m_boostersDataView;
    std::vector<Host::Ref<VFXWinLayer>> m_vfxWinLayers;
    Host::Ref<UI::HUDMatch3Pause> m_pauseButton;
    Host::Ref<Host::SceneObject> m_skipContainer;
    Host::Ref<LevelController> m_levelController;
    bool m_movesDone = false;
};

} // namespace M3Core
