/*
 * Connects the overlay of a running level to that level's events. Init stores the controller,
 * fills the views and subscribes; a level start then refills the views, and the first move sets
 * m_movesDone. That flag decides what a pause does: before a move it refunds the boosters and goes
 * back to the map, afterwards it opens the pause popup. Init has to come first, because the views
 * and the skip handler reach the level through the stored controller.
 */
#include "game/level/hud/HUDMatch3InGame.h"

#include "engine/level/Level.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/BoostersManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/BoostersDataView.h"
#include "game/level/hud/LevelDataView.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/popups/PausePopups.h"
#include "game/level/scene/BoardFeedback.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Sounds.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

#include <utility>

namespace M3Core {

using Orvane::Dependency::Services;

void UI::HUDMatch3Pause::OnStarted() {
    PPButton::OnStarted();
    // With no current level there is nothing to listen to, and the button stays as the base class
    // started it.
    if (const auto& level = Services::Resolve<GameManager>()->LevelManager->CurrentLevel()) {
        level->Events().Level.CompletedAllStages.Add(this, &HUDMatch3Pause::DisableButton);
    }
}

void HUDMatch3InGame::Init(LevelController& levelController) {
    m_levelController = levelController;
    if (Vesk::Level* level = levelController.GetLevel()) {
        InitViews();
        // The views are filled once by the call above and again whenever the level starts. That
        // does not double the goals, since LevelDataView::Init removes its old goal views before
        // it adds new ones.
        level->Events().Level.Started.Add(this, &HUDMatch3InGame::InitViews);
        level->Events().Board.Destabilized.Add(this, &HUDMatch3InGame::OnMoveDone);
    }
}

void HUDMatch3InGame::InitViews() {
    m_levelDataView->Init(*m_levelController->GetLevel());
    m_boostersDataView->Init(*m_levelController->GetLevel(), m_levelController->RunFromPanel());
    ShowSkipButton(false);
}

void HUDMatch3InGame::StartVfxWinEffects() {
    for (const Host::Ref<VFXWinLayer>& layer : m_vfxWinLayers) {
        layer->Show();
    }
}

void HUDMatch3InGame::ShowGoldHUD() {
    m_levelDataView->OnGoalsComplete();
}

void HUDMatch3InGame::ShowSkipButton(bool show) {
    m_skipContainer->SetActive(show);
}

void HUDMatch3InGame::EnablePauseButton(bool enable) {
    m_pauseButton->Owner().SetActive(enable);
}

void HUDMatch3InGame::OnMoveDone(bool byMovement, bool /*wasBoardIdling*/) {
    // std::exchange sets the flag and returns its old value, so the first move keeps the spending
    // and a second one finds true and does nothing. When the board was not set off by a move, the
    // test stops before the exchange, and a pause still refunds.
    if (byMovement && !std::exchange(m_movesDone, true)) {
        Services::Resolve<GameManager>()->BoostersManager->KeepLevelSpending();
    }
}

void HUDMatch3InGame::OnPause() {
    Host::GetAudio().PlaySound(AudioIds::ButtonSettings);
    if (m_movesDone) {
        Match3PopupUtils::CreatePopupPause(Popups()).Init();
        return;
    }
    // Leaving costs nothing, so what was spent on the level before its first move comes back.
    Services::Resolve<GameManager>()->BoostersManager->RefundLevelSpending();
    m_levelController->FinishPlaying(TrackStrings::kLevelNotStarted);
    Services::Resolve<SceneTransitionManager>()->GoToMap(true);
}

void HUDMatch3InGame::SkipFinishLevelAnimation() {
    m_levelController->SkipFinishLevel();
    // Takes the button away with the first press, so that the skip is not asked for twice.
    ShowSkipButton(false);
}

void HUDMatch3InGame::Describe(Host::Fields& fields) {
    fields("levelDataView", m_levelDataView);
    fields("boostersDataView", m_boostersDataView);
    fields("vfxWinLayers", m_vfxWinLayers);
    fields("pauseButton", m_pauseButton);
    fields("skipContainer", m_skipContainer);
}

void HUDMatch3InGame::DescribeMessages(Host::Messages& messages) {
    messages("OnPause", this, &HUDMatch3InGame::OnPause);
    messages("SkipFinishLevelAnimation", this, &HUDMatch3InGame::SkipFinishLevelAnimation);
}

} // namespace M3Core
