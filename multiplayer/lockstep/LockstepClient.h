#pragma once

#include "framework/core/base/Error.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/core/utils/XRandom.h"
#include "multiplayer/lockstep/CommandData.h"
#include "multiplayer/lockstep/LockstepConfig.h"
#include "support/Event.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace Orvane::Lockstep {

class EmptyTurnsMessage;

/// The deterministic clock of one peer of a match. It cuts the time that it is given into fixed simulation steps and
/// command turns, and runs a turn only once the turn has been confirmed, by a server or, when nobody listens to its
/// commands, by itself. Peers that apply the same turns at the same numbers, in the same steps, stay identical.
class LockstepClient : public Utils::IIntDeltaUpdateable, public Support::IDisposable {
public:
    enum class State { Normal, Waiting, Recovering };

    /// Stopped, with a default clock and a fresh seed.
    explicit LockstepClient(Utils::IUpdateScheduler* scheduler = nullptr);

    std::shared_ptr<LockstepConfig> Config = std::make_shared<LockstepConfig>();
    std::shared_ptr<LockstepGameParams> GameParams = std::make_shared<LockstepGameParams>();
    std::shared_ptr<LockstepClientConfig> ClientConfig = std::make_shared<LockstepClientConfig>();

    /// Stamped on every command that this peer issues.
    std::uint8_t PlayerNumber = 0;

    /// A command was issued while running. Whoever listens sends it; without a listener the client confirms it itself.
    Support::Event<const ClientCommandData&> CommandAdded;
    /// A turn ran, in that many milliseconds of real time.
    Support::Event<const ClientTurnData&, int> TurnApplied;
    /// The clock reached 0 for the first time since the last stop.
    Support::Event<> SimulationStarted;
    Support::Event<> StateChanged;
    /// Run one simulation step of that many milliseconds.
    Support::Event<int> Simulate;
    Support::Event<const Base::Error&, const ClientCommandData&> CommandFailed;
    /// The client was started; true when it starts behind.
    Support::Event<bool> StartScheduled;
    /// An update of a running client begins, with the milliseconds given, before its time moves on.
    Support::Event<int> Updating;
    /// An update of a client that is not running, with the milliseconds given: what waits for a start counts by it.
    Support::Event<int> UpdatedWhileStopped;

    [[nodiscard]] bool Running() const { return m_running; }
    [[nodiscard]] State GetState() const { return m_state; }
    [[nodiscard]] bool Connected() const { return m_state != State::Waiting; }
    [[nodiscard]] bool Recovering() const { return m_state == State::Recovering; }

    /// The last turn run.
    [[nodiscard]] int CurrentTurnNumber() const { return WholeDurations(m_lastCmdTime, Config->CommandStepDuration); }
    [[nodiscard]] int CurrentSimulationStep() const {
        return WholeDurations(m_lastSimTime, Config->SimulationStepDuration);
    }
    [[nodiscard]] int UpdateTime() const { return m_time; }
    [[nodiscard]] int SimulationDeltaTime() const { return m_time - m_lastSimTime; }
    [[nodiscard]] int CommandDeltaTime() const { return m_time - m_lastCmdTime; }
    /// Confirmed turns not yet run.
    [[nodiscard]] int TurnBuffer() const;
    [[nodiscard]] int TurnReceptionDuration() const;
    [[nodiscard]] int LowestTurnBuffer() const;
    [[nodiscard]] int HighestTurnBuffer() const;
    [[nodiscard]] int AverageTurnBuffer() const;

    /// Updates that ended waiting for a turn, and their scaled time.
    [[nodiscard]] int Disconnects() const { return m_disconnects; }
    [[nodiscard]] int DisconnectTime() const { return m_disconnectTime; }

    /// Someone else calls `Update`, so the client leaves the scheduler.
    [[nodiscard]] bool ExternalUpdate() const { return m_externalUpdate; }
    void SetExternalUpdate(bool external);
    /// The scheduler that runs the clock while it runs and nobody else updates it, if any.
    [[nodiscard]] Utils::IUpdateScheduler* UpdateScheduler() const { return m_updateScheduler; }

    void Start(int startTime);
    void Update(int elapsed) override;
    /// Runs what is already due, then stops.
    void Finish();
    void Stop();
    void Dispose() override { Stop(); }

    /// Replaces an earlier logic of the kind.
    void RegisterCommandLogic(const CommandKind& kind, std::shared_ptr<ILockstepCommandLogic> logic);
    template <class T>
    void RegisterCommandLogic(std::shared_ptr<ILockstepCommandLogicOf<T>> logic) {
        RegisterCommandLogic(CommandKind::Of<T>(), std::make_shared<LockstepCommandLogic<T>>(std::move(logic)));
    }
    template <class T, class Action>
        requires std::constructible_from<LockstepCommandLogic<T>, Action>
    void RegisterCommandLogic(Action action) {
        RegisterCommandLogic(CommandKind::Of<T>(), std::make_shared<LockstepCommandLogic<T>>(std::move(action)));
    }

    /// Null when the command cannot be played: before the start or the clock's 0. Its completion then runs at once.
    std::optional<ClientCommandData> AddPendingCommand(std::shared_ptr<ILockstepCommand> command,
                                                       std::shared_ptr<ILockstepCommandLogic> finish = nullptr);
    template <class T, class Finish>
        requires std::constructible_from<LockstepCommandLogic<T>, Finish>
    std::optional<ClientCommandData> AddPendingCommand(std::shared_ptr<T> command, Finish finish) {
        return AddPendingCommand(std::move(command), std::make_shared<LockstepCommandLogic<T>>(std::move(finish)));
    }

    /// Local play: files the command a fixed delay ahead of the current turn.
    void AddConfirmedCommand(const ClientCommandData& command);
    /// The next turn in order; null or empty for a turn without commands.
    void AddConfirmedTurn(const std::shared_ptr<const ClientTurnData>& turn);
    void AddConfirmedEmptyTurns(const EmptyTurnsMessage& message);

    /// Each a new generator from the match's seed; peers that ask in the same order get the same ones.
    [[nodiscard]] Utils::XRandom CreateRandomGenerator();

private:
    void Register();
    void Unregister();
    /// False when the update must end: a command failed, or a handler stopped the client.
    bool RunTurn(const ClientTurnData& turn);
    /// The pending record that a command come back in a turn stands for: the one of its player and id, else one of its
    /// id alone that no command of the turn stands for by player and id.
    [[nodiscard]] std::deque<ClientCommandData>::iterator FindPending(const ClientCommandData& received,
                                                                      const ClientTurnData& turn);
    void AddReceptionSample(int turn);
    void InsertTurnBufferSample(int sample);
    [[nodiscard]] bool StoppedSince(int stops) const { return m_stops != stops; }

    Utils::IUpdateScheduler* m_updateScheduler;
    int m_time = 0;
    int m_lastSimTime = 0;
    int m_lastCmdTime = 0;
    int m_lastConfirmedTurnNumber = 0;
    int m_lastConfirmedTurnTime = 0;
    bool m_simStartedCalled = false;
    State m_state = State::Waiting;
    std::optional<Utils::XRandom> m_rootRandom;
    std::vector<int> m_turnReceptionDurations;
    std::vector<int> m_turnBuffersHistoric;
    std::vector<std::pair<CommandKind, std::shared_ptr<ILockstepCommandLogic>>> m_commandLogics;
    /// In the order issued. A command come back is looked for from the back, where those still on their way are; the
    /// records before one of its own come back are given up, since their commands were dropped on the way.
    std::deque<ClientCommandData> m_pendingCommands;
    std::map<int, std::shared_ptr<const ClientTurnData>> m_confirmedTurns;
    bool m_running = false;
    int m_disconnects = 0;
    int m_disconnectTime = 0;
    bool m_externalUpdate = false;
    /// The turn being run, so that an update nested in one of its commands does not run it again.
    int m_runningTurn = 0;
    /// Counts the stops, so that an update notices a handler that stopped or restarted the client.
    int m_stops = 0;
};

} // namespace Orvane::Lockstep
