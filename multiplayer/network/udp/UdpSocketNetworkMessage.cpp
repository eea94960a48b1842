/*
 * Sends a type byte and the written payload as one packet to a fixed list of peers.
 */
#include "multiplayer/network/udp/UdpSocketNetworkMessage.h"

namespace Orvane::Network {

UdpSocketNetworkMessage::UdpSocketNetworkMessage(NetworkMessageData data, std::weak_ptr<EnetHost> host,
                                                 std::vector<EnetPeerId> targets)
    : m_data(std::move(data)), m_host(std::move(host)), m_targets(std::move(targets)) {}

void UdpSocketNetworkMessage::Send() {
    const auto host = m_host.lock();
    if (!host) {
        return;
    }
    // Rebuilt on each call, so a second Send does not append: type 7 with payload 1, 2 gives 7, 1,
    // 2.
    m_packet.clear();
    m_packet.push_back(m_data.MessageType);
    m_packet.insert(m_packet.end(), m_stream.Data().begin(), m_stream.Data().end());
    for (const EnetPeerId peer : m_targets) {
        host->Send(peer, m_packet, !m_data.Unreliable);
    }
}

} // namespace Orvane::Network
