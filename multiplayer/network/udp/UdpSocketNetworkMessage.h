#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/network/enet/EnetHost.h"

namespace Orvane::Network {

/// A message that goes out as one datagram to each of its peers, reliable and ordered unless its header says otherwise.
class UdpSocketNetworkMessage : public INetworkMessage {
public:
    /// The host must outlive the message, or be gone when it is sent, which sends nothing.
    UdpSocketNetworkMessage(NetworkMessageData data, std::weak_ptr<EnetHost> host, std::vector<EnetPeerId> targets);

    IO::IWriter& Writer() override { return m_writer; }
    void Send() override;

private:
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_writer{m_stream};
    IO::Bytes m_packet;
    NetworkMessageData m_data;
    std::weak_ptr<EnetHost> m_host;
    std::vector<EnetPeerId> m_targets;
};

} // namespace Orvane::Network
