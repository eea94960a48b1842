#include "framework/core/scripting/ScriptActions.h"

namespace Orvane::ScriptEvents {
namespace {

std::string TextOf(const Attr& data, std::string_view key) {
    return data[key].ToValue<std::string>();
}

template <class Action>
Action ParseServerAction(const Attr& data) {
    Action action;
    action.Name = TextOf(data, "name");
    if (data["args"].IsDic()) {
        action.Arguments = data["args"].AsDic().Clone();
    }
    return action;
}

} // namespace

std::optional<AlertAction> AlertActionParser::ParseEvent(const Attr& data) {
    AlertAction alert;
    for (const Attr& action : data["actions"].AsList()) {
        alert.Actions.push_back(m_dispatcher->Parse(action));
    }
    alert.Id = TextOf(data, "id");
    alert.Title = TextOf(data, "title");
    alert.Message = TextOf(data, "message");
    alert.Signature = TextOf(data, "signature");
    alert.Buttons = data["buttons"].AsList().ToList<std::string>();
    alert.Input = data["input"].ToBool();
    return alert;
}

std::optional<LogAction> LogActionParser::ParseEvent(const Attr& data) {
    LogAction log;
    log.Message = data.IsValue() ? data.ToString() : TextOf(data, "msg");
    if (TextOf(data, "type") == "error") {
        log.Type = Base::Log::Level::Error;
    } else if (TextOf(data, "type") == "warn") {
        log.Type = Base::Log::Level::Warning;
    }
    return log;
}

std::optional<RunScriptAction> RunScriptActionParser::ParseEvent(const Attr& data) {
    RunScriptAction run;
    run.Script = m_scriptParser->Parse(data);
    return run;
}

std::optional<WaitAction> WaitActionParser::ParseEvent(const Attr& data) {
    WaitAction wait;
    wait.Action = m_dispatcher->Parse(data["action"]);
    wait.Seconds = data["secs"].ToFloat();
    return wait;
}

std::optional<ServerCommandAction> ServerCommandActionParser::ParseEvent(const Attr& data) {
    if (!data["args"].IsDic()) {
        throw Support::InvalidCastException("The arguments of a server command must be a dictionary.");
    }
    return ParseServerAction<ServerCommandAction>(data);
}

std::optional<ServerTrackAction> ServerTrackActionParser::ParseEvent(const Attr& data) {
    return ParseServerAction<ServerTrackAction>(data);
}

} // namespace Orvane::ScriptEvents
