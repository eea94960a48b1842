#pragma once

#include "engine/level/Level.h"
#include "game/core/Forward.h"
#include "host/scene/Component.h"

namespace M3Core {

class Feedback;
class HUDMatch3InGame;

/// Hosts one attempt at one level: builds it, drives it, and runs the popups from its goals to its result.
class LevelController : public Host::Component {
public:
    /// The goals reminder has closed and play has begun.
    Support::Event<> OnGoalsHidden;
    bool GoToMapOnCompleted = false;

    [[nodiscard]] Vesk::Level& Level() const { return *m_level; }
    [[nodiscard]] bool RunFromPanel() const { return m_runFromPanel; }

    void StartPlaying(const std::string& origin);
    /// Reports any result but a win.
    void FinishPlaying(std::string result);
    /// Reports a lost level and offers to play it again.
    void LoseAndOfferRetry(std::string result);
    void AddMoves(int moves);
    void SkipFinishLevel();
    void AddForcedNextJumpCoords(Vesk::Vector2Int coords) { m_level->AddForcedNextJumpCoords(coords); }
    void DisableSettingButton();

    void Describe(Host::Fields& fields) override;
    void Start() override;
    void Update() override;
    void OnDisable() override { m_subscriptions.clear(); }
    void OnDestroy() override;

private:
    void Subscribe();
    void Report(std::string result, int remainingMoves);
    void OnGoalsReminderShown();
    void OnAllGoalsComplete();
    void OnGoalsCompleteShown();
    void OnLevelCompleted();
    void OnOutOfMoves();
    void OnPieceActivation(const Vesk::IPiece& piece);
    void OnPieceEnteredSlot(const Vesk::IPiece& piece) const;
    Support::Coroutine ShowGoalsComplete();
    Support::Coroutine OnReshuffleViews();
    Support::Coroutine OnCannotReshuffle();

    Host::AssetPtr<Vesk::Data::LevelData> m_levelData;
    /// A development start: it plays without the map.
    bool m_runFromPanel = false;
    Host::Ref<HUDMatch3InGame> m_levelHUD;
    Host::Ref<Feedback> m_inGameNotifications;

    std::shared_ptr<GameManager> m_gameManager;
    Host::Ref<Vesk::Level> m_level;
    /// The level object is shared: once it is built again, it is no longer ours to drive or to dispose.
    Host::Ref<Vesk::Board> m_board;
    std::vector<Support::Subscription> m_subscriptions;
    Vesk::Data::Boosters::BoosterTypeList m_boostersToActivate;
    bool m_isFinishPlaying = false;
    bool m_reported = false;
    int m_reshuffles = 0;
    int m_numberMovesPurchased = 0;
    /// When the goals were met, before the end sequence spent them.
    int m_remainingMoves = 0;
};

} // namespace M3Core
