#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <functional>
#include <memory>
#include <optional>

namespace Orvane::ServerSync {

class Command;
struct PackedCommand;

enum class CommandQueueErrorType {
    HttpResponse,
    InvalidJson,
    ResponseJson,
    SessionLost,
    OutOfSync,
    Exception,
    ClockChange
};

/// Gives the snapshot of the player's document.
using SyncDelegate = std::function<std::optional<Attributes::Attr>()>;
/// Hears a snapshot that the backend has answered that it took.
using SyncTaken = std::function<void(const Attributes::Attr& snapshot)>;
using CommandFinished = std::function<void(const Attributes::Attr& response, const Base::Error&)>;
using CommandFilter = std::function<bool(const PackedCommand&)>;

/// Sends the game's actions to the backend in acknowledged packets. Any callback may be empty.
class ICommandQueue : public virtual Support::IDisposable {
public:
    Support::Event<CommandQueueErrorType, const Base::Error&> GeneralError;
    Support::Event<const Command&, const Base::Error&, const Attributes::Attr& /*response*/> CommandError;
    Support::Event<const Command&, const Attributes::Attr& /*response*/> CommandResponse;
    /// `Synced` has flipped.
    Support::Event<> SyncChange;

    /// Seconds between regular sends.
    [[nodiscard]] virtual int SendInterval() const = 0;
    virtual void SetSendInterval(int seconds) = 0;
    /// Whether a regular send with nothing to say sends an empty packet.
    [[nodiscard]] virtual bool PingEnabled() const = 0;
    virtual void SetPingEnabled(bool enabled) = 0;
    /// `taken` hears each snapshot that the backend answers that it took, whenever the answer comes: in play, or while
    /// the ending waits for it.
    virtual void SetAutoSync(SyncDelegate autoSync, SyncTaken taken = {}) = 0;
    [[nodiscard]] virtual bool AutoSyncEnabled() const = 0;
    virtual void SetAutoSyncEnabled(bool enabled) = 0;
    /// False after a reply that failed recoverably.
    [[nodiscard]] virtual bool Synced() const = 0;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;

    virtual void Add(std::shared_ptr<Command> command, CommandFinished finished = {}) = 0;
    /// From the packet that is being filled. Returns how many.
    virtual int Remove(const CommandFilter& filter) = 0;
    /// Lets the packet that is being filled go with the next send, even if it is not atomic.
    virtual void Flush(Base::ErrorDelegate finished = {}) = 0;
    /// The same, for a caller that does not need to know how the packet fared.
    void Flush(std::function<void()> finished) {
        Flush(finished ? Base::ErrorDelegate([finished](const Base::Error&) { finished(); }) : nullptr);
    }
    virtual void Send(std::function<void()> finished = {}) = 0;
};

} // namespace Orvane::ServerSync
