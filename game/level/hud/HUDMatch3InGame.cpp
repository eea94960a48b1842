#include "game/level/hud/HUDMatch3InGame.h"

#include "engine/level/Level.h"
#include "framework/core/dependency/Services.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/level/popups/PausePopups.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Sounds.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

void HUDMatch3InGame::Init(Vesk::Level& level, std::shared_ptr<GameManager> game, LevelController& controller) {
    m_level = level;
    m_gameManager = std::move(game);
    m_levelController = controller;
    InitViews();

    auto& events = level.Events();
    m_subscriptions.clear();
    m_subscriptions.push_back(events.Level.Started.Subscribe([this] { InitViews(); }));
    m_subscriptions.push_back(events.Level.CompletedAllStages.Subscribe([this] { m_pauseButton->interactable = false; }));
    m_subscriptions.push_back(events.Board.Destabilized.Subscribe([this](bool byMovement, bool) { m_movesDone = m_movesDone || byMovement; }));
}

void HUDMatch3InGame::InitViews() {
    m_levelDataView->Init(*m_level, m_gameManager);
    m_boostersDataView->Init(*m_level, m_levelController->RunFromPanel());
    m_skipContainer->SetActive(false);
}

void HUDMatch3InGame::OnPause() {
    Host::GetAudio().PlaySound(AudioIds::ButtonSettings);
    if (m_movesDone) {
        PushPopup<PopupPause>("Match3/PausePopup").Init();
        return;
    }
    m_levelController->FinishPlaying("LevelNotStarted");
    Orvane::Dependency::Services::Resolve<SceneTransitionManager>()->GoToMap(true);
}

void HUDMatch3InGame::SkipFinishLevelAnimation() {
    m_levelController->SkipFinishLevel();
    m_skipContainer->SetActive(false);
}

void HUDMatch3InGame::Describe(Host::Fields& fields) {
    fields("levelDataView", m_levelDataView);
    fields("boostersDataView", m_boostersDataView);
    fields("pauseButton", m_pauseButton);
    fields("skipContainer", m_skipContainer);
}

void HUDMatch3InGame::DescribeMessages(Host::Messages& messages) {
    messages("OnPause", this, &HUDMatch3InGame::OnPause);
    messages("SkipFinishLevelAnimation", this, &HUDMatch3InGame::SkipFinishLevelAnimation);
}

} // namespace M3Core
