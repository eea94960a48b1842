#pragma once

#include "framework/ui/controllers/UIStackController.h"
#include "game/core/Forward.h"
#include "host/scene/World.h"

namespace M3Core {

class LevelButton;

/// The root of the map's HUD. It hides while a full screen is stacked.
class HUDTileMap : public Host::Component {
public:
    void Awake() override;

private:
    void OnUIStackControllerEvent(Orvane::GUIControl::UIViewController&, Orvane::GUIControl::ActionType action, int);

    Host::Ref<Orvane::GUIControl::UIStackController> m_uiStackController;
};

} // namespace M3Core

namespace Meta {

class SagaMapController;

/// Sets the game's home up whenever the main scene has loaded: the HUD, and on top of it a scene of its own.
class BaseMetaManager : public Support::IDisposable {
public:
    static constexpr const char* kGUIHUDTemplate = "GUI_HUD";
    static constexpr const char* kMainScene = "MainScene";

    explicit BaseMetaManager(M3Core::GameManager& game);

    /// The scene is active, its screen is built and the HUD is shown.
    Support::Event<> OnMetaSceneLoaded;

    [[nodiscard]] virtual std::string SceneName() const = 0;
    [[nodiscard]] bool IsMetaSceneActive() const { return Host::GetWorld().ActiveScene().name == SceneName(); }
    /// Does nothing while there is no HUD.
    void SetHideHud(bool hide);
    /// Showing it first unlocks the features that are due.
    void EnableHUD(bool enabled);

    void Dispose() override;

protected:
    virtual void InitScreen() {}
    virtual void CleanUp() {}

    Host::Ref<M3Core::GameManager> m_gameManager;

private:
    void OnSceneLoaded(const Host::Scene& scene, Host::LoadSceneMode);
    void OnSceneUnloaded(const Host::Scene& scene);
    void OnMainSceneLoaded();
    void CreateAndFindSceneObjects();

    Host::Ref<Host::SceneObject> m_hud;
};

/// The home that is the level map.
class SagaMapManager : public BaseMetaManager {
public:
    using BaseMetaManager::BaseMetaManager;

    std::string SceneName() const override { return "SagaMap"; }
    /// None until the map has loaded.
    [[nodiscard]] SagaMapController* MapController() const { return m_mapController.get(); }

protected:
    void InitScreen() override;
    void CleanUp() override;

private:
    std::shared_ptr<SagaMapController> m_mapController;
};

/// A screen with one button, for the next level.
class LandingScreen : public Host::Component {
public:
    void Initialize(int level);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<M3Core::LevelButton> m_playButton;
};

/// Drives the landing screen of one load of its scene.
class LandingController {
public:
    explicit LandingController(M3Core::GameManager& game);

    /// Offers the player's next level.
    void Load(LandingScreen& screen);

private:
    Host::Ref<M3Core::GameManager> m_gameManager;
};

/// The home that is the landing screen.
class LandingManager : public BaseMetaManager {
public:
    using BaseMetaManager::BaseMetaManager;

    std::string SceneName() const override { return "LandingScene"; }

protected:
    void InitScreen() override;
    void CleanUp() override { m_landingController.reset(); }

private:
    std::unique_ptr<LandingController> m_landingController;
};

} // namespace Meta
