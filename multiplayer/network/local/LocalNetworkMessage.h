#pragma once

#include "framework/core/serialization/SystemBinaryWriter.h"
#include "multiplayer/network/local/ILocalNetworkServer.h"

#include <vector>

namespace Orvane::Network {

/// A message between an in-process server and its clients. Its handlers run inside `Send`, and may send in turn.
class LocalNetworkMessage : public ILocalNetworkMessage {
public:
    /// From a client: to the server, when the client is connected.
    LocalNetworkMessage(NetworkMessageData data, LocalNetworkClient& origin, ILocalNetworkServer* server);
    /// From a server: to the clients.
    LocalNetworkMessage(NetworkMessageData data, std::vector<Support::Ref<LocalNetworkClient>> clients);

    [[nodiscard]] std::unique_ptr<IO::IReader> Receive() override;
    [[nodiscard]] const NetworkMessageData& Data() const override { return m_data; }
    /// Throws once the message has been sent.
    IO::IWriter& Writer() override;
    void Send() override;

private:
    NetworkMessageData m_data;
    Support::Ref<ILocalNetworkServer> m_server;
    std::vector<Support::Ref<LocalNetworkClient>> m_clients;
    Support::Ref<LocalNetworkClient> m_origin;
    IO::MemoryStream m_stream;
    std::optional<IO::SystemBinaryWriter> m_writer{std::in_place, m_stream};
};

} // namespace Orvane::Network
