/*
 * Translates Android's callbacks and the iOS plug-in's status names into the shared application
 * events. On Android, bridge proxies receive the callbacks and post member calls to
 * `m_dispatched`, which the component drains on the main thread. On iOS, `NotifyStatus` weighs a
 * status against the one before it, to tell a return from the background from a mere uncovering.
 */
#include "framework/core/events/PhoneAppEvents.h"

#include "framework/core/base/AndroidContext.h"
#include "host/platform/Preferences.h"
#include "host/scene/SceneObject.h"
#include "support/Algorithms.h"
#include "support/Text.h"

#include <array>
#include <utility>

namespace Orvane::AppEvents {

namespace AndroidContext = Base::AndroidContext;

/// Posts calls to the component from any thread. The handle is only followed on the main one.
class AndroidAppEvents::Deferrer {
public:
    explicit Deferrer(AndroidAppEvents& owner) : m_owner(owner), m_queue(owner.m_dispatched) {}

    void DispatchMainThread(void (AndroidAppEvents::*action)()) const {
        if (const auto queue = m_queue.lock()) {
            queue->Post([owner = m_owner, action] {
                // Tested when the action runs, not when it is posted, since the component may have
                // gone in between.
                if (owner) {
                    (*owner.*action)();
                }
            });
        }
    }

private:
    Host::Ref<AndroidAppEvents> m_owner;
    // Weak, so that a listener which outlives the component finds the queue gone and drops the
    // call.
    std::weak_ptr<Host::MainThreadQueue> m_queue;
};

class AndroidAppEvents::ApplicationLifecycleDelegate : Deferrer {
public:
    static constexpr const char* kInterface = "android.app.Application$ActivityLifecycleCallbacks";

    using Deferrer::Deferrer;

    Host::BridgeValue operator()(const std::string& method, const Host::BridgeArguments&) {
        if (method == "onActivityPaused") {
            DispatchMainThread(&AndroidAppEvents::TriggerWillGoBackground);
        } else if (method == "onActivityStopped") {
            m_wasStopped = true;
        } else if (method == "onActivityResumed") {
            // A stop in between tells the background from a cover: paused, stopped, resumed ends
            // in `OnResumed`, while paused, resumed ends in `OnUncovered`. In both cases the pause
            // has already posted `TriggerWillGoBackground`. The exchange clears the flag for the
            // next round.
            DispatchMainThread(std::exchange(m_wasStopped, false) ? &AndroidAppEvents::OnResumed
                                                                  : &AndroidAppEvents::OnUncovered);
        }
        return {};
    }

private:
    bool m_wasStopped = false;
};

class AndroidAppEvents::MemoryTrimListener : Deferrer {
public:
    static constexpr const char* kInterface = "android.content.ComponentCallbacks2";

    using Deferrer::Deferrer;

    Host::BridgeValue operator()(const std::string& method, const Host::BridgeArguments& arguments) const {
        // Only this one level raises the warning; other trim levels are ignored.
        if (method == "onTrimMemory" && !arguments.empty() && arguments.front().AsInt() == m_levelMemoryComplete) {
            DispatchMainThread(&AndroidAppEvents::TriggerMemoryWarning);
        }
        return {};
    }

private:
    int m_levelMemoryComplete = AndroidContext::Bridge().Class(kInterface)->Get("TRIM_MEMORY_COMPLETE").AsInt();
};

void AndroidAppEvents::Awake() {
    Host::IBridge& bridge = AndroidContext::Bridge();
    AndroidContext::CurrentApplication()->Call(
        "registerActivityLifecycleCallbacks",
        {bridge.Proxy(ApplicationLifecycleDelegate::kInterface, ApplicationLifecycleDelegate(*this))});
    AndroidContext::CurrentActivity()->Call("registerComponentCallbacks",
                                            {bridge.Proxy(MemoryTrimListener::kInterface, MemoryTrimListener(*this))});
}

void AndroidAppEvents::Start() {
    // Posted rather than called, so the source is announced at the next drain, in `LateUpdate` or
    // on a pause. Subscribers added before then still hear it.
    Deferrer(*this).DispatchMainThread(&AndroidAppEvents::OnOpened);
}

void AndroidAppEvents::OnResumed() {
    // Runs before the new source is collected, so these subscribers still see the previous
    // `Source()`.
    TriggerWasOnBackground();
    OnOpened();
}

void AndroidAppEvents::OnOpened() {
    SetSource(AppSource(AndroidContext::CurrentActivity()->Call("collectApplicationSource").AsString()));
    OnOpenedFromSource();
}

void IosAppEvents::Awake() {
    // The plug-in addresses its messages to the scene object by name.
    Owner().SetName(TypeName());
    if (Owner().Parent() == nullptr) {
        Host::KeepAcrossScenes(Owner());
    }
    if (const auto& bridge = Host::GetPlatform().bridge) {
        // `Init` is handed the name, so the renaming above has to come first.
        bridge->Class(PluginName)->Call("Init", {Name()});
    }
}

void IosAppEvents::Start() {
    if (const auto& bridge = Host::GetPlatform().bridge) {
        bridge->Class(PluginName)->Call("Flush");
    }
}

void IosAppEvents::NotifyStatus(std::string_view name) {
    // Must keep the order of `Status`, because the index is cast to it: `willGoBackground` is put
    // in upper case, found at index 3 and becomes `WILLGOBACKGROUND`.
    constexpr std::array kNames{"FIRSTBOOT",        "ACTIVE",        "BACKGROUND",   "WILLGOBACKGROUND",
                                "WILLGOFOREGROUND", "MEMORYWARNING", "UPDATEDSOURCE"};
    const int index = Support::IndexOf(kNames, Support::ToUpper(name));
    if (index < 0) {
        throw Support::ArgumentException("Unknown application status: " + std::string(name));
    }

    const auto status = static_cast<Status>(index);
    switch (status) {
    // These two are events rather than states, and are not remembered.
    case Status::MEMORYWARNING: TriggerMemoryWarning(); return;
    case Status::UPDATEDSOURCE: SetSource(AppSource(Host::GetPreferences().GetString(kSourcePreference))); return;

    case Status::ACTIVE: OnActive(); break;
    case Status::WILLGOBACKGROUND: TriggerWillGoBackground(); break;
    // Forgets the source of the last opening. An `UPDATEDSOURCE` before the next `ACTIVE` fills it
    // again; without one, the return counts as an opening from the icon.
    case Status::WILLGOFOREGROUND: SetSource({}); break;
    case Status::FIRSTBOOT:
    case Status::BACKGROUND: break;
    }
    // Set after the switch, because `OnActive` needs the status before this one.
    m_previousStatus = status;
}

void IosAppEvents::OnActive() {
    // The field starts as `FIRSTBOOT`, so a first `ACTIVE` announces the opening even if that
    // status was never posted. After `BACKGROUND` or another `ACTIVE`, nothing is raised.
    if (m_previousStatus == Status::FIRSTBOOT) {
        OnOpenedFromSource();
    } else if (m_previousStatus == Status::WILLGOFOREGROUND) {
        TriggerWasOnBackground();
        OnOpenedFromSource();
    } else if (m_previousStatus == Status::WILLGOBACKGROUND) {
        WasCovered().Raise();
    }
}

} // namespace Orvane::AppEvents
