/*
 * Hands a fixed set of classes to the host's type registry, from installers and configurations to
 * screen controllers and the asset cache. The one function names them as template arguments, so it
 * creates no instance of them itself and keeps no state between calls. The registry belongs to the
 * caller and is filled in place.
 */
#include "game/Types.h"

#include "game/core/GameInstaller.h"
#include "game/core/assets/AssetManager.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/config/AssetBundleListConfig.h"
#include "game/core/config/Globals.h"
#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/loading/ErrorViews.h"
#include "game/core/loading/M3CGameLoadingController.h"
#include "game/core/scenes/GUIInstaller.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/scenes/UIToolAnimationFactory.h"
#include "game/level/LevelManager.h"
#include "game/meta/UnlockFeatures.h"
#include "host/assets/TypeRegistry.h"

namespace M3Core {

// The types are template arguments and not texts, so renaming or removing one of them breaks the
// build here. A new type in this group needs both its header above and a place in one of these
// lists.
void RegisterCoreTypes(Host::TypeRegistry& types) {
    types.Add<GameInstaller, GUIInstaller, GUISceneInstaller>();
    types.Add<GameData::GameDataLoader, GameModel, GameConfig>();
    types.Add<Testing::ABTestingConfig, AssetBundleListConfig, Globals::GlobalsConfig,
              StepFunctions::StepFunctionsConfig>();
    types.Add<Levels::LevelListConfig, UnlockFeatures::UnlockFeaturesConfig>();
    types.Add<ScreensController, PopupsController, BackKeyInput, BackKeyButton, BackKeyHold, TransitionHintsScreen,
              TransitionScreen, UIToolAnimationFactory>();
    types.Add<M3CGameLoadingController, LoadingController, ScreenControllerErrorPopupView>();
    types.Add<HUDSyncIndicator, DevelopShipping, AssetManager>();
}

} // namespace M3Core
