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
    ClearSimulationData();
    m_client->Connect();
}

void SimulateNetworkClient::Disconnect() {
    ClearSimulationData();
    m_client->Disconnect();
}

void SimulateNetworkClient::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

} // namespace Orvane::Network
