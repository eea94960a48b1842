#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "game/core/Forward.h"
#include "game/economy/Countdown.h"
#include "support/Event.h"

#include <memory>
#include <optional>
#include <string>

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace Orvane::AssetBundlesClient {
class AssetBundleManager;
}

namespace Vesk::Goals {
class LevelGoals;
}

namespace M3Core {

/// How a level ended.
struct LevelOutcome {
    /// One of the results in `TrackStrings`.
    std::string Result;
    int RemainingMoves = 0;
    int ReshuffleCount = 0;
    int MovesPurchased = 0;
    const Vesk::Goals::LevelGoals* GoalsPlayed = nullptr;
};

/// The game's hub: it builds the managers once the login has delivered the game's data, and records the start and end
/// of each level. Until then only the first two members are set. A later load replaces the rest, so a view that keeps
/// one of them keeps the shared pointer.
class GameManager : public Orvane::Utils::IUpdateable, public Support::IDisposable {
public:
    /// What the A key fetches in a debug build, to try the bundles.
    static constexpr const char* kTestAsset = "TestAsset";

    GameManager(std::shared_ptr<Orvane::Utils::IUpdateScheduler> scheduler,
                std::shared_ptr<Orvane::AppEvents::IAppEvents> appEvents,
                std::shared_ptr<M3Core::TrackManager> trackManager,
                std::shared_ptr<Orvane::ServerSync::ICommandQueue> commandQueue,
                std::shared_ptr<GameData::GameDataLoader> loader);

    std::shared_ptr<GameData::GameDataLoader> GameDataLoader;
    std::shared_ptr<M3Core::TrackManager> TrackManager;

    std::shared_ptr<Player::PlayerModel> PlayerModel;
    std::shared_ptr<Globals::GlobalsManager> GlobalsManager;
    std::shared_ptr<GameResources::ResourcesManager> ResourcesManager;
    std::shared_ptr<Coins::CoinsManager> CoinsManager;
    std::shared_ptr<Meta::BaseMetaManager> MetaManager;
    std::shared_ptr<M3Core::BoostersManager> BoostersManager;
    std::shared_ptr<Levels::LevelManager> LevelManager;
    std::shared_ptr<Lives::LivesManager> LivesManager;
    std::shared_ptr<StepFunctions::StepFunctionsManager> StepFunctionsManager;
    std::shared_ptr<M3Core::GlobalPerSessionDataManager> GlobalPerSessionDataManager;
    std::shared_ptr<M3Core::NotificationInGameManager> NotificationInGameManager;
    std::shared_ptr<M3Core::ExtraMoveManager> ExtraMoveManager;
    std::shared_ptr<UnlockFeatures::UnlockFeaturesManager> UnlockFeaturesManager;
    std::shared_ptr<Tutorial::TutorialManager> TutorialManager;
    std::shared_ptr<Tutorial::TutorialTriggerManager> TutorialTriggerManager;
    std::shared_ptr<M3Core::StoreManager> StoreManager;
    std::shared_ptr<GameNotificationManager> NotificationManager;
    std::shared_ptr<Orvane::AssetBundlesClient::AssetBundleManager> AssetBundleManager;
    std::shared_ptr<AssetsManager::PreloadManager> PreloadManager;
    /// Of the level scene that started last.
    Support::Ref<LevelController> MainLevelController;

    /// Merges the server's "config" and "user" with what the device has, then builds the managers.
    void LoadGameData(const std::optional<Orvane::Attributes::Attr>& data);
    void InitManagers();

    void StartPlaying(int level, const std::string& origin);
    void FinishPlaying(const LevelOutcome& outcome);
    /// Keeps the win of the level that runs, with the coins collected so far, before its closing sequence.
    void KeepGoalsMet();
    /// Settles the level that a kill left: won if its goals were met, else lost. The lives see to the life it costs.
    void SettleLeftLevel();
    /// Without a level: the one being played, or else the next one to win.
    void LevelFailed(const LevelOutcome& outcome, std::optional<int> level = std::nullopt);

    /// Saves the document and sends it now.
    void Sync();
    /// Saves the document at the end of the frame, for a change that the player made.
    void SaveSoon() { m_saveWanted = true; }
    void DisableAutoSync();
    void EnableAutoSync();
    void ResetWorldState();
    /// Templates are fetched when they are needed, so there is nothing to do ahead of time.
    void PreloadBundles() {}

    /// Restarts the game's services after a stay in the background longer than the global
    /// "MAX_BACKGROUND_TIME_UNTIL_RESTART". Nothing calls it on coming back yet.
    void OnWasOnBackground();
    /// How far past now the purchases recorded can have put the end of a period that each extends by its grant, in
    /// seconds.
    [[nodiscard]] std::int64_t LongestPeriod(Store::Grant grant) const;
    /// The clocks that the timers of the player's document are counted with in this frame, with the right calendar
    /// where the boot's calendar tells it.
    [[nodiscard]] TimerClocks Clocks() const { return m_clocks.Read(); }
    /// Whether the saved tutorial progress belongs to another level test than the current one.
    [[nodiscard]] bool NeedToCleanTutorials() const;

    void Update() override;
    void Dispose() override;

private:
    void DisposeManagers();
    void InitAssetBundles();
    void OnWillGoBackground();
    void InitTutorialManager();
    void TrackInitialResources();
    void OpenStore();
    void OnStoreClosed();
    void OnPurchaseFinished(bool) { SaveSoon(); }
    void LevelSucceed(const LevelOutcome& outcome);
    void TrackLevelEnd(const LevelOutcome& outcome, int level);

    std::shared_ptr<Orvane::Utils::IUpdateScheduler> m_scheduler;
    std::shared_ptr<Orvane::AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<Orvane::ServerSync::ICommandQueue> m_commandQueue;
    /// Seconds since the epoch.
    std::int64_t m_backgroundTimestamp = 0;
    bool m_saveWanted = false;
    /// A kill left a level, settled before the tutorials of this load were built.
    bool m_leftLevelSettled = false;
    RunClocks m_clocks;
};

} // namespace M3Core
