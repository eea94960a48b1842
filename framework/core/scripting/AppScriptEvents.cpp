#include "framework/core/scripting/AppScriptEvents.h"

#include "framework/core/scripting/ScriptEventCodecs.h"

namespace Orvane::ScriptEvents {
namespace {

Attr ArgumentsOf(const Support::Object&) {
    return {};
}

Attr ArgumentsOf(const AppPriorityEvent& ev) {
    return ev.Priority;
}

Attr ArgumentsOf(const AppLevelWasLoadedEvent& ev) {
    return ev.Level;
}

template <class T>
class AppEventSerializer : public BaseScriptEventSerializer<T> {
public:
    using BaseScriptEventSerializer<T>::BaseScriptEventSerializer;

private:
    Attr SerializeEvent(const T& ev) override { return ArgumentsOf(ev); }
};

template <class T>
void Register(IScriptEventProcessor& processor, std::string name) {
    processor.RegisterSerializer(std::make_shared<AppEventSerializer<T>>(std::move(name)));
}

} // namespace

void RegisterAppEventSerializers(IScriptEventProcessor& processor) {
    Register<AppWillGoBackgroundEvent>(processor, "event.app.will_go_background");
    Register<AppGameWasLoadedEvent>(processor, "event.app.game_was_loaded");
    Register<AppGameWillRestartEvent>(processor, "event.app.game_will_restart");
    Register<AppLevelWasLoadedEvent>(processor, "event.app.level_was_loaded");
    Register<AppWasOnBackgroundEvent>(processor, "event.app.was_on_background");
    Register<AppWasCoveredEvent>(processor, "event.app.was_covered");
    Register<AppReceivedMemoryWarningEvent>(processor, "event.app.memory_warning");
    Register<AppQuitEvent>(processor, "event.app.quit");
}

} // namespace Orvane::ScriptEvents
