#include "multiplayer/lockstep/LockstepNetworkClient.h"

#include "framework/core/utils/RandomUtils.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "multiplayer/network/stats/NetworkStatsClient.h"
#include "support/Exceptions.h"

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
}

void LockstepNetworkClient::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    switch (data.MessageType) {
    case LockstepMsgType::Turn: {
        auto turn = std::make_shared<ClientTurnData>();
        turn->Deserialize(*CommandFactory, reader);
        Lockstep->AddConfirmedTurn(turn);
        break;
    }
    case LockstepMsgType::EmptyTurns: Lockstep->AddConfirmedEmptyTurns(IO::Read<EmptyTurnsMessage>(reader)); break;
    case LockstepMsgType::ClientSetup: {
        ClientSetupMessage setup;
        setup.Deserialize(reader);
        // The clock divides by both durations and steps by them: a zero would crash it and a negative one would
        // never let an update end.
        if (setup.Config->SimulationStepDuration <= 0 || setup.Config->CommandStepDuration <= 0) {
            throw Support::FormatException("A match's step durations must be positive.");
        }
        m_clientSetupReceived = true;
        Lockstep->Config = setup.Config;
        Lockstep->GameParams = setup.GameParams;
        TrySendPlayerReady();
        break;
    }
    case LockstepMsgType::ClientStart: ReceiveStart(reader); break;
    case LockstepMsgType::ClientEnd: {
        SendStatistics();
        const auto end = IO::Read<AttrMessage>(reader);
        EndReceived.Raise(end.Data);
        Lockstep->Stop();
        break;
    }
    default:
        if (m_receiver) {
            m_receiver->OnMessageReceived(data, reader);
        }
        break;
    }
}

void LockstepNetworkClient::ReceiveStart(IO::IReader& reader) {
    const auto start = IO::Read<ClientStartMessage>(reader);
    const int startTime = start.StartTime + Network->GetDelay(start.ServerTimestamp);
    m_playerIds = start.PlayerIds;
    const auto own = std::ranges::find(m_playerIds, PlayerId);
    Lockstep->PlayerNumber = own != m_playerIds.end() && own - m_playerIds.begin() < 255
                                 ? static_cast<std::uint8_t>(own - m_playerIds.begin())
                                 : std::uint8_t{255};
    Lockstep->Start(startTime);
    StartScheduled.Raise(startTime);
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
