#pragma once

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/scripting/ScriptBridges.h"

namespace Orvane::ScriptEvents {

/// Scripts see it as "event.server.command_response". The command, which may be null, is only lent.
struct ServerCommandResponseEvent : Support::Object {
    ServerCommandResponseEvent(const ServerSync::Command* command, const Attr& response)
        : Command(command), Response(response) {}

    const ServerSync::Command* Command;
    Attr Response;
};

/// Queues the command of an "action.server.command", and raises the response to every command of the queue.
class ServerSyncBridge : public BaseBridge {
public:
    explicit ServerSyncBridge(std::shared_ptr<ServerSync::ICommandQueue> queue);

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    void OnCommand(const ServerCommandAction& action);
    void OnResponse(const ServerSync::Command& command, const Attr& response);

    std::shared_ptr<ServerSync::ICommandQueue> m_queue;
};

/// Tracks the event of an "action.server.track".
class ServerEventsBridge : public BaseBridge {
public:
    explicit ServerEventsBridge(std::shared_ptr<ServerEvents::IEventTracker> tracker) : m_tracker(std::move(tracker)) {}

    void Load(IScriptEventProcessor& scriptProcessor, Lifecycle::IEventProcessor<>& processor) override;
    void Dispose() override;

private:
    void OnTrack(const ServerTrackAction& action);

    std::shared_ptr<ServerEvents::IEventTracker> m_tracker;
};

} // namespace Orvane::ScriptEvents
