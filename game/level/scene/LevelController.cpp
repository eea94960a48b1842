#include "game/level/scene/LevelController.h"

#include "engine/board/Board.h"
#include "engine/board/IPiece.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/pieces/SoundMappingsBehaviour.h"
#include "engine/level/boosters/BoosterTypeData.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/BoostersManager.h"
#include "game/economy/CoinsManager.h"
#include "game/economy/ExtraMoveManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/HUDMatch3InGame.h"
#include "game/level/popups/GoalPopups.h"
#include "game/level/popups/PopupBuyMoreMoves.h"
#include "game/level/popups/PreLevelStart.h"
#include "game/level/scene/Feedback.h"
#include "game/widgets/LocalizationKeys.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;
using Vesk::Data::Piece::PieceTypeData;

constexpr float kGoalsCompleteDelay = 1;
constexpr float kNoMovesFeedbackDelay = 1;
constexpr float kFailedReshufflingFeedbackDelay = 2.5f;

std::string ActivationSound(const PieceTypeData& type) {
    for (const auto& behaviour : type.Behaviours()) {
        if (const auto* sounds =
                dynamic_cast<const Vesk::Data::Piece::Behaviour::SoundMappingsBehaviour*>(behaviour.get())) {
            if (std::string id = sounds->FindIdForEvent(AudioIds::EventActivate); !id.empty()) {
                return id;
            }
        }
    }
    return AudioIds::ChipDestroying;
}

} // namespace

void LevelController::Start() {
    m_gameManager = Services::Resolve<GameManager>();
    m_gameManager->MainLevelController = this;
    if (m_runFromPanel) {
        m_gameManager->InitManagers();
    }
    if (!m_levelData) {
        m_levelData = m_gameManager->LevelManager->GetLevelData();
    }
    m_level = m_gameManager->LevelManager->CreateLevel(m_levelData, &Owner());
    m_board = m_level->CurrentBoard();
    Subscribe();
    m_levelHUD->Init(*m_level, m_gameManager, *this);

    for (const BoosterConfig* booster : m_gameManager->BoostersManager->ActiveBoosters()) {
        m_boostersToActivate.push_back(booster->Type());
    }
    m_gameManager->CoinsManager->ResetCollectedCoins();
    m_gameManager->BoostersManager->DeactivateBoosters();
    Host::GetClock().SetTimeScale(1);
    if (m_runFromPanel) {
        StartPlaying(TrackStrings::kNormal);
    }
    Match3SoundUtils::Apply();
}

void LevelController::Subscribe() {
    const auto on = [this](auto& event, auto handler) {
        m_subscriptions.push_back(event.Subscribe(std::move(handler)));
    };
    auto& events = m_level->Events();
    on(events.Level.Started, [this] { m_gameManager->ExtraMoveManager->ResetCounter(); });
    on(events.Level.CompletedAllStages, [this] { OnAllGoalsComplete(); });
    on(events.Level.Completed, [this] { OnLevelCompleted(); });
    on(events.Level.Reshuffled, [this] { ++m_reshuffles; });
    on(events.Level.ReshufflingViewsStarted, [this] { StartCoroutine(OnReshuffleViews()); });
    on(events.Level.CouldNotReshuffle, [this] { StartCoroutine(OnCannotReshuffle()); });
    on(events.Level.RanOutOfMoves, [this] { OnOutOfMoves(); });
    on(events.Piece.Activated, [this](Vesk::ISlot&, Vesk::IPiece& piece) { OnPieceActivation(piece); });
    on(events.Piece.EnteredSlot, [this](Vesk::ISlot&, Vesk::IPiece& piece) { OnPieceEnteredSlot(piece); });
    on(events.Board.StartedIdling, [this](bool) { m_gameManager->CoinsManager->RoundCollectedCoins(); });
}

void LevelController::Update() {
    if (Host::GetClock().TimeScale() != 0 && m_level && m_level->CurrentBoard() == m_board.Get()) {
        m_level->Update();
    }
}

void LevelController::OnDestroy() {
    if (m_level && m_level->CurrentBoard() == m_board.Get()) {
        m_level->Dispose();
    }
}

void LevelController::StartPlaying(const std::string& origin) {
    m_gameManager->StartPlaying(m_gameManager->LevelManager->CurrentLevelIndex, origin);
    PushPopup<PopupGoals>("Match3/GoalsPopup").Init(*m_level, Support::Weakly(this, [this] {
        OnGoalsReminderShown();
    }));
}

void LevelController::OnGoalsReminderShown() {
    m_level->Play(std::exchange(m_boostersToActivate, {}));
    OnGoalsHidden.Raise();
}

void LevelController::FinishPlaying(std::string result) {
    Report(std::move(result), m_level->RemainingMoves());
}

// An attempt has one result, and nothing that the board still does may open a popup after it.
void LevelController::Report(std::string result, int remainingMoves) {
    if (std::exchange(m_reported, true)) {
        return;
    }
    m_subscriptions.clear();
    StopAllCoroutines();
    m_gameManager->FinishPlaying(
        {std::move(result), remainingMoves, m_reshuffles, m_numberMovesPurchased, m_level->Goals()});
}

void LevelController::LoseAndOfferRetry(std::string result) {
    const bool shouldLoseLife = !m_gameManager->LivesManager->HadInfiniteLives();
    const int level = m_gameManager->LevelManager->CurrentLevelIndex;
    FinishPlaying(std::move(result));
    PreLevelStart::Open(level, true, shouldLoseLife);
}

void LevelController::AddMoves(int moves) {
    m_numberMovesPurchased += moves;
    m_level->AddMoves(moves);
}

void LevelController::SkipFinishLevel() {
    m_level->SkipCompleteLevelSequence([this](const std::vector<const PieceTypeData*>& kinds) {
        for (const PieceTypeData* kind : kinds) {
            m_gameManager->CoinsManager->CollectCoinsFromPiece(kind);
        }
    });
}

void LevelController::DisableSettingButton() {
    m_levelHUD->EnablePauseButton(false);
}

void LevelController::OnAllGoalsComplete() {
    if (!std::exchange(m_isFinishPlaying, true)) {
        m_gameManager->CoinsManager->CollectCoinsFromEndLevel();
        m_remainingMoves = m_level->RemainingMoves();
    }
    StartCoroutine(ShowGoalsComplete());
}

Support::Coroutine LevelController::ShowGoalsComplete() {
    co_yield Support::WaitForSeconds{kGoalsCompleteDelay};
    PushPopup<PopupGoalsComplete>("Match3/GoalsCompletePopup").Init(Support::Weakly(this, [this] {
        OnGoalsCompleteShown();
    }));
}

void LevelController::OnGoalsCompleteShown() {
    if (!m_reported) {
        m_levelHUD->ShowGoldHUD();
        m_levelHUD->ShowSkipButton();
    }
}

void LevelController::OnLevelCompleted() {
    // A short end sequence can overtake the goals-complete popup.
    if (auto* celebration = Popups().Owner().GetComponentInChildren<PopupGoalsComplete>()) {
        celebration->Dismiss();
    }
    const int amount = m_gameManager->CoinsManager->GetCollectedCoins();
    GoToMapOnCompleted = false;
    Report("Success", m_remainingMoves);
    PushPopup<PopupWin>("Match3/WinPopup").Init(amount);
}

void LevelController::OnOutOfMoves() {
    const ExtraMoveConfig* offer = m_gameManager->ExtraMoveManager->GetNextExtraMove();
    if (offer == nullptr) {
        LoseAndOfferRetry("Lose");
        return;
    }
    PushPopup<PopupBuyMoreMoves>("Match3/BuyMoreMovesPopup").Init(*offer);
}

Support::Coroutine LevelController::OnReshuffleViews() {
    m_inGameNotifications->Play(Translate(LocalizationKeys::kNoMoves));
    co_yield Support::WaitForSeconds{kNoMovesFeedbackDelay};
    m_inGameNotifications->Play(Translate(LocalizationKeys::kReshuffle));
}

Support::Coroutine LevelController::OnCannotReshuffle() {
    m_inGameNotifications->Play(Translate(LocalizationKeys::kCouldNotReshuffle));
    co_yield Support::WaitForSeconds{kFailedReshufflingFeedbackDelay};
    LoseAndOfferRetry("Lose");
}

void LevelController::OnPieceActivation(const Vesk::IPiece& piece) {
    if (piece.Type() == nullptr) {
        return;
    }
    const PieceTypeData& type = *piece.Type();
    Host::GetAudio().PlaySound(ActivationSound(type));
    if (m_isFinishPlaying && !type.Colored()) {
        m_gameManager->CoinsManager->CollectCoinsFromPiece(&type);
    }
}

void LevelController::OnPieceEnteredSlot(const Vesk::IPiece& piece) const {
    if (m_isFinishPlaying && piece.Type() != nullptr && !piece.Type()->Colored()) {
        Host::GetAudio().PlaySound(AudioIds::ChipLanding);
    }
}

void LevelController::Describe(Host::Fields& fields) {
    fields("levelData", m_levelData);
    fields("runFromPanel", m_runFromPanel);
    fields("levelHUD", m_levelHUD);
    fields("inGameNotifications", m_inGameNotifications);
}

} // namespace M3Core
