#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/serialization/SystemBinaryWriter.h"

namespace Orvane::Network {

/// Hears the bodies of the messages that only collect their bytes.
class IMemoryNetworkMessageReceiver : public virtual Support::Object {
public:
    virtual void OnMessageSent(const NetworkMessageData& data, const IO::Bytes& body) = 0;
};

/// A message that delivers nothing itself: `Send` hands its header and the bytes written so far to its receiver, as
/// often as it is called.
class MemoryNetworkMessage : public INetworkMessage {
public:
    /// A receiver that is gone by `Send` gets nothing.
    MemoryNetworkMessage(NetworkMessageData data, IMemoryNetworkMessageReceiver& receiver);

    IO::IWriter& Writer() override { return m_writer; }
    void Send() override;

private:
    Support::Ref<IMemoryNetworkMessageReceiver> m_receiver;
    NetworkMessageData m_data;
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_writer{m_stream};
};

} // namespace Orvane::Network
