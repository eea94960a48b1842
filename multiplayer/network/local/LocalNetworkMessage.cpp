/*
 * Buffers a message body in memory and, on `Send`, hands the message itself to its recipients by
 * direct calls. One constructor fills the server and the origin, the other the clients, so `Send`
 * can try both and still reaches one side.
 */
#include "multiplayer/network/local/LocalNetworkMessage.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/network/local/LocalNetworkClient.h"
#include "support/Exceptions.h"

namespace Orvane::Network {

LocalNetworkMessage::LocalNetworkMessage(NetworkMessageData data, LocalNetworkClient& origin,
                                         ILocalNetworkServer* server)
    : m_data(std::move(data)), m_server(server), m_origin(origin) {}

LocalNetworkMessage::LocalNetworkMessage(NetworkMessageData data, std::vector<Support::Ref<LocalNetworkClient>> clients)
    : m_data(std::move(data)), m_clients(std::move(clients)) {}

std::unique_ptr<IO::IReader> LocalNetworkMessage::Receive() {
    IO::Bytes body = m_stream.Data();
    m_data.MessageLength = static_cast<int>(body.size());
    return std::make_unique<IO::SystemBinaryReader>(std::move(body));
}

IO::IWriter& LocalNetworkMessage::Writer() {
    if (!m_writer) {
        throw Support::InvalidOperationException("The message has been sent.");
    }
    return *m_writer;
}

void LocalNetworkMessage::Send() {
    // Closed before any handler runs, so that `Writer` throws for a handler that would change the
    // body while others have yet to read it.
    m_writer.reset();
    if (const auto server = m_server.Get()) {
        server->OnLocalMessageReceived(m_origin.Get(), *this);
    }
    for (const auto& target : m_clients) {
        // Targets were chosen when the message was made: one destroyed since is skipped here, and
        // one disconnected since drops the message itself.
        if (const auto client = target.Get()) {
            client->OnLocalMessageReceived(*this);
        }
    }
}

} // namespace Orvane::Network
