#pragma once

#include "framework/core/events/AppSource.h"
#include "framework/core/scheduling/PriorityAction.h"
#include "support/Event.h"

namespace Orvane::AppEvents {

/// The life of the application. What must happen in a fixed order goes into a queue, which runs from the highest
/// priority down: `events.WillGoBackground().Add(-25, this, &CommandQueue::OnWillGoBackground)`.
class IAppEvents : public virtual Support::IDisposable {
public:
    [[nodiscard]] virtual Utils::PriorityAction& WillGoBackground() = 0;
    [[nodiscard]] virtual Utils::PriorityAction& WasOnBackground() = 0;
    [[nodiscard]] virtual Utils::PriorityAction& GameWasLoaded() = 0;
    [[nodiscard]] virtual Utils::PriorityCoroutineAction& AfterGameWasLoaded() = 0;
    /// For the game to run; this service never does.
    [[nodiscard]] virtual Utils::PriorityAction& MainTutorialFinished() = 0;
    [[nodiscard]] virtual Utils::PriorityAction& GameWillRestart() = 0;

    /// It is in front again after being covered, without having gone to the background.
    [[nodiscard]] virtual Support::Event<>& WasCovered() = 0;
    [[nodiscard]] virtual Support::Event<>& ReceivedMemoryWarning() = 0;
    [[nodiscard]] virtual Support::Event<const AppSource&>& OpenedFromSource() = 0;
    [[nodiscard]] virtual Support::Event<>& ApplicationQuit() = 0;

    /// Empty until the platform has told.
    [[nodiscard]] virtual AppSource Source() const = 0;

    virtual void TriggerMemoryWarning() = 0;
    virtual void TriggerWillGoBackground() = 0;
    virtual void TriggerWasOnBackground() = 0;
    /// Runs `GameWasLoaded`, then starts `AfterGameWasLoaded`.
    virtual void TriggerGameWasLoaded() = 0;
    virtual void TriggerGameWillRestart() = 0;
    virtual void TriggerApplicationQuit() = 0;

    /// Announces the restart and loads the scene in place of the current ones.
    void RestartGame(int sceneIndex = 0);
    void RestartGame(const std::string& sceneName);
    /// Sends the game to the background on Android, and asks the program to end elsewhere. False when refused.
    bool QuitGame();
    /// Raises `ApplicationQuit` and ends the program after this frame.
    void KillGame();
};

} // namespace Orvane::AppEvents
