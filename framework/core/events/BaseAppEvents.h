/*
 * Holds the queues, events and launch source that the platform variants share. Platform reports
 * reach a subclass, which calls a `Trigger` method or raises an event, and the subscribers
 * registered through the getters then run. The launch source has to be stored with `SetSource`
 * before `OnOpenedFromSource`, which reads it back.
 */
#pragma once

#include "framework/core/events/IAppEvents.h"
#include "host/scene/Component.h"

namespace Orvane::AppEvents {

/// The queues and events of the application's life. A subclass raises them from its platform's reports.
class BaseAppEvents : public Host::Component, public IAppEvents, public Utils::ICoroutineRunner {
public:
    Utils::PriorityAction& WillGoBackground() override { return m_willGoBackground; }
    Utils::PriorityAction& WasOnBackground() override { return m_wasOnBackground; }
    Utils::PriorityAction& GameWasLoaded() override { return m_gameWasLoaded; }
    Utils::PriorityCoroutineAction& AfterGameWasLoaded() override { return m_afterGameWasLoaded; }
    Utils::PriorityAction& MainTutorialFinished() override { return m_mainTutorialFinished; }
    Utils::PriorityAction& GameWillRestart() override { return m_gameWillRestart; }
    Support::Event<>& WasCovered() override { return m_wasCovered; }
    Support::Event<>& ReceivedMemoryWarning() override { return m_receivedMemoryWarning; }
    Support::Event<const AppSource&>& OpenedFromSource() override { return m_openedFromSource; }
    Support::Event<>& ApplicationQuit() override { return m_applicationQuit; }
    AppSource Source() const override { return m_source; }

    void TriggerMemoryWarning() override { m_receivedMemoryWarning.Raise(); }
    void TriggerWillGoBackground() override { m_willGoBackground.Run(); }
    void TriggerWasOnBackground() override { m_wasOnBackground.Run(); }
    void TriggerGameWasLoaded() override;
    void TriggerGameWillRestart() override { m_gameWillRestart.Run(); }
    void TriggerApplicationQuit() override;

    /// Drops every subscriber but those of `ApplicationQuit`.
    void Dispose() override;

    Support::Coroutine StartCoroutine(Support::Coroutine routine) override;
    void StopCoroutine(const Support::Coroutine& routine) override { routine.Stop(); }

    void OnApplicationQuit() override;

protected:
    /// The preference in which a platform leaves the launch source.
    static constexpr std::string_view kSourcePreference = "SourceApplicationKey";

    void SetSource(AppSource source) { m_source = std::move(source); }
    // `Source()` returns a copy that lives only as long as the raise. A subscriber that needs the
    // source later must copy it, and a `SetSource` made meanwhile does not change what the
    // remaining subscribers receive.
    void OnOpenedFromSource() { m_openedFromSource.Raise(Source()); }

private:
    Utils::PriorityAction m_willGoBackground;
    Utils::PriorityAction m_wasOnBackground;
    Utils::PriorityAction m_gameWasLoaded;
    // Gets this component as its `ICoroutineRunner`, the role that `StartCoroutine` and
    // `StopCoroutine` above fill.
    Utils::PriorityCoroutineAction m_afterGameWasLoaded{this};
    Utils::PriorityAction m_mainTutorialFinished;
    Utils::PriorityAction m_gameWillRestart;
    Support::Event<> m_wasCovered;
    Support::Event<> m_receivedMemoryWarning;
    Support::Event<const AppSource&> m_openedFromSource;
    Support::Event<> m_applicationQuit;
    AppSource m_source;
    // True once a quit was triggered while `quitRequested` was set. `OnApplicationQuit` reads it
    // to stay silent.
    bool m_killed = false;
};

/// Hears nothing of its platform but the quit.
class EmptyAppEvents : public BaseAppEvents {};

/// Follows the host's own reports: pause, focus and low memory.
class HostAppEvents : public BaseAppEvents {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    // Whether the opening has been announced. `Start` and a resume both test and set it, so
    // whichever comes first makes the announcement.
    bool m_opened = false;
};

} // namespace Orvane::AppEvents
