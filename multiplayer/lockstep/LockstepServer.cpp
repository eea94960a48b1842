/*
 * Cuts the running match's time into steps of equal length and closes one turn for each. Commands
 * enter through AddCommand, which the local client's CommandAdded event also calls, and wait in a
 * backlog per player until CloseTurn takes a fair share of them. A turn with commands is stored
 * under its number and raised at once, while empty turns are only counted and announced in runs.
 * The local client is handed each turn or run after the event handlers. Start must come first,
 * since time and commands are ignored while the match is stopped.
 */
#include "multiplayer/lockstep/LockstepServer.h"

#include "host/Clock.h"
#include "host/PerRuntime.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "support/Numbers.h"

#include <algorithm>
#include <numeric>

namespace Orvane::Lockstep {

using Network::ServerEvents::Metric;
using Network::ServerEvents::MetricType;

std::int64_t SteadyMilliseconds() {
    // A match server may run without the host.
    const double seconds = Host::HasRuntime() ? Host::GetClock().RealTime() : Host::LivedTime().count();
    // The fraction of a millisecond is cut off: 1.2349 seconds gives 1234.
    return Support::Truncate<std::int64_t>(seconds * 1000);
}

LockstepServer::LockstepServer(Utils::IUpdateScheduler* scheduler) : m_updateScheduler(scheduler) {
    Stop();
}

// A negative start time is a countdown: no turn closes and no command is queued before the clock
// reaches 0.
void LockstepServer::Start(int startTime) {
    m_running = true;
    m_time = startTime;
    m_lastCmdTime = 0;
    m_timestamp = SteadyMilliseconds();
    m_turns.clear();
    m_keptBytes = 0;
    m_backlogs.clear();
    m_sentBytes.clear();
    // Empty turns held back when the last match stopped belong to its numbering, which starts over here.
    m_pendingEmptyTurns = 0;
    if (m_localClient) {
        m_localClient->SetExternalUpdate(true);
    }
    if (m_updateScheduler != nullptr) {
        m_updateScheduler->Add(static_cast<Utils::IUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void LockstepServer::Stop() {
    if (!m_running) {
        return;
    }
    // Cleared before the local client is stopped, so that a call back into Stop returns at once
    // and the loop in Update ends.
    m_running = false;
    if (m_localClient) {
        m_localClient->SetExternalUpdate(false);
        m_localClient->Stop();
    }
    if (m_updateScheduler != nullptr) {
        m_updateScheduler->Remove(this);
    }
}

void LockstepServer::Dispose() {
    // Comes before the local client is let go, because Stop still has to halt it and end its
    // external updates.
    Stop();
    m_turns.clear();
    m_keptBytes = 0;
    m_backlogs.clear();
    m_sentBytes.clear();
    TurnReady.Clear();
    UnregisterLocalClient();
}

// By the steady clock: a calendar that steps would close an hour of turns at once, or none for an hour.
void LockstepServer::Update() {
    const std::int64_t now = SteadyMilliseconds();
    Update(static_cast<int>(now - m_timestamp));
    // The stamp is the time read before the update, so the time that the update itself takes
    // counts towards the next one.
    m_timestamp = now;
}

void LockstepServer::Update(int elapsed) {
    if (elapsed < 0 || !m_running) {
        return;
    }
    if (m_localClient) {
        m_localClient->Update(elapsed);
        // The client's update may have stopped the match, and a stopped match must not move its
        // clock or close turns.
        if (!m_running) {
            return;
        }
    }
    m_time += elapsed;
    m_timeSendMetric += elapsed;
    if (m_timeSendMetric > MetricSendInterval) {
        // Subtracting keeps the remainder, so the reports do not drift later with each interval.
        m_timeSendMetric -= MetricSendInterval;
        SendProcessingTimeMetric();
    }
    // One long update closes several turns. With steps of 100 and a clock that goes from 0 to 250,
    // two turns close and the remaining 50 count towards the third. The running flag is tested
    // each time because a handler of a turn may stop the match.
    while (m_running && m_lastCmdTime + Config->CommandStepDuration <= m_time) {
        CloseTurn(CurrentTurnNumber());
        m_lastCmdTime += Config->CommandStepDuration;
    }
}

void LockstepServer::CloseTurn(int turnNumber) {
    const std::shared_ptr<const ServerTurnData> turn = TakeFairShare();
    if (turn == nullptr) {
        ++m_pendingEmptyTurns;
        AnnouncePendingEmptyTurns(false);
        return;
    }
    m_turns[turnNumber] = turn;
    for (const ServerCommandData& command : turn->GetCommandEnumerator()) {
        m_keptBytes += RecordBytes(command);
    }
    // The empty turns held back come before this one, so they must be announced first or the
    // receivers would number this turn too low.
    AnnouncePendingEmptyTurns(true);
    TurnReady.Raise(turn);
    if (m_localClient && m_localFactory != nullptr) {
        m_localClient->AddConfirmedTurn(turn->ToClient(*m_localFactory));
    }
}

// Unless forced, a run is held until it reaches MaxSkippedEmptyTurns: with a limit of 5, four
// empty turns wait and the fifth sends all five. A limit of 0 announces each at once. Without a
// handler for runs, TurnReady is raised with null once per empty turn.
void LockstepServer::AnnouncePendingEmptyTurns(bool forced) {
    const int pending = m_pendingEmptyTurns;
    if (pending == 0) {
        return;
    }
    if (!forced && Config->MaxSkippedEmptyTurns > 0 && pending < Config->MaxSkippedEmptyTurns) {
        return;
    }
    // Reset before the handlers run, so that GetTurnsEnumerator already counts these turns as
    // announced when a handler asks.
    m_pendingEmptyTurns = 0;
    if (EmptyTurnsReady.HasHandlers()) {
        EmptyTurnsReady.Raise(pending);
    } else if (TurnReady.HasHandlers()) {
        for (int i = 0; i < pending; ++i) {
            TurnReady.Raise(nullptr);
        }
    }
    if (m_localClient) {
        m_localClient->AddConfirmedEmptyTurns(EmptyTurnsMessage(pending));
    }
}

// The budget grows with the match's clock: at 2500 ms it is the allowance plus two and a half
// times the rate per second. A clock below 0 counts as 0, since a negative value would become huge
// as a size.
std::size_t LockstepServer::MatchBytesBudget() const {
    return MatchBytesAllowance + MatchBytesPerSecond * static_cast<std::size_t>(std::max(m_time, 0)) / 1000;
}

// The order of the checks decides the answer: length, then the byte budget, then the clock and the
// backlog. The bytes stay counted even when the command is refused after that.
LockstepServer::Intake LockstepServer::AddCommand(const ServerCommandData& command) {
    if (!m_running) {
        return Intake::Dropped;
    }
    if (command.Command().size() > MaxCommandBytes) {
        return Intake::TooLong;
    }
    // Counted before the clock's 0 and beyond the backlog too: what a player sends costs the server to read.
    const std::size_t bytes = RecordBytes(command);
    std::size_t& sent = m_sentBytes[command.PlayerNumber];
    sent += bytes;
    if (sent > MatchBytesBudget()) {
        return Intake::OverBudget;
    }
    if (m_time < 0) {
        return Intake::Dropped;
    }
    Backlog& backlog = m_backlogs[command.PlayerNumber];
    if (backlog.Commands.size() >= MaxBackloggedCommands || backlog.Bytes + bytes > MaxBackloggedBytes) {
        m_droppedCommands.Drop(Support::InvalidOperationException(
            "Player " + std::to_string(command.PlayerNumber) + " has " + std::to_string(backlog.Commands.size()) +
            " commands waiting for a turn, of " + std::to_string(backlog.Bytes) + " bytes: a command was dropped."));
        return Intake::Dropped;
    }
    backlog.Commands.push_back(Queued{m_arrivals++, command});
    backlog.Bytes += bytes;
    return Intake::Queued;
}

// Each pass takes at most one command from each player, so a long backlog cannot crowd out the
// others. If one player has A, B and C waiting and another has D, the first pass takes A and D,
// the next B. Passes go on until none takes anything, because the backlogs are empty or the turn's
// limit on commands or bytes is reached.
std::shared_ptr<const ServerTurnData> LockstepServer::TakeFairShare() {
    // The share decides which commands the turn takes; those taken keep the order in which they came.
    std::vector<Queued> taken;
    std::size_t bytes = 0;
    const auto fits = [&](const Backlog& backlog) {
        // Only the front command is considered, so one that does not fit waits for a later turn
        // and the player's commands keep their order. The byte total never exceeds MaxTurnBytes,
        // so the subtraction cannot wrap.
        return !backlog.Commands.empty() && taken.size() < ClientCommandData::MaxCommandsPerTurn &&
               RecordBytes(backlog.Commands.front().Command) <= MaxTurnBytes - bytes;
    };
    for (bool more = true; more;) {
        more = false;
        for (auto& [player, backlog] : m_backlogs) {
            if (!fits(backlog)) {
                continue;
            }
            const std::size_t size = RecordBytes(backlog.Commands.front().Command);
            bytes += size;
            backlog.Bytes -= size;
            taken.push_back(std::move(backlog.Commands.front()));
            backlog.Commands.pop_front();
            more = true;
        }
    }
    if (taken.empty()) {
        return nullptr;
    }
    std::ranges::sort(taken, {}, &Queued::Arrival);
    auto turn = std::make_shared<ServerTurnData>();
    for (Queued& queued : taken) {
        turn->AddCommand(std::move(queued.Command));
    }
    return turn;
}

// The turn numbered afterTurn is itself the first in the list. Empty turns still held back are
// left out, because they will be announced later and would otherwise reach the receiver twice.
// With current turn 10, three held back and afterTurn 4, the list holds turns 4 to 6.
std::vector<std::shared_ptr<const ServerTurnData>> LockstepServer::GetTurnsEnumerator(int afterTurn) const {
    const int announced = CurrentTurnNumber() - m_pendingEmptyTurns;
    std::vector<std::shared_ptr<const ServerTurnData>> turns;
    for (int turnNumber = std::max(afterTurn, 0); turnNumber < announced; ++turnNumber) {
        const auto found = m_turns.find(turnNumber);
        turns.push_back(found != m_turns.end() ? found->second : ServerTurnData::Empty());
    }
    return turns;
}

void LockstepServer::RegisterLocalClient(LockstepClient* client, LockstepCommandFactory* factory) {
    // Detaches the earlier client, or this same one, so that no command is taken in twice.
    UnregisterLocalClient();
    if (client == nullptr) {
        return;
    }
    m_localClient = client;
    m_localFactory = factory;
    // The client shares the settings objects that the server holds now; replacing the server's
    // Config later does not reach it.
    client->Config = Config;
    client->GameParams = GameParams;
    client->CommandAdded.Add(this, &LockstepServer::OnLocalCommandAdded);
    client->TurnApplied.Add(this, &LockstepServer::OnLocalTurnApplied);
}

void LockstepServer::UnregisterLocalClient() {
    if (m_localClient) {
        m_localClient->CommandAdded.Remove(this, &LockstepServer::OnLocalCommandAdded);
        m_localClient->TurnApplied.Remove(this, &LockstepServer::OnLocalTurnApplied);
    }
    m_localClient = nullptr;
    m_localFactory = nullptr;
}

void LockstepServer::OnLocalCommandAdded(const ClientCommandData& command) {
    if (m_localFactory != nullptr) {
        AddCommand(command.ToServer(*m_localFactory));
    }
}

void LockstepServer::OnLocalTurnApplied(const ClientTurnData&, int processingTime) {
    // Without a receiver for metrics nothing is collected, so the list of times does not grow
    // unread.
    if (!SendMetric) {
        return;
    }
    if (processingTime >= Config->CommandStepDuration) {
        SendMetric(Metric(MetricType::Counter, std::string(TurnProcessingTimeExceedMetricName), 1));
    }
    m_processingTimes.push_back(processingTime);
}

void LockstepServer::SendProcessingTimeMetric() {
    if (!SendMetric) {
        return;
    }
    const std::int64_t sum = std::accumulate(m_processingTimes.begin(), m_processingTimes.end(), std::int64_t{0});
    // A sum of 0 covers the empty list too, which avoids dividing by zero. The mean is cut to a
    // whole number: 10, 20 and 31 give 20.
    const int mean = sum < 1 ? 0 : static_cast<int>(sum / static_cast<std::int64_t>(m_processingTimes.size()));
    SendMetric(Metric(MetricType::Gauge, std::string(TurnProcessingTimeMetricName), mean));
    m_processingTimes.clear();
}

} // namespace Orvane::Lockstep
