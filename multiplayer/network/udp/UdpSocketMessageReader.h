#pragma once

#include "multiplayer/network/FrameDispatch.h"

namespace Orvane::Network {

/// Reads one peer's datagrams: a type byte, then the payload up to the datagram's end. An empty datagram is malformed.
class UdpSocketMessageReader : public Support::Object {
public:
    /// The id to name as the sender; 0 for none, as on a client.
    explicit UdpSocketMessageReader(std::uint8_t clientId) : m_clientId(clientId) {}

    /// False for a malformed datagram. A handler's exception comes out of the call.
    bool Receive(std::span<const std::uint8_t> datagram);

    [[nodiscard]] std::uint8_t Type() const { return m_type; }

    /// The reader is good for the call only, and covers the payload alone.
    FrameDispatch::MessageEvent MessageReceived;

private:
    std::uint8_t m_clientId;
    std::uint8_t m_type = 0;
};

} // namespace Orvane::Network
