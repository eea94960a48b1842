#include "multiplayer/network/simulate/SimulateNetworkServer.h"

namespace Orvane::Network {

SimulateNetworkServer::SimulateNetworkServer(std::shared_ptr<INetworkServer> server)
    : SimulateNetworkBase(server.get(), nullptr), NetworkServerDecorator(std::move(server), *this) {}

void SimulateNetworkServer::Start() {
    ClearSimulationData();
    m_server->Start();
}

void SimulateNetworkServer::Stop() {
    ClearSimulationData();
    m_server->Stop();
}

void SimulateNetworkServer::Dispose() {
    LeaveScheduler();
    Stop();
    m_server->RemoveDelegate(this);
    m_delegates.Clear();
}

void SimulateNetworkServer::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    SimulateNetworkBase::ReceiveMessage(data, reader);
    AnnounceMessage(data);
}

} // namespace Orvane::Network
