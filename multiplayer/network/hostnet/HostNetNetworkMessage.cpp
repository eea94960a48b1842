/*
 * Builds one outgoing message in memory and hands its bytes to the host for each target. The
 * constructors write the id first, `Writer` adds the body behind it, and `Send` closes the writer
 * before sending.
 */
#include "multiplayer/network/hostnet/HostNetNetworkMessage.h"

#include "support/Exceptions.h"

namespace Orvane::Network {

HostNetNetworkMessage::HostNetNetworkMessage(const NetworkMessageData& data, std::weak_ptr<EnetHost> host,
                                             std::vector<EnetPeerId> connections)
    : m_host(std::move(host)), m_conns(std::move(connections)),
      m_channelId(data.Unreliable ? EnetHost::UnreliableChannel : EnetHost::ReliableChannel) {
    // The largest type, 207, becomes id 256, the last one for which client and server set a
    // handler bit.
    if (data.MessageType > MaxMessageType) {
        throw Support::ArgumentException("Message type is too big.");
    }
    m_engineWriter.Write(static_cast<std::uint16_t>(data.MessageType + HostNetMsgType::FirstMessage));
}

HostNetNetworkMessage::HostNetNetworkMessage(std::uint16_t id, bool reliable, std::weak_ptr<EnetHost> host,
                                             std::vector<EnetPeerId> connections)
    : m_host(std::move(host)), m_conns(std::move(connections)),
      m_channelId(reliable ? EnetHost::ReliableChannel : EnetHost::UnreliableChannel) {
    m_engineWriter.Write(id);
}

IO::IWriter& HostNetNetworkMessage::Writer() {
    if (!m_writer) {
        throw Support::InvalidOperationException("The message has been sent.");
    }
    return *m_writer;
}

void HostNetNetworkMessage::Send() {
    // Closed even when the host is gone, so the body cannot change after this call in either case.
    m_writer.reset();
    // The message does not keep the host alive; once its owner has dropped it, sending quietly
    // does nothing.
    const auto host = m_host.lock();
    if (!host) {
        return;
    }
    for (const EnetPeerId connection : m_conns) {
        host->Send(connection, m_stream.Data(), m_channelId == EnetHost::ReliableChannel);
    }
}

} // namespace Orvane::Network
