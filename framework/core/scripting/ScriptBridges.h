#pragma once

#include "framework/core/scripting/ScriptActions.h"

namespace Orvane {
namespace AppEvents {
class AppSource;
class IAppEvents;
} // namespace AppEvents
namespace Utils {
class ICoroutineRunner;
}
} // namespace Orvane

namespace Support {
class Coroutine;
}

namespace Orvane::ScriptEvents {

class Script;

/// A bridge that knows the typed processor from `Load` on.
class BaseBridge : public IScriptEventsBridge {
protected:
    /// Does nothing before `Load`.
    void Raise(const Support::Object& ev) const {
        if (m_processor) {
            m_processor->Process(ev);
        }
    }

    Support::Ref<Lifecycle::IEventProcessor<>> m_processor;
};

/// Carries out "action.base.run_script", "action.log" and "action.wait". It owns the scripts that it has started.
class ScriptBridge : public BaseBridge {
public:
    ScriptBridge(std::shared_ptr<Attributes::IAttrObjParser<ScriptModel>> scriptParser,
                 std::shared_ptr<Utils::ICoroutineRunner> runner)
        : m_scriptParser(std::move(scriptParser)), m_runner(std::move(runner)) {}

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    void OnRunScript(const RunScriptAction& action);
    void OnLog(const LogAction& action);
    void OnWait(const WaitAction& action);
    Support::Coroutine RaiseLater(WaitAction action);

    std::shared_ptr<Attributes::IAttrObjParser<ScriptModel>> m_scriptParser;
    std::shared_ptr<Utils::ICoroutineRunner> m_runner;
    Support::Ref<IScriptEventProcessor> m_scriptProcessor;
    std::vector<std::shared_ptr<Script>> m_scripts;
};

/// Raises the application's life cycle as "event.app.*", those of the queues once for each priority level.
class AppEventsBridge : public BaseBridge {
public:
    explicit AppEventsBridge(std::shared_ptr<AppEvents::IAppEvents> appEvents);

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    template <class Event>
    void OnEvent() {
        Raise(Event());
    }
    template <class Event>
    void OnLevel(int priority) {
        Raise(Event(priority));
    }
    Support::Coroutine OnAfterGameWasLoaded(int priority);
    void OnOpenedFromSource(const AppEvents::AppSource& source);

    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
};

} // namespace Orvane::ScriptEvents
