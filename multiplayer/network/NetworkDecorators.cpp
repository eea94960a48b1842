/*
 * Ties a wrapper to the endpoint it wraps. Construction registers the receiver and the wrapper
 * itself, events from the wrapped endpoint are then passed on to the wrapper's own delegates, and
 * destruction undoes both registrations. Messages take another path: they reach the delegates
 * through AnnounceMessage.
 */
#include "multiplayer/network/NetworkDecorators.h"

namespace Orvane::Network {

NetworkServerDecorator::NetworkServerDecorator(std::shared_ptr<INetworkServer> server,
                                               INetworkMessageReceiver& receiver)
    : m_server(std::move(server)) {
    // The receiver is set before the wrapper begins to listen, and the destructor lets go in
    // reverse order.
    m_server->RegisterReceiver(&receiver);
    m_server->AddDelegate(this);
}

NetworkServerDecorator::~NetworkServerDecorator() {
    // Others may still share the wrapped server, so it must not keep pointers to this wrapper or
    // its receiver.
    m_server->RemoveDelegate(this);
    m_server->RegisterReceiver(nullptr);
}

void NetworkServerDecorator::OnServerStarted() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStarted(); });
}

void NetworkServerDecorator::OnServerStopped() {
    m_delegates.ForEach([](INetworkServerDelegate& dlg) { dlg.OnServerStopped(); });
}

void NetworkServerDecorator::OnClientConnected(std::uint8_t clientId) {
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientConnected(clientId); });
}

void NetworkServerDecorator::OnClientDisconnected(std::uint8_t clientId) {
    m_delegates.ForEach([clientId](INetworkServerDelegate& dlg) { dlg.OnClientDisconnected(clientId); });
}

void NetworkServerDecorator::OnNetworkError(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkServerDelegate& dlg) { dlg.OnNetworkError(err); });
}

// The wrapper's OnMessageReceived does nothing, so delegates would hear of no message without this
// call.
void NetworkServerDecorator::AnnounceMessage(const NetworkMessageData& data) {
    m_delegates.ForEach([&data](INetworkServerDelegate& dlg) { dlg.OnMessageReceived(data); });
}

NetworkClientDecorator::NetworkClientDecorator(std::shared_ptr<INetworkClient> client,
                                               INetworkMessageReceiver& receiver)
    : m_client(std::move(client)) {
    m_client->RegisterReceiver(&receiver);
    m_client->AddDelegate(this);
}

NetworkClientDecorator::~NetworkClientDecorator() {
    // The client can live on through other shared pointers, so both links are cut here.
    m_client->RemoveDelegate(this);
    m_client->RegisterReceiver(nullptr);
}

void NetworkClientDecorator::AddDelegate(INetworkClientDelegate* dlg) {
    // The pointer is dereferenced below, so null is ignored.
    if (dlg == nullptr) {
        return;
    }
    // Duplicates are not filtered: a delegate added twice hears each event twice, and one removal
    // takes out one entry.
    m_delegates.Add(dlg);
    // The delegate is given the wrapper, not the wrapped client. It is already in the list, so it
    // may remove itself during this call.
    dlg->OnClientRegistered(*this);
}

void NetworkClientDecorator::OnClientConnected() {
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
}

void NetworkClientDecorator::OnClientDisconnected() {
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

void NetworkClientDecorator::OnNetworkError(const Base::Error& err) {
    m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
}

void NetworkClientDecorator::AnnounceMessage(const NetworkMessageData& data) {
    m_delegates.ForEach([&data](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
}

} // namespace Orvane::Network
