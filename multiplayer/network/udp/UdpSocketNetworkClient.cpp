/*
 * Drives one connection to a reliable-UDP server from the scheduler's passes. Connect begins at
 * once from a numeric address or starts a name look-up, then registers with the scheduler; each
 * Update first settles the look-up, then announces a refusal, and otherwise hands on what the host
 * has queued. A refused or cancelled attempt is kept as a flag until the next pass, so delegates
 * hear of it from Update and not inside the call that caused it. Every end goes through Stop,
 * after which Connect may begin again.
 */
#include "multiplayer/network/udp/UdpSocketNetworkClient.h"

#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/udp/UdpSocketNetworkMessage.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::Network {

UdpSocketNetworkClient::UdpSocketNetworkClient(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                                               std::string connectionKey, int updateTime)
    : m_scheduler(std::move(scheduler)), m_connectionKey(std::move(connectionKey)), m_updateTime(updateTime) {}

UdpSocketNetworkClient::~UdpSocketNetworkClient() {
    // The scheduler was given a raw pointer to this object, which must be taken out before the
    // memory goes.
    Dispose();
}

std::uint8_t UdpSocketNetworkClient::ClientId() const {
    throw Support::NotSupportedException("A UDP client has no id.");
}

void UdpSocketNetworkClient::Connect() {
    // A connection still saying goodbye is let go at once, so that the new one does not wait for the server's answer;
    // its end is announced first, as the library would have.
    if (m_manager && m_disconnecting) {
        // Stop, called inside, lets the host go, so the check below lets the new attempt through
        // unless a handler has already begun one.
        OnDisconnected();
    }
    // A refusal that is not yet announced still counts as an attempt under way.
    if (m_manager || m_refused || m_lookup.Asked()) {
        return;
    }
    std::optional<std::vector<SocketAddress>> numeric;
    try {
        numeric = ResolveNumeric(ServerAddress, ServerPort, SOCK_DGRAM);
        if (numeric) {
            Begin(*numeric);
        } else {
            m_lookup.Start(Resolver, ServerAddress, ServerPort);
            m_lookupStarted = std::chrono::steady_clock::now();
        }
    } catch (const SocketException&) {
        m_refused = true;
    }
    // Registered even after a refusal, since Update is what announces it.
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void UdpSocketNetworkClient::Begin(const std::vector<SocketAddress>& addresses) {
    // The library speaks IPv4 only.
    const auto usable = std::ranges::find_if(addresses, [](const SocketAddress& address) {
        return reinterpret_cast<const sockaddr*>(&address.Storage)->sa_family == AF_INET;
    });
    if (usable != addresses.end()) {
        // An update time of zero or less becomes 1.
        m_manager = EnetHost::Client({m_connectionKey, std::max(m_updateTime, 1), 1});
    }
    if (m_manager) {
        m_peer = m_manager->Connect(NumericHost(*usable), ServerPort);
    }
    // A connection that cannot even be begun is refused, and announced as such at the next pass.
    m_refused = !m_peer;
}

bool UdpSocketNetworkClient::Resolve() {
    if (!m_lookup.Asked()) {
        return true;
    }
    if (!m_lookup.Ready()) {
        // A pass that falls exactly on the timeout still waits.
        if (std::chrono::steady_clock::now() - m_lookupStarted <= LookupTimeout) {
            return false;
        }
        m_lookup.Cancel(); // a look-up that hangs; its thread ends by itself
        m_refused = true;
        return true;
    }
    try {
        const auto addresses = m_lookup.Take();
        Begin(addresses);
    } catch (const SocketException&) {
        m_refused = true;
    }
    return true;
}

void UdpSocketNetworkClient::Disconnect() {
    // During a look-up there is no host that could report an end, so the refusal flag brings the
    // announcement at the next pass.
    if (m_lookup.Asked()) {
        m_lookup.Cancel();
        m_refused = true;
        return;
    }
    if (m_manager && m_peer) {
        // The host stays, so that Update can still poll it for the event that ends the connection.
        m_manager->Disconnect(*m_peer);
        m_disconnecting = true;
    }
}

std::unique_ptr<INetworkMessage> UdpSocketNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<EnetPeerId> targets;
    if (m_peer) {
        targets.push_back(*m_peer);
    }
    return std::make_unique<UdpSocketNetworkMessage>(data, m_manager, std::move(targets));
}

// Leaves m_connected and m_refused alone and tells nobody; both are up to the caller.
void UdpSocketNetworkClient::Stop() {
    m_disconnecting = false;
    m_lookup.Cancel();
    m_manager.reset();
    m_peer.reset();
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void UdpSocketNetworkClient::Dispose() {
    Stop();
    m_refused = false;
    m_reader->MessageReceived.Clear();
    m_delegates.Clear();
    m_receiver = nullptr;
    m_connected = false;
}

void UdpSocketNetworkClient::Update() {
    if (!Resolve()) {
        return;
    }
    if (m_refused) {
        // The flag and the old state go before the delegates are called: a handler may call
        // Connect, which would return early on a set flag, and a later Stop would tear down its
        // new attempt.
        m_refused = false;
        Stop();
        m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
        return;
    }
    // The lambda owns a share of the host, so the reference stays valid when a handler lets
    // m_manager go.
    DispatchPolledEvents(m_manager, [this, host = m_manager](const EnetEvent& event) { Dispatch(event, *host); });
}

void UdpSocketNetworkClient::Dispatch(const EnetEvent& event, EnetHost& host) {
    if (event.Type == EnetEvent::Kind::Connected) {
        m_connected = true;
        m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
        // Paired with the Clear in OnDisconnected; without that, a second connection would deliver
        // each message twice.
        m_reader->MessageReceived.Add(this, &UdpSocketNetworkClient::OnMessage);
    } else if (event.Type == EnetEvent::Kind::Disconnected) {
        OnDisconnected();
    } else if (event.Type == EnetEvent::Kind::Error) {
        const Base::Error err(event.Code, event.Text);
        m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
    } else if (m_connected && !m_disconnecting && !m_reader->Receive(event.Data)) {
        m_dropped.Drop(Support::FormatException("An empty datagram holds no message."));
        host.DisconnectNow(event.Peer);
        m_disconnecting = true;
    }
}

void UdpSocketNetworkClient::OnDisconnected() {
    m_connected = false;
    m_reader->MessageReceived.Clear();
    Stop();
    m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
}

void UdpSocketNetworkClient::OnMessage(const NetworkMessageData& data, IO::IReader& reader) {
    // Delegates get the header alone; the receiver, if one is set, also gets the payload.
    m_delegates.ForEach([&data](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(data); });
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

} // namespace Orvane::Network
