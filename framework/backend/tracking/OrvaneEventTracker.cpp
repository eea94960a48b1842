/*
 * Gathers analytics events and delivers them by one of two ways. Authorized events join the
 * command queue if there is one; the others wait in m_pendingEvents until Send posts them. A send
 * makes an unauthorized and an authorized pass, each with its own batch, and ends when both are
 * done. Events stay pending until an answer settles them, so a failed batch is retried by a later
 * send. m_sending lets one send run at a time, and a batch counts as open as long as its `done` is
 * set.
 */
#include "framework/backend/tracking/OrvaneEventTracker.h"

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/Packet.h"
#include "framework/core/attributes/AttrUtils.h"
#include "framework/core/attributes/Json.h"
#include "framework/core/scheduling/StepCallback.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/http/Url.h"
#include "host/Console.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Orvane::ServerEvents {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;
using Network::HttpRequest;
using Network::HttpResponse;
namespace TimeUtils = Utils::TimeUtils;

namespace {

// Logs what the call throws and tells whether it went through. Callbacks run inside it, so that a
// throwing listener cannot keep a batch from being finished, which would leave m_sending set.
bool Guarded(const auto& call) {
    return Host::LogExceptions("OrvaneEventTracker", call);
}

/// Only differences of these are used, so a change of the server's offset must not show in them.
std::int64_t DeviceSeconds() {
    return TimeUtils::GetTimestamp(TimeUtils::DeviceNow());
}

/// The dictionary under the key, which replaces whatever else is there.
AttrDic Section(AttrDic data, std::string_view key) {
    // Copies of an AttrDic share their contents, so the new section appears in the caller's
    // dictionary and can be filled through the returned one.
    if (!data[key].IsDic()) {
        data.Set(key, AttrDic());
    }
    return data[key].AsDic();
}

// std::abs has no int result for the lowest int: -2147483648 is therefore widened first and gives
// 2147483648.
Attr Magnitude(int amount) {
    return amount == std::numeric_limits<int>::min() ? Attr(-std::int64_t{amount}) : Attr(std::abs(amount));
}

// An error described in the response body goes before the plain HTTP one. The latter gets the
// status as its code, which HandleResponse compares with the code of a lost session.
Error ErrorOf(const HttpResponse& response) {
    if (!response.HasError()) {
        return response.GetError();
    }
    const auto fromBackend = Attributes::AttrUtils::GetError(response.TryParseJson());
    if (!Error::IsNullOrEmpty(fromBackend)) {
        return *fromBackend;
    }
    Error error = response.GetError();
    error.SetCode(response.StatusCode());
    return error;
}

} // namespace

OrvaneEventTracker::OrvaneEventTracker(std::shared_ptr<Utils::IUpdateScheduler> scheduler, bool autoStart)
    : m_scheduler(std::move(scheduler)) {
    if (autoStart) {
        OrvaneEventTracker::Start();
    }
}

// Without a scheduler m_running stays false, so each call resets the sync state again. The start
// event is still tracked just once, since neither Stop nor Reset clears its flag.
void OrvaneEventTracker::Start() {
    if (m_running) {
        return;
    }
    m_sync = {.ChangedAt = DeviceSeconds(), .LastSentAt = DeviceSeconds()};
    m_sending = false;
    m_sendPending = false;
    if (m_scheduler) {
        m_scheduler->Add(this, static_cast<float>(SendInterval));
        m_running = true;
    }
    if (!std::exchange(m_gameStartTracked, true)) {
        TrackSystemEvent(EventNameGameStart);
    }
}

// Ends the periodic sends but leaves pending events and a running send alone; the answer to that
// send is still handled.
void OrvaneEventTracker::Stop() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_running = false;
}

// Restarts the numbering. Pending events lose their numbers and get new ones from TakeEvents,
// while the events themselves are kept.
void OrvaneEventTracker::Reset() {
    m_nextEventNum = StartEventNum;
    for (const auto& event : m_pendingEvents) {
        event->Num = Event::NoNum;
    }
    const auto batch = std::exchange(m_authorizedBatch, nullptr);
    if (batch && batch->done) {
        if (batch->connection) {
            batch->connection->Release();
        }
        // Cleared before Finish, which may end the send and would otherwise start the next one at
        // once. A late response finds `done` empty and is ignored.
        m_sendPending = false;
        batch->Finish();
    }
}

void OrvaneEventTracker::Dispose() {
    Stop();
    Reset();
    SetAppEvents(nullptr);
    // These events are dropped without a call to their delegates.
    m_pendingEvents.clear();
    // These track through this one in turn.
    LoginData = nullptr;
    HttpClient = nullptr;
    CommandQueue = nullptr;
}

void OrvaneEventTracker::TrackSystemEvent(const std::string& name, AttrDic data, Base::ErrorDelegate delivered) {
    DataSetup.Raise(data);
    if (m_pendingEvents.size() >= MaxPendingEvents) {
        // The oldest event is removed before its callback runs, because the callback may track an
        // event itself and change the list. If it was in flight, HandleResponse no longer finds it
        // and does not report it a second time.
        const auto oldest = m_pendingEvents.front();
        m_pendingEvents.erase(m_pendingEvents.begin());
        if (oldest->ResponseDelegate) {
            Guarded([&] { oldest->ResponseDelegate(Error(NotSentMessage)); });
        }
    }
    m_pendingEvents.push_back(std::make_shared<Event>(name, data, std::move(delivered)));
}

void OrvaneEventTracker::TrackUrgentSystemEvent(const std::string& name, AttrDic data, Base::ErrorDelegate delivered) {
    // The qualified call makes sure that the event ends up last in m_pendingEvents, as the next
    // line expects, whatever a derived class overrides.
    OrvaneEventTracker::TrackSystemEvent(name, data, std::move(delivered));
    // With no retries left, the first answer settles the event, even a recoverable error. If a
    // send is already running, the event goes with the one that follows.
    m_pendingEvents.back()->Retries = 0;
    Send();
}

void OrvaneEventTracker::TrackEvent(const std::string& name, AttrDic data, Base::ErrorDelegate delivered) {
    if (BreadcrumbManager) {
        BreadcrumbManager->Log(name);
    }
    if (!CommandQueue || !IsAuthorized(name)) {
        return TrackSystemEvent(name, data, std::move(delivered));
    }
    // Raised just on this path, since TrackSystemEvent raises it for the other. The device block
    // is added here because a queued event travels without the common block of a batch.
    DataSetup.Raise(data);
    AddDeviceBlock(data);
    ServerSync::CommandFinished finished;
    if (delivered) {
        finished = [delivered = std::move(delivered)](const Attr&, const Error& error) { delivered(error); };
    }
    MakeRoomInQueue();
    const auto command = std::make_shared<ServerSync::EventCommand>(name, data);
    m_queuedEvents.push_back(command);
    CommandQueue->Add(command, std::move(finished));
}

// Keeps queued events within MaxPendingEvents by giving up the oldest one that can still be
// removed. If none can, the new event is queued all the same.
void OrvaneEventTracker::MakeRoomInQueue() {
    if (m_queuedEvents.size() < MaxPendingEvents) {
        return;
    }
    // The queue lets go of an event once it is answered, or when it is reset.
    std::erase_if(m_queuedEvents, [](const auto& queued) { return queued.expired(); });
    if (m_queuedEvents.size() < MaxPendingEvents) {
        return;
    }
    // The oldest that still waits in the queue's open packet; those already sent wait for their answer.
    for (auto queued = m_queuedEvents.begin(); queued != m_queuedEvents.end(); ++queued) {
        std::vector<ServerSync::CommandFinished> finished;
        const auto command = queued->lock();
        // The predicate copies the callbacks of the removed entry, so that they can be told below
        // that the event was not sent.
        const int removed = CommandQueue->Remove([&](const ServerSync::PackedCommand& entry) {
            if (entry.Command != command) {
                return false;
            }
            finished = entry.Finished;
            return true;
        });
        if (removed > 0) {
            // Erased before the callbacks run, as they may track events and change this list. The
            // erase invalidates the iterator, so the loop must end here.
            m_queuedEvents.erase(queued);
            for (const auto& callback : finished) {
                Guarded([&] { callback(Attr(), Error(NotSentMessage)); });
            }
            return;
        }
    }
}

void OrvaneEventTracker::TrackFunnel(const FunnelOperation& operation) {
    // Cloned so that the caller's AdditionalData does not receive the funnel entry.
    AttrDic data = operation.AdditionalData.Clone();
    data.Set("funnel",
             AttrDic{{"step", operation.Step}, {"type", operation.Type}, {"auto_completed", operation.AutoCompleted}});
    operation.System ? TrackSystemEvent(EventNameFunnel, data) : TrackEvent(EventNameFunnel, data);
}

void OrvaneEventTracker::TrackLevelUp(int level, AttrDic data) {
    // Replaces a "game" entry that the data already has.
    data.Set("game", AttrDic{{"basic", AttrDic{{"level", level}}}});
    TrackEvent(EventNameLevel, data);
}

// Amounts are sent without a sign, and the event's name tells spending from earning; zero counts
// as earning. An amount of 30 with a potential of 50 and a lost excess gives 30, 50 and a
// lost_amount of 20.
void OrvaneEventTracker::TrackResource(const ResourceOperation& operation) {
    const AttrDic data = operation.AdditionalData.Clone();
    AttrDic details = Section(data, "operation");
    details.Set("category", operation.Category);
    details.Set("subcategory", operation.Subcategory);
    details.Set("amount", Magnitude(operation.Amount));
    details.Set("potential_amount", Magnitude(operation.PotentialAmount.value_or(operation.Amount)));
    details.Set("lost_amount", Magnitude(operation.LostAmount()));
    details.Set("type", operation.ResourceName);
    Section(data, "item").Set("reference", operation.ItemId);
    TrackEvent(operation.Amount < 0 ? fmt::format(EventNameResourceSpending, operation.ResourceName)
                                    : fmt::format(EventNameResourceEarning, operation.ResourceName),
               data);
}

// A name is authorized if it matches none of the UnauthorizedEvents patterns, so an empty list
// authorizes all. Results are remembered by name and dropped once the patterns differ from those
// they were computed with.
bool OrvaneEventTracker::IsAuthorized(std::string_view name) const {
    if (m_authorizedNamesPatterns != UnauthorizedEvents) {
        m_authorizedNames.clear();
        m_authorizedNamesPatterns = UnauthorizedEvents;
    }
    if (const auto known = m_authorizedNames.find(name); known != m_authorizedNames.end()) {
        return known->second;
    }
    const bool authorized = std::ranges::none_of(
        UnauthorizedEvents, [&](const auto& pattern) { return Utils::StringUtils::GlobMatch(pattern, name); });
    m_authorizedNames.emplace(name, authorized);
    return authorized;
}

std::string OrvaneEventTracker::SessionId() const {
    return LoginData ? LoginData->SessionId() : "";
}

void OrvaneEventTracker::AddDeviceBlock(AttrDic data) const {
    if (!DeviceInfo) {
        return;
    }
    const AttrDic mobile{{"uid", DeviceInfo->Uid()},
                         {"device", DeviceInfo->String()},
                         {"language", DeviceInfo->AppInfo().Language()},
                         {"country", DeviceInfo->AppInfo().Country()},
                         {"adid", DeviceInfo->AdvertisingId()},
                         {"adid_enabled", DeviceInfo->AdvertisingIdEnabled()},
                         {"os", DeviceInfo->PlatformVersion()}};
    // Other entries of "client" are kept; just "mobile" is replaced.
    Section(data, "client").Set("mobile", mobile);
}

bool OrvaneEventTracker::Send() {
    if (m_sending) {
        // The running send has already picked its events, so another is noted to follow it and
        // pick up newer ones.
        m_sendPending = true;
        return false;
    }
    m_sending = true;
    // The number ties this callback to its own send. Start clears m_sending, so a newer send may
    // be running when an old one ends, and the old one must not mark it as finished.
    Utils::StepCallbackBuilder passes([this, send = ++m_sendCount] {
        if (send == m_sendCount) {
            EndSend();
        }
    });
    SendPass(/*authorized=*/false, passes.Add());
    SendPass(/*authorized=*/true, passes.Add());
    // Called after both passes are added, since the first may finish at once and must not end the
    // send alone.
    passes.Ready();
    return true;
}

void OrvaneEventTracker::EndSend() {
    // Cleared first, or the Send below would merely note itself as pending again.
    m_sending = false;
    if (std::exchange(m_sendPending, false)) {
        Send();
    }
}

void OrvaneEventTracker::Batch::Finish() {
    connection = nullptr;
    // Emptying `done` before the call makes a second Finish harmless and marks the batch as over
    // while the next send may already be starting.
    if (const auto finished = std::exchange(done, nullptr)) {
        finished();
    }
}

void OrvaneEventTracker::SendPass(bool authorized, std::function<void()> done) {
    const auto batch = std::make_shared<Batch>(TakeEvents(authorized), SessionId(), nullptr, std::move(done));
    // A local copy keeps the client alive during Send, even if a callback clears HttpClient.
    const auto client = HttpClient;
    // A pass that cannot post ends at once, and its events stay pending. DeviceInfo is required by
    // CommonBlock, and the authorized pass needs a session.
    if (batch->events.empty() || !client || !DeviceInfo || (authorized && batch->sessionId.empty())) {
        return batch->Finish();
    }
    m_authorizedBatch = authorized ? batch : nullptr;
    m_sync.LastSentAt = DeviceSeconds();
    const auto onResponse = Support::Weakly(this, [this, batch](const HttpResponse& response) {
        if (batch->done) {
            HandleResponse(*batch, response);
            batch->Finish();
        }
    });
    const bool sent = Guarded([&] {
        const auto path = authorized ? TrackingAuthorizedUri : TrackingUnautorizedUri;
        const auto connection = client->Send(BuildRequest(*batch, path), onResponse);
        // If the answer came within Send, the batch is already over. Reset checks `done` first and
        // so does not use this pointer.
        batch->connection = connection.get();
    });
    if (!sent) {
        // The events stay pending for a later send, and the sync state is left as it was.
        batch->Finish();
    }
}

// The events are shared with m_pendingEvents and not moved out of it, so they survive a failed
// post.
std::vector<std::shared_ptr<Event>> OrvaneEventTracker::TakeEvents(bool authorized) {
    std::vector<std::shared_ptr<Event>> taken;
    for (const auto& event : m_pendingEvents) {
        if (IsAuthorized(event->Name) != authorized) {
            continue;
        }
        if (authorized && event->Num == Event::NoNum) {
            // A number is given once and kept on a retry: if events 5 and 6 fail, they go out
            // again as 5 and 6, and a newer one becomes 7.
            event->Num = m_nextEventNum++;
        }
        event->OnStart();
        taken.push_back(event);
    }
    return taken;
}

AttrDic OrvaneEventTracker::CommonBlock() const {
    const Hardware::IAppInfo& app = DeviceInfo->AppInfo();
    // A short version "1.2" and a version "345" give "1.2-345".
    const AttrDic common{{"plat", DeviceInfo->Platform()},
                         {"ver", app.ShortVersion() + "-" + app.Version()},
                         {"ts", TimeUtils::Timestamp()},
                         {"dts", TimeUtils::SecondsOffset()}};
    AddDeviceBlock(common);
    return common;
}

HttpRequest OrvaneEventTracker::BuildRequest(const Batch& batch, std::string_view path) {
    Attributes::AttrList events;
    for (const auto& event : batch.events) {
        events.Add(event->ToAttr());
    }
    const AttrDic body{{"common", CommonBlock()}, {"events", events}};

    HttpRequest request;
    try {
        if (LoginData) {
            LoginData->SetupHttpRequest(request, path);
        }
    } catch (const std::exception& exception) {
        // A failure in the login setup is reported, but the request is still built and posted.
        ReportError(EventTrackerErrorType::Exception, Error(exception.what()));
    }
    request.SetBody(Attributes::JsonAttrSerializer().SerializeString(body));
    // A timeout set by LoginData is kept. Otherwise the larger of the configured and the adapted
    // one applies.
    if (request.Timeout() == 0) {
        request.SetTimeout(std::max(Timeout, m_sync.Timeout));
    }
    request.AddHeader(HttpRequest::ContentTypeHeader, HttpRequest::ContentTypeJson);
    request.SetCompressBody(true);
    return request;
}

void OrvaneEventTracker::HandleResponse(const Batch& batch, const HttpResponse& response) {
    // An error that is not recoverable counts as synced too: the backend has answered, and the
    // events are settled with that error instead of being sent again.
    const bool synced = !response.HasRecoverableError();
    CheckSync(synced);
    const Error error = ErrorOf(response);
    for (const auto& event : batch.events) {
        const bool isSettled = synced || !event->CanRetry();
        // An event that is no longer pending, such as one pushed out by newer ones, is skipped
        // because its delegate has already been called.
        if (isSettled && std::erase(m_pendingEvents, event) > 0 && event->ResponseDelegate) {
            Guarded([&] { event->ResponseDelegate(error); });
        }
    }
    if (!synced || !error.HasError()) {
        return;
    }
    if (error.Code() != SessionLostErrorStatusCode) {
        ReportError(EventTrackerErrorType::HttpResponse, error);
    } else if (batch.sessionId == SessionId()) {
        ReportError(EventTrackerErrorType::SessionLost, error);
    }
}

void OrvaneEventTracker::CheckSync(bool synced) {
    const std::int64_t now = DeviceSeconds();
    // Start resets m_sync without giving it a timeout, so the configured one is applied as a lower
    // bound before it is adapted.
    m_sync.Timeout = std::max(Timeout, m_sync.Timeout);
    m_sync.AdaptTimeout(synced, now, Timeout, BackoffMultiplier);
    if (m_sync.SetSynced(synced, now)) {
        Guarded([&] { SyncChange.Raise(); });
    }
    if (m_sync.IsOutOfSyncLongerThan(MaxOutOfSyncInterval, now)) {
        ReportError(EventTrackerErrorType::OutOfSync, ServerSync::SyncState::OutOfSyncError());
    }
}

void OrvaneEventTracker::ReportError(EventTrackerErrorType type, const Error& error) {
    Guarded([&] { GeneralError.Raise(type, error); });
}

void OrvaneEventTracker::SetAppEvents(AppEvents::IAppEvents* events) {
    // Drops the earlier subscriptions, so a second call does not track events twice, and null just
    // unsubscribes.
    m_appEventHandlers.clear();
    if (events == nullptr) {
        return;
    }
    const auto on = [this](Utils::PriorityAction& action, int priority, std::function<void()> handler) {
        m_appEventHandlers.push_back(action.Subscribe(priority, std::move(handler)));
    };
    on(events->WillGoBackground(), 0, [this] { TrackSystemEvent(EventNameGameBackground); });
    // The lower priority places the send after the tracking above, so that the background event is
    // part of it. The restart handlers are ordered in the same way.
    on(events->WillGoBackground(), -100, [this] { Send(); });
    on(events->GameWasLoaded(), 0, [this] { OnGameWasLoaded(); });
    on(events->GameWillRestart(), 0, [this] { TrackSystemEvent(EventNameGameRestart); });
    on(events->GameWillRestart(), -100, [this] { OnGameWillRestart(); });
    m_appEventHandlers.push_back(
        events->OpenedFromSource().Subscribe(std::bind_front(&OrvaneEventTracker::OnOpenedFromSource, this)));
}

void OrvaneEventTracker::OnOpenedFromSource(const AppEvents::AppSource& source) {
    // A launch link may carry the player's tokens.
    AttrDic origin;
    if (source.IsCustomScheme() && !source.IsOpenFromIcon()) {
        // The added "?" makes RedactUrl treat the text as a query, and substr takes it off again.
        origin = {{"source", source.Scheme()}, {"detail", Network::RedactUrl("?" + source.Query()).substr(1)}};
    } else {
        origin = {{"source", source.Empty() ? "app" : "url"}, {"detail", Network::RedactUrl(source.ToString())}};
    }
    TrackSystemEvent(EventNameGameOpen, {{"origin", origin}});
}

void OrvaneEventTracker::OnGameWasLoaded() {
    // Does nothing while running. After a restart it resumes the periodic sends, and on a first
    // start it tracks the start event ahead of the loaded one.
    Start();
    if (!std::exchange(m_gameLoadedTracked, true)) {
        TrackSystemEvent(EventNameGameLoaded);
    }
}

void OrvaneEventTracker::OnGameWillRestart() {
    if (m_running) {
        // Send comes first because it numbers the pending events, and Reset then clears those
        // numbers for the next run.
        Send();
        Stop();
        Reset();
    }
}

} // namespace Orvane::ServerEvents
