#include "game/level/popups/PausePopups.h"

#include "engine/goals/LevelGoals.h"
#include "framework/core/dependency/Services.h"
#include "game/core/GameManager.h"
#include "game/economy/LivesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/scene/LevelController.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

using Orvane::Dependency::Services;

void HUDEndGameItem::Init(std::string amount, bool cross, bool tick) {
    m_amountText->SetText(std::move(amount));
    m_amountText->Owner().SetActive(!cross && !tick);
    m_cross->SetActive(cross);
    m_tick->SetActive(tick);
}

void HUDEndGameItem::Describe(Host::Fields& fields) {
    fields("cross", m_cross);
    fields("tick", m_tick);
    fields("itemParent", m_itemParent);
    fields("amountText", m_amountText);
}

void StakesPopup::SetupGoals(bool crossOpenGoals) {
    const Vesk::Level& level = *Services::Resolve<GameManager>()->LevelManager->CurrentLevel();
    for (const auto& goal : level.Goals()->Goals()) {
        HUDEndGameItem& item = Host::Instantiate(*m_endGameItemTemplate, m_scrollContentParent.Get());
        SetupLevelGoal(*m_goalTemplate, level, *goal, item.ItemParent()).Owner().RequireComponent<HUDGoal>().HideCounter();
        item.Init(goal->ToString(), crossOpenGoals && !goal->IsCompleted(), goal->IsCompleted());
    }
}

void StakesPopup::SetupLifeIndicator(bool cross) {
    HUDEndGameItem& item = Host::Instantiate(*m_endGameItemTemplate, m_scrollContentParent.Get());
    Host::Instantiate(*m_lifeTemplate, &item.ItemParent());
    item.Init("", cross, false);
}

void StakesPopup::OnQuit() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    PushPopup<ExitConfirmationPopup>("Match3/ExitConfirmationPopup").Init(Support::Weakly(this, [this] { LeaveImmediately(); }));
}

void StakesPopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("scrollContentParent", m_scrollContentParent);
    fields("endGameItemTemplate", m_endGameItemTemplate);
    fields("goalTemplate", m_goalTemplate);
    fields("lifeTemplate", m_lifeTemplate);
}

void PopupPause::Init() {
    SetupGoals(false);
    if (!Services::Resolve<GameManager>()->LivesManager->HadInfiniteLives()) {
        SetupLifeIndicator(false);
    }
    Host::GetClock().SetTimeScale(0);
    ShowSwitches();
}

void PopupPause::OnClose() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Host::GetClock().SetTimeScale(1);
    LeaveImmediately();
}

void PopupPause::OnSfxToggleClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Match3SoundUtils::ToggleSfx();
    ShowSwitches();
}

void PopupPause::OnMusicToggleClicked() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Match3SoundUtils::ToggleMusic();
    ShowSwitches();
}

void PopupPause::ShowSwitches() {
    m_sfxButtonImg->SetSprite(Match3SoundUtils::SfxEnabled() ? m_sfxOn : m_sfxOff);
    m_musicButtonImg->SetSprite(Match3SoundUtils::MusicEnabled() ? m_musicOn : m_musicOff);
}

void PopupPause::Describe(Host::Fields& fields) {
    StakesPopup::Describe(fields);
    fields("sfxButtonImg", m_sfxButtonImg);
    fields("musicButtonImg", m_musicButtonImg);
    fields("sfxOn", m_sfxOn);
    fields("sfxOff", m_sfxOff);
    fields("musicOn", m_musicOn);
    fields("musicOff", m_musicOff);
}

void PopupPause::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnQuit", static_cast<StakesPopup*>(this), &PopupPause::OnQuit);
    messages("OnSfxToggleClicked", this, &PopupPause::OnSfxToggleClicked);
    messages("OnMusicToggleClicked", this, &PopupPause::OnMusicToggleClicked);
}

void ExitConfirmationPopup::Init(std::function<void()> confirmed) {
    m_callbackExitConfirmation = std::move(confirmed);
    SetupGoals(true);
    if (!Services::Resolve<GameManager>()->LivesManager->HasInfiniteLives()) {
        SetupLifeIndicator(true);
    }
}

void ExitConfirmationPopup::OnQuitConfirmed() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Host::GetClock().SetTimeScale(1);
    const auto closeAsker = std::move(m_callbackExitConfirmation);
    LeaveImmediately();
    closeAsker();
    Host::GetAudio().PlaySound(AudioIds::GameLost);
    Services::Resolve<GameManager>()->MainLevelController->LoseAndOfferRetry("Quit");
}

void ExitConfirmationPopup::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnQuit", this, &ExitConfirmationPopup::OnQuitConfirmed);
}

} // namespace M3Core
