/*
 * Runs one level in its scene and links the engine's level to the HUD, sounds, coins, popups and
 * the game manager. Start builds the level, subscribes to its events and takes the chosen
 * boosters; play begins once the popup of goals calls back. From then on Update drives the board,
 * and the handlers answer its events. Winning leads through the celebration to the win popup,
 * running out of moves to an offer of more, and a board that cannot be reshuffled to a loss with
 * an offer to retry. Wins and losses both end in FinishPlaying, which reports one result and stops
 * listening.
 */
#include "game/level/scene/LevelController.h"

#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/effects/pieces/SoundMappingsBehaviour.h"
#include "engine/level/Level.h"
#include "engine/modifiers/GoalAreaController.h"
#include "framework/core/dependency/Services.h"
#include "framework/services/alerts/HostAlertView.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/HUDAreaGoal.h"
#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/GoalPopups.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/scene/BoardFeedback.h"
#include "game/level/scene/Shaker.h"
#include "game/level/scene/SuggestionHandler.h"
#include "game/meta/map/LevelButton.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace M3Core {
namespace {

using Orvane::Dependency::Services;
using Support::WaitForSeconds;
using Vesk::Data::Piece::PieceTypeData;

constexpr float kGoalsCompleteDelay = 1;
constexpr float kNoMovesFeedbackDelay = 1;
constexpr float kFailedReshufflingFeedbackDelay = 2.5f;
/// Longer than a counter follows its goal, in case one never settles.
constexpr float kLongestWaitForCounters = 3;
// Used for a cell whose colour has no entry in the level's settings.
constexpr Host::Color kColorlessFlash{0.5f, 0.5f, 0.5f};

std::string ActivationSound(const PieceTypeData& type) {
    for (const auto& behaviour : type.Behaviours()) {
        if (const auto* sounds =
                dynamic_cast<const Vesk::Data::Piece::Behaviour::SoundMappingsBehaviour*>(behaviour.get())) {
            // A mapping without an id for this event does not end the search; the next behaviour
            // is tried, and the common sound serves when none has one.
            if (std::string id = sounds->FindIdForEvent(AudioIds::EventActivate); !id.empty()) {
                return id;
            }
        }
    }
    return AudioIds::ChipDestroying;
}

} // namespace

int LevelController::CurrentLevelIndex() const {
    // Also 0 while no level data is set, which the caller cannot tell from data whose id is 0.
    return m_levelData ? m_levelData->Id() : 0;
}

void LevelController::Describe(Host::Fields& fields) {
    fields("levelData", m_levelData);
    fields("runFromPanel", m_runFromPanel);
    fields("levelHUD", m_levelHUD);
    fields("suggestionHandler", m_suggestionHandler);
    fields("inGameNotifications", m_inGameNotifications);
    fields("levelAreaGoalsHUD", m_levelAreaGoalsHUD);
}

void LevelController::Awake() {
    // Both components are optional on this object, and the handlers test them before use.
    m_shaker = Owner().GetComponent<Shaker>();
    m_slotHighlighter = Owner().GetComponent<SlotHighlighter>();
}

void LevelController::Start() {
    m_gameManager = Services::Resolve<GameManager>();
    // Other code reaches the running level through this reference, such as the start callback of
    // the popup before the level and the measuring of the board's cells.
    m_gameManager->MainLevelController = this;
    if (m_runFromPanel) {
        m_gameManager->InitManagers();
    }
    // Data given in advance by RunLevelWhenPlayModeStarts is kept; otherwise the level manager's
    // choice is taken.
    if (!m_levelData) {
        m_levelData = m_gameManager->LevelManager->GetLevelData();
    }
    m_gameManager->LevelManager->CreateLevel(m_levelData, &Owner());
    m_level = m_gameManager->LevelManager->CurrentLevel();
    // Must come before the level is played, or the event of its start would find no listener.
    ListenToLevel();
    m_levelHUD->Init(*this);
    CheckGoalAreasHUDAndSetup();
    TakeChosenBoosters();
    m_gameManager->CoinsManager->ResetCollectedCoins();
    // A stopped clock would keep Update from running the board.
    Host::GetClock().SetTimeScale(1);
    // When run from the panel, no scene transition calls StartPlaying, so it is called here.
    if (m_runFromPanel) {
        StartPlaying(TrackStrings::kNormal);
    }
    m_suggestionHandler->Initialize(*m_level);
    Match3SoundUtils::Apply();
    Host::GetAudio().PlayMusic(AudioIds::MusicLevel);
}

void LevelController::Update() {
    // The board reads the pointer itself, so the shade of a dialog cannot stop its touches: the level stands still
    // while a dialog is up, as it does while paused.
    if (m_level && Host::GetClock().TimeScale() != 0 && !Orvane::Alert::BaseHostAlertViewController::AnyShown()) {
        m_level->Update();
    }
}

void LevelController::OnDisable() {
    // The handlers are bound to a plain pointer to this controller, so they must be dropped before
    // it goes.
    m_subscriptions.clear();
    if (m_suggestionHandler) {
        m_suggestionHandler->Finish();
    }
}

void LevelController::OnDestroy() {
    DestroyLevelController();
}

void LevelController::DestroyLevelController() {
    // The member is cleared before the level is disposed of, so a second call does nothing and
    // Update finds no level.
    if (const auto level = std::exchange(m_level, nullptr)) {
        level->Dispose();
    }
}

template <class... Args, class Method>
void LevelController::Listen(Support::Event<Args...>& event, Method method) {
    // The subscription has to be kept in the list: clearing that list is how this class stops
    // listening.
    m_subscriptions.push_back(event.Subscribe(std::bind_front(method, this)));
}

void LevelController::ListenToLevel() {
    Vesk::Events::MatchEvents& events = m_level->Events();
    Listen(events.Level.Started, &LevelController::OnLevelStart);
    Listen(events.Level.CompletedAllStages, &LevelController::OnAllGoalsComplete);
    Listen(events.Level.Completed, &LevelController::OnLevelCompleted);
    Listen(events.Level.Reshuffled, &LevelController::OnReshuffle);
    Listen(events.Level.ReshufflingViewsStarted, &LevelController::OnReshuffleViews);
    Listen(events.Level.CouldNotReshuffle, &LevelController::OnCannotReshuffle);
    Listen(events.Level.RanOutOfMoves, &LevelController::OnOutOfMoves);
    Listen(events.Slot.ActivatedByEffect, &LevelController::OnSlotActivatedByEffect);
    Listen(events.Piece.CreatedByShape, &LevelController::OnPieceCreatedByShape);
    Listen(events.Piece.Activated, &LevelController::OnPieceActivation);
    Listen(events.Piece.FellIntoSlot, &LevelController::OnPieceFellIntoSlot);
    Listen(events.Piece.EnteredSlot, &LevelController::OnPieceEnteredSlot);
    Listen(events.Board.StartedIdling, &LevelController::OnFinalStabilized);
}

void LevelController::CheckGoalAreasHUDAndSetup() {
    m_levelAreaGoalsHUD->Reset();
    if (auto& areas = m_level->GetGoalAreasController(); !areas.GoalAreas().empty()) {
        m_levelAreaGoalsHUD->Setup(areas, *m_level->Goals());
    }
}

void LevelController::TakeChosenBoosters() {
    for (const BoosterConfig* booster : m_gameManager->BoostersManager->ActiveBoosters()) {
        m_boostersToActivate.push_back(booster->Type());
    }
    // The types have been copied by now, so the choice is cleared and does not carry over to the
    // next level.
    m_gameManager->BoostersManager->DeactivateBoosters();
}

void LevelController::ActivateSuggestionMatch3(bool activate) {
    m_suggestionHandler->ActivateSuggestionMatch3(activate);
}

void LevelController::AddForcedNextJumpCoords(Vesk::Vector2Int coords) {
    m_level->AddForcedNextJumpCoords(coords);
}

void LevelController::DisableSettingButton() {
    m_levelHUD->EnablePauseButton(false);
}

void LevelController::RunLevelWhenPlayModeStarts(Host::AssetPtr<Vesk::Data::LevelData> levelData) {
    m_levelData = std::move(levelData);
    // Takes effect in Start, so it must be called before that.
    m_runFromPanel = true;
}

void LevelController::RunLevelFromPlayMode(Host::AssetPtr<Vesk::Data::LevelData> levelData) {
    m_suggestionHandler->Finish();
    m_levelData = std::move(levelData);
    // Builds into the same level object, so the subscriptions made in Start still hold.
    m_level->Build(m_levelData, &Owner());
    CheckGoalAreasHUDAndSetup();
    m_level->Play(std::exchange(m_boostersToActivate, {}));
}

void LevelController::StartPlaying(const std::string& origin) {
    m_gameManager->StartPlaying(m_gameManager->LevelManager->CurrentLevelIndex, origin);
    // The board does not play until this popup calls back. The weak binding drops the call if the
    // controller is gone by then.
    Match3PopupUtils::CreatePopupGoals(Popups()).Init(Support::Weakly(this, [this] { OnGoalsReminderShown(); }));
}

void LevelController::OnGoalsReminderShown() {
    // Empties the list as it hands it over, so a later start does not give the same boosters
    // again.
    m_level->Play(std::exchange(m_boostersToActivate, {}));
    OnGoalsHidden.Raise();
}

void LevelController::OnLevelStart() {
    m_gameManager->ExtraMoveManager->ResetCounter();
}

void LevelController::FinishPlaying(const std::string& result) {
    // The first result wins: any later call returns before it reports or stops anything.
    if (std::exchange(m_resultReported, true)) {
        return;
    }
    // The scene stays for a moment, and nothing that its board still does may open a popup.
    m_subscriptions.clear();
    StopAllCoroutines();
    m_gameManager->BoostersManager->KeepLevelSpending();
    // A win reports the moves left when the goals were met, as the end sequence runs on after
    // that. With 5 moves left at that point it reports 5, whatever the level counts now.
    const int moves = result == TrackStrings::kSuccess ? m_remainingMoves : m_level->RemainingMoves();
    m_gameManager->FinishPlaying({result, moves, m_reshuffles, m_numberMovesPurchased, m_level->Goals()});
}

void LevelController::LoseAndOfferRetry(const std::string& result, int levelIndex) {
    // A board that cannot be reshuffled loses the level under the offer of moves too: nothing is left to buy.
    if (m_moveOffer) {
        m_moveOffer->Withdraw();
    }
    // Read before the result is reported, so that it tells how the lives stood when the level was
    // lost.
    const bool shouldLoseLife = !m_gameManager->LivesManager->HadInfiniteLives();
    FinishPlaying(result);
    m_suggestionHandler->Finish();
    m_levelAreaGoalsHUD->Reset();
    // The offer builds the level anew, so the HUD has nothing left to show.
    m_levelHUD->Owner().SetActive(false);
    // The second argument asks for the replay form, and the third decides whether the popup shows
    // that a life is lost.
    Match3MapUtils::OpenStartMatch3Popup(levelIndex, true, shouldLoseLife);
}

void LevelController::AddMoves(int moves) {
    // Adds up all purchases of the level for the final report: two offers of 5 moves are reported
    // as 10.
    m_numberMovesPurchased += moves;
    m_level->AddMoves(moves);
}

void LevelController::SkipFinishLevel() {
    // The level hands back the kinds of pieces from the skipped sequence, so that their coins are
    // still collected.
    m_level->SkipCompleteLevelSequence(
        [this](const std::vector<const PieceTypeData*>& kinds) { OnSkipFinishAction(kinds); });
}

void LevelController::OnSkipFinishAction(const std::vector<const PieceTypeData*>& kinds) {
    for (const PieceTypeData* kind : kinds) {
        m_gameManager->CoinsManager->CollectCoinsFromPiece(kind);
    }
}

void LevelController::OnAllGoalsComplete() {
    // The cascade that ran out of moves went on to win: there is nothing left to buy.
    if (m_moveOffer) {
        m_moveOffer->Withdraw();
    }
    // The reward for the end, the count of moves and the record of the goals met are taken once,
    // even if the event comes again. The flag also marks the end phase, in which pieces without
    // colour earn coins as they activate.
    if (!std::exchange(m_isFinishPlaying, true)) {
        m_gameManager->CoinsManager->CollectCoinsFromEndLevel();
        m_remainingMoves = m_level->RemainingMoves();
        m_gameManager->KeepGoalsMet();
    }
    StartCoroutine(ShowGoalsComplete());
    m_suggestionHandler->Finish();
}

Support::Coroutine LevelController::ShowGoalsComplete() {
    co_yield WaitForSeconds{kGoalsCompleteDelay};
    // Tested after the wait, so that a second run of this coroutine does not open another popup
    // over the first.
    if (!m_goalsCompletePopup) {
        PopupGoalsComplete& popup = Match3PopupUtils::CreatePopupGoalsComplete(Popups());
        m_goalsCompletePopup = popup;
        popup.Init(Support::Weakly(this, [this] { OnGoalsCompleteShown(); }));
    }
}

void LevelController::OnGoalsCompleteShown() {
    m_levelHUD->StartVfxWinEffects();
    m_levelHUD->ShowGoldHUD();
    m_levelHUD->ShowSkipButton(true);
}

void LevelController::OnLevelCompleted() {
    // A short end sequence overtakes the celebration.
    if (m_goalsCompletePopup) {
        m_goalsCompletePopup->Cancel();
    }
    // Started here as well, because a cancelled celebration may not have got as far as starting
    // the effects.
    m_levelHUD->StartVfxWinEffects();
    m_levelHUD->ShowSkipButton(false);
    std::function<void()> onClose;
    // The request to go to the map is used up by reading it. Without it, the win popup gets an
    // empty function for closing.
    if (std::exchange(GoToMapOnCompleted, false)) {
        onClose = Support::Weakly(this, [this] { GotToMap(); });
    }
    const int coinsWon = m_gameManager->CoinsManager->GetCollectedCoins();
    // The success is not reported on completion but when the popup makes this call, and the coins
    // shown are those counted before it.
    Match3PopupUtils::CreatePopupWin(Popups()).Init(
        Support::Weakly(this, [this] { FinishPlaying(TrackStrings::kSuccess); }), std::move(onClose), coinsWon);
}

void LevelController::GotToMap() {
    Services::Resolve<SceneTransitionManager>()->GoToMap(false);
}

// The level reports every rest that finds no move left, and a cascade can come to rest more than once under the offer:
// one running out is one offer, at one price.
void LevelController::OnOutOfMoves() {
    // Two guards cover two spans: the flag holds from the first report until the popup exists, and
    // the reference while the popup stands. Three reports in one cascade thus still lead to one
    // offer.
    if (m_moveOffer || std::exchange(m_moveOfferComing, true)) {
        return;
    }
    StartCoroutine(OfferMovesOnceCounted());
}

// The offer covers the goals' counters, which follow the board a moment late, and it is about what they say: it waits
// until they show the count that the last move reached.
Support::Coroutine LevelController::OfferMovesOnceCounted() {
    const auto counting = [] {
        return std::ranges::any_of(Host::GetWorld().FindAll<HUDGoal>(),
                                   [](const HUDGoal* goal) { return goal->IsCounting(); });
    };
    // Tests before it waits, so settled counters cost no frame, and gives up after 3 seconds so
    // that the offer comes in any case.
    for (float waited = 0; counting() && waited < kLongestWaitForCounters; waited += Host::GetClock().DeltaTime()) {
        co_yield Support::NextFrame{};
    }
    // Nothing yields between here and the storing of the popup, so no report can slip in between
    // the two guards.
    m_moveOfferComing = false;
    PopupBuyMoreMoves& offer = Match3PopupUtils::CreatePopupBuyMoreMoves(Popups());
    m_moveOffer = offer;
    offer.Init(Support::Weakly(this, [this](int moves) { AddMoves(moves); }),
               m_gameManager->ExtraMoveManager->GetNextExtraMove());
}

Support::Coroutine LevelController::AnnounceReshuffle() {
    m_inGameNotifications->Play(Translate(LocalizationKeys::kNoMoves));
    // The banner drops a message while its animation plays, so this delay has to outlast the first
    // message for the second to be seen.
    co_yield WaitForSeconds{kNoMovesFeedbackDelay};
    m_inGameNotifications->Play(Translate(LocalizationKeys::kReshuffle));
}

Support::Coroutine LevelController::LoseForLackOfMatches() {
    m_inGameNotifications->Play(Translate(LocalizationKeys::kCouldNotReshuffle));
    // Leaves the message time to be read before the loss hides the HUD and opens the retry popup.
    co_yield WaitForSeconds{kFailedReshufflingFeedbackDelay};
    LoseAndOfferRetry(TrackStrings::kLose, m_gameManager->LevelManager->CurrentLevelIndex);
}

void LevelController::Flash(const Vesk::ISlot& slot, int color) const {
    if (m_slotHighlighter) {
        const std::vector<Host::Color>& colors = m_level->GetSettingsData().PieceColors();
        // With six colours, 0 to 5 pick an entry, while -1 and 6 give the grey flash.
        m_slotHighlighter->HighlightSlot(slot, color >= 0 && color < Support::Count(colors) ? colors[color]
                                                                                            : kColorlessFlash);
    }
}

void LevelController::OnSlotActivatedByEffect(Vesk::ISlot& slot, Vesk::IPiece* source) {
    // An effect without a source piece passes -1, which is out of range on purpose and flashes
    // grey.
    Flash(slot, source != nullptr ? source->Color() : -1);
}

void LevelController::OnPieceCreatedByShape(Vesk::ISlot& slot, const PieceTypeData&, int color) {
    Flash(slot, color);
}

void LevelController::OnPieceActivation(Vesk::ISlot&, Vesk::IPiece& piece) {
    const PieceTypeData* type = piece.Type();
    if (type == nullptr) {
        return;
    }
    if (m_shaker) {
        m_shaker->DoShake(*type);
    }
    Host::GetAudio().PlaySound(ActivationSound(*type));
    // An activation lets the landing sound play again for the pieces that fall afterwards.
    m_fallSoundPlayed = false;
    // Coins from pieces count in the end phase alone, and coloured pieces never earn them here.
    if (m_isFinishPlaying && !type->Colored()) {
        m_gameManager->CoinsManager->CollectCoinsFromPiece(type);
    }
}

void LevelController::OnPieceEnteredSlot(Vesk::ISlot&, Vesk::IPiece& piece) {
    // In the end phase each piece without colour that enters a slot is heard, apart from the
    // single landing sound that falling pieces share.
    if (m_isFinishPlaying && piece.Type() != nullptr && !piece.Type()->Colored()) {
        Host::GetAudio().PlaySound(AudioIds::ChipLanding);
    }
}

void LevelController::OnPieceFellIntoSlot(Vesk::IPiece&) {
    // Ten pieces landing after one activation make one sound: the first sets the flag and the
    // others find it set.
    if (!std::exchange(m_fallSoundPlayed, true)) {
        Host::GetAudio().PlaySound(AudioIds::ChipLanding);
    }
}

void LevelController::OnFinalStabilized(bool) {
    // Once the board rests, the next fall may sound again even without an activation before it.
    m_fallSoundPlayed = false;
    m_gameManager->CoinsManager->RoundCollectedCoins();
}

} // namespace M3Core
