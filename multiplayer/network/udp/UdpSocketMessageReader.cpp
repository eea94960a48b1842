/*
 * Splits a datagram into type byte and payload; a single byte is thus a valid message with an
 * empty payload.
 */
#include "multiplayer/network/udp/UdpSocketMessageReader.h"

namespace Orvane::Network {

bool UdpSocketMessageReader::Receive(std::span<const std::uint8_t> datagram) {
    if (datagram.empty()) {
        return false;
    }
    m_type = datagram[0];
    FrameDispatch dispatch;
    dispatch.Raise(MessageReceived, m_type, m_clientId, datagram.subspan(1));
    dispatch.RethrowFirst();
    return true;
}

} // namespace Orvane::Network
