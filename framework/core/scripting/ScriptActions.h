#pragma once

#include "framework/core/base/Log.h"
#include "framework/core/scripting/ScriptEventCodecs.h"
#include "framework/core/scripting/ScriptModel.h"

// What a script can ask for, each with the parser of its name. A bridge registers the parser and handles the action.
namespace Orvane::ScriptEvents {

struct AlertAction : Support::Object {
    std::string Id, Title, Message, Signature;
    std::vector<std::string> Buttons;
    /// What each button raises.
    std::vector<TypedEvent> Actions;
    bool Input = false;
};

class AlertActionParser : public BaseScriptEventParser<AlertAction> {
public:
    explicit AlertActionParser(IScriptEventProcessor& dispatcher)
        : BaseScriptEventParser("action.alert"), m_dispatcher(dispatcher) {}

private:
    std::optional<AlertAction> ParseEvent(const Attr& data) override;

    Support::Ref<IScriptEventProcessor> m_dispatcher;
};

struct LogAction : Support::Object {
    Base::Log::Level Type = Base::Log::Level::Info;
    std::string Message;
};

class LogActionParser : public BaseScriptEventParser<LogAction> {
public:
    LogActionParser() : BaseScriptEventParser("action.log") {}

private:
    std::optional<LogAction> ParseEvent(const Attr& data) override;
};

struct RunScriptAction : Support::Object {
    ScriptModel Script;
};

class RunScriptActionParser : public BaseScriptEventParser<RunScriptAction> {
public:
    explicit RunScriptActionParser(std::shared_ptr<Attributes::IAttrObjParser<ScriptModel>> scriptParser)
        : BaseScriptEventParser("action.base.run_script"), m_scriptParser(std::move(scriptParser)) {}

private:
    std::optional<RunScriptAction> ParseEvent(const Attr& data) override;

    std::shared_ptr<Attributes::IAttrObjParser<ScriptModel>> m_scriptParser;
};

struct WaitAction : Support::Object {
    float Seconds = 0;
    /// What to raise afterwards.
    TypedEvent Action;
};

class WaitActionParser : public BaseScriptEventParser<WaitAction> {
public:
    explicit WaitActionParser(IScriptEventProcessor& dispatcher)
        : BaseScriptEventParser("action.wait"), m_dispatcher(dispatcher) {}

private:
    std::optional<WaitAction> ParseEvent(const Attr& data) override;

    Support::Ref<IScriptEventProcessor> m_dispatcher;
};

struct ServerCommandAction : Support::Object {
    std::string Name;
    Attributes::AttrDic Arguments;
};

/// Throws `InvalidCastException` when "args" is no dictionary.
class ServerCommandActionParser : public BaseScriptEventParser<ServerCommandAction> {
public:
    ServerCommandActionParser() : BaseScriptEventParser("action.server.command") {}

private:
    std::optional<ServerCommandAction> ParseEvent(const Attr& data) override;
};

struct ServerTrackAction : Support::Object {
    std::string Name;
    Attributes::AttrDic Arguments;
};

class ServerTrackActionParser : public BaseScriptEventParser<ServerTrackAction> {
public:
    ServerTrackActionParser() : BaseScriptEventParser("action.server.track") {}

private:
    std::optional<ServerTrackAction> ParseEvent(const Attr& data) override;
};

} // namespace Orvane::ScriptEvents
