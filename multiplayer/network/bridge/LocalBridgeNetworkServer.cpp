/*
 * Makes a network server and an in-process server act as one by repeating each command on both,
 * the network one first. `CreateLocalMessage` pairs a message of each server in a
 * `LocalBridgeNetworkMessage`, whose writer group takes the body once for both, and `Send` then
 * sends the pair. The servers are held by shared pointers, so either may already run when `Start`
 * is called.
 */
#include "multiplayer/network/bridge/LocalBridgeNetworkServer.h"

namespace Orvane::Network {

// The writer group takes its writers from the members, since the parameters have been moved from
// by then; this relies on `m_writer` being declared after both messages.
LocalBridgeNetworkMessage::LocalBridgeNetworkMessage(NetworkMessageData data,
                                                     std::unique_ptr<INetworkMessage> networkMessage,
                                                     std::unique_ptr<ILocalNetworkMessage> localMessage)
    : m_data(std::move(data)), m_networkMessage(std::move(networkMessage)), m_localMessage(std::move(localMessage)),
      m_writer({&m_networkMessage->Writer(), &m_localMessage->Writer()}) {}

void LocalBridgeNetworkMessage::Send() {
    m_networkMessage->Send();
    m_localMessage->Send();
}

LocalBridgeNetworkServer::LocalBridgeNetworkServer(std::shared_ptr<INetworkServer> networkServer,
                                                   std::shared_ptr<ILocalNetworkServer> localServer)
    : m_networkServer(std::move(networkServer)), m_localServer(std::move(localServer)) {}

std::unique_ptr<ILocalNetworkMessage> LocalBridgeNetworkServer::CreateLocalMessage(const NetworkMessageData& data) {
    return std::make_unique<LocalBridgeNetworkMessage>(data, m_networkServer->CreateMessage(data),
                                                       m_localServer->CreateLocalMessage(data));
}

void LocalBridgeNetworkServer::Start() {
    // Each server is asked separately, since one may run without the other; the bridge's own
    // `Running` tells only of the network server.
    if (!m_networkServer->Running()) {
        m_networkServer->Start();
    }
    if (!m_localServer->Running()) {
        m_localServer->Start();
    }
}

void LocalBridgeNetworkServer::Stop() {
    if (m_networkServer->Running()) {
        m_networkServer->Stop();
    }
    if (m_localServer->Running()) {
        m_localServer->Stop();
    }
}

void LocalBridgeNetworkServer::Fail(const Base::Error& err) {
    m_networkServer->Fail(err);
    m_localServer->Fail(err);
}

void LocalBridgeNetworkServer::DisconnectClient(std::uint8_t clientId) {
    m_networkServer->DisconnectClient(clientId);
    m_localServer->DisconnectClient(clientId);
}

void LocalBridgeNetworkServer::AddDelegate(INetworkServerDelegate* dlg) {
    // One delegate sits on both servers and so hears from either.
    m_networkServer->AddDelegate(dlg);
    m_localServer->AddDelegate(dlg);
}

void LocalBridgeNetworkServer::RemoveDelegate(INetworkServerDelegate* dlg) {
    m_networkServer->RemoveDelegate(dlg);
    m_localServer->RemoveDelegate(dlg);
}

void LocalBridgeNetworkServer::RegisterReceiver(INetworkMessageReceiver* receiver) {
    m_networkServer->RegisterReceiver(receiver);
    m_localServer->RegisterReceiver(receiver);
}

void LocalBridgeNetworkServer::Dispose() {
    Stop();
    m_networkServer->Dispose();
    m_localServer->Dispose();
}

} // namespace Orvane::Network
