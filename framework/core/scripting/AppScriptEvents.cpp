/*
 * Ties event classes to the names scripts know them by. Register pairs a class with a name and a
 * function that makes its arguments, and the compiler picks the ArgumentsOf overload nearest to
 * that class.
 */
#include "framework/core/scripting/AppScriptEvents.h"

#include "framework/core/scripting/ScriptEventCodecs.h"

namespace Orvane::ScriptEvents {
namespace {

// The fallback for events without data. A new event with fields needs an overload of its own, or
// it ends up here and its fields are silently left out.
Attr ArgumentsOf(const Support::Object&) {
    return {};
}

// Serves the events derived from AppPriorityEvent as well, since that base is nearer to them than
// Object.
Attr ArgumentsOf(const AppPriorityEvent& ev) {
    return ev.Priority;
}

Attr ArgumentsOf(const AppLevelWasLoadedEvent& ev) {
    return ev.Level;
}

Attr ArgumentsOf(const AppOpenedFromSourceEvent& ev) {
    return Attributes::AttrDic{{"uri", ev.Source.ToString()},
                               {"scheme", ev.Source.Scheme()},
                               {"params", Attributes::AttrDic(ev.Source.Parameters())}};
}

template <class T>
void Register(IScriptEventProcessor& processor, std::string name) {
    // The lambda is needed because an overloaded name cannot be passed on as one function.
    NameEvents<T>(processor, std::move(name), [](const T& ev) { return ArgumentsOf(ev); });
}

} // namespace

void RegisterAppEventSerializers(IScriptEventProcessor& processor) {
    Register<AppWillGoBackgroundEvent>(processor, "event.app.will_go_background");
    Register<AppGameWasLoadedEvent>(processor, "event.app.game_was_loaded");
    Register<AppGameWillRestartEvent>(processor, "event.app.game_will_restart");
    Register<AppLevelWasLoadedEvent>(processor, "event.app.level_was_loaded");
    Register<AppOpenedFromSourceEvent>(processor, "event.app.opened_from_source");
    Register<AppWasOnBackgroundEvent>(processor, "event.app.was_on_background");
    Register<AppWasCoveredEvent>(processor, "event.app.was_covered");
    Register<AppReceivedMemoryWarningEvent>(processor, "event.app.memory_warning");
    Register<AppQuitEvent>(processor, "event.app.quit");
}

} // namespace Orvane::ScriptEvents
