#pragma once

#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/commands/SyncState.h"
#include "framework/backend/crash/IBreadcrumbManager.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/backend/tracking/Event.h"
#include "framework/backend/tracking/IEventTracker.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/http/IHttpClient.h"

#include <array>
#include <deque>
#include <map>

namespace Orvane::ServerEvents {

/// Sends ordinary events as commands, and all others in batches of its own: numbered ones that need a session, and
/// "unauthorized" ones that do not. What a callback throws is logged, and the tracker goes on.
class OrvaneEventTracker : public IEventTracker, public Utils::IUpdateable {
public:
    static constexpr std::string_view TrackingAuthorizedUri = "track";
    static constexpr std::string_view TrackingUnautorizedUri = "unauthorized/track";
    static constexpr const char* EventNameFunnel = "game.funnel";
    static constexpr const char* EventNameLevel = "game.level_up";
    static constexpr const char* EventNameGameStart = "game.start";
    static constexpr const char* EventNameGameOpen = "game.open";
    static constexpr const char* EventNameGameLoading = "game.loading";
    static constexpr const char* EventNameGameLoaded = "game.loaded";
    static constexpr const char* EventNameGameBackground = "game.background";
    static constexpr const char* EventNameGameRestart = "game.restart";
    static constexpr std::string_view EventNameResourceEarning = "economy.{0}_earning";
    static constexpr std::string_view EventNameResourceSpending = "economy.{0}_spending";
    static constexpr std::array DefaultUnauthorizedEvents{
        EventNameGameStart,   EventNameGameOpen, EventNameGameBackground, EventNameGameLoading, EventNameGameLoaded,
        EventNameGameRestart, "errors.*"};
    static constexpr int SessionLostErrorStatusCode = 482;
    static constexpr int StartEventNum = 1;
    static constexpr int DefaultSendInterval = 5;
    static constexpr float DefaultTimeout = 30;
    static constexpr float DefaultBackoffMultiplier = 1.1f;
    static constexpr int DefaultMaxOutOfSyncInterval = 0;
    /// Events that wait, as they do for as long as there is no session, are at most this many on each way out (sent
    /// directly, or in the command queue's open packet); the oldest gives way to a new one, and its callback hears
    /// `NotSentMessage`. Each holds its data and the device's.
    static constexpr std::size_t MaxPendingEvents = 1000;
    static constexpr const char* NotSentMessage = "Too many events waiting to be sent.";

    OrvaneEventTracker(std::shared_ptr<Utils::IUpdateScheduler> scheduler, bool autoStart);

    /// In seconds. `Start` reads it.
    int SendInterval = DefaultSendInterval;
    /// For requests to which the login gives none. It grows by the multiplier with each send that fails.
    float Timeout = DefaultTimeout;
    float BackoffMultiplier = DefaultBackoffMultiplier;
    /// The seconds out of sync after which that is an error; 0 for never.
    int MaxOutOfSyncInterval = DefaultMaxOutOfSyncInterval;
    /// Patterns of names, in which "*" stands for anything.
    std::vector<std::string> UnauthorizedEvents{DefaultUnauthorizedEvents.begin(), DefaultUnauthorizedEvents.end()};

    std::shared_ptr<Login::ILoginData> LoginData;
    /// Events wait until these two are set.
    std::shared_ptr<Network::IHttpClient> HttpClient;
    std::shared_ptr<Hardware::IDeviceInfo> DeviceInfo;
    std::shared_ptr<ServerSync::ICommandQueue> CommandQueue;
    std::shared_ptr<Crash::IBreadcrumbManager> BreadcrumbManager;

    Support::Event<> SyncChange;

    /// Tracks the life of the application, and sends before it goes to the background or restarts.
    void SetAppEvents(AppEvents::IAppEvents* events);

    void Start() override;
    void Stop() override;
    void Reset() override;
    bool Send() override;

    void TrackSystemEvent(const std::string& name, Attributes::AttrDic data = {},
                          Base::ErrorDelegate delivered = {}) override;
    void TrackUrgentSystemEvent(const std::string& name, Attributes::AttrDic data = {},
                                Base::ErrorDelegate delivered = {}) override;
    void TrackEvent(const std::string& name, Attributes::AttrDic data = {},
                    Base::ErrorDelegate delivered = {}) override;
    void TrackFunnel(const FunnelOperation& operation) override;
    void TrackLevelUp(int level, Attributes::AttrDic data = {}) override;
    void TrackResource(const ResourceOperation& operation) override;

    void Update() override { Send(); }
    void Dispose() override;

private:
    /// The events of one request.
    struct Batch {
        std::vector<std::shared_ptr<Event>> events;
        std::string sessionId;
        Support::Ref<Network::IHttpConnection> connection;
        /// Empty once the batch is answered or given up.
        std::function<void()> done;

        void Finish();
    };

    [[nodiscard]] bool IsAuthorized(std::string_view name) const;
    [[nodiscard]] std::string SessionId() const;
    void AddDeviceBlock(Attributes::AttrDic data) const;
    /// Withdraws the oldest event that still waits in the command queue, once `MaxPendingEvents` do.
    void MakeRoomInQueue();

    void EndSend();
    void SendPass(bool authorized, std::function<void()> done);
    [[nodiscard]] std::vector<std::shared_ptr<Event>> TakeEvents(bool authorized);
    [[nodiscard]] Attributes::AttrDic CommonBlock() const;
    [[nodiscard]] Network::HttpRequest BuildRequest(const Batch& batch, std::string_view path);
    void HandleResponse(const Batch& batch, const Network::HttpResponse& response);
    void CheckSync(bool synced);
    void ReportError(EventTrackerErrorType type, const Base::Error& error);

    void OnOpenedFromSource(const AppEvents::AppSource& source);
    void OnGameWasLoaded();
    void OnGameWillRestart();

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::vector<Support::Subscription> m_appEventHandlers;
    std::vector<std::shared_ptr<Event>> m_pendingEvents;
    /// The events given to the command queue, oldest first, for as long as it holds them.
    std::deque<std::weak_ptr<ServerSync::Command>> m_queuedEvents;
    std::shared_ptr<Batch> m_authorizedBatch;
    ServerSync::SyncState m_sync;
    int m_nextEventNum = StartEventNum;
    /// Tells the running send from one that `Start` has disowned.
    int m_sendCount = 0;
    bool m_running = false;
    bool m_sending = false;
    bool m_sendPending = false;
    /// What `IsAuthorized` answered for each name, while the patterns stay the ones it answered for. Every send asks
    /// again for every pending event, and those pile up while there is no session.
    mutable std::map<std::string, bool, std::less<>> m_authorizedNames;
    mutable std::vector<std::string> m_authorizedNamesPatterns;
    bool m_gameStartTracked = false;
    bool m_gameLoadedTracked = false;
};

/// Tracks nothing, and never calls back.
class EmptyEventTracker : public IEventTracker {
public:
    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    bool Send() override { return true; }
    void TrackSystemEvent(const std::string&, Attributes::AttrDic, Base::ErrorDelegate) override {}
    void TrackUrgentSystemEvent(const std::string&, Attributes::AttrDic, Base::ErrorDelegate) override {}
    void TrackEvent(const std::string&, Attributes::AttrDic, Base::ErrorDelegate) override {}
    void TrackFunnel(const FunnelOperation&) override {}
    void TrackLevelUp(int, Attributes::AttrDic) override {}
    void TrackResource(const ResourceOperation&) override {}
    void TrackGameLoaded() {}
    void Dispose() override {}
};

} // namespace Orvane::ServerEvents
