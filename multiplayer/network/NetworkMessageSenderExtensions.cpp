/*
 * Puts a body that is already bytes into a new message of the sender and sends it, the short form
 * going through the long one with default message data.
 */
#include "multiplayer/network/NetworkMessageSenderExtensions.h"

#include "framework/core/serialization/IWriter.h"

namespace Orvane::Network::NetworkMessageSenderExtensions {

void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, std::span<const std::uint8_t> body) {
    const auto message = sender.CreateMessage(data);
    message->Writer().Write(body, static_cast<int>(body.size()));
    message->Send();
}

void SendMessage(INetworkMessageSender& sender, std::span<const std::uint8_t> body) {
    SendMessage(sender, {}, body);
}

} // namespace Orvane::Network::NetworkMessageSenderExtensions
