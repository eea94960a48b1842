/*
 * Lists what the player stands to lose, and handles pausing and quitting a level. The pause and
 * the exit question build their list in the same order: goals, then the life, then the resize,
 * which counts the items already added. Quitting takes both popups: the pause opens the question
 * and passes it a callback, and a confirmed quit closes the two and reports the loss to the level
 * controller. Game time is shared between them: the pause stops it, and either its continue or the
 * confirmed quit starts it again.
 */
#include "game/level/popups/PausePopups.h"

#include "engine/goals/LevelGoals.h"
#include "engine/level/Level.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/core/tracking/TrackStrings.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;

constexpr float kGoalScale = 3, kLifeScale = 1.5f;

void PlayClick() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
}

} // namespace

void GoalListPopup::SetupGoals(bool crossed) {
    const Vesk::Level& level = *Services::Resolve<GameManager>()->LevelManager->CurrentLevel();
    for (const auto& goal : level.Goals()->Goals()) {
        HUDEndGameItem& item = Host::Instantiate(*m_endGameItemTemplate, m_scrollContentParent.Get());
        // The cast throws `std::bad_cast` if the goal template carries a `LevelGoal` that is not a
        // `HUDGoal`.
        auto& view =
            dynamic_cast<HUDGoal&>(Match3PopupUtils::SetupLevelGoal(*m_goalTemplate, level, *goal, item.ItemParent()));
        view.SetAmountText(item.AmountText());
        view.GetTransform().SetLocalScale(Host::Vector3(kGoalScale));
        // A goal that goes on in a later stage is not met yet.
        const bool met = goal->IsCompleted() && goal->AllMergedCompleted();
        // A met goal is not crossed, even when crossing is asked for. With `crossed` set, a met
        // goal gets false and true, an open one true and false; without it, an open goal gets
        // false twice.
        item.Init(view.Owner(), crossed && !met, met);
    }
}

void GoalListPopup::SetupLifeIndicator(bool crossed) {
    HUDEndGameItem& item = Host::Instantiate(*m_endGameItemTemplate, m_scrollContentParent.Get());
    item.Owner().SetName("Life");
    // The life is passed as not met in either case: it can be lost, but not completed.
    item.Init(m_lifeIconSprite, crossed, false, kLifeScale);
}

// Has to run after the items are in place, as the width is one item's width for each child: four
// children of 120 give 480. The height stays that of one item.
void GoalListPopup::ResizeScrollContent() {
    const Host::Vector2 itemSize = Host::RectTransform::Of(m_endGameItemTemplate->Owner())->SizeDelta();
    m_scrollContentParent->SetSizeDelta(
        {itemSize.x * static_cast<float>(m_scrollContentParent->ChildCount()), itemSize.y});
}

void GoalListPopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("scrollContentParent", m_scrollContentParent);
    fields("endGameItemTemplate", m_endGameItemTemplate);
    fields("goalTemplate", m_goalTemplate);
    fields("lifeIconSprite", m_lifeIconSprite);
}

void PopupPause::Init(std::function<void()> callbackBackToGame) {
    m_callbackBackToGame = std::move(callbackBackToGame);
    SetupGoals(false);
    if (!Services::Resolve<GameManager>()->LivesManager->HadInfiniteLives()) {
        SetupLifeIndicator(false);
    }
    ResizeScrollContent();
    // Stays at 0 until OnContinue or a confirmed quit sets it to 1, so a further way out of the
    // pause has to do the same.
    Host::GetClock().SetTimeScale(0);
    ShowSwitches();
}

void PopupPause::OnContinue() {
    PlayClick();
    Host::GetClock().SetTimeScale(1);
    if (m_callbackBackToGame) {
        m_callbackBackToGame();
    }
    LeaveImmediately();
}

// The pause stays up under the question with time still stopped, so backing out of the question
// returns to it.
void PopupPause::OnQuit() {
    PlayClick();
    Match3PopupUtils::CreateExitConfirmationPopup(Popups()).Init(
        Support::Weakly(this, [this] { OnQuitConfirmed(); }),
        Services::Resolve<GameManager>()->LevelManager->CurrentLevelIndex);
}

// Neither calls back to the game nor touches game time, which the question has already started.
void PopupPause::OnQuitConfirmed() {
    LeaveImmediately();
}

void PopupPause::OnSfxToggleClicked() {
    PlayClick();
    Match3SoundUtils::ToggleSfx();
    ShowSwitches();
}

void PopupPause::OnMusicToggleClicked() {
    PlayClick();
    Match3SoundUtils::ToggleMusic();
    ShowSwitches();
}

// Reads the settings afresh, so it has to follow each toggle for the icons to match.
void PopupPause::ShowSwitches() {
    m_sfxButtonImg->SetSprite(Match3SoundUtils::SfxEnabled() ? m_sfxOn : m_sfxOff);
    m_musicButtonImg->SetSprite(Match3SoundUtils::MusicEnabled() ? m_musicOn : m_musicOff);
}

void PopupPause::Describe(Host::Fields& fields) {
    GoalListPopup::Describe(fields);
    fields("sfxButtonImg", m_sfxButtonImg);
    fields("musicButtonImg", m_musicButtonImg);
    fields("sfxOn", m_sfxOn);
    fields("sfxOff", m_sfxOff);
    fields("musicOn", m_musicOn);
    fields("musicOff", m_musicOff);
}

void PopupPause::DescribeMessages(Host::Messages& messages) {
    GoalListPopup::DescribeMessages(messages);
    messages("OnContinue", this, &PopupPause::OnContinue);
    messages("OnQuit", this, &PopupPause::OnQuit);
    messages("OnSfxToggleClicked", this, &PopupPause::OnSfxToggleClicked);
    messages("OnMusicToggleClicked", this, &PopupPause::OnMusicToggleClicked);
}

void ExitConfirmationPopup::Init(std::function<void()> callbackExitConfirmation, int level) {
    m_callbackExitConfirmation = std::move(callbackExitConfirmation);
    m_level = level;
    SetupGoals(true);
    if (!Services::Resolve<GameManager>()->LivesManager->HasInfiniteLives()) {
        SetupLifeIndicator(true);
    }
    ResizeScrollContent();
}

// Leaves the time scale alone: when a pause asked, the game has to stay stopped.
void ExitConfirmationPopup::OnContinue() {
    PlayClick();
    LeaveImmediately();
}

void ExitConfirmationPopup::OnQuit() {
    PlayClick();
    // The pause only leaves when its callback runs, so time has to be started here.
    Host::GetClock().SetTimeScale(1);
    LeaveImmediately();
    // The popup that asked is told to go before the loss is reported, so that it does not linger
    // under the offer to retry.
    if (m_callbackExitConfirmation) {
        m_callbackExitConfirmation();
    }
    Host::GetAudio().PlaySound(AudioIds::GameLost);
    Services::Resolve<GameManager>()->MainLevelController->LoseAndOfferRetry(TrackStrings::kQuit, m_level);
}

void ExitConfirmationPopup::DescribeMessages(Host::Messages& messages) {
    GoalListPopup::DescribeMessages(messages);
    messages("OnContinue", this, &ExitConfirmationPopup::OnContinue);
    messages("OnQuit", this, &ExitConfirmationPopup::OnQuit);
}

void BackToMapPopup::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnContinue", this, &BackToMapPopup::OnContinue);
}

} // namespace M3Core
