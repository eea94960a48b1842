/*
 * Hosts a lockstep match over a message network: it seats players by token, starts the match when
 * enough are ready, sends them the turns that the inner lockstep server closes, and ends the match
 * on their results or a time-out. Network messages come in through `OnMessageReceived`, closed
 * turns through `OnTurnReady` and `OnEmptyTurnsReady`, and the host's updates drive the clock and
 * the time-outs. With matchmaking enabled, a start can wait for the match info and an end for the
 * backend's results; otherwise both go through at once. Seats in `m_clients` outlive their
 * connections, so that a player can come back by token and be caught up with the turns. A client
 * id of 0 marks a seat without a connection.
 */
#include "multiplayer/lockstep/LockstepNetworkServer.h"

#include "framework/core/attributes/Json.h"
#include "framework/http/HttpRequest.h"
#include "framework/http/HttpResponse.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "support/Exceptions.h"
#include "support/Format.h"
#include "support/Text.h"

#include <algorithm>
#include <map>

namespace Orvane::Lockstep {

using Attributes::Attr;
using Attributes::AttrDic;
using Network::NetworkMessageData;
using Network::ServerEvents::Log;
using Network::ServerEvents::LogLevel;
using Network::ServerEvents::Metric;
using Network::ServerEvents::MetricType;

namespace {

// Copies the bytes as they are: nothing here checks that they form valid UTF-8.
std::string Utf8(const IO::Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Flattens request parameters into log fields. Player ids are left out and replaced by a running
// index, and keys other than `duration` and `modified` are replaced by a number that restarts for
// each player. With the prefix `params`, a first player with `duration` and two other keys gives
// `params.players0.duration`, `params.players0.flags0` and `params.players0.flags1`.
void AddDigest(AttrDic& data, const AttrDic& params, std::string_view prefix) {
    data.Set(Support::Format("{0}.{1}", prefix, "match_id"), params.Get("match_id"));
    int index = 0;
    for (const auto& [id, entry] : params.Get("players").AsDic()) {
        int flag = 0;
        for (const auto& [key, value] : entry.AsDic()) {
            if (key == "duration" || key == "modified") {
                data.Set(Support::Format("{0}.players{1}.{2}", prefix, index, key), value);
            } else {
                data.Set(Support::Format("{0}.players{1}.{2}{3}", prefix, index, "flags", flag++), value);
            }
        }
        ++index;
    }
    data.Set(Support::Format("{0}.{1}", prefix, "modified"), params.Get("modified"));
}

} // namespace

// Hands out `this` to the network server, the turn events and, if there is one, the matchmaking;
// `Dispose` takes these registrations back.
LockstepNetworkServer::LockstepNetworkServer(std::shared_ptr<Network::INetworkServer> server,
                                             std::shared_ptr<Matchmaking::IMatchmakingServer> matchmaking,
                                             Utils::IUpdateScheduler* scheduler)
    : m_matchmaking(std::move(matchmaking)), m_serverLockstep(scheduler), m_server(std::move(server)) {
    m_server->RegisterReceiver(this);
    m_server->AddDelegate(this);
    m_serverLockstep.TurnReady.Add(this, &LockstepNetworkServer::OnTurnReady);
    m_serverLockstep.EmptyTurnsReady.Add(this, &LockstepNetworkServer::OnEmptyTurnsReady);
    // Looks at `SendMetric` when a metric arrives, not now, so the host may set or change it after
    // construction.
    m_serverLockstep.SendMetric = [this](const Metric& metric) {
        if (SendMetric) {
            SendMetric(metric);
        }
    };
    if (m_matchmaking) {
        m_matchmaking->AddDelegate(this);
    }
}

// Late connections are closed before the clock moves on, and time-outs are looked at after it, so
// a match that ends within this update is no longer running when they are checked.
void LockstepNetworkServer::Update() {
    CloseUnjoined();
    m_serverLockstep.Update();
    CheckTimeOuts();
}

// `elapsed` moves the lockstep clock alone. The join deadlines and the time-outs are measured by
// `SteadyMilliseconds`, whatever time the host passes in.
void LockstepNetworkServer::Update(int elapsed) {
    CloseUnjoined();
    m_serverLockstep.Update(elapsed);
    CheckTimeOuts();
}

void LockstepNetworkServer::CheckTimeOuts() {
    const std::int64_t now = SteadyMilliseconds();
    // Checked before the test for a running match, because `EndMatch` has stopped the lockstep
    // server by the time results are awaited. Sending empty results also clears the wait, so this
    // does not fire again on the next update.
    if (m_resultsAwaitedSince && now - *m_resultsAwaitedSince >= ResultsTimeout.count()) {
        SendLogLine(LogLevel::Error, "Timed Out Waiting For Match Results");
        SendResults(AttrDic());
    }
    if (!m_serverLockstep.Running() || !m_matchEndTimeOut) {
        return;
    }
    // The setting is in seconds and is widened before the multiplication, which could overflow an
    // `int` for large values. A setting of 5 gives 5000 ms, counted from the moment held in
    // `m_matchEndTimeOut`, which is the start of the wait and not its end.
    const std::int64_t timeout = std::int64_t{ServerConfig->MatchEndedWithoutConfirmationTimeout} * 1000;
    if (now - *m_matchEndTimeOut >= timeout) {
        SendLogLine(LogLevel::Error, "Timed Out After Player Said Game Was Over");
        EndMatch();
    }
}

// A deadline leaves the list in one of two ways: its client has taken a seat, or its time is up
// and the connection is closed. A deadline of 5000 still holds at 4999 and has passed at 5000.
void LockstepNetworkServer::CloseUnjoined() {
    const std::int64_t now = SteadyMilliseconds();
    std::vector<std::uint8_t> late;
    std::erase_if(m_joinDeadlines, [&](const auto& waiting) {
        if (FindByClientId(waiting.first) != nullptr) {
            return true;
        }
        if (now < waiting.second) {
            return false;
        }
        late.push_back(waiting.first);
        return true;
    });
    // Closed after the walk, since a transport may announce the disconnection at once.
    for (const std::uint8_t clientId : late) {
        m_server->DisconnectClient(clientId);
    }
}

// The turns' clock alone is not enough: with the network server down, a ready player is not sent a
// start or history, and no connection status goes out.
bool LockstepNetworkServer::Running() const {
    return m_server->Running() && m_serverLockstep.Running();
}

int LockstepNetworkServer::ReadyPlayerCount() const {
    const auto ready = std::ranges::count_if(m_clients, &ClientData::Ready);
    return static_cast<int>(ready) + (m_localClientData.Ready ? 1 : 0);
}

int LockstepNetworkServer::FinishedPlayerCount() const {
    const auto finished = std::ranges::count_if(m_clients, [this](const ClientData& c) { return HasFinished(c); });
    return static_cast<int>(finished) + (HasFinished(m_localClientData) ? 1 : 0);
}

int LockstepNetworkServer::PlayingPlayerCount() const {
    const auto playing = [this](const ClientData& c) { return c.Ready && !HasFinished(c); };
    return static_cast<int>(std::ranges::count_if(m_clients, playing)) + (playing(m_localClientData) ? 1 : 0);
}

// Results are filed by player number, so an entry without a token does not count as finished even
// if a result exists under its number.
bool LockstepNetworkServer::HasFinished(const ClientData& player) const {
    return !player.PlayerToken.empty() && m_playerResults.Contains(player.PlayerNumber);
}

// Gives the player's token, not the numeric `PlayerId` from the match info. The local player is
// not in `m_clients`, so its number finds nothing here.
std::optional<std::string> LockstepNetworkServer::FindPlayerId(std::uint8_t playerNumber) const {
    const auto found = std::ranges::find(m_clients, playerNumber, &ClientData::PlayerNumber);
    return found != m_clients.end() ? std::optional(found->PlayerToken) : std::nullopt;
}

// An unknown token throws, while a seated player who has lost the connection gives 0. Callers have
// to tell these two cases apart.
std::uint8_t LockstepNetworkServer::FindClientId(const std::string& token) {
    if (const ClientData* player = FindByToken(token)) {
        return player->ClientId;
    }
    SendLogLine(LogLevel::Debug, "Client not found for given PlayerID", AttrDic{{"player_id", token}});
    throw Support::KeyNotFoundException(Support::Format("Client not found for playerId: {0}", token));
}

// The local player holds its number just while it is ready; after that the number may go to
// someone else.
bool LockstepNetworkServer::IsLocalPlayerNumber(std::uint8_t number) const {
    return m_localClientData.Ready && m_localClientData.PlayerNumber == number;
}

LockstepNetworkServer::ClientData* LockstepNetworkServer::FindByToken(const std::string& token) {
    const auto found = std::ranges::find(m_clients, token, &ClientData::PlayerToken);
    return found != m_clients.end() ? &*found : nullptr;
}

LockstepNetworkServer::ClientData* LockstepNetworkServer::FindByClientId(std::uint8_t clientId) {
    // Several seats may have 0 at once, since each player who left has it. A search for 0 would
    // return the first of them and let a message without a sender act for that player.
    if (clientId == 0) {
        return nullptr;
    }
    const auto found = std::ranges::find(m_clients, clientId, &ClientData::ClientId);
    return found != m_clients.end() ? &*found : nullptr;
}

// Numbers of players who have left stay taken, as their seats remain listed. With 0 and 2 in the
// list and a ready local player on 1, the result is 3. The search covers 0 to 254, and 255 is the
// answer when all of those are taken.
std::uint8_t LockstepNetworkServer::LowestFreePlayerNumber() const {
    for (int number = 0; number < 255; ++number) {
        const bool listed =
            std::ranges::any_of(m_clients, [number](const ClientData& c) { return c.PlayerNumber == number; });
        if (!listed && !IsLocalPlayerNumber(static_cast<std::uint8_t>(number))) {
            return static_cast<std::uint8_t>(number);
        }
    }
    return 255;
}

std::vector<std::string> LockstepNetworkServer::TokenList() const {
    // The map puts the tokens in player-number order, whatever order the players joined in: seats
    // 2, 0 and 1 with tokens c, a and b give a, b, c. Clients receive this list with the start, so
    // its order matters.
    std::map<std::uint8_t, std::string> byNumber;
    for (const ClientData& player : m_clients) {
        byNumber[player.PlayerNumber] = player.PlayerToken;
    }
    if (m_localClient && m_localClientData.Ready) {
        byNumber[m_localClientData.PlayerNumber] = m_localClientData.PlayerToken;
    }
    std::vector<std::string> tokens;
    for (auto& [number, token] : byNumber) {
        tokens.push_back(std::move(token));
    }
    return tokens;
}

void LockstepNetworkServer::RegisterLocalClient(LockstepClient* client, LockstepCommandFactory* factory) {
    // The earlier client is let go first, so its failure handler does not stay attached. Passing
    // null therefore simply unregisters.
    UnregisterLocalClient();
    if (client == nullptr) {
        return;
    }
    m_localClient = client;
    m_localFactory = factory;
    client->CommandFailed.Add(this, &LockstepNetworkServer::OnLocalCommandFailed);
    m_serverLockstep.RegisterLocalClient(client, factory);
}

// May be called with no client registered. The token is kept for a later `LocalPlayerReady`, but
// the player is no longer ready and so gives up its number.
void LockstepNetworkServer::UnregisterLocalClient() {
    m_serverLockstep.UnregisterLocalClient();
    if (m_localClient) {
        m_localClient->CommandFailed.Remove(this, &LockstepNetworkServer::OnLocalCommandFailed);
    }
    m_localClient = nullptr;
    m_localFactory = nullptr;
    m_localClientData.Ready = false;
}

// Without a token, the one from an earlier call is kept. Before the match this may start it
// through `ReadinessCheck`; during the match the local client is restarted from the first turn
// instead.
void LockstepNetworkServer::LocalPlayerReady(std::optional<std::string> token) {
    if (token) {
        m_localClientData.PlayerToken = std::move(*token);
    }
    // Picked before `Ready` is set: otherwise the number left in `m_localClientData` would count
    // as taken by this same player and be passed over.
    const std::uint8_t number = LowestFreePlayerNumber();
    m_localClientData.Ready = true;
    // A late local player needs its number as much as an early one.
    m_localClientData.PlayerNumber = number;
    if (m_localClient) {
        m_localClient->PlayerNumber = number;
    }
    if (!Running()) {
        ReadinessCheck();
        return;
    }
    if (m_localClient && m_localFactory != nullptr) {
        // The producer has confirmed turns to the client as they closed: it starts over from the first.
        m_localClient->Stop();
        Replay(*m_localClient, *m_localFactory);
        m_localClient->Start(ClientUpdateTime());
    }
}

// Files the result under the local player's number, in the same table as the results of remote
// players, and lets `EndCheck` decide whether the match is over.
void LockstepNetworkServer::LocalPlayerFinish(const Attr& result) {
    m_playerResults.Set(m_localClientData.PlayerNumber, result);
    EndCheck();
}

// Adds the turns from 0 on to the client as confirmed, with the commands rebuilt by the client's
// own factory. It neither stops nor starts the client's clock; that is up to the caller.
void LockstepNetworkServer::Replay(LockstepClient& client, const LockstepCommandFactory& factory) const {
    for (const auto& turn : m_serverLockstep.GetTurnsEnumerator(0)) {
        client.AddConfirmedTurn(turn->ToClient(factory));
    }
}

void LockstepNetworkServer::ReplayLocalClient() {
    if (m_localClient && m_localFactory != nullptr) {
        Replay(*m_localClient, *m_localFactory);
    }
}

void LockstepNetworkServer::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    // The first listed id is taken as the sender. A message without one gets 0, which finds no
    // seat and cannot take one.
    const std::uint8_t clientId = data.ClientIds && !data.ClientIds->empty() ? data.ClientIds->front() : 0;
    bool own = true;
    // A malformed body from a peer is dropped; it must not take the match down with it.
    m_dropped.Read([&] {
        switch (data.MessageType) {
        case LockstepMsgType::PlayerReady: ReceiveReady(clientId, reader); break;
        case LockstepMsgType::PlayerFinish: ReceiveFinish(clientId, reader); break;
        case LockstepMsgType::Command: ReceiveCommand(clientId, reader); break;
        default: own = false; break;
        }
    });
    // `own` remains true when one of the lockstep bodies fails to read, so a broken message of
    // this protocol is not handed on as if it belonged to the further receiver.
    if (!own && m_receiver) {
        m_receiver->OnMessageReceived(data, reader);
    }
}

// Decides about unknown tokens; a returning player does not come through here. Seats of players
// who left still count: with a maximum of 2, one absent player and a ready local player leave no
// room. One connection cannot hold two seats, and nobody new is let in while the info is loading,
// during the match or after its end.
bool LockstepNetworkServer::MaySeatNewPlayer(std::uint8_t clientId) {
    const int seats = static_cast<int>(m_clients.size()) + (m_localClient && m_localClientData.Ready ? 1 : 0);
    return clientId != 0 && seats < MaxPlayers() && !m_serverLockstep.Running() && !m_loadingInfo && !m_matchEnded &&
           FindByClientId(clientId) == nullptr;
}

// Seats a new player or brings a known one back by token, then picks one of three outcomes: the
// result of a match already over, a start with history for a running match, or a readiness check
// before the match.
void LockstepNetworkServer::ReceiveReady(std::uint8_t clientId, IO::IReader& reader) {
    const auto ready = IO::Read<PlayerReadyMessage>(reader);
    ClientData* player = FindByToken(ready.PlayerId);
    if (player == nullptr) {
        if (!MaySeatNewPlayer(clientId)) {
            return;
        }
        ClientData added;
        added.PlayerToken = ready.PlayerId;
        added.PlayerNumber = LowestFreePlayerNumber();
        m_clients.push_back(std::move(added));
        player = &m_clients.back();
    } else {
        // A known token is refused if the connection already holds another player's seat.
        // Otherwise two seats would share one client id, and `FindByClientId` would act for the
        // wrong player.
        if (const ClientData* holder = FindByClientId(clientId);
            clientId == 0 || (holder != nullptr && holder != player)) {
            return;
        }
        ++player->Connections;
    }
    // A player may come back on a new connection before the old one is seen to close: the turns sent meanwhile went
    // to the old one, so it is caught up like any returning player.
    const bool newConnection = player->Ready && player->ClientId != clientId;
    // Both this and `newConnection` have to be worked out before `ClientId` is overwritten. A
    // player moving from connection 3 to 5 gives 3, which is closed below; one coming back after a
    // disconnection had 0, so there is nothing to close.
    const std::uint8_t replaced = player->ClientId != clientId ? player->ClientId : 0;
    // The new id is stored before the old connection is closed. When that disconnection is
    // announced, `FindByClientId` no longer finds this player under the old id, and the player is
    // not unseated by it.
    player->ClientId = clientId;
    player->Version = ready.Version;
    if (replaced != 0) {
        CloseReplaced(replaced);
    }
    if (player->Connections >= 2) {
        SendConnectionStatus(*player, true);
    }
    if (m_matchEnded) {
        // The match is over: a player who comes back is told so, at once or, while the backend's results are
        // awaited, with the others.
        if (m_toldResults) {
            SendEnd(*player, *m_toldResults);
        }
        return;
    }
    if (newConnection && !HasFinished(*player) && Running()) {
        SendStart(*player);
        SendHistory(*player, ready.CurrentTurn);
        return;
    }
    // A repeated ready on the same connection stops here, so it does not bring the history a
    // second time. A player who has finished gets no more turns either.
    if (player->Ready || HasFinished(*player)) {
        return;
    }
    player->Ready = true;
    if (!Running()) {
        ReadinessCheck();
        return;
    }
    SendStart(*player);
    SendHistory(*player, ready.CurrentTurn);
}

// The first result of a player counts, and later ones are ignored. A finish without data is stored
// as an empty `Attr`, because it is the presence of an entry that makes the player count as
// finished.
void LockstepNetworkServer::ReceiveFinish(std::uint8_t clientId, IO::IReader& reader) {
    ClientData* player = FindByClientId(clientId);
    if (player == nullptr || HasFinished(*player)) {
        return;
    }
    const auto finish = IO::Read<AttrMessage>(reader);
    m_playerResults.Set(player->PlayerNumber, finish.Data.value_or(Attr()));
    EndCheck();
}

void LockstepNetworkServer::ReceiveCommand(std::uint8_t clientId, IO::IReader& reader) {
    ClientData* player = FindByClientId(clientId);
    if (player == nullptr || !player->Ready) {
        return;
    }
    auto command = IO::Read<ServerCommandData>(reader);
    // The number comes from the seat, whatever the message says, so a client cannot issue commands
    // in another player's name.
    command.PlayerNumber = player->PlayerNumber;
    // Failures are reported by the local client, so senders are noted just when there is one.
    // `OnLocalCommandFailed` looks the player up by command id.
    if (m_localClient) {
        m_commandSenders[command.Id()] = player->PlayerNumber;
    }
    // A command that is too long or over the budget costs the sender its connection, with the
    // reason sent along; one that was dropped has no further effect here.
    switch (m_serverLockstep.AddCommand(command)) {
    case LockstepServer::Intake::TooLong: CloseSender(*player, CommandTooLongReason); break;
    case LockstepServer::Intake::OverBudget: CloseSender(*player, SentTooMuchReason); break;
    case LockstepServer::Intake::Queued:
    case LockstepServer::Intake::Dropped: break;
    }
}

void LockstepNetworkServer::CloseSender(ClientData& player, std::string_view reason) {
    // Copied because a disconnection announced within `DisconnectClient` sets the player's own id
    // to 0. The reason is sent before the connection is closed, as nothing could reach the client
    // afterwards.
    const std::uint8_t clientId = player.ClientId;
    SendLogLine(LogLevel::Error, "Closed a player for what it sent",
                AttrDic{{"client_id", clientId},
                        {"player_id", player.PlayerId},
                        {std::string(EndReasonKey), std::string(reason)}});
    Send(clientId, LockstepMsgType::ClientEnd,
         AttrMessage(AttrDic{{std::string(EndReasonKey), Attributes::AttrString(std::string(reason))}}));
    m_server->DisconnectClient(clientId);
    // A transport that announces the disconnection later may still hand on what the connection sent before it.
    if (player.ClientId == clientId) {
        // Reached if the disconnection has not been announced yet. Otherwise
        // `OnClientDisconnected` has done this already, and the other players would be told twice.
        Unseat(player);
    }
}

// Takes the connection away but leaves the seat, with its token, number and result, so the player
// can return by token.
void LockstepNetworkServer::Unseat(ClientData& player) {
    player.Ready = false;
    // Has to come before the id is cleared, since the status message names the player by client
    // id.
    SendConnectionStatus(player, false);
    // The id may go to a newcomer, who must not act for this player.
    player.ClientId = 0;
}

// With 4 players at most, the match starts when 4 are ready, or from the first one on if
// `AllowMatchStartWithOnePlayerReady` is set. It does nothing while the match info is loading, so
// that a further ready does not request it twice.
void LockstepNetworkServer::ReadinessCheck() {
    if (m_serverLockstep.Running() || m_loadingInfo) {
        return;
    }
    const int ready = ReadyPlayerCount();
    if (ready != MaxPlayers() && (ready < 1 || !ServerConfig->AllowMatchStartWithOnePlayerReady)) {
        return;
    }
    if (m_matchEnded) {
        // Until the network server starts again.
        SendLogLine(LogLevel::Error, "Trying to Start a match that has already ended!");
        return;
    }
    StartMatch();
}

void LockstepNetworkServer::StartMatch() {
    SendLogLine(LogLevel::Debug, "Start");
    if (m_endedMatches > 0) {
        // A match of an earlier run of the network server.
        SendLogLine(LogLevel::Error, "Trying to Start a match that has already ended!");
    }
    // Raised before the tokens and the match id are read, so what a handler changes in them still
    // counts for this start.
    BeforeMatchStarts.Raise();
    const std::vector<std::string> tokens = TokenList();
    const std::string matchId = MatchId();
    if (ServerConfig->MatchmakingEnabled && m_matchmaking && m_matchmaking->Enabled() && !tokens.empty() &&
        !matchId.empty()) {
        // Keyed by token. A player who sent no version is left out, and so is the local player,
        // who has no entry in `m_clients`.
        AttrDic versions;
        for (const std::string& token : tokens) {
            if (const ClientData* player = FindByToken(token); player != nullptr && !player->Version.empty()) {
                versions.Set(token, Attributes::AttrString(player->Version));
            }
        }
        m_matchmaking->SetClientsVersions(versions);
        // Set before the call: an answer that arrives within `LoadInfo` would otherwise be ignored
        // by `OnMatchInfoReceived`.
        m_loadingInfo = true;
        m_matchmaking->LoadInfo(matchId, tokens);
        return;
    }
    BeginMatch();
}

// Completes a start that waited for the match info. An answer nobody is waiting for is dropped, so
// it cannot begin a match twice. If the info cannot be parsed, it is treated as empty and the
// match begins with the players already seated.
void LockstepNetworkServer::OnMatchInfoReceived(const IO::Bytes& info) {
    if (!m_loadingInfo) {
        return;
    }
    m_loadingInfo = false;
    std::optional<Attr> parsed;
    try {
        parsed = Attributes::JsonAttrParser().Parse(info);
    } catch (const Support::Exception&) {
    }
    const AttrDic players = parsed ? parsed->AsDic() : AttrDic();
    for (int n = 1; n <= MaxPlayers(); ++n) {
        // The two keys are written differently: for the first player they are `player1_token` and
        // `player_1`. Counting starts at 1 here, while player numbers start at 0.
        const std::string tokenKey = Support::Format("player{0}_token", n);
        const std::string userKey = Support::Format("player_{0}", n);
        if (const auto token = players.TryGet(tokenKey)) {
            const std::string text = token->ToString();
            ClientData* player = FindByToken(text);
            // A player the backend names but who has not joined yet gets a seat without a
            // connection. `MaySeatNewPlayer` refuses new tokens once the match runs, so this seat
            // is what lets the player in later.
            if (player == nullptr) {
                ClientData added;
                added.PlayerToken = text;
                added.PlayerNumber = LowestFreePlayerNumber();
                m_clients.push_back(std::move(added));
                player = &m_clients.back();
            }
            if (const auto user = players.TryGet(userKey)) {
                player->PlayerId = user->AsDic().Get("id").ToLong();
            }
        } else if (m_matchmaking) {
            if (const auto response = m_matchmaking->InfoResponse()) {
                SendLogLine(LogLevel::Debug, "Match Info response has no Player Token",
                            AttrDic{{"response_body", Utf8(response->Body())}});
            }
        }
    }
    // Handlers get the info as it came, before the clock starts and before any client hears of the
    // start.
    MatchStarted.Raise(info);
    BeginMatch();
}

void LockstepNetworkServer::BeginMatch() {
    SendLogLine(LogLevel::Debug, "Starting Lockstep Server");
    // A simulation delay of 1000 and a start delay of 400 pass 600 to the clock.
    m_serverLockstep.Start(ServerConfig->ClientSimulationDelay - ServerConfig->ClientStartDelay);
    if (SendMetric) {
        SendMetric(Metric(MetricType::Counter, std::string(MatchStartMetricName), 1));
    }
    if (SendTrack) {
        SendTrack(std::string(MatchStartMetricName),
                  AttrDic{{"unique_id", Attributes::AttrString(MatchId())},
                          {"lockstep_server_config", ServerConfig->ToAttr()},
                          {"lockstep_config", Config()->ToAttr()}},
                  nullptr);
    }
    // Goes to every connected seat, ready or not, whereas turns go to ready players alone. A
    // player who becomes ready later is sent another start and the turns so far.
    for (const ClientData& player : m_clients) {
        SendStart(player);
    }
    if (m_localClient) {
        m_localClient->Start(ClientUpdateTime());
    }
}

// Run at a finish, and at a drop when `FinishOnClientDisconnection` is set. A player who finished and left has still
// finished, but the match no longer waits for it, nor for one who left without finishing:
//
// | someone has finished | a ready player has not | `HasMatchEnded` | the match                             |
// |----------------------|------------------------|-----------------|---------------------------------------|
// | no                   | -                      | -               | goes on                               |
// | yes                  | no                     | -               | ends                                  |
// | yes                  | yes                    | not set         | goes on: the others are awaited       |
// | yes                  | yes                    | true            | ends                                  |
// | yes                  | yes                    | false           | goes on, and the time-out starts      |
void LockstepNetworkServer::EndCheck() {
    // Once `EndMatch` has stopped the clock this test fails, so a finish or a drop that comes
    // later does not end the match again.
    if (!m_serverLockstep.Running() || FinishedPlayerCount() == 0) {
        return;
    }
    if (PlayingPlayerCount() == 0) {
        EndMatch();
        return;
    }
    if (!HasMatchEnded) {
        return;
    }
    if (HasMatchEnded()) {
        EndMatch();
        return;
    }
    AttrDic data{{"turn_number", CurrentTurnNumber()}};
    for (const ClientData& player : m_clients) {
        data.Set(Support::Format("player{0}_finished", player.PlayerNumber), HasFinished(player));
    }
    data.Set("detail", "LockstepNetworkServer.EndCheck < a player's finish");
    SendLogLine(LogLevel::Debug, "Player said that match ended but game says it had not.", data);
    // Each refused finish starts the wait anew. With a time-out of 5 seconds, refusals at 1000 and
    // 4000 ms let the match end at 9000, not at 6000, unless something else ends it first.
    m_matchEndTimeOut = SteadyMilliseconds();
}

// Turns results by number into results by token, the form in which the backend and `SendEnd` use
// them. The local player's result is not included, because the lookup goes through `m_clients`.
AttrDic LockstepNetworkServer::ResultsByToken() const {
    AttrDic results;
    for (const auto& [number, result] : m_playerResults) {
        const auto player = std::ranges::find(m_clients, number, &ClientData::PlayerNumber);
        if (player != m_clients.end() && !player->PlayerToken.empty()) {
            results.Set(player->PlayerToken, result);
        }
    }
    return results;
}

// Stops the turns, lets the host look over the results, reports them, and then either tells the
// players at once or waits for the backend. The match is marked as ended before any handler runs,
// so a ready that arrives in between cannot start another.
void LockstepNetworkServer::EndMatch() {
    m_matchEnded = true;
    ++m_endedMatches;
    m_serverLockstep.Stop();
    m_matchEndTimeOut.reset();
    // Handlers of `MatchFinished` get the live table and may edit it. The clones keep the players'
    // own values, so that a change, such as a 10 turned into a 12, is noticed and reported under
    // the corrected name.
    Results snapshot;
    for (const auto& [number, result] : m_playerResults) {
        snapshot.Set(number, result.Clone());
    }
    AttrDic custom;
    MatchFinished.Raise(m_playerResults, custom);
    // Read after the handlers have run, so the backend and the players get the results as the host
    // left them.
    const AttrDic results = ResultsByToken();
    bool corrected = false;
    for (const auto& [number, before] : snapshot) {
        const Attr* now = m_playerResults.Find(number);
        if (now == nullptr) {
            break;
        }
        if (!(*now == before)) {
            corrected = true;
            break;
        }
    }
    const std::string name(corrected ? MatchEndCorrectedMetricName : MatchEndMetricName);
    if (SendMetric) {
        SendMetric(Metric(MetricType::Counter, name, 1));
    }
    if (SendTrack) {
        AttrDic data{{"unique_id", Attributes::AttrString(MatchId())}, {"match_result", results}};
        if (corrected) {
            data.Set("match_result_corrected", results.Clone());
        }
        SendTrack(name, data, nullptr);
    }
    SendLogLine(LogLevel::Debug, "Ended");
    if (!m_matchmaking || !m_matchmaking->Enabled()) {
        SendResults(results);
        return;
    }
    if (m_clients.empty()) {
        SendLogLine(LogLevel::Error, "Match had no clients!");
    } else if (results.Count() > 0 && custom.Count() > 0) {
        // Before the call, which may answer at once.
        m_resultsAwaitedSince = SteadyMilliseconds();
        m_matchmaking->NotifyResults(MatchId(), results, custom);
    } else {
        SendLogLine(LogLevel::Error, "Player Result or Custom Data is Empty!");
        // No results will come back, and the players still connected must not wait for them.
        SendResults(AttrDic());
    }
}

void LockstepNetworkServer::OnResultsReceived(const AttrDic& results) {
    // Players who were told the end already, as when the backend was given up on, are not told it again.
    if (!m_toldResults) {
        SendResults(results);
    }
}

// The one place where the match's end is announced to everybody. It ends the wait for the backend
// and keeps the results for players who return later. Empty results count as told too, so an
// answer from the backend after that is ignored.
void LockstepNetworkServer::SendResults(const AttrDic& results) {
    m_resultsAwaitedSince.reset();
    m_toldResults = results.Clone();
    for (const ClientData& player : m_clients) {
        SendEnd(player, results);
    }
}

void LockstepNetworkServer::SendEnd(const ClientData& player, const AttrDic& results) {
    // A player without a result is still told that the match is over, or it would wait for turns that never come.
    if (player.ClientId != 0) {
        const auto result = results.TryGet(player.PlayerToken);
        // A player missing from the results gets a message without data.
        Send(player.ClientId, LockstepMsgType::ClientEnd, result ? AttrMessage(*result) : AttrMessage(std::nullopt));
    }
}

void LockstepNetworkServer::CloseReplaced(std::uint8_t clientId) {
    // A connection that has heard the match's end already is told nothing more.
    if (!m_toldResults) {
        Send(clientId, LockstepMsgType::ClientEnd,
             AttrMessage(AttrDic{{std::string(EndReasonKey), Attributes::AttrString(std::string(SeatTakenReason))}}));
    }
    m_server->DisconnectClient(clientId);
}

void LockstepNetworkServer::Send(std::uint8_t clientId, std::uint8_t type, const IO::INetworkShareable& body) {
    NetworkMessageData data;
    data.MessageType = type;
    data.ClientIds = std::vector<std::uint8_t>{clientId};
    m_server->SendMessage(data, body);
}

// Seats without a connection are skipped. The timestamp and the player list are taken anew for
// each message, so a returning player gets current ones.
void LockstepNetworkServer::SendStart(const ClientData& player) {
    if (player.ClientId != 0) {
        Send(player.ClientId, LockstepMsgType::ClientStart,
             ClientStartMessage(m_server->GetTimestamp(), ClientUpdateTime(), TokenList()));
    }
}

// An empty turn goes out as a count of one rather than as a turn with no commands. The client id
// is not checked here; callers pass players who are ready and so have a connection.
void LockstepNetworkServer::SendTurn(const ClientData& player, const ServerTurnData* turn) {
    if (ServerTurnData::IsNullOrEmpty(turn)) {
        SendEmptyTurns(player, 1);
    } else {
        Send(player.ClientId, LockstepMsgType::Turn, *turn);
    }
}

// A run of 600 goes out as 255, 255 and 90. A count of 0 sends nothing, which `SendHistory` relies
// on.
void LockstepNetworkServer::SendEmptyTurns(const ClientData& player, int count) {
    // One message counts at most 255 turns.
    for (; count > 0; count -= EmptyTurnsMessage::MaxEmptyTurns) {
        Send(player.ClientId, LockstepMsgType::EmptyTurns,
             EmptyTurnsMessage(std::min(count, EmptyTurnsMessage::MaxEmptyTurns)));
    }
}

// Sends the past turns in order, joining neighbouring empty ones into one count. Two empty turns,
// a full one and another empty one go out as a count of 2, the turn, and a count of 1. The count
// has to be sent before each full turn, or the client would place that turn too early.
void LockstepNetworkServer::SendHistory(const ClientData& player, int afterTurn) {
    int empty = 0;
    for (const auto& turn : m_serverLockstep.GetTurnsEnumerator(afterTurn)) {
        if (ServerTurnData::IsNullOrEmpty(turn.get())) {
            ++empty;
            continue;
        }
        SendEmptyTurns(player, empty);
        empty = 0;
        SendTurn(player, turn.get());
    }
    SendEmptyTurns(player, empty);
}

void LockstepNetworkServer::SendConnectionStatus(const ClientData& player, bool connected) {
    if (!Running()) {
        return;
    }
    const ClientChangedConnectionStatusMessage status(player.ClientId, connected);
    for (const ClientData& other : m_clients) {
        // The player concerned is left out by token, compared without regard to case, and not by
        // client id.
        if (other.Ready && other.ClientId != 0 && !Support::EqualsIgnoreCase(other.PlayerToken, player.PlayerToken)) {
            Send(other.ClientId, LockstepMsgType::ClientConnectionStatus, status);
        }
    }
}

// `Ready` implies a connection: `ReceiveReady` stores the client id before setting it, and
// `Unseat` clears both. Players who are away miss these turns and get them from `SendHistory` on
// their return.
void LockstepNetworkServer::OnTurnReady(const std::shared_ptr<const ServerTurnData>& turn) {
    for (const ClientData& player : m_clients) {
        if (player.Ready) {
            SendTurn(player, turn.get());
        }
    }
}

void LockstepNetworkServer::OnEmptyTurnsReady(int count) {
    for (const ClientData& player : m_clients) {
        if (player.Ready) {
            SendEmptyTurns(player, count);
        }
    }
}

// A command whose sender was not noted is reported with number 0. If nobody handles
// `CommandFailed`, the failure is taken as fatal: the network server is failed and the match
// stops.
void LockstepNetworkServer::OnLocalCommandFailed(const Base::Error& error, const ClientCommandData& command) {
    const auto sender = m_commandSenders.find(command.Id());
    const std::uint8_t number = sender != m_commandSenders.end() ? sender->second : 0;
    const Base::Error failure(CommandFailedErrorCode, Support::Format("Command failed: {0}", error.Msg()),
                              error.Detail());
    if (CommandFailed.HasHandlers()) {
        CommandFailed.Raise(failure, number);
    } else {
        Fail(failure);
    }
}

// Clears the seats, results and end state of an earlier run. Until this happens, `m_matchEnded`
// keeps `ReadinessCheck` from starting another match.
void LockstepNetworkServer::OnServerStarted() {
    m_clients.clear();
    m_playerResults.Clear();
    m_loadingInfo = false;
    m_matchEnded = false;
    m_resultsAwaitedSince.reset();
    m_toldResults.reset();
}

void LockstepNetworkServer::OnClientConnected(std::uint8_t clientId) {
    SendLogLine(LogLevel::Debug, "Client Connected", AttrDic{{"client_id", clientId}});
    OnClientConnectedEvent.Raise(clientId);
    ++m_clientCount;
    // An id may be used again by the transport. A deadline left from its last holder would
    // otherwise close the newcomer too early.
    std::erase_if(m_joinDeadlines, [clientId](const auto& waiting) { return waiting.first == clientId; });
    m_joinDeadlines.emplace_back(clientId, SteadyMilliseconds() + JoinTimeout.count());
    Send(clientId, LockstepMsgType::ClientSetup, ClientSetupMessage(Config(), GameParams()));
}

void LockstepNetworkServer::OnClientDisconnected(std::uint8_t clientId) {
    // Finds nobody if the connection was replaced or already unseated by `CloseSender`; then just
    // the log, the event and the counters are dealt with. It is looked up before `Unseat` sets the
    // id to 0.
    ClientData* player = FindByClientId(clientId);
    AttrDic data{{"client_id", clientId}};
    if (player != nullptr) {
        data.Set("player_id", player->PlayerId);
    }
    SendLogLine(LogLevel::Debug, "Client Disconnected", data);
    OnClientDisconnectedEvent.Raise(clientId);
    --m_clientCount;
    std::erase_if(m_joinDeadlines, [clientId](const auto& waiting) { return waiting.first == clientId; });
    if (player != nullptr) {
        Unseat(*player);
    }
    // Comes after `Unseat`, so the player who just left no longer counts as playing. If another
    // has finished and nobody else is still playing, the match ends here.
    if (ServerConfig->FinishOnClientDisconnection) {
        EndCheck();
    }
}

void LockstepNetworkServer::OnNetworkError(const Base::Error& err) {
    HandleError(Base::Error(NetworkErrorCode, Support::Format("Network: {0}", err.ToString())));
}

// Serves for both requests to the backend, the match info and the results, so it ends whichever
// wait is open.
void LockstepNetworkServer::OnError(const Base::Error& error) {
    // A failed load may be tried again by the next readiness.
    m_loadingInfo = false;
    if (m_resultsAwaitedSince) {
        // No results will come back: the players still connected are told the end without them.
        SendResults(AttrDic());
    }
    HandleError(Base::Error(MatchmakingErrorCode, Support::Format("Matchmaking: {0}", error.Msg()), error.Detail()));
}

// With no handler attached, the error is not reported and the request log is left out as well.
// `SendErrorLog` uses the matchmaking without a check, hence the test before it.
void LockstepNetworkServer::HandleError(const Base::Error& error) {
    if (!ErrorProduced.HasHandlers()) {
        return;
    }
    ErrorProduced.Raise(error);
    if (m_matchmaking) {
        SendErrorLog();
    }
}

// Logs the failed exchange with the backend: the results notification if that has an error, else
// the match info request. If neither has one, as with an error of the network, nothing is logged.
void LockstepNetworkServer::SendErrorLog() {
    auto request = m_matchmaking->NotifyRequest();
    auto response = m_matchmaking->NotifyResponse();
    if (!(response && response->HasError() && request)) {
        request = m_matchmaking->InfoRequest();
        response = m_matchmaking->InfoResponse();
        if (!(response && response->HasError() && request)) {
            return;
        }
    }
    AttrDic data;
    if (!request->Body().empty()) {
        data.Set("body", Utf8(request->Body()));
    }
    data.Set("match_id", MatchId());
    if (const AttrDic params = request->BodyParams(); params.Count() > 0) {
        AddDigest(data, params, "bodyParams");
    }
    if (const AttrDic params = request->Params(); params.Count() > 0) {
        AddDigest(data, params, "params");
    }
    if (const AttrDic params = request->QueryParams(); params.Count() > 0) {
        AddDigest(data, params, "queryParams");
    }
    if (!response->Body().empty()) {
        data.Set("response_body", Utf8(response->Body()));
    }
    SendLogLine(LogLevel::Error, "Match End Notification Error", data);
}

void LockstepNetworkServer::SendLogLine(LogLevel level, const std::string& text, AttrDic data) {
    if (!SendLog) {
        return;
    }
    // These fields replace any of the same name passed in by the caller. The players are numbered
    // by their place in `m_clients`, which may differ from their player number.
    data.Set("match_id", MatchId());
    data.Set("log_number", m_logCount);
    for (std::size_t i = 0; i < m_clients.size(); ++i) {
        data.Set(Support::Format("player{0}", i), std::to_string(m_clients[i].PlayerId));
    }
    SendLog(Log(level, Support::Format("Lockstep: {0}", text), data), true);
    // Counts the lines that were handed out; those skipped for want of a `SendLog` leave no gap in
    // the numbers.
    ++m_logCount;
}

// A running match is ended in the regular way, with results and events, rather than just halted.
// The local player has to report ready again afterwards.
void LockstepNetworkServer::Stop() {
    SendLogLine(LogLevel::Debug, "Stopped");
    if (m_serverLockstep.Running()) {
        EndMatch();
    }
    m_localClientData.Ready = false;
}

void LockstepNetworkServer::Fail(const Base::Error& error) {
    m_server->Fail(error);
    Stop();
}

// The order matters: the match is ended and the players are told while the network server is still
// attached. Ending it may begin a wait for the backend, which is cut short with empty results
// because its answer would come after the delegates are removed.
void LockstepNetworkServer::Dispose() {
    Stop();
    if (m_resultsAwaitedSince) {
        // The backend's answer can no longer reach the players still connected.
        SendResults(AttrDic());
    }
    m_server->RegisterReceiver(nullptr);
    m_server->RemoveDelegate(this);
    m_serverLockstep.TurnReady.Remove(this, &LockstepNetworkServer::OnTurnReady);
    m_serverLockstep.EmptyTurnsReady.Remove(this, &LockstepNetworkServer::OnEmptyTurnsReady);
    if (m_matchmaking) {
        m_matchmaking->RemoveDelegate(this);
    }
    m_serverLockstep.Dispose();
    UnregisterLocalClient();
}

} // namespace Orvane::Lockstep
