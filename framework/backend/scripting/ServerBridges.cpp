/*
 * Links scripts and the server backend in both directions. A script's command action becomes a
 * command in the queue, and a response that the queue announces comes back to scripts as an event,
 * also when the command was added elsewhere. Track actions go one way, to the event tracker. Load
 * registers the action handlers and parsers, and Dispose takes the handlers out again.
 */
#include "framework/backend/scripting/ServerBridges.h"

namespace Orvane::ScriptEvents {
namespace {

// Without a command, "name" and "args" are left out, and "args" also when the command has no
// arguments. The clones keep a script from changing the command's own arguments or the response
// held by the event.
Attr SerializeResponse(const ServerCommandResponseEvent& ev) {
    Attributes::AttrDic data;
    if (ev.Command != nullptr) {
        data.Set("name", ev.Command->Name());
        if (const auto& arguments = ev.Command->Arguments()) {
            data.Set("args", arguments->Clone());
        }
    }
    data.Set("response", ev.Response.Clone());
    return data;
}

} // namespace

// The queue must not be null. Listening starts here and not in Load, so Dispose has to remove this
// handler even if Load was never called.
ServerSyncBridge::ServerSyncBridge(std::shared_ptr<ServerSync::ICommandQueue> queue) : m_queue(std::move(queue)) {
    m_queue->CommandResponse.Add(this, &ServerSyncBridge::OnResponse);
}

void ServerSyncBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    processor.RegisterHandler<ServerCommandAction>(this, &ServerSyncBridge::OnCommand);
    scriptProcessor.RegisterParser(std::make_shared<ServerCommandActionParser>());
    NameEvents<ServerCommandResponseEvent>(scriptProcessor, "event.server.command_response", SerializeResponse);
}

void ServerSyncBridge::Dispose() {
    if (m_processor) {
        m_processor->UnregisterHandler<ServerCommandAction>(this, &ServerSyncBridge::OnCommand);
    }
    m_queue->CommandResponse.Remove(this, &ServerSyncBridge::OnResponse);
}

void ServerSyncBridge::OnCommand(const ServerCommandAction& action) {
    m_queue->Add(std::make_shared<ServerSync::Command>(action.Name, action.Arguments));
}

void ServerSyncBridge::OnResponse(const ServerSync::Command& command, const Attr& response) {
    // The event only points to the command, so its handlers must not keep that pointer after Raise
    // returns.
    Raise(ServerCommandResponseEvent(&command, response));
}

void ServerEventsBridge::Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) {
    m_processor = processor;
    processor.RegisterHandler<ServerTrackAction>(this, &ServerEventsBridge::OnTrack);
    scriptProcessor.RegisterParser(std::make_shared<ServerTrackActionParser>());
}

void ServerEventsBridge::Dispose() {
    if (m_processor) {
        m_processor->UnregisterHandler<ServerTrackAction>(this, &ServerEventsBridge::OnTrack);
    }
}

void ServerEventsBridge::OnTrack(const ServerTrackAction& action) {
    m_tracker->TrackSystemEvent(action.Name, action.Arguments);
}

} // namespace Orvane::ScriptEvents
