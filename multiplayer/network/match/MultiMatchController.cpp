/*
 * Splits one server's traffic among a list of matches. A message of the connect type adds its
 * sender to the named match, which the factory makes on demand; other messages go to the first
 * match that holds the sender's id. Match logic sends through a wrapper that fills in the match's
 * current client ids when a header names none. Events walk a copied or moved-out list, because the
 * logic they call may change the matches.
 */
#include "multiplayer/network/match/MultiMatchController.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "support/Exceptions.h"

#include <algorithm>

namespace Orvane::Network {

namespace {

/// What a match without clients sends: written, and then dropped.
class DiscardedMessage : public INetworkMessage {
public:
    IO::IWriter& Writer() override { return m_writer; }
    void Send() override {}

private:
    // Declared ahead of the writer that is built on it, since members are initialised in
    // declaration order.
    IO::MemoryStream m_stream;
    IO::SystemBinaryWriter m_writer{m_stream};
};

bool Holds(const MultiMatchController::MatchInfo& match, std::uint8_t clientId) {
    return std::ranges::find(match.ClientIds, clientId) != match.ClientIds.end();
}

} // namespace

void MatchConnectMessage::Deserialize(IO::IReader& reader) {
    MatchId = reader.ReadString();
}

void MatchConnectMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(std::string_view(MatchId));
}

std::unique_ptr<INetworkMessage>
MultiMatchController::MatchNetworkSender::CreateMessage(const NetworkMessageData& data) {
    // The link is weak because the match holds its logic and the logic may keep this sender; a
    // shared pointer would close a cycle that never frees.
    const auto info = m_info.lock();
    NetworkMessageData header = data;
    if (!header.ClientIds) {
        header.ClientIds.emplace();
    }
    // Only an absent or empty list is replaced: in a match that holds 3 and 7 it becomes {3, 7},
    // while a named list {7} stays {7}.
    if (header.ClientIds->empty()) {
        if (!info || info->ClientIds.empty()) {
            // An empty list would reach every client of the server, and so every other match.
            return std::make_unique<DiscardedMessage>();
        }
        *header.ClientIds = info->ClientIds;
    }
    return m_server->CreateMessage(header);
}

MultiMatchController::MultiMatchController(std::shared_ptr<INetworkServer> server,
                                           std::shared_ptr<INetworkMatchDelegateFactory> factory,
                                           std::uint8_t connectMessageType)
    : m_connectMessageType(connectMessageType), m_server(std::move(server)), m_factory(std::move(factory)) {
    // The server is handed this object itself, so `Dispose` has to withdraw both registrations
    // before the object is gone.
    m_server->AddDelegate(this);
    m_server->RegisterReceiver(this);
}

MultiMatchController::~MultiMatchController() {
    Dispose();
}

MultiMatchController::MatchInfo& MultiMatchController::CreateOrJoinMatch(std::uint8_t clientId,
                                                                         const std::string& matchId) {
    MatchInfo* match = GetMatch(matchId);
    if (match == nullptr) {
        auto info = std::make_shared<MatchInfo>();
        info->Id = matchId;
        // The match has no clients yet, so a message that names nobody is dropped while the
        // factory or `OnServerStarted` runs.
        const auto logic = m_factory->Create(matchId, std::make_shared<MatchNetworkSender>(m_server, info));
        info->Delegate = std::dynamic_pointer_cast<INetworkServerDelegate>(logic);
        // Thrown before the match is listed, so a failed creation leaves the controller as it was.
        if (!info->Delegate) {
            throw Support::InvalidCastException("A match's logic must hear the server's events.");
        }
        info->Delegate->OnServerStarted();
        // Null when the logic takes no messages; `OnMessageReceived` then skips it.
        info->Receiver = std::dynamic_pointer_cast<INetworkMessageReceiver>(logic);
        match = m_matches.emplace_back(std::move(info)).get();
    }
    // The id is entered before the event, so the logic can already reach the new client with a
    // message that names nobody.
    match->ClientIds.push_back(clientId);
    if (const auto dlg = match->Delegate) {
        dlg->OnClientConnected(clientId);
    }
    return *match;
}

MultiMatchController::MatchInfo* MultiMatchController::GetMatch(std::uint8_t clientId) const {
    const auto found =
        std::ranges::find_if(m_matches, [clientId](const auto& match) { return Holds(*match, clientId); });
    return found != m_matches.end() ? found->get() : nullptr;
}

MultiMatchController::MatchInfo* MultiMatchController::GetMatch(const std::string& matchId) const {
    const auto found = std::ranges::find_if(m_matches, [&matchId](const auto& match) { return match->Id == matchId; });
    return found != m_matches.end() ? found->get() : nullptr;
}

void MultiMatchController::OnServerStopped() {
    // The list is emptied before any logic hears the stop, so a lookup from within a callback
    // finds no match.
    for (const auto& match : std::exchange(m_matches, {})) {
        if (match->Delegate) {
            match->Delegate->OnServerStopped();
        }
    }
}

void MultiMatchController::OnClientDisconnected(std::uint8_t clientId) {
    // Over a copy: a match's logic may act on the controller while it hears of the leave.
    for (const auto& match : std::vector(m_matches)) {
        // A match that ended has no delegate, so one that a nested call ended is skipped even
        // though the copy still holds it.
        if (!Holds(*match, clientId) || !match->Delegate) {
            continue;
        }
        const auto dlg = match->Delegate;
        dlg->OnClientDisconnected(clientId);
        // Removed only after the event, during which the leaving client still counts as a member.
        // With {3, 7}, the match goes on as {7} once 3 leaves, and ends when 7 does.
        std::erase(match->ClientIds, clientId);
        if (match->ClientIds.empty()) {
            dlg->OnServerStopped();
            std::erase(m_matches, match);
            match->Delegate.reset();
            match->Receiver.reset();
        }
    }
}

void MultiMatchController::OnNetworkError(const Base::Error& err) {
    for (const auto& match : std::vector(m_matches)) {
        if (match->Delegate) {
            match->Delegate->OnNetworkError(err);
        }
    }
}

void MultiMatchController::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    if (!data.ClientIds || data.ClientIds->empty()) {
        return;
    }
    const std::uint8_t sender = data.ClientIds->front();
    if (data.MessageType == m_connectMessageType) {
        MatchConnectMessage connect;
        // The connect message stops here whether or not it could be read; no match's logic sees
        // it.
        if (m_dropped.Read([&] { connect.Deserialize(reader); })) {
            CreateOrJoinMatch(sender, connect.MatchId);
        }
        return;
    }
    MatchInfo* match = GetMatch(sender);
    if (match == nullptr) {
        return;
    }
    // Copied out first because the delegate may end the match, which resets both fields; the
    // copies keep the logic alive and the receiver still gets the message.
    const auto dlg = match->Delegate;
    const auto receiver = match->Receiver;
    if (dlg) {
        dlg->OnMessageReceived(data);
    }
    if (receiver) {
        receiver->OnMessageReceived(data, reader);
    }
}

void MultiMatchController::Dispose() {
    if (m_disposed) {
        return;
    }
    // Set before the teardown, so logic that disposes the controller while it hears the stop
    // returns at once.
    m_disposed = true;
    m_server->RemoveDelegate(this);
    m_server->RegisterReceiver(nullptr);
    OnServerStopped();
}

} // namespace Orvane::Network
