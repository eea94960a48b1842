/*
 * Opens a main scene and then stacks its further scenes on it in list order.
 */
#include "framework/device/scenes/MetasceneManager.h"

#include "host/assets/Fields.h"
#include "host/scene/World.h"

namespace Orvane::ScenesManagement {

void MetaSceneAsset::Describe(Host::Fields& fields) {
    fields("mainScene", MainScene);
    fields("sceneNames", SceneNames);
}

void MetasceneManager::LoadMetaScene(const MetaSceneAsset& metaScene) {
    // Has to come first, as it replaces the open scenes.
    Host::GetWorld().LoadScene(metaScene.MainScene);
    for (const SceneField& scene : metaScene.SceneNames) {
        Host::GetWorld().LoadScene(scene, Host::LoadSceneMode::Additive);
    }
}

} // namespace Orvane::ScenesManagement
