#include "framework/core/scripting/ScriptBridges.h"

#include "framework/core/events/IAppEvents.h"
#include "framework/core/scripting/AppScriptEvents.h"
#include "framework/core/scripting/Script.h"

namespace Orvane::ScriptEvents {

void ScriptBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    processor.RegisterHandler<RunScriptAction>(this, &ScriptBridge::OnRunScript);
    processor.RegisterHandler<LogAction>(this, &ScriptBridge::OnLog);
    processor.RegisterHandler<WaitAction>(this, &ScriptBridge::OnWait);

    m_scriptProcessor = scriptProcessor;
    scriptProcessor.RegisterParser(std::make_shared<RunScriptActionParser>(m_scriptParser));
    scriptProcessor.RegisterParser(std::make_shared<LogActionParser>());
    scriptProcessor.RegisterParser(std::make_shared<WaitActionParser>(scriptProcessor));
}

void ScriptBridge::Dispose() {
    if (const auto processor = std::exchange(m_processor, nullptr)) {
        processor->UnregisterHandler<RunScriptAction>(this, &ScriptBridge::OnRunScript);
        processor->UnregisterHandler<LogAction>(this, &ScriptBridge::OnLog);
        processor->UnregisterHandler<WaitAction>(this, &ScriptBridge::OnWait);
    }
    m_scripts.clear();
}

void ScriptBridge::OnRunScript(const RunScriptAction& action) {
    std::erase_if(m_scripts, std::mem_fn(&Script::IsFinished));
    const auto script = std::make_shared<Script>(*m_scriptProcessor, action.Script.Steps);
    m_scripts.push_back(script);
    script->Run();
}

void ScriptBridge::OnLog([[maybe_unused]] const LogAction& action) {
    switch (action.Type) {
    case Base::Log::Level::Error: LOG_E(action.Message); break;
    case Base::Log::Level::Warning: LOG_W(action.Message); break;
    default: LOG_I(action.Message);
    }
}

void ScriptBridge::OnWait(const WaitAction& action) {
    m_runner->StartCoroutine(RaiseLater(action));
}

Support::Coroutine ScriptBridge::RaiseLater(WaitAction action) {
    co_yield Support::WaitForSeconds{action.Seconds};
    if (action.Action) {
        Raise(*action.Action);
    }
}

AppEventsBridge::AppEventsBridge(std::shared_ptr<AppEvents::IAppEvents> appEvents) : m_appEvents(std::move(appEvents)) {
    AppEvents::IAppEvents& app = *m_appEvents;
    app.WillGoBackground().Add(this, &AppEventsBridge::OnLevel<AppWillGoBackgroundEvent>);
    app.GameWasLoaded().Add(this, &AppEventsBridge::OnLevel<AppGameWasLoadedEvent>);
    app.GameWillRestart().Add(this, &AppEventsBridge::OnLevel<AppGameWillRestartEvent>);
    app.AfterGameWasLoaded().Add(this, &AppEventsBridge::OnAfterGameWasLoaded);
    app.WasOnBackground().Add(0, this, &AppEventsBridge::OnEvent<AppWasOnBackgroundEvent>);
    app.WasCovered().Add(this, &AppEventsBridge::OnEvent<AppWasCoveredEvent>);
    app.OpenedFromSource().Add(this, &AppEventsBridge::OnOpenedFromSource);
    app.ApplicationQuit().Add(this, &AppEventsBridge::OnEvent<AppQuitEvent>);
    app.ReceivedMemoryWarning().Add(this, &AppEventsBridge::OnEvent<AppReceivedMemoryWarningEvent>);
}

void AppEventsBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    RegisterAppEventSerializers(scriptProcessor);
}

void AppEventsBridge::Dispose() {
    AppEvents::IAppEvents& app = *m_appEvents;
    app.WillGoBackground().Remove(this, &AppEventsBridge::OnLevel<AppWillGoBackgroundEvent>);
    app.GameWasLoaded().Remove(this, &AppEventsBridge::OnLevel<AppGameWasLoadedEvent>);
    app.GameWillRestart().Remove(this, &AppEventsBridge::OnLevel<AppGameWillRestartEvent>);
    app.AfterGameWasLoaded().Remove(this, &AppEventsBridge::OnAfterGameWasLoaded);
    app.WasOnBackground().Remove(this, &AppEventsBridge::OnEvent<AppWasOnBackgroundEvent>);
    app.WasCovered().Remove(this, &AppEventsBridge::OnEvent<AppWasCoveredEvent>);
    app.OpenedFromSource().Remove(this, &AppEventsBridge::OnOpenedFromSource);
    app.ApplicationQuit().Remove(this, &AppEventsBridge::OnEvent<AppQuitEvent>);
    app.ReceivedMemoryWarning().Remove(this, &AppEventsBridge::OnEvent<AppReceivedMemoryWarningEvent>);
}

Support::Coroutine AppEventsBridge::OnAfterGameWasLoaded(int priority) {
    Raise(AppAfterGameWasLoadedEvent(priority));
    co_return;
}

void AppEventsBridge::OnOpenedFromSource(const AppEvents::AppSource& source) {
    Raise(AppOpenedFromSourceEvent(source));
}

} // namespace Orvane::ScriptEvents
