#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/network/INetworkMessage.h"

namespace Orvane::Network {

class INetworkClient;

/// Hears what happens to a client.
class INetworkClientDelegate : public virtual Support::Object {
public:
    virtual void OnClientRegistered(INetworkClient& client) = 0;
    virtual void OnClientConnected() = 0;
    virtual void OnClientDisconnected() = 0;
    virtual void OnMessageReceived(const NetworkMessageData& data) = 0;
    virtual void OnNetworkError(const Base::Error& err) = 0;
};

/// The client end of a transport. It owns neither its delegates nor its receivers.
/// An arriving message goes to the receivers first, and then its header to the delegates in the order they were added.
class INetworkClient : public INetworkMessageSender, public Support::IDisposable {
public:
    /// 0 when the server assigns none.
    [[nodiscard]] virtual std::uint8_t ClientId() const = 0;
    [[nodiscard]] virtual bool Connected() const = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;

    /// Subscribes the delegate, then calls its `OnClientRegistered`.
    virtual void AddDelegate(INetworkClientDelegate* dlg) = 0;
    virtual void RemoveDelegate(INetworkClientDelegate* dlg) = 0;
    virtual void RegisterReceiver(INetworkMessageReceiver* receiver) = 0;

    /// A client that cannot measure latency has a delay of 0 and a latency of -1.
    [[nodiscard]] virtual int GetDelay(int networkTimestamp) const = 0;
    [[nodiscard]] virtual bool LatencySupported() const = 0;
    [[nodiscard]] virtual int Latency() const = 0;
};

/// Makes the clients of one transport.
class INetworkClientFactory : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::shared_ptr<INetworkClient> Create() = 0;
};

} // namespace Orvane::Network
