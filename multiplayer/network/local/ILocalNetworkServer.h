#pragma once

#include "framework/core/network/INetworkServer.h"
#include "framework/core/serialization/IReader.h"

namespace Orvane::Network {

class LocalNetworkClient;

/// A message that travels inside the process.
class ILocalNetworkMessage : public INetworkMessage {
public:
    /// A new reader over the whole body, each time. Sets the header's length to the body's.
    [[nodiscard]] virtual std::unique_ptr<IO::IReader> Receive() = 0;
    [[nodiscard]] virtual const NetworkMessageData& Data() const = 0;
};

/// A server that in-process clients talk to directly, by calls.
class ILocalNetworkServer : public INetworkServer {
public:
    /// Registers the client and returns the id it is given.
    virtual std::uint8_t OnClientConnecting(LocalNetworkClient& client) = 0;
    virtual void OnClientConnected(LocalNetworkClient& client) = 0;
    virtual void OnClientDisconnected(LocalNetworkClient& client) = 0;
    /// An origin that is gone arrives as null.
    virtual void OnLocalMessageReceived(LocalNetworkClient* origin, ILocalNetworkMessage& msg) = 0;
    [[nodiscard]] virtual std::unique_ptr<ILocalNetworkMessage> CreateLocalMessage(const NetworkMessageData& data) = 0;
};

} // namespace Orvane::Network
