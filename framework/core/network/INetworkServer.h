#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/network/INetworkMessage.h"

namespace Orvane::Network {

/// Hears what happens to a server.
class INetworkServerDelegate : public virtual Support::Object {
public:
    virtual void OnServerStarted() = 0;
    virtual void OnServerStopped() = 0;
    virtual void OnClientConnected(std::uint8_t clientId) = 0;
    virtual void OnClientDisconnected(std::uint8_t clientId) = 0;
    virtual void OnMessageReceived(const NetworkMessageData& data) = 0;
    virtual void OnNetworkError(const Base::Error& err) = 0;
};

/// The server end of a transport. It owns neither its delegates nor its receivers.
class INetworkServer : public INetworkMessageSender, public Support::IDisposable {
public:
    [[nodiscard]] virtual bool Running() const = 0;
    [[nodiscard]] virtual std::string Id() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Fail(const Base::Error& err) = 0;
    /// Ends one client's connection, as when a player's seat passes to another connection: what was already sent to
    /// it still goes out, nothing it sends from now on is heard, and its disconnection is announced before this
    /// returns. An id that no client holds is ignored.
    virtual void DisconnectClient(std::uint8_t clientId) = 0;

    virtual void AddDelegate(INetworkServerDelegate* dlg) = 0;
    virtual void RemoveDelegate(INetworkServerDelegate* dlg) = 0;
    virtual void RegisterReceiver(INetworkMessageReceiver* receiver) = 0;

    /// Milliseconds of the server's clock.
    [[nodiscard]] virtual int GetTimestamp() const = 0;
    [[nodiscard]] virtual bool LatencySupported() const = 0;
};

/// Makes the servers of one transport.
class INetworkServerFactory : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::shared_ptr<INetworkServer> Create() = 0;
};

} // namespace Orvane::Network
