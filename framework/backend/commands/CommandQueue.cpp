/*
 * Collects commands in a current packet, sends one packet at a time over HTTP and hands the
 * backend's answers to the callbacks. Update, run by the scheduler, and Send both queue a snapshot
 * and choose a packet, which SendChosenPacket posts. ProcessResponse leaves an undelivered packet
 * in m_sendingPacket for another try; a delivered one normally joins the awaiting list, where
 * replies are matched by packet id and command id. m_sending keeps sends from overlapping until
 * EndSend clears it. Callbacks may reset the queue, so m_generation is compared after them.
 * LoginData must be set before Start.
 */
#include "framework/backend/commands/CommandQueue.h"

#include "framework/core/attributes/AttrUtils.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/core/utils/TimeUtils.h"
#include "host/Console.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace Orvane::ServerSync {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrUtils::GetError;
using Base::Error;
using Network::HttpRequest;
using Network::HttpResponse;
namespace TimeUtils = Utils::TimeUtils;

namespace {

constexpr std::string_view kPacketPath = "packet";
constexpr std::string_view kSessionIdParameter = "session_id";
constexpr int kClockChangeStatus = 472;
constexpr int kSessionLostStatus = 482;

void Guarded(const auto& call) {
    Host::LogExceptions("CommandQueue", call);
}

/// Takes a copy, since a callback may change the list.
template <class Callback>
void CallEach(std::vector<Callback> callbacks, const auto&... arguments) {
    // Each callback is guarded on its own, so one that throws does not keep the later ones from
    // running.
    for (const Callback& callback : callbacks) {
        if (callback) {
            Guarded([&] { callback(arguments...); });
        }
    }
}

// Any SyncCommand counts, whether QueueSnapshot or a caller added it. A null packet holds none.
bool HoldsSnapshot(const Packet* packet) {
    return packet != nullptr && std::ranges::any_of(*packet, [](const PackedCommand& entry) {
               return dynamic_cast<const SyncCommand*>(entry.Command.get()) != nullptr;
           });
}

// The whole text must be a number: "12" gives 12, while "12a" and an empty key give nothing.
std::optional<int> ParsePacketId(std::string_view text) {
    int id = 0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), id);
    return error == std::errc() && end == text.end() ? std::optional(id) : std::nullopt;
}

} // namespace

// The clock offset is followed from here on, not from Start, so the stored times are shifted while
// the queue is stopped too. Dispose ends it.
CommandQueue::CommandQueue(std::shared_ptr<Utils::IUpdateScheduler> scheduler,
                           std::shared_ptr<Network::IHttpClient> httpClient)
    : m_scheduler(std::move(scheduler)), m_httpClient(std::move(httpClient)),
      m_offsetChanged(TimeUtils::OffsetChanged().Subscribe(std::bind_front(&CommandQueue::OnTimeOffsetChanged, this))) {
}

Utils::DateTime CommandQueue::CurrentTime() {
    return TimeUtils::Now();
}

std::int64_t CommandQueue::CurrentTimestamp() {
    return TimeUtils::Timestamp();
}

Utils::DateTime CommandQueue::SyncTime() const {
    return TimeUtils::ToDateTime(SyncTimestamp());
}

void CommandQueue::Start() {
    if (m_running) {
        return;
    }
    m_sync.Timeout = Timeout;
    m_sync.ChangedAt = CurrentTimestamp();
    // The queue counts as synced from the start, and the back-off of an earlier run is forgotten
    // with the timeout set above.
    m_sync.Synced = true;
    if (!LoginData) {
        throw Support::InvalidOperationException("LoginData not assigned.");
    }
    // The interval is read only here, so SetSendInterval on a running queue takes effect at the
    // next Start. Without a scheduler the queue never counts as running, and packets move only
    // through Send.
    if (m_scheduler) {
        m_scheduler->Add(this, static_cast<float>(m_sendInterval));
        m_running = true;
    }
}

// Ends the regular sends only. Packets, acknowledgements and a request under way are kept, and
// Send still works.
void CommandQueue::Stop() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_running = false;
}

void CommandQueue::Reset() {
    // Work begun earlier compares its own number with this one: a request sent at generation 0
    // finds 1 when its answer comes, and leaves the new state alone. The callbacks of the packets
    // dropped below are not called.
    ++m_generation;
    m_nextPacketId = 1;
    m_currentPacket = nullptr;
    m_sendingPacket = nullptr;
    m_currentPacketFlushed = false;
    m_sending = false;
    m_awaitingPackets.clear();
    m_pendingAcks.clear();
    m_sendingAcks.clear();
    // The last snapshot may have been in one of those packets.
    m_lastAutoSyncHash.reset();
    if (const auto connection = std::exchange(m_connection, nullptr)) {
        connection->Release();
    }
}

void CommandQueue::Dispose() {
    Stop();
    Reset();
    // Reset keeps the waiting sends for the next EndSend to serve; here they are dropped.
    m_pendingSends.clear();
    m_autoSync = nullptr;
    m_autoSyncTaken = nullptr;
    TrackSystemEvent = nullptr;
    SetAppEvents(nullptr);
    m_offsetChanged.Reset();
}

Packet& CommandQueue::CurrentPacket() {
    if (!m_currentPacket) {
        m_currentPacket = std::make_shared<Packet>();
    }
    return *m_currentPacket;
}

void CommandQueue::Add(std::shared_ptr<Command> command, CommandFinished finished) {
    TryAdd(std::move(command), std::move(finished));
}

bool CommandQueue::TryAdd(std::shared_ptr<Command> command, CommandFinished finished) {
    // A command that the packet refuses is reported as a clock change. The result lets
    // QueueSnapshot remember a hash only for a snapshot that was really added.
    const bool added = CurrentPacket().Add(std::move(command), std::move(finished));
    if (!added) {
        ReportClockChange();
    }
    return added;
}

int CommandQueue::Remove(const CommandFilter& filter) {
    // Read directly, since CurrentPacket would create a packet just to search it. The copy keeps
    // the packet alive while the filter runs.
    const PacketPtr packet = m_currentPacket;
    return packet ? packet->Remove(filter) : 0;
}

// Sends nothing itself: it marks the current packet, creating an empty one if need be, for the
// next Update or Send. The callback is kept with the packet and runs when the packet is completed
// or fails.
void CommandQueue::Flush(Base::ErrorDelegate finished) {
    Packet& packet = CurrentPacket();
    m_currentPacketFlushed = true;
    if (finished) {
        packet.Finished.push_back(std::move(finished));
    }
}

void CommandQueue::QueueSnapshot() {
    if (!m_autoSyncEnabled || !m_autoSync) {
        return;
    }
    std::optional<Attr> snapshot;
    try {
        // A copy is called, because the delegate may replace or clear m_autoSync while it runs. If
        // it throws, the error is reported and nothing is queued.
        snapshot = SyncDelegate(m_autoSync)();
    } catch (const std::exception& exception) {
        ReportError(CommandQueueErrorType::Exception, Error(exception.what()));
    }
    if (!snapshot) {
        return;
    }
    const int hash = snapshot->GetHashCode();
    // An unchanged document is not added again: after hash 5, another 5 is skipped and a 6 is
    // added. The hash is stored only on success, so a refused snapshot is tried again next time.
    if (hash != m_lastAutoSyncHash && TryAdd(std::make_shared<SyncCommand>(*snapshot, m_autoSyncTaken), nullptr)) {
        m_lastAutoSyncHash = hash;
    }
    // Also done for an unchanged snapshot, so what the current packet holds goes with the next
    // send even if it is not atomic.
    Flush();
}

void CommandQueue::Update() {
    // Taken even while a send is running; the snapshot then waits in the current packet.
    QueueSnapshot();
    if (m_sending) {
        return;
    }
    // Set before sending, since the answer may come inside the call and EndSend must find it set
    // to clear it.
    m_sending = true;
    ChooseNextPacket(/*allowPing=*/true);
    SendChosenPacket([this, generation = m_generation] { EndSend(generation, {}); });
}

void CommandQueue::Send(std::function<void()> finished) {
    if (m_sending) {
        // The document as it is now: by the time the send can go, automatic snapshots may have been switched off.
        QueueSnapshot();
        m_pendingSends.push_back(std::move(finished));
    } else {
        SendExplicitly({std::move(finished)});
    }
}

// Sends up to two packets: first the one left over from a failed send, then the current one. All
// the given callbacks are called once, at the end of the run.
void CommandQueue::SendExplicitly(std::vector<Completion> finished) {
    const int generation = m_generation;
    const Completion end = [this, generation, finished = std::move(finished)] { EndSend(generation, finished); };
    const Completion sendNext = [this, generation, end] {
        // A packet still in m_sendingPacket has failed again. It keeps its place, and the current
        // packet waits behind it for a later send.
        if (generation != m_generation || m_sendingPacket) {
            return end();
        }
        ChooseNextPacket(/*allowPing=*/false);
        SendChosenPacket(end);
    };

    m_sending = true;
    QueueSnapshot();
    // QueueSnapshot runs game code that may have reset the queue; sendNext then only calls the
    // callbacks.
    if (generation == m_generation && m_sendingPacket) {
        SendChosenPacket(sendNext);
    } else {
        sendNext();
    }
}

void CommandQueue::EndSend(int generation, const std::vector<Completion>& finished) {
    // Called while m_sending is still set, so a Send from one of these callbacks joins
    // m_pendingSends instead of starting inside this one.
    CallEach(finished);
    // After a reset, m_sending may belong to a newer send and must not be cleared here.
    if (generation != m_generation) {
        return;
    }
    m_sending = false;
    if (!m_pendingSends.empty()) {
        SendExplicitly(std::exchange(m_pendingSends, {}));
    }
}

void CommandQueue::ChooseNextPacket(bool allowPing) {
    // A packet that has not got through is sent again before any other.
    if (m_sendingPacket) {
        return;
    }
    if (m_currentPacket && (m_currentPacketFlushed || m_currentPacket->Atomic())) {
        m_sendingPacket = std::exchange(m_currentPacket, nullptr);
        // The mark belonged to the packet just taken; left set, it would send the next one before
        // its time.
        m_currentPacketFlushed = false;
    } else if (allowPing && m_pingEnabled) {
        // A ping is a packet without commands, which gives the backend an occasion to reply.
        m_sendingPacket = std::make_shared<Packet>();
    }
}

void CommandQueue::SendChosenPacket(Completion done) {
    const PacketPtr packet = m_sendingPacket;
    if (!packet) {
        m_sync.LastSentAt = CurrentTimestamp();
        return done();
    }
    // The id is given at the first send and kept, so a repeated packet goes out under the same
    // number.
    if (!packet->HasId()) {
        packet->Id = m_nextPacketId++;
    }
    const int generation = m_generation;
    HttpRequest request = BuildRequest(*packet);
    // Without the session parameter nothing is sent, which also stops a request that BuildRequest
    // abandoned before it was set. The packet stays in m_sendingPacket for the next try.
    if (generation != m_generation || !request.HasQueryParam(kSessionIdParameter)) {
        return done();
    }

    m_sync.LastSentAt = CurrentTimestamp();
    // Emptied first, so that the check after the call can tell whether a nested send has stored
    // its own connection.
    m_connection = nullptr;
    // The packet is captured because ProcessResponse clears m_sendingPacket. An answer that comes
    // after a reset is dropped, done included.
    const auto onResponse = Support::Weakly(this, [this, generation, packet, done](const HttpResponse& response) {
        if (generation == m_generation) {
            ProcessResponse(response, packet);
            done();
        }
    });
    std::shared_ptr<Network::IHttpConnection> connection;
    if (!Host::LogExceptions("CommandQueue",
                             [&] { connection = m_httpClient->Send(std::move(request), onResponse); })) {
        return done();
    }
    // An answer that came at once may have started the next request already.
    if (generation == m_generation && !m_connection) {
        m_connection = connection;
    }
}

HttpRequest CommandQueue::BuildRequest(const Packet& packet) {
    HttpRequest request;
    try {
        AttrDic body = packet.ToRequestAttr();
        // A copy, because more acknowledgements may be added before the answer comes; DropSentAcks
        // removes only as many as were sent.
        m_sendingAcks = m_pendingAcks;
        if (!m_sendingAcks.empty()) {
            body.Set("acks", Attributes::AttrList(std::span<const std::string>(m_sendingAcks)));
        }
        request.SetBody(Attributes::JsonAttrSerializer().SerializeString(body));
        request.AddHeader(HttpRequest::ContentTypeHeader, HttpRequest::ContentTypeJson);
        request.AddHeader(HttpRequest::AcceptHeader, HttpRequest::ContentTypeJson);
        request.SetCompressBody(true);
        request.SetPriority(Network::HttpRequestPriority::High);
        request.SetTimeout(m_sync.Timeout);
        if (LoginData) {
            LoginData->SetupHttpRequest(request, kPacketPath);
        }
    } catch (const std::exception& exception) {
        ReportError(CommandQueueErrorType::Exception, Error(exception.what()));
    }
    return request;
}

void CommandQueue::ProcessResponse(const HttpResponse& response, const PacketPtr& packet) {
    const int generation = m_generation;
    const bool delivered = IgnoreResponses || !response.HasRecoverableError();
    Guarded([&] { ResponseReceive.Raise(response); });
    if (!IgnoreResponses) {
        CheckSync(delivered, response.StatusCode());
    }
    // Handlers of the events raised above may have reset the queue, and the packet is no longer
    // its concern then.
    if (generation != m_generation) {
        return;
    }
    m_sync.AdaptTimeout(delivered, CurrentTimestamp(), Timeout, BackoffMultiplier);
    if (!delivered) {
        return;
    }
    // From here the packet counts as delivered and is not sent again, even if the backend refused
    // it.
    m_sendingPacket = nullptr;
    if (IgnoreResponses) {
        return AssumeSuccess(packet);
    }
    // Added before the reply is looked at: ReportRefusal names the awaiting commands, and
    // ValidateReply searches this list.
    m_awaitingPackets.push_back(packet);
    response.HasError() ? ReportRefusal(response) : ReadReply(response);
}

// With no answer to read, every callback gets an empty response and no error, the commands' before
// the packet's. Command::Answered is not called and CommandResponse is not raised.
void CommandQueue::AssumeSuccess(const PacketPtr& packet) {
    DropSentAcks();
    for (const PackedCommand& entry : *packet) {
        CallEach(entry.Finished, Attr(), Error());
    }
    CallEach(packet->Finished, Error());
}

void CommandQueue::CheckSync(bool synced, int status) {
    // Tracked and raised only when SetSynced reports a change, while the out-of-sync time below is
    // checked at each response.
    if (m_sync.SetSynced(synced, CurrentTimestamp())) {
        Track("sync.change", {{"game", AttrDic{{"synced", synced}}}});
        Guarded([&] { SyncChange.Raise(); });
    }
    if (m_sync.IsOutOfSyncLongerThan(MaxOutOfSyncInterval, CurrentTimestamp())) {
        ReportError(CommandQueueErrorType::OutOfSync, SyncState::OutOfSyncError(), status);
    }
}

void CommandQueue::ReportRefusal(const HttpResponse& response) {
    const int status = response.StatusCode();
    if (status == kClockChangeStatus || status == kSessionLostStatus) {
        Error error = response.GetError();
        // ReportError keeps a code other than 0, so a handler gets the status itself, such as 482
        // with SessionLost.
        error.SetCode(status);
        return ReportError(status == kClockChangeStatus ? CommandQueueErrorType::ClockChange
                                                        : CommandQueueErrorType::SessionLost,
                           error, status);
    }
    // The message lists the commands of all awaiting packets, earlier ones included.
    std::string names;
    for (const PacketPtr& packet : m_awaitingPackets) {
        for (const PackedCommand& entry : *packet) {
            names += entry.Command->Name() + ", ";
        }
    }
    ReportError(CommandQueueErrorType::HttpResponse, Error(names), status);
}

void CommandQueue::ReadReply(const HttpResponse& response) {
    std::optional<Attr> reply;
    std::string problem = "The reply goes on after its first value.";
    try {
        const IO::Bytes& body = response.Body();
        const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        reply = Attributes::JsonAttrParser().ParseString(text);
        // Its answers replace the player's data, so a reply cut short counts for nothing either. The parser has
        // refused malformed text and more after the first value already.
        if (const auto cut =
                reply && !Attributes::IsBlankJson(text) ? Attributes::WholeDocumentProblem(text) : std::nullopt) {
            problem = "The reply is not whole: " + *cut;
            reply.reset();
        }
    } catch (const std::exception& exception) {
        problem = exception.what();
    }
    if (reply) {
        // Valid JSON that is not an object, such as a list, is read as an empty object: it answers
        // no command but still confirms the acknowledgements.
        ValidateReply(reply->IsDic() ? *reply : AttrDic(), response.StatusCode());
    } else {
        ReportError(CommandQueueErrorType::InvalidJson, Error(problem), response.StatusCode());
    }
}

void CommandQueue::ValidateReply(const Attr& reply, int status) {
    // An error for the whole reply leaves packets waiting and acknowledgements pending, so the
    // latter go again with the next request.
    if (const auto error = GetError(reply)) {
        return ReportError(CommandQueueErrorType::ResponseJson, *error, status);
    }
    const int generation = m_generation;
    DropSentAcks();
    for (const auto& [key, answer] : reply["packets"].AsDic()) {
        // The key "7" finds the packet with id 7, which may be from an earlier request. A key that
        // is no number gives an empty optional and matches none.
        const auto found = std::ranges::find(m_awaitingPackets, ParsePacketId(key),
                                             [](const PacketPtr& packet) { return std::optional(packet->Id); });
        if (found == m_awaitingPackets.end()) {
            continue;
        }
        // Copied, since both branches may erase the packet from the list and leave the iterator
        // invalid.
        const PacketPtr packet = *found;
        if (const auto error = GetError(answer)) {
            FailPacket(packet, answer, *error, status);
        } else {
            AnswerCommands(packet, answer[Packet::CommandsKey].AsDic());
        }
    }
    for (const auto& [key, command] : reply["push"][Packet::CommandsKey].AsDic()) {
        if (generation == m_generation) {
            ReceivePushedCommand(command.AsDic());
        }
    }
}

void CommandQueue::FailPacket(const PacketPtr& packet, const Attr& answer, const Error& error, int status) {
    // An error object may be blank, and must not read as a success then.
    Error failure = error;
    if (failure.Code() == 0) {
        failure.SetCode(static_cast<int>(CommandQueueErrorType::ResponseJson));
    }
    // Removed before the callbacks run, so that none of them finds the failed packet still
    // waiting. The packet's callbacks come first here, then the general error, then the commands'
    // own.
    std::erase(m_awaitingPackets, packet);
    CallEach(packet->Finished, failure);
    ReportError(CommandQueueErrorType::ResponseJson, failure, status);
    for (const PackedCommand& entry : *packet) {
        CallEach(entry.Finished, answer, failure);
    }
}

void CommandQueue::AnswerCommands(const PacketPtr& packet, const AttrDic& answers) {
    const int generation = m_generation;
    for (const auto& [id, answer] : answers) {
        const PackedCommand* found = packet->GetCommand(id);
        if (found == nullptr) {
            continue;
        }
        // Copied and removed before any callback, so the entry outlives its removal and a second
        // answer to the same id finds nothing.
        const PackedCommand entry = *found;
        packet->Remove(entry);
        m_pendingAcks.push_back(id);

        const Attr response = answer["response"];
        const auto error = GetError(response);
        Guarded([&] { CommandResponse.Raise(*entry.Command, response); });
        Guarded([&] { entry.Command->Answered(response); });
        CallEach(entry.Finished, response, error.value_or(Error()));
        if (error) {
            Guarded([&] { CommandError.Raise(*entry.Command, *error, response); });
        }
        // A reset has dropped this packet, so the remaining answers are left unread.
        if (generation != m_generation) {
            return;
        }
    }
    // A packet of two commands with one answered stays in the list, and a later reply can complete
    // it.
    if (packet->Count() == 0) {
        std::erase(m_awaitingPackets, packet);
        CallEach(packet->Finished, Error());
    }
}

void CommandQueue::ReceivePushedCommand(const AttrDic& data) {
    std::string id = STCCommand::getId(data);
    // Acknowledged with the next request even if there is no receiver or it throws.
    m_pendingAcks.push_back(id);
    if (const auto receiver = CommandReceiver) {
        Guarded([&] { receiver->Receive(data, id); });
    }
}

// For example, with a and b sent and c added since, only c remains. m_sendingAcks is emptied too,
// so a second call removes nothing.
void CommandQueue::DropSentAcks() {
    // Acknowledgements are only ever appended, so those that were sent are at the front.
    m_pendingAcks.erase(m_pendingAcks.begin(), m_pendingAcks.begin() + std::ssize(m_sendingAcks));
    m_sendingAcks.clear();
}

void CommandQueue::ReportError(CommandQueueErrorType type, Error error, int status) {
    const int typeNumber = static_cast<int>(type);
    // An error without a code of its own takes the number of its type. The tracked error_code is
    // the HTTP status instead, 0 when no response was involved.
    if (error.Code() == 0) {
        error.SetCode(typeNumber);
    }
    const AttrDic details{{"error_type", typeNumber}, {"error_desc", error.Msg()}, {"error_code", status}};
    Track("errors.sync", {{"error", AttrDic{{"sync", details}}}});
    Guarded([&] { GeneralError.Raise(type, error); });
}

// Raised directly, so unlike ReportError it tracks no event.
void CommandQueue::ReportClockChange() {
    Guarded([&] { GeneralError.Raise(CommandQueueErrorType::ClockChange, Error("Clock changed to the past")); });
}

void CommandQueue::Track(const std::string& name, const AttrDic& data) {
    // A copy is called, since the handler may clear or replace the member.
    if (const auto track = TrackSystemEvent) {
        Guarded([&] { track(name, data, nullptr); });
    }
}

void CommandQueue::SetAppEvents(AppEvents::IAppEvents* events) {
    // Drops the earlier subscriptions first, so a second call does not run the handlers twice, and
    // null just unsubscribes.
    m_appEventHandlers.clear();
    if (events == nullptr) {
        return;
    }
    m_appEventHandlers.push_back(events->WillGoBackground().Subscribe(-25, [this] { OnWillGoBackground(); }));
    m_appEventHandlers.push_back(events->WasOnBackground().Subscribe(0, [this] { OnWasOnBackground(); }));
    m_appEventHandlers.push_back(events->GameWasLoaded().Subscribe(-1000, [this] { Start(); }));
    m_appEventHandlers.push_back(events->GameWillRestart().Subscribe(-25, [this] { OnGameWillRestart(); }));
    m_appEventHandlers.push_back(events->ApplicationQuit().Subscribe([this] { OnApplicationQuit(); }));
}

void CommandQueue::OnWillGoBackground() {
    m_backgroundTimestamp = CurrentTimestamp();
    if (m_running) {
        Update();
    } else {
        // Stopped by an error, as when the server cannot be reached: the player's own copy is still saved, since this
        // may be the ending.
        QueueSnapshot();
    }
}

// The ending runs no more frames, so the answer to the snapshot that it sent on the way to the background would never
// be heard: the game would not know that the backend has the document, and a later document that the backend made from
// it could give again what this one holds already. Requests are moved on here, for a bounded time, until it comes.
void CommandQueue::OnApplicationQuit() {
    // Send only joins m_pendingSends here, which makes the snapshot's packet follow the running
    // send instead of waiting for an Update that will not come.
    if (m_running && m_sending && m_pendingSends.empty() && HoldsSnapshot(m_currentPacket.get())) {
        // The regular send on the way to the background leaves it behind the send under way.
        Send();
    }
    const auto until = std::chrono::steady_clock::now() + EndingAnswerWait;
    // Ends when no send carries a snapshot any longer, when the time is up or when Advance returns
    // false. The steady clock keeps the limit independent of changes to the system time.
    while (SendsSnapshot() && std::chrono::steady_clock::now() < until && m_httpClient && m_httpClient->Advance()) {
    }
}

bool CommandQueue::SendsSnapshot() const {
    return m_sending &&
           (HoldsSnapshot(m_sendingPacket.get()) || (!m_pendingSends.empty() && HoldsSnapshot(m_currentPacket.get())));
}

void CommandQueue::OnWasOnBackground() {
    // Leaving at 1000 and returning at 990 is reported; returning at 1000 is not.
    if (CurrentTimestamp() < m_backgroundTimestamp) {
        ReportClockChange();
    }
}

void CommandQueue::OnGameWillRestart() {
    // Switched off so that the last Send takes no new snapshot; what is queued already can still
    // go. The setting is restored after the reset.
    const bool wasAutoSyncEnabled = std::exchange(m_autoSyncEnabled, false);
    if (m_running) {
        Stop();
        Send();
    }
    Reset();
    m_autoSyncEnabled = wasAutoSyncEnabled;
}

void CommandQueue::OnTimeOffsetChanged(Utils::TimeSpan change) {
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(change).count();
    // Stored times move with the clock, so elapsed time stays right: sent at 100 and now 130, a
    // change of 50 gives 150 and 180, still 30 seconds apart. Fractions of a second are cut off.
    m_sync.LastSentAt += seconds;
    m_sync.ChangedAt += seconds;
}

} // namespace Orvane::ServerSync
