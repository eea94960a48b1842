/*
 * Runs the client's connection as a small state machine advanced mainly by `Update`. `Connect`
 * either begins at once from a numeric address or starts a name look-up that `Resolve` finishes in
 * a later pass; both ways lead through `Begin`, which fills `m_connection`. `m_connected` follows
 * only when `Dispatch` sees the layer's Connected event. Refusals, failed look-ups and closed
 * connections all meet in `Ended`, which clears the state before it tells the delegates.
 */
#include "multiplayer/network/hostnet/HostNetNetworkClient.h"

#include "multiplayer/network/SocketException.h"
#include "multiplayer/network/hostnet/HostNetNetworkMessage.h"

#include <algorithm>

namespace Orvane::Network {

HostNetNetworkClient::HostNetNetworkClient(std::string serverAddress, int serverPort,
                                           std::optional<HostNetTopology> topology,
                                           std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_client(EnetHost::Client({"", 0, topology.value_or(HostNetTopology{}).MaxConnections})),
      m_serverAddr(serverAddress.empty() ? DefaultServerAddr : std::move(serverAddress)), m_serverPort(serverPort),
      m_scheduler(std::move(scheduler)) {
    RegisterHandlers();
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

HostNetNetworkClient::~HostNetNetworkClient() {
    // The scheduler was given a raw pointer to this object, so it must be removed there before the
    // members go.
    Dispose();
}

void HostNetNetworkClient::RegisterHandlers() {
    UnregisterHandlers();
    for (const std::uint16_t id :
         {HostNetMsgType::Connect, HostNetMsgType::Disconnect, HostNetMsgType::Error, HostNetMsgType::Fail}) {
        m_handlers.set(id);
    }
    // Both bounds are included: ids 49 to 256, for the types 0 to 207. Ids without a bit are
    // dropped in `Dispatch`.
    for (int id = HostNetMsgType::FirstMessage; id <= HostNetMsgType::LastMessage; ++id) {
        m_handlers.set(static_cast<std::size_t>(id));
    }
}

std::uint8_t HostNetNetworkClient::ClientId() const {
    // The layer's index 0 becomes id 1, which keeps 0 free to mean "not connected".
    return Connected() ? static_cast<std::uint8_t>(m_connection->Index + 1) : 0;
}

void HostNetNetworkClient::Connect() {
    // A connection still saying goodbye is let go at once, so that this request is not lost; its end is announced
    // first, as the layer would have.
    if (m_client && m_leaving && m_connection) {
        m_client->DisconnectNow(*m_connection);
        // Clears `m_connection` and `m_leaving`, without which the check below would turn this
        // request away. A delegate may itself call `Connect` or `Dispose` while it is told, so the
        // check has to come after.
        Ended();
    }
    // One attempt at a time: an open connection, one being made, a look-up under way or a refusal
    // not yet announced each make this call do nothing.
    if (!m_client || m_connected || m_connection || m_lookup.Asked() || m_refused) {
        return;
    }
    m_leaving = false;
    // An address that the layer cannot use is refused, and announced as such at the next pass.
    std::optional<std::vector<SocketAddress>> numeric;
    try {
        numeric = ResolveNumeric(m_serverAddr, m_serverPort, SOCK_DGRAM);
    } catch (const SocketException&) {
        m_refused = true;
        return;
    }
    // No value means that the address is a name, which has to be looked up.
    if (numeric) {
        // Only noted here; `Update` announces it, so the delegates do not hear of the failure from
        // inside this call.
        m_refused = !Begin(*numeric);
        return;
    }
    m_lookup.Start(Resolver, m_serverAddr, m_serverPort);
    m_lookupStarted = std::chrono::steady_clock::now();
}

bool HostNetNetworkClient::Begin(const std::vector<SocketAddress>& addresses) {
    // The layer speaks IPv4 only.
    const auto usable = std::ranges::find_if(addresses, [](const SocketAddress& address) {
        return reinterpret_cast<const sockaddr*>(&address.Storage)->sa_family == AF_INET;
    });
    // Both callers arrive with `m_connection` empty, so finding no usable address leaves it empty
    // and the result is false. Given an IPv6 address followed by an IPv4 one, the second is used.
    if (usable != addresses.end()) {
        m_connection = m_client->Connect(NumericHost(*usable), m_serverPort);
    }
    return m_connection.has_value();
}

void HostNetNetworkClient::Resolve() {
    if (!m_lookup.Asked()) {
        return;
    }
    if (!m_lookup.Ready()) {
        // Checked once a pass, so with the default of 30000 ms the attempt is given up at the
        // first pass after that time.
        if (std::chrono::steady_clock::now() - m_lookupStarted > LookupTimeout) {
            m_lookup.Cancel(); // a look-up that hangs; its thread ends by itself
            Ended();
        }
        return;
    }
    bool begun = false;
    try {
        begun = Begin(m_lookup.Take());
    } catch (const SocketException&) {
        // Unresolved: announced as a connection that never began.
    }
    if (!begun) {
        // Covers both a look-up that threw and one whose addresses could not be used.
        Ended();
    }
}

void HostNetNetworkClient::Disconnect() {
    // Acts on an established connection only, which is why `Dispose` cancels a look-up itself.
    if (Connected()) {
        m_client->Disconnect(*m_connection);
        // `m_connected` stays true until `Ended`, so `Connected` and `ClientId` keep answering as
        // before while the connection leaves.
        m_leaving = true;
    }
}

void HostNetNetworkClient::AddDelegate(INetworkClientDelegate* dlg) {
    NetworkClientBase::AddDelegate(dlg);
    if (dlg != nullptr && Connected()) {
        dlg->OnClientConnected();
    }
}

int HostNetNetworkClient::GetDelay(int) const {
    if (!Connected()) {
        return 0;
    }
    // A negative estimate counts as 0 before halving; a round trip of 51 ms gives 25.
    return std::max(m_client->RoundTripTime(*m_connection), 0) / 2;
}

std::unique_ptr<INetworkMessage> HostNetNetworkClient::CreateMessage(const NetworkMessageData& data) {
    std::vector<EnetPeerId> connections;
    // The target is fixed now, not when the message is sent. Without a connection the list is
    // empty and sending reaches nobody.
    if (m_connection) {
        connections.push_back(*m_connection);
    }
    return std::make_unique<HostNetNetworkMessage>(data, m_client, std::move(connections));
}

void HostNetNetworkClient::Dispose() {
    // Comes first because it needs the host and the connection that are dropped below. `Ended` is
    // not called, so the delegates hear of no disconnection from here.
    Disconnect();
    m_lookup.Cancel();
    UnregisterHandlers();
    m_client.reset();
    m_connection.reset();
    m_connected = false;
    m_leaving = false;
    m_refused = false;
    m_delegates.Clear();
    m_receiver = nullptr;
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

void HostNetNetworkClient::Update() {
    // The flag is cleared before the announcement, so a delegate may call `Connect` from it, and a
    // new refusal is kept for the next pass.
    if (std::exchange(m_refused, false)) {
        Ended();
    }
    // A delegate told just above may have disposed of this client.
    if (m_client) {
        Resolve();
    }
    DispatchPolledEvents(m_client, [this](const EnetEvent& event) { Dispatch(event); });
}

// An empty `m_connection` equals no peer, so without a connection only errors get past the first
// check.
void HostNetNetworkClient::Dispatch(const EnetEvent& event) {
    // What the layer still reports of a connection that was let go belongs to no connection of ours.
    if (event.Type != EnetEvent::Kind::Error && event.Peer != m_connection) {
        return;
    }
    switch (event.Type) {
    case EnetEvent::Kind::Connected:
        if (m_handlers.test(HostNetMsgType::Connect)) {
            m_connected = true;
            m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientConnected(); });
        }
        break;
    case EnetEvent::Kind::Disconnected: Ended(); break;
    case EnetEvent::Kind::Error:
        if (m_handlers.test(HostNetMsgType::Error)) {
            const Base::Error err(event.Code, event.Text);
            m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
        }
        break;
    case EnetEvent::Kind::Received: {
        // The id takes two bytes, so anything shorter cannot be a message.
        if (m_leaving || event.Data.size() < 2) {
            return;
        }
        IO::SystemBinaryReader reader(event.Data);
        const std::uint16_t id = reader.ReadUInt16();
        // Ids 32 to 34 have bits for the layer's own events, so the lower bound is what keeps a
        // received message with id 33 from being taken for one.
        if (id < HostNetMsgType::Fail || !m_handlers.test(id)) {
            return;
        }
        if (id == HostNetMsgType::Fail) {
            OnFail(reader);
        } else {
            OnMessage(id, reader);
        }
        break;
    }
    }
}

void HostNetNetworkClient::Ended() {
    // The state is reset before the delegates are told, so one that reconnects from the callback
    // finds no old connection in its way.
    m_connected = false;
    m_leaving = false;
    m_connection.reset();
    if (m_handlers.test(HostNetMsgType::Disconnect)) {
        m_delegates.ForEach([](INetworkClientDelegate& dlg) { dlg.OnClientDisconnected(); });
    }
}

void HostNetNetworkClient::OnMessage(std::uint16_t id, IO::SystemBinaryReader& reader) {
    const NetworkMessageData header{HostNetMsgType::ConvertType(id)};
    // The receiver is handed the body and goes first; the delegates get the header only, and get
    // it even when there is no receiver.
    if (const auto receiver = m_receiver.Get()) {
        HostNetNetworkReader body(reader);
        receiver->OnMessageReceived(header, body);
    }
    m_delegates.ForEach([&header](INetworkClientDelegate& dlg) { dlg.OnMessageReceived(header); });
}

void HostNetNetworkClient::OnFail(IO::SystemBinaryReader& reader) {
    Base::Error err;
    // When the error cannot be read, nothing is announced and the connection stays open.
    if (!m_dropped.Read([&] { err = Base::Error::FromString(reader.ReadString()); })) {
        return;
    }
    m_delegates.ForEach([&err](INetworkClientDelegate& dlg) { dlg.OnNetworkError(err); });
    // The server leaves its side open after a failure, so the client ends the connection. If a
    // delegate has already disposed of this client, the call does nothing.
    Disconnect();
}

} // namespace Orvane::Network
