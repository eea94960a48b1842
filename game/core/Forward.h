#pragma once

#include <cstdint>

// The game's managers, sections and document parts, for headers that only name them.

namespace AssetsManager {
class PreloadManager;
}

namespace GameData {
class GameDataLoader;
}

namespace Globals {
class GlobalsConfig;
class GlobalsManager;
} // namespace Globals

namespace Testing {
class ABTestingConfig;
}

namespace Meta {
class BaseMetaManager;
class MapListConfig;
} // namespace Meta

namespace Store {
struct StoreModel;
struct PurchaseGrant;
/// One of the periods of a purchase.
using Grant = std::int64_t PurchaseGrant::*;
} // namespace Store

namespace Tutorial {
class TutorialListConfig;
class TutorialManager;
class TutorialTriggerManager;
struct TutorialListModel;
} // namespace Tutorial

namespace M3Core {

class AssetBundleListConfig;
class BoostersListConfig;
class BoostersManager;
class ExtraMoveListConfig;
class ExtraMoveManager;
class GameConfig;
class GameManager;
class GameModel;
class GameNotificationManager;
class LevelController;
class NotificationInGameManager;
class PopupsController;
class SceneTransitionManager;
class ScreensController;
struct StoreItemConfig;
class StoreListConfig;
class StoreManager;
class TrackManager;
struct GlobalPerSessionDataManager;
struct NewsModel;
struct SettingsModel;

namespace Boosters {
struct BoosterListModel;
}

namespace Coins {
class CoinsConfig;
class CoinsManager;
} // namespace Coins

namespace GameResources {
class ResourcesManager;
struct ResourcesListModel;
} // namespace GameResources

namespace Levels {
class LevelListConfig;
class LevelManager;
struct LevelListModel;
} // namespace Levels

namespace Lives {
class LivesConfig;
class LivesManager;
struct LivesModel;
} // namespace Lives

namespace Player {
struct PlayerModel;
}

namespace StepFunctions {
class StepFunctionsConfig;
class StepFunctionsManager;
} // namespace StepFunctions

namespace UnlockFeatures {
class UnlockFeaturesConfig;
class UnlockFeaturesManager;
} // namespace UnlockFeatures

} // namespace M3Core
