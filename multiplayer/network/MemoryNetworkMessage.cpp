/*
 * Hands the header and the collected bytes to the receiver; the stream is not emptied, so a second
 * send repeats them.
 */
#include "multiplayer/network/MemoryNetworkMessage.h"

namespace Orvane::Network {

MemoryNetworkMessage::MemoryNetworkMessage(NetworkMessageData data, IMemoryNetworkMessageReceiver& receiver)
    : m_receiver(receiver), m_data(std::move(data)) {}

void MemoryNetworkMessage::Send() {
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageSent(m_data, m_stream.Data());
    }
}

} // namespace Orvane::Network
