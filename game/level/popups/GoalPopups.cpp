#include "game/level/popups/GoalPopups.h"

#include "framework/core/dependency/Services.h"
#include "game/core/scenes/SceneTransitionManager.h"
#include "game/economy/ResourcesManager.h"
#include "game/level/hud/LevelGoal.h"
#include "game/widgets/Sounds.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/audio/Audio.h"
#include "host/input/Input.h"
#include "host/scene/SceneObject.h"

namespace M3Core {
namespace {

constexpr float kReminderTime = 2, kCelebrationTime = 2.5f;
constexpr float kGoalSmallScale = 2.5f, kGoalBigScale = 2.75f;

} // namespace

void TimedPopup::CloseAfter(float seconds, std::function<void()> closed) {
    m_timeLeft = seconds;
    m_closed = std::move(closed);
}

void TimedPopup::Cancel() {
    m_timeLeft.reset();
    LeaveImmediately();
}

void TimedPopup::Update() {
    if (!m_timeLeft || (*m_timeLeft -= Host::GetClock().DeltaTime()) > 0) {
        return;
    }
    m_timeLeft.reset();
    Leave();
    if (m_closed) {
        m_closed();
    }
}

void PopupGoals::Open(const Vesk::Level& level, std::function<void()> closed) {
    auto& popup = PushPopup<PopupGoals>("Match3/GoalsPopup");
    const std::vector<LevelGoal*> views =
        SetupGoalRows(*popup.m_goalTemplate, level, popup.m_goalsContainers, popup.m_goalsPerRow);
    for (const LevelGoal* view : views) {
        view->GetTransform().SetLocalScale(Host::Vector3(views.size() < 3 ? kGoalBigScale : kGoalSmallScale));
    }
    popup.CloseAfter(kReminderTime, std::move(closed));
}

void PopupGoals::Describe(Host::Fields& fields) {
    TimedPopup::Describe(fields);
    fields("goalTemplate", m_goalTemplate);
    fields("goalsContainers", m_goalsContainers);
    fields("goalsPerRow", m_goalsPerRow);
}

PopupGoalsComplete& PopupGoalsComplete::Open(std::function<void()> closed) {
    auto& popup = PushPopup<PopupGoalsComplete>("Match3/GoalsCompletePopup");
    Host::GetAudio().PlaySound(AudioIds::GoalsCompleted);
    popup.CloseAfter(kCelebrationTime, std::move(closed));
    return popup;
}

void PopupWin::Open(int coinsWon, std::function<void()> onClose) {
    auto& popup = PushPopup<PopupWin>("Match3/WinPopup");
    Host::GetAudio().PlaySound(AudioIds::GameWon);
    popup.m_foodWon->SetText(std::to_string(coinsWon));
    popup.m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    popup.m_onClose = std::move(onClose);
    popup.m_openedInFrame = Host::GetClock().FrameCount();
}

void PopupWin::OnClose() {
    if (std::exchange(m_continuePressed, true)) {
        return;
    }
    LeaveImmediately();
    if (m_onClose) {
        m_onClose();
    } else {
        Orvane::Dependency::Services::Resolve<SceneTransitionManager>()->GoToMap(false);
    }
}

void PopupWin::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("foodWon", m_foodWon);
    fields("foodView", m_foodView);
}

// A quick tap on the skip button is pressed and released in the frame that opens this popup.
void PopupWin::Update() {
    if (Host::GetInput().WasPointerPressed() && Host::GetClock().FrameCount() != m_openedInFrame) {
        OnClose();
    }
}

} // namespace M3Core
