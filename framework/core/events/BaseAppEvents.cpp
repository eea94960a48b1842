/*
 * Turns the host's reports into the queues and events of the application's life, and keeps a quit
 * announced by `KillGame` from being announced again. The host variant decides from `Start`, focus
 * and pause when the launch source is set and announced.
 */
#include "framework/core/events/BaseAppEvents.h"

#include "host/platform/Platform.h"
#include "host/platform/Preferences.h"

#include <utility>

namespace Orvane::AppEvents {

void BaseAppEvents::TriggerGameWasLoaded() {
    m_gameWasLoaded.Run();
    m_afterGameWasLoaded.Run();
}

void BaseAppEvents::TriggerApplicationQuit() {
    // Stays false when the quit is triggered without a request, and then `OnApplicationQuit`
    // raises the event once more.
    m_killed = Host::GetPlatform().quitRequested;
    m_applicationQuit.Raise();
}

void BaseAppEvents::OnApplicationQuit() {
    // `KillGame` has announced this very quit already.
    if (!m_killed) {
        m_applicationQuit.Raise();
    }
}

void BaseAppEvents::Dispose() {
    for (Utils::PriorityAction* queue :
         {&m_willGoBackground, &m_wasOnBackground, &m_gameWasLoaded, &m_mainTutorialFinished, &m_gameWillRestart}) {
        queue->Clear();
    }
    m_afterGameWasLoaded.Clear();
    m_wasCovered.Clear();
    m_receivedMemoryWarning.Clear();
    m_openedFromSource.Clear();
}

Support::Coroutine BaseAppEvents::StartCoroutine(Support::Coroutine routine) {
    // An empty routine is handed back unstarted. The call is qualified because the plain name
    // would enter this override again.
    return routine ? Component::StartCoroutine(routine) : routine;
}

void HostAppEvents::Awake() {
    SetSource(AppSource(Utils::StringMap{{"type", "host"}}));
    Host::GetPlatform().LowMemory.Add(this, &HostAppEvents::TriggerMemoryWarning);
}

void HostAppEvents::Start() {
    const std::string stored = Host::GetPreferences().GetString(kSourcePreference);
    if (!stored.empty()) {
        SetSource(AppSource(stored));
    }
    // A resume before `Start` may have announced the opening already. Then only a stored source is
    // announced again.
    if (!std::exchange(m_opened, true) || !stored.empty()) {
        OnOpenedFromSource();
    }
}

void HostAppEvents::OnApplicationFocus(bool focused) {
    if (focused) {
        WasCovered().Raise();
    }
}

void HostAppEvents::OnApplicationPause(bool paused) {
    if (paused) {
        TriggerWillGoBackground();
        return;
    }
    TriggerWasOnBackground();
    if (!std::exchange(m_opened, true)) {
        OnOpenedFromSource();
    }
}

} // namespace Orvane::AppEvents
