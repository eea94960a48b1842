#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/SystemBinaryWriter.h"

#include <memory>
#include <vector>

namespace Orvane::Network {

class TcpConnection;

/// A message that goes out as one frame on each of its connections.
class TcpSocketNetworkMessage : public INetworkMessage {
public:
    TcpSocketNetworkMessage(NetworkMessageData data, std::vector<std::weak_ptr<TcpConnection>> targets);

    IO::IWriter& Writer() override { return m_writer; }
    /// Sending again sends the frame again.
    void Send() override;

private:
    NetworkMessageData m_data;
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_writer{m_stream};
    std::vector<std::weak_ptr<TcpConnection>> m_targets;
};

} // namespace Orvane::Network
