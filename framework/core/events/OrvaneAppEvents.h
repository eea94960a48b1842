/*
 * Passes the getters and triggers of the application's life to a component that may vanish, and
 * falls back to its own members once it has. Queues and events are fetched through `Get`, triggers
 * go through `Forward`, and both test `m_appEvents` at each call. A reference fetched while the
 * component lived belongs to the component, so callers should fetch it anew rather than keep it
 * past `Dispose`.
 */
#pragma once

#include "framework/core/events/BaseAppEvents.h"

namespace Orvane::AppEvents {

/// The program's `IAppEvents`: it owns the component that suits the platform. Once that is gone, it hands out queues
/// and events that never run, and ignores triggers.
class OrvaneAppEvents : public IAppEvents {
public:
    /// Without a parent, its scene object survives scene loads by itself.
    explicit OrvaneAppEvents(Host::Transform* parent = nullptr);

    // The five plain queues share `m_default` as their fallback. It accepts subscribers, but
    // nothing here runs it.
    Utils::PriorityAction& WillGoBackground() override { return Get(&IAppEvents::WillGoBackground, m_default); }
    Utils::PriorityAction& WasOnBackground() override { return Get(&IAppEvents::WasOnBackground, m_default); }
    Utils::PriorityAction& GameWasLoaded() override { return Get(&IAppEvents::GameWasLoaded, m_default); }
    Utils::PriorityAction& MainTutorialFinished() override { return Get(&IAppEvents::MainTutorialFinished, m_default); }
    Utils::PriorityAction& GameWillRestart() override { return Get(&IAppEvents::GameWillRestart, m_default); }
    Utils::PriorityCoroutineAction& AfterGameWasLoaded() override {
        return Get(&IAppEvents::AfterGameWasLoaded, m_defaultCoroutine);
    }
    Support::Event<>& WasCovered() override { return Get(&IAppEvents::WasCovered, m_defaultEvent); }
    Support::Event<>& ApplicationQuit() override { return Get(&IAppEvents::ApplicationQuit, m_defaultEvent); }
    Support::Event<>& ReceivedMemoryWarning() override {
        return Get(&IAppEvents::ReceivedMemoryWarning, m_defaultEvent);
    }
    Support::Event<const AppSource&>& OpenedFromSource() override {
        return Get(&IAppEvents::OpenedFromSource, m_defaultSourceEvent);
    }
    // Once the component is gone the source is empty, which `IsOpenFromIcon` reports as an opening
    // from the icon.
    AppSource Source() const override { return m_appEvents ? m_appEvents->Source() : AppSource(); }

    void TriggerMemoryWarning() override { Forward(&IAppEvents::TriggerMemoryWarning); }
    void TriggerWillGoBackground() override { Forward(&IAppEvents::TriggerWillGoBackground); }
    void TriggerWasOnBackground() override { Forward(&IAppEvents::TriggerWasOnBackground); }
    void TriggerGameWasLoaded() override { Forward(&IAppEvents::TriggerGameWasLoaded); }
    void TriggerGameWillRestart() override { Forward(&IAppEvents::TriggerGameWillRestart); }
    void TriggerApplicationQuit() override { Forward(&IAppEvents::TriggerApplicationQuit); }

    /// Destroys the component. Its scene object stays.
    void Dispose() override;

private:
    // The member pointer names the interface's getter, yet the call still reaches the component's
    // override. `throwaway` is returned by reference, so it has to be a member and not a
    // temporary.
    template <class T>
    T& Get(T& (IAppEvents::*getter)(), T& throwaway) {
        return m_appEvents ? (*m_appEvents.*getter)() : throwaway;
    }

    void Forward(void (IAppEvents::*trigger)());

    // Must stay declared before `m_defaultCoroutine`, whose initialiser reads it: members are
    // initialised in the order of declaration.
    Host::Ref<BaseAppEvents> m_appEvents;
    Utils::PriorityAction m_default;
    Utils::PriorityCoroutineAction m_defaultCoroutine;
    Support::Event<> m_defaultEvent;
    Support::Event<const AppSource&> m_defaultSourceEvent;
};

} // namespace Orvane::AppEvents
