/*
 * Runs the popups around a level's goals: two that leave on a timer and one that waits for a
 * press. CloseAfter arms the countdown, Update takes the frame time off it, and the callback runs
 * once the popup has been told to leave, so the level's flow goes on from there. The win popup
 * reports the win from within its Init and reads the pointer in its own Update.
 */
#include "game/level/popups/GoalPopups.h"

#include "framework/core/dependency/Services.h"
#include "framework/services/alerts/HostAlertView.h"
#include "game/core/GameManager.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/LevelManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/level/popups/Match3PopupUtils.h"
#include "game/widgets/Sounds.h"
#include "game/widgets/Texts.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;

constexpr float kGoalSmallScale = 2.5f, kGoalBigScale = 2.75f;

} // namespace

// A second call starts the count afresh and replaces the callback.
void TimedPopup::CloseAfter(float seconds, std::function<void()> closed) {
    m_timeLeft = seconds;
    m_closed = std::move(closed);
}

// With the time unset Update no longer counts, so the stored callback stays unused.
void TimedPopup::Cancel() {
    m_timeLeft.reset();
    LeaveImmediately();
}

void TimedPopup::Update() {
    // An unset time means that nothing is counting. Exactly zero counts as over: 2 seconds at 0.5
    // a frame end on the fourth frame.
    if (!m_timeLeft || (*m_timeLeft -= Host::GetClock().DeltaTime()) > 0) {
        return;
    }
    // Cleared first, as another Update while the popup leaves would otherwise find the time below
    // zero and call back again.
    m_timeLeft.reset();
    Leave();
    if (m_closed) {
        m_closed();
    }
}

void PopupGoals::Init(std::function<void()> onLevelSuccess) {
    const Vesk::Level& level = *Services::Resolve<GameManager>()->LevelManager->CurrentLevel();
    const std::vector<LevelGoal*> views =
        Match3PopupUtils::SetupGoalRows(*m_goalTemplate, level, m_goalsContainers, m_goalsPerRow);
    for (const LevelGoal* view : views) {
        // The scale goes by the goals shown, not by those in the level: two are drawn at 2.75,
        // three at 2.5.
        view->GetTransform().SetLocalScale(Host::Vector3(views.size() < 3 ? kGoalBigScale : kGoalSmallScale));
    }
    CloseAfter(kWaitingTime, std::move(onLevelSuccess));
}

void PopupGoals::Describe(Host::Fields& fields) {
    TimedPopup::Describe(fields);
    fields("goalTemplate", m_goalTemplate);
    fields("goalsContainers", m_goalsContainers);
    fields("goalsPerRow", m_goalsPerRow);
}

void PopupGoalsComplete::Init(std::function<void()> onGoalsCompleteShown) {
    Host::GetAudio().PlaySound(AudioIds::GoalsCompleted);
    CloseAfter(kWaitingTime, std::move(onGoalsCompleteShown));
}

void PopupWin::Init(const std::function<void()>& onLevelSuccess, std::function<void()> onClosePopup,
                    int amountResources) {
    m_foodWon->SetText(FormatCount(amountResources));
    Host::GetAudio().PlaySound(AudioIds::GameWon);
    if (onLevelSuccess) {
        onLevelSuccess();
    }
    m_onClose = std::move(onClosePopup);
    // The balance is shown after the success was reported, so that it holds the reward.
    m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    // Update ignores a press in this frame: opened in frame 300, the popup heeds presses from
    // frame 301 on.
    m_openedInFrame = Host::GetClock().FrameCount();
}

void PopupWin::OnContinue() {
    // A press and a close request both end here. The flag lets the first one through, so the
    // callback or the move to the map does not happen twice.
    if (std::exchange(m_continuePressed, true)) {
        return;
    }
    LeaveImmediately();
    if (m_onClose) {
        m_onClose();
    } else {
        Services::Resolve<SceneTransitionManager>()->GoToMap(false);
    }
}

void PopupWin::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("foodWon", m_foodWon);
    fields("foodView", m_foodView);
}

// A quick tap on the skip button is pressed and released in the frame that opens this popup. The popup reads the
// pointer itself, so the shade of a dialog over it cannot stop a tap: it stands still while a dialog is up.
void PopupWin::Update() {
    if (Host::GetInput().WasPointerPressed() && Host::GetClock().FrameCount() != m_openedInFrame &&
        !Orvane::Alert::BaseHostAlertViewController::AnyShown()) {
        Host::GetInput().TakePointerPress();
        OnContinue();
    }
}

} // namespace M3Core
