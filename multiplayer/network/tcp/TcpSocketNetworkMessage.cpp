/*
 * Holds a message's targets weakly and writes its stream to those that still exist when it is
 * sent.
 */
#include "multiplayer/network/tcp/TcpSocketNetworkMessage.h"

#include "multiplayer/network/tcp/TcpConnection.h"

namespace Orvane::Network {

TcpSocketNetworkMessage::TcpSocketNetworkMessage(NetworkMessageData data,
                                                 std::vector<std::weak_ptr<TcpConnection>> targets)
    : m_data(std::move(data)), m_targets(std::move(targets)) {}

// A connection destroyed since the message was created fails to lock and is skipped without an
// error.
void TcpSocketNetworkMessage::Send() {
    for (const auto& target : m_targets) {
        if (const auto connection = target.lock()) {
            connection->SendFrame(m_data.MessageType, m_stream.Data());
        }
    }
}

} // namespace Orvane::Network
