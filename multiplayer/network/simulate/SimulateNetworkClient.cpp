#include "multiplayer/network/simulate/SimulateNetworkClient.h"

#include "multiplayer/network/local/LocalNetworkClient.h"
#include "multiplayer/network/local/LocalNetworkServer.h"

namespace Orvane::Network {

SimulateNetworkClient::SimulateNetworkClient(std::shared_ptr<INetworkClient> client,
                                             std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkBase(client.get(), std::move(scheduler)), NetworkClientDecorator(std::move(client), *this) {}

SimulateNetworkClient::SimulateNetworkClient(std::shared_ptr<LocalNetworkServer> server,
                                             std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : SimulateNetworkClient(std::make_shared<LocalNetworkClient>(std::move(server)), std::move(scheduler)) {}

void SimulateNetworkClient::Connect() {
    // A client that is still connected goes on with its stream, and so with what is held of it.
    if (m_disconnected || !m_client->Connected()) {
        ClearSimulationData();
    }
    m_disconnected = false;
    m_client->Connect();
}

void SimulateNetworkClient::Disconnect() {
    ClearSimulationData();
    m_disconnected = true;
    m_client->Disconnect();
}

void SimulateNetworkClient::OnClientConnected() {
    // Before the delegates hear it, so that one of them may disconnect again.
    m_disconnected = false;
    NetworkClientDecorator::OnClientConnected();
}

void SimulateNetworkClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // What the wrapped client still hands on came after the messages that were just dropped.
    if (!m_disconnected) {
        SimulateNetworkBase::OnMessageReceived(data, reader);
    }
}

void SimulateNetworkClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

} // namespace Orvane::Network
