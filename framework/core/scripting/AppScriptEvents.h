#pragma once

#include "framework/core/events/AppSource.h"
#include "framework/core/scripting/IScriptEventProcessor.h"

// The application's life cycle as typed events, and the serializers that name them for scripts.
namespace Orvane::ScriptEvents {

/// Raised once for each priority level of a life-cycle queue.
struct AppPriorityEvent : Support::Object {
    explicit AppPriorityEvent(int priority) : Priority(priority) {}

    int Priority;
};

struct AppWillGoBackgroundEvent : AppPriorityEvent {
    using AppPriorityEvent::AppPriorityEvent;
};

struct AppGameWasLoadedEvent : AppPriorityEvent {
    using AppPriorityEvent::AppPriorityEvent;
};

struct AppGameWillRestartEvent : AppPriorityEvent {
    using AppPriorityEvent::AppPriorityEvent;
};

/// It has no name.
struct AppAfterGameWasLoadedEvent : AppPriorityEvent {
    using AppPriorityEvent::AppPriorityEvent;
};

struct AppLevelWasLoadedEvent : Support::Object {
    explicit AppLevelWasLoadedEvent(int level) : Level(level) {}

    int Level;
};

struct AppOpenedFromSourceEvent : Support::Object {
    explicit AppOpenedFromSourceEvent(AppEvents::AppSource source) : Source(std::move(source)) {}

    AppEvents::AppSource Source;
};

struct AppWasOnBackgroundEvent : Support::Object {};
struct AppWasCoveredEvent : Support::Object {};
struct AppReceivedMemoryWarningEvent : Support::Object {};
struct AppQuitEvent : Support::Object {};

/// Gives these events their names, which start with "event.app.".
void RegisterAppEventSerializers(IScriptEventProcessor& processor);

} // namespace Orvane::ScriptEvents
