#pragma once

#include "framework/core/network/INetworkMessage.h"

#include <span>

/// Sends bodies that are already bytes.
namespace Orvane::Network::NetworkMessageSenderExtensions {

/// Writes the bytes as they stand, without a length in front.
void SendMessage(INetworkMessageSender& sender, const NetworkMessageData& data, std::span<const std::uint8_t> body);
/// A reliable message of type 0 to everyone.
void SendMessage(INetworkMessageSender& sender, std::span<const std::uint8_t> body);

} // namespace Orvane::Network::NetworkMessageSenderExtensions
