#include "multiplayer/lockstep/LockstepNetworkClient.h"

#include "framework/core/utils/RandomUtils.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "support/Exceptions.h"
#include "support/Format.h"

#include <algorithm>

namespace Orvane::Lockstep {

using Attributes::AttrDic;
using Attributes::AttrInt;
using Network::NetworkMessageData;

namespace {

NetworkMessageData ToServer(std::uint8_t type) {
    NetworkMessageData data;
    data.MessageType = type;
    return data;
}

} // namespace

LockstepNetworkClient::LockstepNetworkClient(std::shared_ptr<Network::INetworkClient> network,
                                             std::shared_ptr<LockstepClient> lockstep,
                                             std::shared_ptr<LockstepCommandFactory> factory)
    : Network(std::move(network)), CommandFactory(std::move(factory)), Lockstep(std::move(lockstep)),
      PlayerId(Utils::RandomUtils::GenerateSecurityToken()) {
    Network->RegisterReceiver(this);
    Network->AddDelegate(this);
    Lockstep->CommandAdded.Add(this, &LockstepNetworkClient::OnCommandAdded);
    Lockstep->StartScheduled.Add(this, &LockstepNetworkClient::OnStartScheduled);
    Lockstep->Updating.Add(this, &LockstepNetworkClient::OnLockstepUpdating);
    Lockstep->UpdatedWhileStopped.Add(this, &LockstepNetworkClient::OnLockstepUpdatedWhileStopped);
}

LockstepNetworkClient::~LockstepNetworkClient() {
    EndSetupWait();
}

std::uint8_t LockstepNetworkClient::PlayerNumber() const {
    return Lockstep->PlayerNumber;
}

void LockstepNetworkClient::SetPlayerNumber(std::uint8_t number) {
    Lockstep->PlayerNumber = number;
}

bool LockstepNetworkClient::Running() const {
    return Network->Connected() && Lockstep->Running();
}

void LockstepNetworkClient::SendPlayerReady() {
    m_sendPlayerReadyPending = true;
    TrySendPlayerReady();
}

void LockstepNetworkClient::TrySendPlayerReady() {
    if (!Network->Connected() || !m_clientSetupReceived || !m_sendPlayerReadyPending) {
        return;
    }
    m_sendPlayerReadyPending = false;
    // A returning player is sent the turns after the one it names. It names the last turn it holds rather than the
    // last it ran: it may run the ones in between before the answer comes, and must not be sent them again.
    const int lastHeld = Lockstep->CurrentTurnNumber() + Lockstep->TurnBuffer();
    Network->SendMessage(ToServer(LockstepMsgType::PlayerReady), PlayerReadyMessage(PlayerId, lastHeld, ClientVersion));
    PlayerReadySent.Raise();
}

void LockstepNetworkClient::SendPlayerFinish(const Attributes::Attr& data) {
    if (!Lockstep->Running()) {
        return;
    }
    Network->SendMessage(ToServer(LockstepMsgType::PlayerFinish), AttrMessage(data));
    PlayerFinishSent.Raise(data);
}

void LockstepNetworkClient::Dispose() {
    Network->RegisterReceiver(nullptr);
    Network->RemoveDelegate(this);
    Lockstep->CommandAdded.Remove(this, &LockstepNetworkClient::OnCommandAdded);
    Lockstep->StartScheduled.Remove(this, &LockstepNetworkClient::OnStartScheduled);
    Lockstep->Updating.Remove(this, &LockstepNetworkClient::OnLockstepUpdating);
    Lockstep->UpdatedWhileStopped.Remove(this, &LockstepNetworkClient::OnLockstepUpdatedWhileStopped);
    EndSetupWait();
}

// Each message is read whole before anything is done with it, so that one that fails its reading, as a damaged or
// cut one does, is dropped with nothing of it applied.
void LockstepNetworkClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    switch (data.MessageType) {
    // Turns carry no number: the clock numbers them as they come. Once one is lost every later one would be taken for
    // the one before it, so the client takes none until it has left and joined again, and the server has sent it the
    // turns after the last one it holds.
    case LockstepMsgType::Turn: {
        auto turn = std::make_shared<ClientTurnData>();
        if (!m_dropped.Read([&] { turn->Deserialize(*CommandFactory, reader); })) {
            if (!m_rejoin) {
                LoseStep();
            }
        } else if (!m_rejoin) {
            Lockstep->AddConfirmedTurn(turn);
        }
        break;
    }
    case LockstepMsgType::EmptyTurns: {
        EmptyTurnsMessage empty;
        if (!m_dropped.Read([&] { empty.Deserialize(reader); })) {
            if (!m_rejoin) {
                LoseStep();
            }
        } else if (!m_rejoin) {
            Lockstep->AddConfirmedEmptyTurns(empty);
        }
        break;
    }
    case LockstepMsgType::ClientSetup: ReceiveSetup(reader); break;
    case LockstepMsgType::ClientStart: ReceiveStart(reader); break;
    case LockstepMsgType::ClientEnd: ReceiveEnd(reader); break;
    default:
        if (m_receiver) {
            m_receiver->OnMessageReceived(data, reader);
        }
        break;
    }
}

void LockstepNetworkClient::LoseStep() {
    if (Lockstep->Running()) {
        m_rejoin = Rejoin{true, 0};
    }
}

// Leaving from inside the transport's message callback would clear the handlers that it is calling, so the client
// leaves and joins again from the clock's next update. A readiness or a start lost on the way leaves it waiting, so
// it tries again after a while.
void LockstepNetworkClient::OnLockstepUpdating(int elapsed) {
    if (!m_rejoin) {
        WaitForSetup(elapsed);
        return;
    }
    m_rejoin->Waited += elapsed;
    if (m_rejoin->Dialing) {
        m_rejoin->Dialed += elapsed;
    }
    if (!m_rejoin->Due && m_rejoin->Waited < RejoinRetryTime) {
        return;
    }
    // A connection still on its way, as one whose server's name is slow to look up, is left to end by the transport's
    // own time-out: begun again every while, it would never be made.
    if (!m_rejoin->Due && m_rejoin->Dialing && !Network->Connected() &&
        m_rejoin->Dialed < DialPatience * RejoinRetryTime) {
        return;
    }
    *m_rejoin = Rejoin{false, 0};
    Network->Disconnect();
    Network->Connect();
    if (m_rejoin) {
        m_rejoin->Dialing = !Network->Connected();
    }
    SendPlayerReady();
}

void LockstepNetworkClient::OnClientConnected() {
    ConnectionChanged();
    BeginSetupWait();
}

void LockstepNetworkClient::OnClientDisconnected() {
    ConnectionChanged();
    EndSetupWait();
}

// A clock that has not started is out of its scheduler, and nobody updates it: the wait for the setup then goes by
// that scheduler all the same. Only a clock without one, or one updated by its owner, counts it by its updates.
void LockstepNetworkClient::BeginSetupWait() {
    Utils::IUpdateScheduler* scheduler = Lockstep->UpdateScheduler();
    if (scheduler == nullptr || Lockstep->ExternalUpdate() || scheduler->Contains(&m_setupWait)) {
        return;
    }
    scheduler->Add(&m_setupWait,
                   Lockstep->ClientConfig->RealTimeUpdate ? Utils::UpdateableTimeIntMode::RealTime
                                                          : Utils::UpdateableTimeIntMode::GameTimeUnscaled,
                   0);
}

void LockstepNetworkClient::EndSetupWait() {
    if (Utils::IUpdateScheduler* scheduler = Lockstep->UpdateScheduler()) {
        scheduler->Remove(&m_setupWait);
    }
}

void LockstepNetworkClient::SetupWait::Update(int elapsed) {
    // A running clock counts it by its own updates.
    if (!m_owner.Lockstep->Running()) {
        m_owner.WaitForSetup(elapsed);
    }
}

void LockstepNetworkClient::OnLockstepUpdatedWhileStopped(int elapsed) {
    Utils::IUpdateScheduler* scheduler = Lockstep->UpdateScheduler();
    if (scheduler == nullptr || !scheduler->Contains(&m_setupWait)) {
        WaitForSetup(elapsed);
    }
}

// A server that connects and then sends no setup, or only turns, would hold the client for as long as it liked.
void LockstepNetworkClient::WaitForSetup(int elapsed) {
    if (m_clientSetupReceived || m_rejoin || !Network->Connected()) {
        m_setupWaited = 0;
        return;
    }
    m_setupWaited += elapsed;
    if (m_setupWaited < SetupTimeout) {
        return;
    }
    m_setupWaited = 0;
    ErrorProduced.Raise(Base::Error(NoSetupErrorCode,
                                    Support::Format("No match setup came within {0} ms of connecting.", SetupTimeout)));
    Network->Disconnect();
}

void LockstepNetworkClient::ConnectionChanged() {
    m_clientSetupReceived = false;
    m_setupWaited = 0;
    if (m_rejoin) {
        m_rejoin->Dialing = false;
    }
}

void LockstepNetworkClient::ReceiveSetup(IO::IReader& reader) {
    ClientSetupMessage setup;
    const bool read = m_dropped.Read([&] {
        setup.Deserialize(reader);
        // The clock divides by both durations and steps by them: a zero would crash it and a negative one would
        // never let an update end.
        if (setup.Config->SimulationStepDuration <= 0 || setup.Config->CommandStepDuration <= 0) {
            throw Support::FormatException("A match's step durations must be positive.");
        }
    });
    if (!read) {
        // A client on its way back for lost turns tries again, or it would wait for a start that never comes.
        if (m_rejoin) {
            LoseStep();
        }
        return;
    }
    m_clientSetupReceived = true;
    EndSetupWait();
    Lockstep->Config = setup.Config;
    Lockstep->GameParams = setup.GameParams;
    TrySendPlayerReady();
}

void LockstepNetworkClient::ReceiveStart(IO::IReader& reader) {
    ClientStartMessage start;
    if (!m_dropped.Read([&] { start.Deserialize(reader); })) {
        if (m_rejoin) {
            LoseStep();
        }
        return;
    }
    // The turns that follow are those after the last one this client holds.
    m_rejoin.reset();
    const int startTime = start.StartTime + Network->GetDelay(start.ServerTimestamp);
    m_playerIds = start.PlayerIds;
    const auto own = std::ranges::find(m_playerIds, PlayerId);
    Lockstep->PlayerNumber = own != m_playerIds.end() && own - m_playerIds.begin() < 255
                                 ? static_cast<std::uint8_t>(own - m_playerIds.begin())
                                 : std::uint8_t{255};
    Lockstep->Start(startTime);
    StartScheduled.Raise(startTime);
}

void LockstepNetworkClient::ReceiveEnd(IO::IReader& reader) {
    AttrMessage end;
    if (!m_dropped.Read([&] { end.Deserialize(reader); })) {
        return;
    }
    SendStatistics();
    EndReceived.Raise(end.Data);
    Lockstep->Stop();
}

void LockstepNetworkClient::OnCommandAdded(const ClientCommandData& command) {
    const auto message = Network->CreateMessage(ToServer(LockstepMsgType::Command));
    command.Serialize(*CommandFactory, message->Writer());
    message->Send();
}

void LockstepNetworkClient::OnStartScheduled(bool reconnect) {
    if (SendTrack) {
        SendTrack("log_battle_start_lockstep",
                  AttrDic{{"match_id", MatchId}, {"user_id", PlayerId}, {"battle.reconnect", reconnect}}, nullptr);
    }
}

void LockstepNetworkClient::SendStatistics() {
    const auto* stats = dynamic_cast<const Network::NetworkStatsClient*>(Network.get());
    if (!SendTrack || stats == nullptr) {
        return;
    }
    const auto event = [&](const std::string& name, std::initializer_list<std::pair<std::string_view, int>> values) {
        AttrDic data{{"battle.unique_id", MatchId}, {"user_id", PlayerId}};
        for (const auto& [key, value] : values) {
            data.Set(key, AttrInt(value));
        }
        SendTrack(name, data, nullptr);
    };
    event("log_battle_end_lag_info", {{"battle.min_lag", stats->LowestLatency()},
                                      {"battle.max_lag", stats->HighestLatency()},
                                      {"battle.average_lag", stats->AverageLatency()}});
    event("log_battle_end_bandwidth_info", {{"battle.download", stats->DownloadBandwith()},
                                            {"battle.upload", stats->UploadBandwith()},
                                            {"battle.battle_time", Lockstep->UpdateTime()}});
    event("log_battle_end_buffer_info", {{"battle.min_turn_buffer", Lockstep->LowestTurnBuffer()},
                                         {"battle.max_turn_buffer", Lockstep->HighestTurnBuffer()},
                                         {"battle.average_turn_buffer", Lockstep->AverageTurnBuffer()}});
    event("log_battle_end_disconects",
          {{"battle.disconnects", Lockstep->Disconnects()}, {"battle.disconnect_time", Lockstep->DisconnectTime()}});
}

} // namespace Orvane::Lockstep
