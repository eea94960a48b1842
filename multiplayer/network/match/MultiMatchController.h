#pragma once

#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkServer.h"
#include "framework/core/serialization/INetworkShareable.h"

#include <vector>

namespace Orvane::Network {

/// Names the match that a client wants to join.
struct MatchConnectMessage : IO::INetworkShareable {
    std::string MatchId;

    void Deserialize(IO::IReader& reader) override;
    void Serialize(IO::IWriter& writer) const override;
};

/// Makes the server logic of one match. What it returns must hear the server's events; it may also take messages.
class INetworkMatchDelegateFactory : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::shared_ptr<Support::Object> Create(const std::string& matchId,
                                                                  std::shared_ptr<INetworkMessageSender> sender) = 0;
};

/// Hosts several matches on one server. A client joins the match that its connect message names, which is made on
/// first use; each match's logic hears its own clients only and sends to them as if it owned the server. Client ids are
/// the server's own. A match ends when its last client leaves.
///
/// Each message reaches a match once, by the receiving path, however many paths the transport calls.
class MultiMatchController : public INetworkServerDelegate,
                             public INetworkMessageReceiver,
                             public Support::IDisposable {
public:
    struct MatchInfo {
        std::string Id;
        std::vector<std::uint8_t> ClientIds;
        std::shared_ptr<INetworkServerDelegate> Delegate;
        std::shared_ptr<INetworkMessageReceiver> Receiver;
    };

    /// The sender that a match's logic gets: to the match's own clients when it names none, and to nobody once the
    /// match has none.
    class MatchNetworkSender : public INetworkMessageSender {
    public:
        MatchNetworkSender(std::shared_ptr<INetworkServer> server, std::weak_ptr<MatchInfo> info)
            : m_server(std::move(server)), m_info(std::move(info)) {}

        [[nodiscard]] std::unique_ptr<INetworkMessage> CreateMessage(const NetworkMessageData& data) override;

    private:
        std::shared_ptr<INetworkServer> m_server;
        std::weak_ptr<MatchInfo> m_info;
    };

    /// Becomes the server's delegate and its receiver.
    MultiMatchController(std::shared_ptr<INetworkServer> server, std::shared_ptr<INetworkMatchDelegateFactory> factory,
                         std::uint8_t connectMessageType);
    ~MultiMatchController() override;

    /// Throws `InvalidCastException` when the factory makes something that cannot hear the server's events.
    MatchInfo& CreateOrJoinMatch(std::uint8_t clientId, const std::string& matchId);
    /// The earliest made match that holds the client.
    [[nodiscard]] MatchInfo* GetMatch(std::uint8_t clientId) const;
    [[nodiscard]] MatchInfo* GetMatch(const std::string& matchId) const;
    [[nodiscard]] std::size_t MatchCount() const { return m_matches.size(); }

    void OnServerStarted() override {}
    /// Ends every match.
    void OnServerStopped() override;
    /// A client belongs to no match until its connect message arrives.
    void OnClientConnected(std::uint8_t) override {}
    /// Takes the client out of every match it joined.
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;

    void Dispose() override;

private:
    std::uint8_t m_connectMessageType;
    std::shared_ptr<INetworkServer> m_server;
    std::shared_ptr<INetworkMatchDelegateFactory> m_factory;
    std::vector<std::shared_ptr<MatchInfo>> m_matches;
    bool m_disposed = false;
    DroppedMessages m_dropped{"Match connections"};
};

} // namespace Orvane::Network
