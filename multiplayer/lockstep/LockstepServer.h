#pragma once

#include "framework/backend/tracking/IServerEventTracker.h"
#include "framework/core/network/DroppedMessages.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/lockstep/CommandData.h"
#include "multiplayer/lockstep/LockstepConfig.h"
#include "support/Event.h"

#include <deque>
#include <map>
#include <vector>

namespace Orvane::Lockstep {

class LockstepClient;

/// The clock of the match server's turns and time-outs, in milliseconds from an arbitrary start: the host's real time
/// where there is a host, which a test drives frame by frame, else the system's clock of time lived through. It never
/// jumps with the calendar.
[[nodiscard]] std::int64_t SteadyMilliseconds();

/// The authority that turns the commands of all players into numbered turns. It files each command under the turn that
/// is open, closes a turn every turn duration and announces it, and keeps every turn with commands for players who
/// come late or come back. It never decodes a command.
///
/// Producer turn n spans the clock times n to n + 1 turn durations, counted from 0; clients count the same turns
/// from 1.
///
/// A turn holds at most `ClientCommandData::MaxCommandsPerTurn` commands, and they are shared out fairly: each player's
/// commands wait in a queue of its own, and a closing turn takes one from each player's queue in turn, by player
/// number, until it is full or every queue is empty; the commands it takes keep their order of arrival. What a turn has
/// no room for waits for the next, so a player who issues more than a turn holds delays only its own commands. A player
/// may have at most `MaxBackloggedCommands` waiting; those beyond are dropped and counted.
///
/// The same holds for bytes, counted as the records take them on the wire: a command is at most `MaxCommandBytes`
/// long, a turn holds at most `MaxTurnBytes` (the share stops for a player whose next command does not fit, which then
/// opens the next turn), and a player may have at most `MaxBackloggedBytes` waiting. Over the match a player may send
/// at most `MatchBytesAllowance` and `MatchBytesPerSecond` for each second of the match's clock, so that what the
/// turns keep for a rejoin grows no faster than the match runs.
class LockstepServer : public Utils::IUpdateable, public Support::IDisposable {
public:
    static constexpr std::string_view TurnProcessingTimeMetricName = "multiplayer.lockstep.turn_processing_time";
    static constexpr std::string_view TurnProcessingTimeExceedMetricName =
        "multiplayer.lockstep.turn_processing_time_exceed";

    /// Two full turns of one player's commands.
    static constexpr std::size_t MaxBackloggedCommands = 2 * ClientCommandData::MaxCommandsPerTurn;
    /// The coded command of a record: a move of the game takes a handful of bytes, so this leaves it ample room.
    static constexpr std::size_t MaxCommandBytes = 1024;
    /// What a record takes besides its command: its id, player number and length.
    static constexpr std::size_t RecordHeadBytes = 9;
    /// The records of one turn: a full turn of 255 moves of a few bytes fits, as do 15 of the longest commands.
    static constexpr std::size_t MaxTurnBytes = 16 * 1024;
    static constexpr std::size_t MaxBackloggedBytes = 2 * MaxTurnBytes;
    static constexpr std::size_t MatchBytesAllowance = 64 * 1024;
    static constexpr std::size_t MatchBytesPerSecond = 1024;

    /// What became of a command given to `AddCommand`.
    enum class Intake {
        Queued,
        /// Outside a running match, before its clock's 0, or beyond the player's backlog.
        Dropped,
        /// Longer than `MaxCommandBytes`: no client of the game sends it.
        TooLong,
        /// Past what the player may send over the match so far.
        OverBudget,
    };

    [[nodiscard]] static std::size_t RecordBytes(const ServerCommandData& command) {
        return RecordHeadBytes + command.Command().size();
    }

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

    /// Dropped outside a running match and before its clock's 0, and, counted, when its player has
    /// `MaxBackloggedCommands` or `MaxBackloggedBytes` waiting already. Otherwise queued for the open turn, or a later
    /// one when the open turn is full by the time it closes. A command too long, or past its player's bytes for the
    /// match, is refused: whoever took it from a peer closes the peer.
    Intake AddCommand(const ServerCommandData& command);

    /// The bytes of the records that the turns of this match keep for a rejoin.
    [[nodiscard]] std::size_t KeptBytes() const { return m_keptBytes; }
    /// What a player may have sent by now in this match.
    [[nodiscard]] std::size_t MatchBytesBudget() const;

    /// The commands dropped for a player's full queue.
    [[nodiscard]] const Network::DroppedMessages& DroppedCommands() const { return m_droppedCommands; }

    /// The announced turns from `afterTurn` on, each stored or empty. Empty turns that are held back are not yet
    /// announced, and so are left out: whoever gets this history hears them when the batch goes out.
    [[nodiscard]] std::vector<std::shared_ptr<const ServerTurnData>> GetTurnsEnumerator(int afterTurn) const;

    /// The producer then drives the client's clock and confirms turns to it without a network.
    void RegisterLocalClient(LockstepClient* client, LockstepCommandFactory* factory);
    void UnregisterLocalClient();

private:
    void CloseTurn(int turnNumber);
    /// The next turn's share of every player's queue, or null when every queue is empty.
    [[nodiscard]] std::shared_ptr<const ServerTurnData> TakeFairShare();
    void AnnouncePendingEmptyTurns(bool forced);
    void SendProcessingTimeMetric();
    void OnLocalCommandAdded(const ClientCommandData& command);
    void OnLocalTurnApplied(const ClientTurnData& turn, int processingTime);

    int m_timeSendMetric = 0;
    int m_time = 0;
    std::int64_t m_timestamp = 0;
    int m_lastCmdTime = 0;
    Utils::IUpdateScheduler* m_updateScheduler;
    /// Closed turns with commands; an empty one is not stored.
    std::map<int, std::shared_ptr<const ServerTurnData>> m_turns;
    std::size_t m_keptBytes = 0;
    /// A command waiting for a turn, with its place in the order of arrival over all players.
    struct Queued {
        std::uint64_t Arrival;
        ServerCommandData Command;
    };

    struct Backlog {
        std::deque<Queued> Commands;
        std::size_t Bytes = 0;
    };

    /// The commands that no turn has taken yet, by player number.
    std::map<std::uint8_t, Backlog> m_backlogs;
    /// What each player has sent in this match, by player number.
    std::map<std::uint8_t, std::size_t> m_sentBytes;
    std::uint64_t m_arrivals = 0;
    Network::DroppedMessages m_droppedCommands{"Lockstep turns", "command", "beyond a player's share"};
    int m_pendingEmptyTurns = 0;
    std::vector<int> m_processingTimes;
    bool m_running = false;
    Support::Ref<LockstepClient> m_localClient;
    LockstepCommandFactory* m_localFactory = nullptr;
};

} // namespace Orvane::Lockstep
