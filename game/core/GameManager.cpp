/*
 * Runs the game between its document and its managers: the loader supplies the configuration and
 * the player's data, the managers are built on them, and levels are started, ended and recorded
 * here. LoadGameData leads to InitManagers, which takes down the earlier set and builds a new one
 * in a fixed order. A level goes from StartPlaying to FinishPlaying; both change PlayerModel,
 * which is the player part of the loaded document, and end in Sync. A level that was cut off is
 * closed by SettleLeftLevel instead.
 */
#include "game/core/GameManager.h"

#include "engine/data/LevelData.h"
#include "framework/backend/commands/ICommandQueue.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scripting/IScriptEventProcessor.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/bundles/AssetBundleManager.h"
#include "framework/device/locale/Localization.h"
#include "framework/services/purchases/IPurchaseStore.h"
#include "framework/ui/controllers/UIStackController.h"
#include "game/core/assets/PreloadManager.h"
#include "game/core/config/ABTestingConfig.h"
#include "game/core/config/AssetBundleListConfig.h"
#include "game/core/config/Globals.h"
#include "game/core/config/StepFunctions.h"
#include "game/core/data/GameDataLoader.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/meta/MetaManagers.h"
#include "game/meta/UnlockFeatures.h"
#include "game/meta/notifications/GameNotificationManager.h"
#include "game/meta/notifications/InGameNotifications.h"
#include "game/store/StoreManager.h"
#include "game/store/StorePopup.h"
#include "game/tutorial/TutorialData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialSystem.h"
#include "game/tutorial/TutorialTriggers.h"
#include "game/widgets/PopupCreationUtils.h"
#include "host/Clock.h"
#include "host/Console.h"
#include "host/input/Input.h"
#include "host/platform/Platform.h"
#include "host/platform/SavedFileWriter.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"

namespace M3Core {

using Orvane::Dependency::Services;

// The members share their names with types, so in the body GameDataLoader and TrackManager mean
// the members. The managers do not exist yet when this returns; LoadGameData has them built.
GameManager::GameManager(std::shared_ptr<Orvane::Utils::IUpdateScheduler> scheduler,
                         std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents,
                         std::shared_ptr<M3Core::TrackManager> trackManager,
                         std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue,
                         std::shared_ptr<GameData::GameDataLoader> loader)
    : GameDataLoader(std::move(loader)), TrackManager(std::move(trackManager)), m_scheduler(std::move(scheduler)),
      m_appEvents(std::move(appEvents)), m_commandQueue(std::move(commandQueue)) {
    Host::GetClock().SetTargetFrameRate(60);
    GameDataLoader->Init();
    // Update can be called from here on, before any manager is built, which is why it checks for
    // them.
    m_scheduler->Add(this);
    if (m_appEvents) {
        m_appEvents->WillGoBackground().Add(0, this, &GameManager::OnWillGoBackground);
    }
}

void GameManager::LoadGameData(const std::optional<Orvane::Attributes::Attr>& data) {
    // Without data both parts are passed as an empty optional, and it is left to the loader to
    // find a document.
    const auto member = [&](std::string_view key) { return data ? std::optional((*data)[key].AsDic()) : std::nullopt; };
    {
        // The reads that could end the start are over once these return, or throw and leave the game to play on: what
        // it saved meanwhile goes to the disk either way, rather than wait for the ending.
        const Support::ScopeExit letGo([] { Host::GetSavedFileWriter().LetGo(); });
        GameData::GameDataLoader::RemoveUnfinishedWrites();
        GameDataLoader->GetFinalConfig(member("config"));
        GameDataLoader->LoadModel(member("user"));
    }
    Host::LogExceptions("saving the configuration", [this] { GameDataLoader->SaveConfigLocally(); });
    // Only now: an earlier send would overwrite the saved document with the template.
    if (m_commandQueue) {
        // The purchases of each document that the backend takes are in the server's document from then on.
        m_commandQueue->SetAutoSync([loader = GameDataLoader] { return loader->OnAutoSync(); },
                                    [loader = GameDataLoader](const Orvane::Attributes::Attr& document) {
                                        loader->HearDocumentTaken(document);
                                    });
    }
    // Last, because the managers are built from the configuration and the model that were loaded
    // above.
    InitManagers();
}

void GameManager::InitManagers() {
    using std::make_shared;
    // A repeated load comes through here again, so the earlier managers have to let go before
    // their successors exist. On the first run the pointers are null and nothing happens.
    DisposeManagers();
    const GameModel& model = *GameDataLoader->GetGameModel();
    // Taken before any timer is read, so that all of them count from the same calendar of this boot, which the
    // document keeps in its lives part.
    const BootCalendar& bootCalendar =
        m_clocks.TakeBootCalendar(model.Lives ? model.Lives->GetBootCalendar() : BootCalendar{});
    if (model.Lives) {
        // Written back into the model, so that the next save carries the calendar that this run
        // counts from.
        model.Lives->SetBootCalendar(bootCalendar);
    }
    const GameConfig& config = *GameDataLoader->GetGameConfig();
    const std::string levelTest = config.ABTestingConfig->GetTestingNameToLevels();
    const auto scriptEvents = Services::Resolve<Orvane::ScriptEvents::IScriptEventProcessor>();

    // The order matters: a manager may use those before it as it is built.
    PlayerModel = model.Player;
    GlobalsManager = make_shared<Globals::GlobalsManager>(config.GlobalsConfig,
                                                          GameDataLoader->GetGameConfigTemplate()->GlobalsConfig);
    ResourcesManager = make_shared<GameResources::ResourcesManager>(model.Resources, TrackManager);
    CoinsManager = make_shared<Coins::CoinsManager>(scriptEvents, PlayerModel, config.CoinsConfig, ResourcesManager);
    // Needs GlobalsManager, built just above. A value of 1 or more selects the saga map, and 0 or
    // less the landing screen.
    if (GlobalsManager->GetInt("SAGA_MAP_ENABLED") >= 1) {
        MetaManager = make_shared<Meta::SagaMapManager>(*this);
    } else {
        MetaManager = make_shared<Meta::LandingManager>(*this);
    }
    BoostersManager =
        make_shared<M3Core::BoostersManager>(*this, levelTest, model.Boosters, *config.BoostersListConfig);
    LevelManager =
        make_shared<Levels::LevelManager>(*config.ABTestingConfig, PlayerModel, config.LevelListConfig, model.Levels);
    LivesManager = make_shared<Lives::LivesManager>(*this, model.Lives, PlayerModel);
    StepFunctionsManager = make_shared<StepFunctions::StepFunctionsManager>(*config.StepFunctionsConfig);
    GlobalPerSessionDataManager = make_shared<M3Core::GlobalPerSessionDataManager>();
    NotificationInGameManager = make_shared<M3Core::NotificationInGameManager>();

    ExtraMoveManager = make_shared<M3Core::ExtraMoveManager>(*config.ExtraMoveListConfig);
    UnlockFeaturesManager =
        make_shared<UnlockFeatures::UnlockFeaturesManager>(PlayerModel, config.UnlockFeaturesConfig);
    // May leave the tutorial managers null, when the document or the configuration has no
    // tutorials.
    InitTutorialManager();

    // Takes the coins, boosters and lives managers as arguments, so it has to be built after all
    // three.
    StoreManager = make_shared<M3Core::StoreManager>(Services::Resolve<Orvane::Purchase::IGamePurchaseStore>(),
                                                     config.StoreListConfig, model.Store, CoinsManager, BoostersManager,
                                                     LivesManager, m_appEvents);
    CoinsManager->StoreWanted.Add(this, &GameManager::OpenStore);
    // What the player buys, spends or wins is kept at once, not by the next periodic save.
    ResourcesManager->OnResourceModified.Add(this, &GameManager::SaveSoon);
    BoostersManager->OnBoosterPurchased.Add(this, &GameManager::SaveSoon);
    BoostersManager->OnBoosterConsumed.Add(this, &GameManager::SaveSoon);
    StoreManager->OnPurchaseFinished.Add(this, &GameManager::OnPurchaseFinished);
    // Reads the members when it is called, so after a reload it reaches the new managers. It holds
    // a plain pointer to this object, which is why Dispose clears it.
    GameDataLoader->KeepTimes = [this] {
        BoostersManager->KeepTimes();
        LivesManager->KeepTimes();
    };
    NotificationManager = Services::Resolve<GameNotificationManager>();
    NotificationManager->Init(LivesManager);
    InitAssetBundles();

    // Reads amounts from ResourcesManager and the flag in PlayerModel, so both must be set by now.
    TrackInitialResources();
}

void GameManager::InitAssetBundles() {
    AssetBundleManager = Services::Resolve<Orvane::AssetBundlesClient::AssetBundleManager>();
    // The bundle manager is optional here; PreloadManager is built in either case and is handed
    // the null pointer if there is none.
    if (AssetBundleManager) {
        AssetBundleManager->Init(GameDataLoader->GetGameConfig()->AssetBundleListConfig->ToBundleData());
    }
    PreloadManager = std::make_shared<AssetsManager::PreloadManager>(
        AssetBundleManager, BoostersManager, Services::Resolve<Orvane::Utils::ICoroutineRunner>());
}

void GameManager::OnWillGoBackground() {
    // The starting point for the time away that OnWasOnBackground measures.
    m_backgroundTimestamp = Orvane::Utils::TimeUtils::Timestamp();
    // The save that follows may be the last of the run, and a start with the calendar behind counts from the seconds
    // that it holds: held as they were at the last change, they would give back the time played since.
    if (GameDataLoader) {
        GameDataLoader->KeepTimesAtNextSave();
    }
}

void GameManager::OnWasOnBackground() {
    const std::int64_t elapsed = Orvane::Utils::TimeUtils::Timestamp() - m_backgroundTimestamp;
    Host::LogInfo(std::to_string(elapsed) + " OnWasOnBackground");
    // Restarts only when the time away is above the limit: with a limit of 600, leaving at 1000
    // and returning at 1600 plays on, and returning at 1601 restarts. Before the managers are
    // built there is no limit to read, and nothing happens.
    if (GlobalsManager && elapsed > GlobalsManager->GetLong("MAX_BACKGROUND_TIME_UNTIL_RESTART") && m_appEvents) {
        m_appEvents->TriggerGameWillRestart();
    }
}

void GameManager::InitTutorialManager() {
    // Taken and cleared before the early return below, so that a build without tutorials does not
    // leave the flag for a later one.
    const bool leftLevel = std::exchange(m_leftLevelSettled, false);
    const GameModel& model = *GameDataLoader->GetGameModel();
    const GameConfig& config = *GameDataLoader->GetGameConfig();
    if (!model.TutorialList || !config.TutorialListConfig) {
        return;
    }
    Tutorial::TutorialServices services;
    services.Game = this;
    services.TutorialRoot = &Tutorial::InstantiateTutorialRoot();
    services.UIStack = Services::Resolve<Orvane::GUIControl::UIStackController>().get();
    services.Screens = Services::Resolve<ScreensController>().get();
    services.Popups = Services::Resolve<PopupsController>().get();
    services.SceneTransitions = Services::Resolve<SceneTransitionManager>();
    services.Localization = Services::Resolve<Orvane::Locale::Localization>();
    services.ScriptEvents = Services::Resolve<Orvane::ScriptEvents::IScriptEventProcessor>();
    const std::string levelTest = config.ABTestingConfig->GetTestingNameToLevels();
    // NeedToCleanTutorials compares with the test name of the previous start, so it has to be
    // asked before that name is overwritten at the end of this method.
    auto system = Tutorial::BuildTutorialSystem(services, model.TutorialList, *config.TutorialListConfig,
                                                m_commandQueue, levelTest, NeedToCleanTutorials());
    TutorialManager = std::move(system.Manager);
    TutorialTriggerManager = std::move(system.Triggers);
    // SettleLeftLevel does not tell the tutorials that play has ended; it leaves a flag, and the
    // freshly built manager hears of it here.
    if (leftLevel) {
        TutorialManager->LevelPlayEnded();
    }
    PlayerModel->PreviousABTestingLevels = levelTest;
}

// True when the level test differs from the recorded one: from "A" to "B" it cleans, from "A" to
// "A" it does not. An empty record, as before any test name was stored, never cleans.
bool GameManager::NeedToCleanTutorials() const {
    const std::string& previous = PlayerModel->PreviousABTestingLevels;
    return !previous.empty() && previous != GameDataLoader->GetGameConfig()->ABTestingConfig->GetTestingNameToLevels();
}

std::int64_t GameManager::LongestPeriod(Store::Grant grant) const {
    const GameModel* model = GameDataLoader->GetGameModel().get();
    const GameConfig* config = GameDataLoader->GetGameConfig().get();
    if (model == nullptr || !model->Store || config == nullptr || !config->StoreListConfig) {
        // Stands for no known limit. Half of the largest value lets a caller add another period of
        // up to the same size without overflow.
        return std::numeric_limits<std::int64_t>::max() / 2;
    }
    return model->Store->LongestPeriod(*config->StoreListConfig, grant);
}

// The popup is given this manager before the close handler is attached; closing it then turns the
// coins display on again through OnStoreClosed.
void GameManager::OpenStore() {
    StorePopup& store = PopupCreationUtils::CreateStorePopup();
    store.Init(*this);
    store.OnCloseStorePopup.Add(this, &GameManager::OnStoreClosed);
}

void GameManager::OnStoreClosed() {
    CoinsManager->EnableHUD(true);
}

void GameManager::TrackInitialResources() {
    // The exchange clears the flag as it reads it, so the starting amounts are reported once for a
    // player and not again after a reload. The flag lives in the document's player part.
    if (!std::exchange(PlayerModel->IsFirstLoading, false)) {
        return;
    }
    for (const char* name : {ResourcesManager->kCoinsResource, ResourcesManager->kLivesResource}) {
        const int amount = ResourcesManager->GetResourceAmount(name);
        TrackManager->TrackResource(name, amount, amount, {TrackStrings::kInitialData});
    }
}

// Everything that a later start needs to settle a cut-off level is put into PlayerModel here, and
// the closing Sync asks for it to be sent while the level is still being played.
void GameManager::StartPlaying(int level, const std::string& origin) {
    LevelManager->CurrentLevelIndex = level;
    LivesManager->OnLevelStarted();
    ++PlayerModel->LevelAttempts;
    PlayerModel->WasOnMatch3 = true;
    // Read after OnLevelStarted, so it reflects what the lives manager settled for this level.
    PlayerModel->InfiniteLivesAtLevelStart = LivesManager->HadInfiniteLives();
    // A win kept from an earlier level would otherwise be credited by SettleLeftLevel if this one
    // were cut off.
    PlayerModel->GoalsMetLevel.reset();
    LevelManager->PlayingLevel = true;
    // TrackLevelEnd sends the same id, which ties the end of a level to its start.
    PlayerModel->UuidLevelPlayed = Orvane::Utils::RandomUtils::GetUuid();
    // A level without data is still entered and saved; only its start goes unreported.
    if (const auto data = LevelManager->GetLevelData()) {
        TrackManager->LevelStart(PlayerModel->UuidLevelPlayed, level, data->MaxMoves(), origin,
                                 PlayerModel->LevelAttempts, PlayerModel->StreakCount,
                                 TrackManagerHelper::FillNamesAndValues(*data));
    }
    Sync();
}

// Closes a level in one of three ways: a success is rewarded, a level that never started counts as
// failed but costs no life, and any other result costs a life unless lives were infinite.
void GameManager::FinishPlaying(const LevelOutcome& outcome) {
    PlayerModel->WasOnMatch3 = false;
    // The level is being settled now, so a kept win must not be credited a second time at a later
    // start.
    PlayerModel->GoalsMetLevel.reset();
    LevelManager->PlayingLevel = false;
    if (TutorialManager) {
        TutorialManager->LevelPlayEnded();
    }
    if (outcome.Result == TrackStrings::kSuccess) {
        LevelSucceed(outcome);
    } else {
        if (outcome.Result != TrackStrings::kLevelNotStarted && !LivesManager->HadInfiniteLives()) {
            LivesManager->ConsumeLife();
        }
        // The index is passed explicitly because PlayingLevel is already false, and LevelFailed
        // would otherwise fall back to the last level, which is wrong for a replay of an earlier
        // one.
        LevelFailed(outcome, LevelManager->CurrentLevelIndex);
    }
    Sync();
}

// Records the win and its coins as soon as the goals are met. If the run ends before
// FinishPlaying, SettleLeftLevel finds them in the document and credits the level.
void GameManager::KeepGoalsMet() {
    PlayerModel->GoalsMetLevel = LevelManager->CurrentLevelIndex;
    PlayerModel->GoalsMetCoins = CoinsManager->GetCollectedCoins();
    Sync();
}

// Settles a level that never reached FinishPlaying: as won if KeepGoalsMet had recorded it,
// otherwise as failed. It takes no life and does not save; both are left to the caller.
void GameManager::SettleLeftLevel() {
    m_leftLevelSettled = true;
    // Taking the value also empties it, so the same win cannot be paid out twice.
    if (const std::optional<int> won = std::exchange(PlayerModel->GoalsMetLevel, std::nullopt)) {
        LevelManager->CurrentLevelIndex = *won;
        // Emptied first, so that the collected amount is exactly the kept one: with 12 kept,
        // LevelSucceed adds 12.
        CoinsManager->ResetCollectedCoins();
        CoinsManager->CollectCoins(PlayerModel->GoalsMetCoins);
        LevelSucceed({TrackStrings::kSuccess});
    } else {
        LevelFailed({TrackStrings::kKillApp});
    }
}

void GameManager::LevelSucceed(const LevelOutcome& outcome) {
    // Only winning the last level moves the player on. With the last index at 7, winning 7 raises
    // the level, while replaying 3 leaves it alone.
    if (LevelManager->LastLevelIndex() == LevelManager->CurrentLevelIndex) {
        ++PlayerModel->Level;
        LevelManager->PassLevelsThatTheContentLacks();
    }
    // A positive streak counts wins and a negative one losses, so a win turns -2 into 1, and 3
    // into 4.
    PlayerModel->StreakCount = std::max(PlayerModel->StreakCount, 0) + 1;
    // Has to come before the reset, which would otherwise throw away the coins that were just won.
    CoinsManager->AddCollectedCoins();
    CoinsManager->ResetCollectedCoins();
    TrackLevelEnd(outcome, LevelManager->CurrentLevelIndex);
    // Cleared only on a win, so the count that StartPlaying raises is the number of tries since
    // the last success.
    PlayerModel->LevelAttempts = 0;
    PlayerModel->HasToShowMapAnimation = true;
}

void GameManager::LevelFailed(const LevelOutcome& outcome, std::optional<int> level) {
    // The mirror of the count in LevelSucceed: a loss turns 4 into -1, and -1 into -2.
    PlayerModel->StreakCount = std::min(PlayerModel->StreakCount, 0) - 1;
    // Dropped without being added, so coins collected in a lost level are not kept.
    CoinsManager->ResetCollectedCoins();
    // Without a given level, the one being played is reported, or the last one if none is.
    TrackLevelEnd(outcome, level.value_or(LevelManager->PlayingLevel ? LevelManager->CurrentLevelIndex
                                                                     : LevelManager->LastLevelIndex()));
}

void GameManager::TrackLevelEnd(const LevelOutcome& outcome, int level) {
    TrackManager::LevelEndData data{
        PlayerModel->UuidLevelPlayed, level + 1, outcome.Result, outcome.RemainingMoves, outcome.ReshuffleCount,
        outcome.MovesPurchased};
    // Null when the outcome carries no goals, as when SettleLeftLevel builds it from a result
    // alone; the objectives then stay at their default.
    if (outcome.GoalsPlayed != nullptr) {
        data.Objectives = TrackManagerHelper::FillGoalNamesAndLeft(*outcome.GoalsPlayed);
    }
    TrackManager->LevelEnd(data);
}

void GameManager::Sync() {
    // This save holds whatever change asked for one.
    m_saveWanted = false;
    // Has to precede the send, so that the document going out holds current timers and not those
    // of the last change.
    GameDataLoader->KeepTimesAtNextSave();
    if (m_commandQueue) {
        m_commandQueue->Send();
    }
}

void GameManager::DisableAutoSync() {
    if (m_commandQueue) {
        m_commandQueue->SetAutoSyncEnabled(false);
    }
}

void GameManager::EnableAutoSync() {
    if (m_commandQueue) {
        m_commandQueue->SetAutoSyncEnabled(true);
    }
}

void GameManager::ResetWorldState() {
    // Needs the managers to be built, as there is no check here.
    UnlockFeaturesManager->Reset();
}

void GameManager::Update() {
    if (TutorialManager) {
        TutorialManager->Update(Host::GetClock().DeltaTime());
    }
    if (LivesManager) {
        LivesManager->Update();
    }
    // However many changes asked for a save since the last update, one Sync answers them all. It
    // runs after the managers' updates, so it also covers what they changed.
    if (std::exchange(m_saveWanted, false)) {
        Sync();
    }
    // A development aid, which a player must not be able to set off.
    if (Host::GetPlatform().isDebugBuild && PreloadManager && Host::GetInput().IsHeld(Host::Key::A)) {
        PreloadManager->GetAsset(kTestAsset, [](Host::SceneObject* asset) {
            Host::LogInfo("GET ASSET " + (asset != nullptr ? asset->Name() : std::string("null")));
        });
    }
}

void GameManager::Dispose() {
    // The managers go first, while the loader and the event sources that they may use are still
    // there.
    DisposeManagers();
    // The command queue may hold on to the loader after this.
    GameDataLoader->KeepTimes = nullptr;
    m_scheduler->Remove(this);
    if (m_appEvents) {
        m_appEvents->WillGoBackground().Remove(this, &GameManager::OnWillGoBackground);
        m_appEvents->WasOnBackground().Remove(this, &GameManager::OnWasOnBackground);
    }
}

// Serves both a reload and the final Dispose. The level and tutorial managers are released at
// once; the others keep their pointers until InitManagers replaces them, so a set pointer does not
// mean that its manager is still in use.
void GameManager::DisposeManagers() {
    if (StoreManager) {
        StoreManager->Dispose();
    }
    if (NotificationInGameManager) {
        NotificationInGameManager->Dispose();
    }
    LevelManager.reset();
    if (MetaManager) {
        MetaManager->Dispose();
    }
    if (TutorialManager) {
        TutorialManager->Dispose();
        // Set to null because InitTutorialManager may return without building a successor, and
        // Update and FinishPlaying would then call a disposed manager.
        TutorialManager.reset();
    }
    if (TutorialTriggerManager) {
        TutorialTriggerManager->Dispose();
        TutorialTriggerManager.reset();
    }
}

} // namespace M3Core
