#pragma once

#include "framework/backend/tracking/IServerEventTracker.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/lockstep/CommandData.h"
#include "multiplayer/lockstep/LockstepConfig.h"
#include "support/Event.h"

#include <map>
#include <vector>

namespace Orvane::Lockstep {

class LockstepClient;

/// The authority that turns the commands of all players into numbered turns. It files each command under the turn that
/// is open, closes a turn every turn duration and announces it, and keeps every turn for players who come late or
/// come back. It never decodes a command.
///
/// Producer turn n spans the clock times n to n + 1 turn durations, counted from 0; clients count the same turns
/// from 1.
class LockstepServer : public Utils::IUpdateable, public Support::IDisposable {
public:
    static constexpr std::string_view TurnProcessingTimeMetricName = "multiplayer.lockstep.turn_processing_time";
    static constexpr std::string_view TurnProcessingTimeExceedMetricName =
        "multiplayer.lockstep.turn_processing_time_exceed";

    explicit LockstepServer(Utils::IUpdateScheduler* scheduler = nullptr);

    int MetricSendInterval = 10000;
    std::shared_ptr<LockstepConfig> Config = std::make_shared<LockstepConfig>();
    std::shared_ptr<LockstepGameParams> GameParams = std::make_shared<LockstepGameParams>();

    /// A turn with commands closed. Null stands for one empty turn when nobody listens to `EmptyTurnsReady`.
    Support::Event<const std::shared_ptr<const ServerTurnData>&> TurnReady;
    Support::Event<int> EmptyTurnsReady;
    /// Processing-time reports, made only while it is set.
    std::function<void(Network::ServerEvents::Metric)> SendMetric;

    [[nodiscard]] bool Running() const { return m_running; }
    [[nodiscard]] int UpdateTime() const { return m_time; }
    [[nodiscard]] int CommandDeltaTime() const { return m_time - m_lastCmdTime; }
    /// The open turn.
    [[nodiscard]] int CurrentTurnNumber() const { return WholeDurations(m_lastCmdTime, Config->CommandStepDuration); }

    void Start(int startTime);
    void Stop();
    void Dispose() override;

    /// From the scheduler: the real time since the last call.
    void Update() override;
    void Update(int elapsed);

    /// Dropped outside a running match and before its clock's 0. A turn that is full passes the command to the next.
    void AddCommand(const ServerCommandData& command);

    /// The announced turns from `afterTurn` on, each stored or empty. Empty turns that are held back are not yet
    /// announced, and so are left out: whoever gets this history hears them when the batch goes out.
    [[nodiscard]] std::vector<std::shared_ptr<const ServerTurnData>> GetTurnsEnumerator(int afterTurn) const;

    /// The producer then drives the client's clock and confirms turns to it without a network.
    void RegisterLocalClient(LockstepClient* client, LockstepCommandFactory* factory);
    void UnregisterLocalClient();

private:
    void CloseTurn(int turnNumber);
    void AnnouncePendingEmptyTurns(bool forced);
    void SendProcessingTimeMetric();
    void OnLocalCommandAdded(const ClientCommandData& command);
    void OnLocalTurnApplied(const ClientTurnData& turn, int processingTime);

    int m_timeSendMetric = 0;
    int m_time = 0;
    std::int64_t m_timestamp = 0;
    int m_lastCmdTime = 0;
    Utils::IUpdateScheduler* m_updateScheduler;
    /// Closed turns, each stored or the shared empty one.
    std::map<int, std::shared_ptr<const ServerTurnData>> m_turns;
    /// The open turn, and later ones that took the overflow of a full turn.
    std::map<int, std::shared_ptr<ServerTurnData>> m_openTurns;
    int m_pendingEmptyTurns = 0;
    std::vector<int> m_processingTimes;
    bool m_running = false;
    Support::Ref<LockstepClient> m_localClient;
    LockstepCommandFactory* m_localFactory = nullptr;
};

} // namespace Orvane::Lockstep
