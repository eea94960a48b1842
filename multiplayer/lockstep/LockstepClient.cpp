/*
 * Advances a match clock by scaled elapsed time and cuts it into simulation steps and numbered
 * command turns. Start begins it, Update drives it, and Stop returns the clock, the filed turns
 * and the pending commands to their initial state. An issued command waits in m_pendingCommands
 * while it goes to the CommandAdded listeners or, without any, straight into m_confirmedTurns.
 * When its turn runs, RunTurn matches it with that record and passes it through the registered
 * logics. Handlers may stop or restart the client inside an update, so Update compares m_stops
 * with its value at entry before going on.
 */
#include "multiplayer/lockstep/LockstepClient.h"

#include "framework/core/utils/TimeUtils.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Orvane::Lockstep {

namespace {

// The comparison is negated so that a NaN product takes the same branch as one too large for an
// int. Results below zero become 0 and the rest round to the nearest: 33 ms at a factor of 0.5 is
// 16.5 and gives 17.
int ScaledTime(int elapsed, float speedFactor) {
    const float scaled = static_cast<float>(elapsed) * speedFactor;
    if (!(scaled < static_cast<float>(std::numeric_limits<int>::max()))) {
        return std::numeric_limits<int>::max();
    }
    return scaled > 0 ? static_cast<int>(std::lround(scaled)) : 0;
}

int Mean(const std::vector<int>& values) {
    if (values.empty()) {
        return 0;
    }
    // Summed in 64 bits so that large samples do not overflow; the division drops the fraction, so
    // 3 and 4 give 3.
    const std::int64_t sum = std::accumulate(values.begin(), values.end(), std::int64_t{0});
    return static_cast<int>(sum / static_cast<std::int64_t>(values.size()));
}

} // namespace

LockstepClient::LockstepClient(Utils::IUpdateScheduler* scheduler) : m_updateScheduler(scheduler) {
    Stop();
}

int LockstepClient::TurnBuffer() const {
    // Without CommandAdded listeners, empty turns run past the last confirmed number, which would
    // make the difference negative.
    return std::max(m_lastConfirmedTurnNumber - CurrentTurnNumber(), 0);
}

int LockstepClient::TurnReceptionDuration() const {
    return Mean(m_turnReceptionDurations);
}

int LockstepClient::LowestTurnBuffer() const {
    // The samples are kept in ascending order, so the two ends are the extremes. -1 means no
    // samples yet, because 0 is a possible sample.
    return m_turnBuffersHistoric.empty() ? -1 : m_turnBuffersHistoric.front();
}

int LockstepClient::HighestTurnBuffer() const {
    return m_turnBuffersHistoric.empty() ? -1 : m_turnBuffersHistoric.back();
}

int LockstepClient::AverageTurnBuffer() const {
    return m_turnBuffersHistoric.empty() ? -1 : Mean(m_turnBuffersHistoric);
}

void LockstepClient::SetExternalUpdate(bool external) {
    m_externalUpdate = external;
    if (m_updateScheduler == nullptr) {
        return;
    }
    // Handing the clock back registers only a running client; a stopped one is registered by
    // Start.
    if (external) {
        Unregister();
    } else if (m_running) {
        Register();
    }
}

void LockstepClient::Register() {
    // The mode is read when registering, so a later change of RealTimeUpdate counts from the next
    // registration.
    const auto mode = ClientConfig->RealTimeUpdate ? Utils::UpdateableTimeIntMode::RealTime
                                                   : Utils::UpdateableTimeIntMode::GameTimeUnscaled;
    m_updateScheduler->Add(static_cast<Utils::IIntDeltaUpdateable*>(this), mode, 0);
}

void LockstepClient::Unregister() {
    if (m_updateScheduler != nullptr) {
        m_updateScheduler->Remove(this);
    }
}

// A negative start time is a countdown: from -3000 the clock needs 3000 scaled milliseconds to
// reach 0. A positive one is time already passed, which the following updates catch up on. The
// step and turn times are reset by Stop, not here.
void LockstepClient::Start(int startTime) {
    m_running = true;
    m_time = startTime;
    m_state = startTime < 1 ? State::Normal : State::Recovering;
    StateChanged.Raise();
    StartScheduled.Raise(m_state == State::Recovering);
    // m_running is tested again because a handler of the two events may have stopped the client.
    if (!m_externalUpdate && m_updateScheduler != nullptr && m_running) {
        Register();
    }
}

// Disconnect totals and turn buffer samples are left alone and carry over to the next start. No
// StateChanged is raised.
void LockstepClient::Stop() {
    m_lastSimTime = 0;
    m_lastCmdTime = 0;
    m_simStartedCalled = false;
    m_running = false;
    m_state = State::Waiting;
    m_rootRandom.reset();
    m_confirmedTurns.clear();
    m_pendingCommands.clear();
    m_lastConfirmedTurnNumber = 0;
    m_lastConfirmedTurnTime = 0;
    m_turnReceptionDurations.clear();
    Unregister();
    ++m_stops;
}

// An update of 0 leaves the time where it is and only works off steps and turns already due. An
// unconfirmed turn can still hold it back, and Stop then discards what is left.
void LockstepClient::Finish() {
    m_state = State::Recovering;
    Update(0);
    Stop();
}

// Moves the time first, then runs what has become due in time order. With steps of 50 and turns of
// 100, a clock going from 0 to 120 runs the steps at 50 and 100, then turn 1, and ends because the
// step at 150 is not due.
void LockstepClient::Update(int elapsed) {
    if (elapsed < 0) {
        return;
    }
    if (!m_running) {
        UpdatedWhileStopped.Raise(elapsed);
        return;
    }
    // Compared instead of m_running, which would look unchanged after a handler that stopped the
    // client and started it again.
    const int stops = m_stops;
    Updating.Raise(elapsed);
    if (StoppedSince(stops)) {
        return;
    }
    const int scaled = ScaledTime(elapsed, ClientConfig->SpeedFactor);
    m_time += scaled;
    if (m_time >= 0 && !m_simStartedCalled) {
        // Set before the event, so that an update nested in a handler does not raise it a second
        // time.
        m_simStartedCalled = true;
        SimulationStarted.Raise();
        if (StoppedSince(stops)) {
            return;
        }
    }
    // A duration of 0 would divide by zero below or keep the loop at the same time forever.
    if (Config->SimulationStepDuration == 0 || Config->CommandStepDuration == 0) {
        throw Support::InvalidOperationException("Step duration cannot be 0.");
    }
    const State entry = m_state;
    m_state = State::Normal;
    int steps = 0;
    while (m_running) {
        const int simDuration = Config->SimulationStepDuration;
        const int cmdDuration = Config->CommandStepDuration;
        const int nextSim = m_lastSimTime + simDuration;
        const int nextCmd = m_lastCmdTime + cmdDuration;
        // On a tie the simulation step goes before the turn. The test against nextCmd also keeps
        // the simulation from passing a turn that has not run.
        if (nextSim <= nextCmd && nextSim <= m_time) {
            // The step counts as taken before the game hears of it, so that a stop or a finish inside it is final.
            m_lastSimTime = nextSim;
            Simulate.Raise(simDuration);
            if (StoppedSince(stops)) {
                return;
            }
            ++steps;
            // Spreads a long catch-up over several updates: with a limit of 10 the update ends
            // after the eleventh step, and the rest stays due because m_time has already moved. A
            // limit of 0 or less means none.
            const int limit = ClientConfig->MaxSimulationStepsPerFrame;
            if (limit > 0 && steps > limit) {
                m_state = State::Recovering;
                StateChanged.Raise();
                break;
            }
            continue;
        }
        if (nextCmd > m_time) {
            break;
        }
        const int turnNumber = m_lastCmdTime / cmdDuration + 1;
        if (turnNumber == m_runningTurn) {
            break;
        }
        std::shared_ptr<const ClientTurnData> turn = ClientTurnData::Empty();
        if (turnNumber > m_lastConfirmedTurnNumber) {
            // With listeners an unconfirmed turn has to be waited for; without them it runs as an
            // empty one. If turn 7 is the last confirmed and 8 is due, the gap is 1: an allowance
            // of 0 reports Waiting, an allowance of 1 holds the clock but keeps the state.
            if (CommandAdded.HasHandlers()) {
                if (turnNumber - m_lastConfirmedTurnNumber > Config->MaxSkippedEmptyTurns) {
                    m_state = State::Waiting;
                }
                break;
            }
        } else {
            m_state = State::Normal;
            if (const auto found = m_confirmedTurns.find(turnNumber); found != m_confirmedTurns.end()) {
                // Taken out of the map before it runs, so that this pointer keeps the turn alive
                // if a handler calls Stop, which clears the map. A confirmed number without an
                // entry is an empty turn.
                turn = std::move(found->second);
                m_confirmedTurns.erase(found);
            }
        }
        m_runningTurn = turnNumber;
        const bool succeeded = RunTurn(*turn);
        m_runningTurn = 0;
        if (StoppedSince(stops)) {
            return;
        }
        // The turn's time is not marked as done, but its entry is already erased, so the next
        // update does not apply the same commands again.
        if (!succeeded) {
            break;
        }
        if (m_state == State::Normal) {
            m_lastCmdTime = nextCmd;
        }
    }
    if (m_state == State::Waiting) {
        m_disconnectTime += scaled;
        ++m_disconnects;
    }
    if (m_state != entry) {
        StateChanged.Raise();
    }
}

bool LockstepClient::RunTurn(const ClientTurnData& turn) {
    const std::int64_t start = Utils::TimeUtils::TimestampMilliseconds();
    bool succeeded = true;
    for (const ClientCommandData& received : turn.GetCommandEnumerator()) {
        // A copy, because the turn is const while the completion of the pending record has to be
        // joined to the command.
        ClientCommandData command = received;
        if (const auto pending = FindPending(received, turn); pending != m_pendingCommands.end()) {
            // The issuer's own record brings its completion, but the player is the one that the turn names, which
            // every other peer applies the command for.
            if (pending->m_playerNum == received.m_playerNum) {
                command = std::move(*pending);
                // A player's commands come back in the order it issued them, so the records before this one are of
                // commands dropped on the way, for a full share or a lost connection, which never come back: they are
                // given up, or a player who floods would keep every one for the rest of the match.
                m_pendingCommands.erase(m_pendingCommands.begin(), std::next(pending));
            } else {
                // The same id under another number: the server numbers this player otherwise, or another player drew
                // the same id. Every other peer applies the command as it came, so this one does too, and only the
                // completion is taken.
                command.m_finish = std::move(pending->m_finish);
                m_pendingCommands.erase(pending);
            }
        }
        // Walked by index and with copied entries, since a logic may register another one while it
        // runs, which can reallocate the vector.
        for (std::size_t i = 0; i < m_commandLogics.size(); ++i) {
            const auto [kind, logic] = m_commandLogics[i];
            try {
                command.Apply(kind, *logic);
            } catch (const std::exception& failure) {
                // The failing command skips its remaining logics, but its completion still runs
                // and the later commands of the turn are still applied.
                succeeded = false;
                if (CommandFailed.HasHandlers()) {
                    CommandFailed.Raise(Base::Error(failure.what(), command.ToString()), command);
                }
                break;
            }
        }
        command.Finish();
    }
    if (TurnApplied.HasHandlers()) {
        TurnApplied.Raise(turn, static_cast<int>(Utils::TimeUtils::TimestampMilliseconds() - start));
    }
    return succeeded;
}

std::deque<ClientCommandData>::iterator LockstepClient::FindPending(const ClientCommandData& received,
                                                                    const ClientTurnData& turn) {
    const auto sameRecord = [](const ClientCommandData& a, const ClientCommandData& b) {
        return a == b && a.m_playerNum == b.m_playerNum;
    };
    const auto own =
        std::ranges::find_if(m_pendingCommands.rbegin(), m_pendingCommands.rend(),
                             [&](const ClientCommandData& pending) { return sameRecord(pending, received); });
    if (own != m_pendingCommands.rend()) {
        // The base of a reverse iterator is the element after the one found: for a match at index
        // 1 it points to index 2, so one step back is needed.
        return std::prev(own.base());
    }
    // A record that a command of this turn stands for exactly is left to that one.
    return std::ranges::find_if(m_pendingCommands, [&](const ClientCommandData& pending) {
        return pending == received && std::ranges::none_of(turn.GetCommandEnumerator(), [&](const auto& other) {
                   return sameRecord(pending, other);
               });
    });
}

// A replaced logic keeps its place, so the order in which RunTurn tries the logics is that of
// first registration.
void LockstepClient::RegisterCommandLogic(const CommandKind& kind, std::shared_ptr<ILockstepCommandLogic> logic) {
    const auto found = std::ranges::find(m_commandLogics, kind, [](const auto& entry) { return entry.first; });
    if (found != m_commandLogics.end()) {
        found->second = std::move(logic);
    } else {
        m_commandLogics.emplace_back(kind, std::move(logic));
    }
}

std::optional<ClientCommandData> LockstepClient::AddPendingCommand(std::shared_ptr<ILockstepCommand> command,
                                                                   std::shared_ptr<ILockstepCommandLogic> finish) {
    ClientCommandData record(std::move(command), std::move(finish), PlayerNumber);
    if (!m_running || m_time < 0) {
        record.Finish();
        return std::nullopt;
    }
    // Stored before the event, so that the record can already be found if a handler confirms the
    // command at once.
    m_pendingCommands.push_back(record);
    if (CommandAdded.HasHandlers()) {
        CommandAdded.Raise(record);
    } else {
        AddConfirmedCommand(record);
    }
    return record;
}

void LockstepClient::AddConfirmedCommand(const ClientCommandData& command) {
    // With the last turn at 200, a delay of 150 and turns of 100, 350 holds three whole turns and
    // the command goes into turn 4.
    const int turnNumber =
        WholeDurations(m_lastCmdTime + ClientConfig->LocalSimulationDelay, Config->CommandStepDuration) + 1;
    auto turn = std::make_shared<ClientTurnData>();
    if (const auto found = m_confirmedTurns.find(turnNumber); found != m_confirmedTurns.end()) {
        *turn = *found->second;
    } else {
        // Must come before the last confirmed number moves, because the sample is spread over the
        // distance from the old number.
        AddReceptionSample(turnNumber);
        m_lastConfirmedTurnNumber = std::max(m_lastConfirmedTurnNumber, turnNumber);
    }
    turn->AddCommand(command);
    // A filed turn is const and may be shared, so a changed copy takes its place.
    m_confirmedTurns[turnNumber] = std::move(turn);
}

// The number comes from the order of the calls alone, so empty turns have to be reported too. They
// only raise the count and are not stored, since Update reads a missing entry as empty.
void LockstepClient::AddConfirmedTurn(const std::shared_ptr<const ClientTurnData>& turn) {
    ++m_lastConfirmedTurnNumber;
    InsertTurnBufferSample(TurnBuffer());
    if (!ClientTurnData::IsNullOrEmpty(turn.get())) {
        m_confirmedTurns[m_lastConfirmedTurnNumber] = turn;
    }
    AddReceptionSample(m_lastConfirmedTurnNumber);
}

void LockstepClient::AddConfirmedEmptyTurns(const EmptyTurnsMessage& message) {
    for (int i = 0; i < message.EmptyTurns; ++i) {
        AddConfirmedTurn(nullptr);
    }
}

void LockstepClient::AddReceptionSample(int turn) {
    if (turn < m_lastConfirmedTurnNumber) {
        return;
    }
    // 0 stands for no earlier confirmation, so the first one only sets the time and gives no
    // duration.
    if (m_lastConfirmedTurnTime > 0) {
        m_turnReceptionDurations.push_back((m_time - m_lastConfirmedTurnTime) / (turn - m_lastConfirmedTurnNumber + 1));
        const auto limit = static_cast<std::size_t>(std::max(ClientConfig->TurnReceptionDurationAverageSize, 0));
        // Drops the oldest samples; a limit of 0 keeps none.
        if (m_turnReceptionDurations.size() > limit) {
            m_turnReceptionDurations.erase(m_turnReceptionDurations.begin(),
                                           m_turnReceptionDurations.end() - static_cast<std::ptrdiff_t>(limit));
        }
    }
    m_lastConfirmedTurnTime = m_time;
}

void LockstepClient::InsertTurnBufferSample(int sample) {
    m_turnBuffersHistoric.insert(std::ranges::lower_bound(m_turnBuffersHistoric, sample), sample);
}

Utils::XRandom LockstepClient::CreateRandomGenerator() {
    // The root is seeded on the first request after a stop, so the match's seed has to be in
    // GameParams by then. Each request advances the root.
    if (!m_rootRandom) {
        m_rootRandom.emplace(GameParams->RandomSeed);
    }
    return Utils::XRandom(m_rootRandom->Next());
}

} // namespace Orvane::Lockstep
