#pragma once

#include "framework/backend/tracking/IServerEventTracker.h"
#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkServer.h"
#include "multiplayer/lockstep/LockstepServer.h"
#include "multiplayer/matchmaking/MatchmakingServer.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <chrono>
#include <optional>
#include <unordered_map>

namespace Orvane::Lockstep {

class LockstepClient;

/// Runs one lockstep match on a message server: it admits and numbers the players, starts the match when they are
/// ready (after loading them from matchmaking, if that is on), relays the producer's turns, lets late and returning
/// players catch up, collects the results, ends the match and reports it through its three report callbacks.
///
/// A seat is a player token. A new token takes one only while seats are free and the match has not begun, and one
/// connection holds one seat. A player who disconnects loses the connection's id, so that nobody else acts for it. A
/// second connection with a seat's token takes the seat: the connection it replaces is sent a ClientEnd that says so
/// (`SeatTakenReason` under `EndReasonKey`) and is closed.
///
/// A match that ends sends a ClientEnd to every player still connected, with the player's result or, for one that has
/// none, without data. With matchmaking the results are those that the backend sends back; when it fails, or has not
/// answered within `ResultsTimeout`, or the server is disposed first, the players are told without them. A player who
/// comes back after the end is told it too, and the match does not start again until the network server does.
///
/// A seated player that sends a command longer than the producer takes, or more bytes than the match allows it so far
/// (`LockstepServer`), is sent a ClientEnd that says so (`CommandTooLongReason` or `SentTooMuchReason`) and is
/// closed; the others play on.
///
/// Every time-out runs on the steady clock (`SteadyMilliseconds`), at whichever update the host calls.
class LockstepNetworkServer : public Network::INetworkServerDelegate,
                              public Network::INetworkMessageReceiver,
                              public Matchmaking::IMatchmakingServerDelegate,
                              public Network::ServerEvents::IServerEventTracker,
                              public Support::IDisposable {
public:
    static constexpr std::string_view MatchStartMetricName = "multiplayer.lockstep.match_start";
    static constexpr std::string_view MatchEndMetricName = "multiplayer.lockstep.match_end";
    static constexpr std::string_view MatchEndCorrectedMetricName = "multiplayer.lockstep.match_corrected";
    static constexpr int CommandFailedErrorCode = 300;
    static constexpr int MatchmakingErrorCode = 301;
    static constexpr int NetworkErrorCode = 302;
    /// The key and the value of the data of the ClientEnd that a connection gets when another takes its seat.
    static constexpr std::string_view EndReasonKey = "reason";
    static constexpr std::string_view SeatTakenReason = "seat_taken";
    /// The values for a player closed for what it sent.
    static constexpr std::string_view CommandTooLongReason = "command_too_long";
    static constexpr std::string_view SentTooMuchReason = "sent_too_much";

    struct ClientData {
        /// Of the player's current connection; 0 while it has none.
        std::uint8_t ClientId = 0;
        bool Ready = false;
        std::string PlayerToken;
        std::int64_t PlayerId = 0;
        std::uint8_t PlayerNumber = 0;
        std::string Version;
        /// PlayerReady messages since the player was first listed.
        int Connections = 0;
    };

    using Results = Support::OrderedMap<std::uint8_t, Attributes::Attr>;

    LockstepNetworkServer(std::shared_ptr<Network::INetworkServer> server,
                          std::shared_ptr<Matchmaking::IMatchmakingServer> matchmaking,
                          Utils::IUpdateScheduler* scheduler);

    static constexpr std::chrono::milliseconds DefaultResultsTimeout{90000};

    std::shared_ptr<LockstepServerConfig> ServerConfig = std::make_shared<LockstepServerConfig>();
    /// How long the players wait for the results that the backend is to send back. Longer than a web request's own
    /// time-out, so that the backend's answer, or its failure, comes first.
    std::chrono::milliseconds ResultsTimeout = DefaultResultsTimeout;

    Support::Event<> BeforeMatchStarts;
    /// With the matchmaking information.
    Support::Event<const IO::Bytes&> MatchStarted;
    Support::Event<const Base::Error&> ErrorProduced;
    Support::Event<const Base::Error&, std::uint8_t> CommandFailed;
    /// Handlers may change the results in place and fill the custom data.
    Support::Event<Results&, Attributes::AttrDic&> MatchFinished;
    Support::Event<std::uint8_t> OnClientConnectedEvent;
    Support::Event<std::uint8_t> OnClientDisconnectedEvent;
    /// Whether the game itself considers the match over.
    std::function<bool()> HasMatchEnded;

    static constexpr std::chrono::milliseconds DefaultJoinTimeout{3000};
    /// A transport's ids are few, so an id is held only by a player: a connection that has not joined as a player
    /// within this time of its arrival is closed, whatever it sends meanwhile. Read as each connection arrives. Shorter
    /// than the transports' silence time-outs, so that a player whose connection waits for an id does not give up
    /// first.
    std::chrono::milliseconds JoinTimeout = DefaultJoinTimeout;

    [[nodiscard]] const std::shared_ptr<LockstepConfig>& Config() const { return m_serverLockstep.Config; }
    void SetConfig(std::shared_ptr<LockstepConfig> config) { m_serverLockstep.Config = std::move(config); }
    [[nodiscard]] const std::shared_ptr<LockstepGameParams>& GameParams() const { return m_serverLockstep.GameParams; }
    [[nodiscard]] LockstepServer& ServerLockstep() { return m_serverLockstep; }
    [[nodiscard]] Results& PlayerResults() { return m_playerResults; }
    [[nodiscard]] const std::vector<ClientData>& Clients() const { return m_clients; }

    /// The closing of the connections that have not joined in time, the producer's update by the steady clock, then
    /// the checks for the results awaited and for a match that a player said had ended.
    void Update();
    /// The same with the producer's clock moved on by that many milliseconds: the time-outs still go by the steady
    /// clock.
    void Update(int elapsed);
    /// For messages that are not the lockstep's own.
    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) { m_receiver = receiver; }

    [[nodiscard]] bool Running() const;
    [[nodiscard]] bool Full() const { return ClientCount() >= MaxPlayers(); }
    [[nodiscard]] int MaxPlayers() const { return ServerConfig->MaxPlayers; }
    [[nodiscard]] int PlayerCount() const { return m_clientCount; }
    [[nodiscard]] int ClientCount() const { return m_clientCount; }
    [[nodiscard]] int ReadyPlayerCount() const;
    /// The players' messages that could not be read.
    [[nodiscard]] const Network::DroppedMessages& Dropped() const { return m_dropped; }
    [[nodiscard]] int FinishedPlayerCount() const;
    /// Ready players who have not finished: those whom the match still waits for.
    [[nodiscard]] int PlayingPlayerCount() const;
    [[nodiscard]] int UpdateTime() const { return m_serverLockstep.UpdateTime(); }
    [[nodiscard]] int ClientUpdateTime() const { return UpdateTime() - ServerConfig->ClientSimulationDelay; }
    [[nodiscard]] int CommandDeltaTime() const { return m_serverLockstep.CommandDeltaTime(); }
    [[nodiscard]] int CurrentTurnNumber() const { return m_serverLockstep.CurrentTurnNumber(); }
    [[nodiscard]] std::string MatchId() const { return m_server->Id(); }

    [[nodiscard]] std::optional<std::string> FindPlayerId(std::uint8_t playerNumber) const;
    /// Throws for a token that no player has.
    [[nodiscard]] std::uint8_t FindClientId(const std::string& token);

    [[nodiscard]] const std::string& LocalPlayerId() const { return m_localClientData.PlayerToken; }
    [[nodiscard]] std::uint8_t LocalPlayerNumber() const { return m_localClientData.PlayerNumber; }
    [[nodiscard]] bool IsLocalPlayerNumber(std::uint8_t number) const;

    /// A player in this process, which plays without the network.
    void RegisterLocalClient(LockstepClient* client, LockstepCommandFactory* factory);
    void UnregisterLocalClient();
    void LocalPlayerReady(std::optional<std::string> token = std::nullopt);
    void LocalPlayerFinish(const Attributes::Attr& result);
    void OnClientMatchEnd() { EndCheck(); }

    /// Gives the client every stored turn as confirmed turns.
    void Replay(LockstepClient& client, const LockstepCommandFactory& factory) const;
    void ReplayLocalClient();
    [[nodiscard]] std::vector<std::shared_ptr<const ServerTurnData>> GetLockstepTurnsEnumerator() const {
        return m_serverLockstep.GetTurnsEnumerator(0);
    }

    void Stop();
    void Fail(const Base::Error& error);
    void Dispose() override;

    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    void OnServerStarted() override;
    void OnServerStopped() override { Stop(); }
    void OnClientConnected(std::uint8_t clientId) override;
    void OnClientDisconnected(std::uint8_t clientId) override;
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;

    void OnMatchInfoReceived(const IO::Bytes& info) override;
    void OnResultsReceived(const Attributes::AttrDic& results) override;
    void OnError(const Base::Error& error) override;

private:
    void ReceiveReady(std::uint8_t clientId, IO::IReader& reader);
    void ReceiveFinish(std::uint8_t clientId, IO::IReader& reader);
    void ReceiveCommand(std::uint8_t clientId, IO::IReader& reader);
    [[nodiscard]] ClientData* FindByToken(const std::string& token);
    [[nodiscard]] ClientData* FindByClientId(std::uint8_t clientId);
    [[nodiscard]] std::uint8_t LowestFreePlayerNumber() const;
    [[nodiscard]] bool MaySeatNewPlayer(std::uint8_t clientId);
    [[nodiscard]] bool HasFinished(const ClientData& player) const;
    [[nodiscard]] std::vector<std::string> TokenList() const;

    void CloseUnjoined();
    void CheckTimeOuts();
    /// Tells a seated player why it is closed, and closes it.
    void CloseSender(ClientData& player, std::string_view reason);
    /// The player's connection has gone, or is going: it gets no more turns and the others hear it.
    void Unseat(ClientData& player);

    void ReadinessCheck();
    void StartMatch();
    void BeginMatch();
    void EndCheck();
    void EndMatch();
    [[nodiscard]] Attributes::AttrDic ResultsByToken() const;
    void SendResults(const Attributes::AttrDic& results);
    void SendEnd(const ClientData& player, const Attributes::AttrDic& results);
    void CloseReplaced(std::uint8_t clientId);

    void Send(std::uint8_t clientId, std::uint8_t type, const IO::INetworkShareable& body);
    void SendStart(const ClientData& player);
    void SendTurn(const ClientData& player, const ServerTurnData* turn);
    void SendEmptyTurns(const ClientData& player, int count);
    void SendHistory(const ClientData& player, int afterTurn);
    void SendConnectionStatus(const ClientData& player, bool connected);
    void OnTurnReady(const std::shared_ptr<const ServerTurnData>& turn);
    void OnEmptyTurnsReady(int count);
    void OnLocalCommandFailed(const Base::Error& error, const ClientCommandData& command);

    void HandleError(const Base::Error& error);
    void SendErrorLog();
    void SendLogLine(Network::ServerEvents::LogLevel level, const std::string& text, Attributes::AttrDic data = {});

    std::shared_ptr<Matchmaking::IMatchmakingServer> m_matchmaking;
    LockstepServer m_serverLockstep;
    std::shared_ptr<Network::INetworkServer> m_server;
    std::vector<ClientData> m_clients;
    std::unordered_map<std::uint32_t, std::uint8_t> m_commandSenders;
    Support::Ref<Network::INetworkMessageReceiver> m_receiver;
    Network::DroppedMessages m_dropped{"Lockstep server"};
    Support::Ref<LockstepClient> m_localClient;
    LockstepCommandFactory* m_localFactory = nullptr;
    ClientData m_localClientData;
    /// When a player said that the match had ended while the game said it had not, on the steady clock.
    std::optional<std::int64_t> m_matchEndTimeOut;
    int m_logCount = 0;
    /// The match of this run of the network server has ended.
    bool m_matchEnded = false;
    /// The matches ended over every run of the network server: a match that starts after one is told to the log.
    int m_endedMatches = 0;
    /// Since when the players have waited for the results that the backend is to send back, on the steady clock.
    std::optional<std::int64_t> m_resultsAwaitedSince;
    /// The results that the players were told at the end, for one who comes back after it.
    std::optional<Attributes::AttrDic> m_toldResults;
    /// The players are being loaded from matchmaking, so the match must not be started again meanwhile.
    bool m_loadingInfo = false;
    int m_clientCount = 0;
    Results m_playerResults;
    /// The connections that had not joined when last looked at, with the time by which they must have, on the steady
    /// clock.
    std::vector<std::pair<std::uint8_t, std::int64_t>> m_joinDeadlines;
};

} // namespace Orvane::Lockstep
