#pragma once

#include "engine/board/Forward.h"
#include "engine/level/boosters/BoosterTypeData.h"
#include "game/core/Forward.h"
#include "host/scene/Component.h"
#include "support/Event.h"

namespace M3Core {

class Feedback;
class HUDAreaGoalContainer;
class HUDMatch3InGame;
class PopupBuyMoreMoves;
class PopupGoalsComplete;
class Shaker;
class SlotHighlighter;
class SuggestionHandler;

/// Hosts one attempt at a level: it drives the engine, turns its events into feedback and popups, and reports the
/// result.
class LevelController : public Host::Component {
public:
    /// The goals reminder has closed and play has begun.
    Support::Event<> OnGoalsHidden;
    bool GoToMapOnCompleted = false;

    /// Null until the scene has started.
    [[nodiscard]] Vesk::Level* GetLevel() const { return m_level.get(); }
    /// The id in the level's data, which is not its place in the list.
    [[nodiscard]] int CurrentLevelIndex() const;
    [[nodiscard]] const Host::AssetPtr<Vesk::Data::LevelData>& CurrentLevelData() const { return m_levelData; }
    [[nodiscard]] bool RunFromPanel() const { return m_runFromPanel; }

    void StartPlaying(const std::string& origin);
    /// An attempt has one result; any later one is ignored.
    void FinishPlaying(const std::string& result);
    /// Reports a loss, and offers that level again.
    void LoseAndOfferRetry(const std::string& result, int levelIndex);
    void AddMoves(int moves);
    void SkipFinishLevel();

    void ActivateSuggestionMatch3(bool activate);
    void AddForcedNextJumpCoords(Vesk::Vector2Int coords);
    void DisableSettingButton();
    /// Hidden once the level is lost and offers a retry.
    [[nodiscard]] HUDMatch3InGame* LevelHUD() const { return m_levelHUD.Get(); }

    // For development: a level that plays without the map, given before or after the scene has started.
    void RunLevelWhenPlayModeStarts(Host::AssetPtr<Vesk::Data::LevelData> levelData);
    void RunLevelFromPlayMode(Host::AssetPtr<Vesk::Data::LevelData> levelData);

    void Describe(Host::Fields& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// What the controller's destruction does, on demand: the level is let go.
    void DestroyLevelController();

private:
    template <class... Args, class Method>
    void Listen(Support::Event<Args...>& event, Method method);
    void ListenToLevel();
    void CheckGoalAreasHUDAndSetup();
    void TakeChosenBoosters();

    void OnGoalsReminderShown();
    void OnLevelStart();
    /// Pays the coins of the specials that a skipped end sequence would have fired.
    void OnSkipFinishAction(const std::vector<const Vesk::Data::Piece::PieceTypeData*>& kinds);
    void OnAllGoalsComplete();
    Support::Coroutine ShowGoalsComplete();
    void OnGoalsCompleteShown();
    void OnLevelCompleted();
    void GotToMap();
    void OnOutOfMoves();
    Support::Coroutine OfferMovesOnceCounted();
    void OnReshuffle() { ++m_reshuffles; }
    void OnReshuffleViews() { StartCoroutine(AnnounceReshuffle()); }
    Support::Coroutine AnnounceReshuffle();
    void OnCannotReshuffle() { StartCoroutine(LoseForLackOfMatches()); }
    Support::Coroutine LoseForLackOfMatches();

    void Flash(const Vesk::ISlot& slot, int color) const;
    void OnSlotActivatedByEffect(Vesk::ISlot& slot, Vesk::IPiece* source);
    void OnPieceCreatedByShape(Vesk::ISlot& slot, const Vesk::Data::Piece::PieceTypeData& type, int color);
    void OnPieceActivation(Vesk::ISlot& slot, Vesk::IPiece& piece);
    void OnPieceEnteredSlot(Vesk::ISlot& slot, Vesk::IPiece& piece);
    void OnPieceFellIntoSlot(Vesk::IPiece& piece);
    void OnFinalStabilized(bool byMovement);

    Host::AssetPtr<Vesk::Data::LevelData> m_levelData;
    bool m_runFromPanel = false;
    Host::Ref<HUDMatch3InGame> m_levelHUD;
    Host::Ref<SuggestionHandler> m_suggestionHandler;
    Host::Ref<Feedback> m_inGameNotifications;
    Host::Ref<HUDAreaGoalContainer> m_levelAreaGoalsHUD;
    Host::Ref<Shaker> m_shaker;
    Host::Ref<SlotHighlighter> m_slotHighlighter;

    std::shared_ptr<GameManager> m_gameManager;
    std::shared_ptr<Vesk::Level> m_level;
    std::vector<Support::Subscription> m_subscriptions;
    Vesk::Data::Boosters::BoosterTypeList m_boostersToActivate;
    Host::Ref<PopupGoalsComplete> m_goalsCompletePopup;
    /// The offer of moves that is up, if any.
    Host::Ref<PopupBuyMoreMoves> m_moveOffer;
    /// The offer of moves waits for the goals' counters.
    bool m_moveOfferComing = false;
    int m_reshuffles = 0;
    int m_numberMovesPurchased = 0;
    /// When the goals were met, before the end sequence spent them.
    int m_remainingMoves = 0;
    bool m_isFinishPlaying = false;
    bool m_resultReported = false;
    bool m_fallSoundPlayed = false;
};

} // namespace M3Core
