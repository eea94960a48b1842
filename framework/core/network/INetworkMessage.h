#pragma once

#include "framework/core/network/NetworkMessageData.h"
#include "framework/core/serialization/INetworkShareable.h"
#include "support/Object.h"

#include <memory>

namespace Orvane::Network {

/// A message whose body is being written. Nothing travels before `Send`.
class INetworkMessage {
public:
    virtual ~INetworkMessage() = default;

    [[nodiscard]] virtual IO::IWriter& Writer() = 0;
    virtual void Send() = 0;
};

/// A client or a server, to whoever only sends.
class INetworkMessageSender : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) = 0;

    void SendMessage(const NetworkMessageData& data, const IO::INetworkShareable& body) {
        const auto message = CreateMessage(data);
        body.Serialize(message->Writer());
        message->Send();
    }
    void SendMessage(const IO::INetworkShareable& body) { SendMessage({}, body); }
};

/// Gets the bodies of the messages that arrive.
class INetworkMessageReceiver : public virtual Support::Object {
public:
    /// The reader stands at the start of the body, and is good for this call only.
    virtual void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) = 0;
};

} // namespace Orvane::Network
