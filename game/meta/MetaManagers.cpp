/*
 * Brings up the game's home in two steps and keeps the map's HUD out of the way of full screens.
 * When the main scene has loaded, the base manager starts the music, creates the HUD hidden and
 * loads the scene named by the derived manager on top. When that scene arrives, it becomes active,
 * InitScreen builds its content, the HUD appears and OnMetaSceneLoaded is raised, in that order.
 * Unloading the scene leads to CleanUp, and so does Dispose.
 */
#include "game/meta/MetaManagers.h"

#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/meta/UnlockFeatures.h"
#include "game/meta/map/LevelButton.h"
#include "game/meta/map/SagaMapController.h"
#include "game/widgets/Sounds.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"

using Orvane::Dependency::Services;

namespace M3Core {

using namespace Orvane::GUIControl;

void HUDTileMap::Awake() {
    m_uiStackController = Services::Resolve<UIStackController>().get();
    m_uiStackController->ActionEvent.Add(this, &HUDTileMap::OnUIStackControllerEvent);
    m_uiStackController->IsFullScreen = false;
}

void HUDTileMap::OnUIStackControllerEvent(UIViewController&, ActionType action, int) {
    const bool visible = !m_uiStackController->ContainsFullScreen();
    // A push or replace may show or hide the HUD, while other actions can only show it. Closing
    // one full screen above another therefore leaves it hidden.
    if (UIStackController::IsPushAction(action) || UIStackController::IsReplaceAction(action) ||
        (visible && action != ActionType::None)) {
        Owner().SetActive(visible);
    }
}

} // namespace M3Core

namespace Meta {

BaseMetaManager::BaseMetaManager(M3Core::GameManager& game) : m_gameManager(game) {
    Host::GetWorld().SceneLoaded.Add(this, &BaseMetaManager::OnSceneLoaded);
    Host::GetWorld().SceneUnloaded.Add(this, &BaseMetaManager::OnSceneUnloaded);
}

void BaseMetaManager::SetHideHud(bool hide) {
    if (m_hud) {
        m_hud->SetActive(!hide);
    }
}

void BaseMetaManager::EnableHUD(bool enabled) {
    if (enabled) {
        m_gameManager->UnlockFeaturesManager->UnlockFeaturesIfNeeded();
    }
    SetHideHud(!enabled);
}

void BaseMetaManager::Dispose() {
    Host::GetWorld().SceneLoaded.Remove(this, &BaseMetaManager::OnSceneLoaded);
    Host::GetWorld().SceneUnloaded.Remove(this, &BaseMetaManager::OnSceneUnloaded);
    // A virtual call, so Dispose has to run while the derived manager still exists; from the base
    // destructor it would no longer reach the override. It may follow a CleanUp made by the
    // scene's unloading, so overrides must bear a second call.
    CleanUp();
}

void BaseMetaManager::OnSceneLoaded(const Host::Scene& scene, Host::LoadSceneMode) {
    if (scene.name == kMainScene) {
        OnMainSceneLoaded();
    } else if (scene.name == SceneName()) {
        Host::GetWorld().SetActiveScene(*Host::GetWorld().FindScene(scene.name));
        InitScreen();
        EnableHUD(true);
        OnMetaSceneLoaded.Raise();
    }
}

void BaseMetaManager::OnSceneUnloaded(const Host::Scene& scene) {
    if (scene.name == SceneName()) {
        CleanUp();
    }
}

void BaseMetaManager::OnMainSceneLoaded() {
    M3Core::Match3SoundUtils::Apply();
    Host::GetAudio().PlayMusic(M3Core::AudioIds::MusicMap);
    // Comes before the load, because showing the HUD once the home scene arrives does nothing if
    // there is none yet.
    CreateAndFindSceneObjects();
    Host::GetWorld().LoadScene(SceneName(), Host::LoadSceneMode::Additive);
}

void BaseMetaManager::CreateAndFindSceneObjects() {
    m_hud = M3Core::InstantiateTemplate(kGUIHUDTemplate);
    m_hud->SetName(kGUIHUDTemplate);
    // Passing false only hides the HUD; features are unlocked later, when it is shown.
    EnableHUD(false);
}

void SagaMapManager::InitScreen() {
    const SagaMapLocationManager locations(*m_gameManager->GameDataLoader->GetGameConfig()->MapListConfig);
    m_mapController = std::make_shared<SagaMapController>(
        *m_gameManager, *Services::Resolve<Orvane::Utils::IUpdateScheduler>(), locations);
    // Called once the member is set, so MapController() already returns this controller while the
    // map loads.
    m_mapController->Load();
}

void SagaMapManager::CleanUp() {
    // Moving the pointer out first empties the member, so a second call finds nothing to do and
    // MapController() is null during the cleanup.
    if (const auto controller = std::move(m_mapController)) {
        controller->Cleanup();
    }
}

void LandingScreen::Initialize(int level) {
    m_playButton->Initialize(level, false);
}

void LandingScreen::Describe(Host::Fields& fields) {
    fields("playButton", m_playButton);
}

LandingController::LandingController(M3Core::GameManager& game) : m_gameManager(game) {}

void LandingController::Load(LandingScreen& screen) {
    // Takes the player's level as it stands at this load.
    screen.Initialize(m_gameManager->PlayerModel->Level);
}

void LandingManager::InitScreen() {
    m_landingController = std::make_unique<LandingController>(*m_gameManager);
    m_landingController->Load(*Host::Ref<LandingScreen>(Host::GetWorld().FindFirst<LandingScreen>()));
}

} // namespace Meta
