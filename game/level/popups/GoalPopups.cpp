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

namespace M3Core {
namespace {

constexpr float kReminderSeconds = 2;
constexpr float kCelebrationSeconds = 2.5f;

} // namespace

void TimedPopup::Dismiss() {
    m_closed = nullptr;
    LeaveImmediately();
}

void TimedPopup::CloseAfter(float seconds, std::function<void()> closed) {
    m_secondsLeft = seconds;
    m_closed = std::move(closed);
}

void TimedPopup::Update() {
    m_secondsLeft -= Host::GetClock().DeltaTime();
    if (m_closed && m_secondsLeft <= 0) {
        const auto closed = std::exchange(m_closed, nullptr);
        Leave();
        closed();
    }
}

void PopupGoals::Init(const Vesk::Level& level, std::function<void()> closed) {
    SetupGoalRows(*m_goalTemplate, level, m_goalsContainers, m_goalsPerRow);
    CloseAfter(kReminderSeconds, std::move(closed));
}

void PopupGoals::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("goalTemplate", m_goalTemplate);
    fields("goalsContainers", m_goalsContainers);
    fields("goalsPerRow", m_goalsPerRow);
}

void PopupGoalsComplete::Init(std::function<void()> closed) {
    Host::GetAudio().PlaySound(AudioIds::GoalsCompleted);
    CloseAfter(kCelebrationSeconds, std::move(closed));
}

void PopupWin::Init(int coinsWon) {
    m_foodWon->SetText(std::to_string(coinsWon));
    m_foodView->Init(GameResources::ResourcesManager::kCoinsResource);
    Host::GetAudio().PlaySound(AudioIds::GameWon);
}

void PopupWin::Update() {
    if (Host::GetInput().WasPointerPressed()) {
        OnContinue();
    }
}

void PopupWin::OnContinue() {
    if (!std::exchange(m_continuePressed, true)) {
        LeaveImmediately();
        Orvane::Dependency::Services::Resolve<SceneTransitionManager>()->GoToMap(false);
    }
}

void PopupWin::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("foodWon", m_foodWon);
    fields("foodView", m_foodView);
}

} // namespace M3Core
