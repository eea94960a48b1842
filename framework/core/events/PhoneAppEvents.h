#pragma once

#include "framework/core/events/BaseAppEvents.h"
#include "host/platform/Platform.h"

#include <memory>

namespace Orvane::AppEvents {

/// Follows Android's activity and memory callbacks. They arrive on Android's own thread, and are raised on the main one
/// after the frame's updates, or at once when the host pauses or resumes.
class AndroidAppEvents : public BaseAppEvents {
public:
    void Awake() override;
    void Start() override;
    void LateUpdate() override { DispatchPending(); }
    void OnApplicationPause(bool) override { DispatchPending(); }

    void DispatchPending() { m_dispatched->Drain(); }

private:
    class Deferrer;
    class ApplicationLifecycleDelegate;
    class MemoryTrimListener;

    void OnResumed();
    void OnUncovered() { WasCovered().Raise(); }
    void OnOpened();

    /// Shared with the listeners, which Android keeps for longer than this component lives.
    std::shared_ptr<Host::MainThreadQueue> m_dispatched = std::make_shared<Host::MainThreadQueue>();
};

/// Follows the statuses that the iOS plug-in posts by name.
class IosAppEvents : public BaseAppEvents {
public:
    enum class Status {
        FIRSTBOOT,
        ACTIVE,
        BACKGROUND,
        WILLGOBACKGROUND,
        WILLGOFOREGROUND,
        MEMORYWARNING,
        UPDATEDSOURCE
    };

    static constexpr const char* PluginName = "OrvaneAppEvents";

    void Awake() override;
    void Start() override;

    /// Ignores case, and throws `Support::ArgumentException` for an unknown name.
    void NotifyStatus(std::string_view name);

private:
    void OnActive();

    Status m_previousStatus = Status::FIRSTBOOT;
};

} // namespace Orvane::AppEvents
