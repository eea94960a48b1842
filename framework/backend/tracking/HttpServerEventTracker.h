#pragma once

#include "framework/backend/tracking/Event.h"
#include "framework/backend/tracking/IServerEventTracker.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/http/IHttpClient.h"

namespace Orvane::Network::ServerEvents {

/// Posts a match server's metrics, tracks and logs to a collector in batches. A failed post waits for the next.
class HttpServerEventTracker : public Utils::IUpdateable {
public:
    using Event = Orvane::ServerEvents::Event;

    static constexpr std::string_view MetricUri = "rtmp/metrics";
    static constexpr std::string_view TrackUri = "rtmp/tracks";
    static constexpr std::string_view LogUri = "rtmp/logs";
    static constexpr int DefaultSendInterval = 10;

    /// Without a scheduler, the owner calls `Update`.
    HttpServerEventTracker(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::shared_ptr<IHttpClient> httpClient)
        : m_updateScheduler(std::move(scheduler)), m_httpClient(std::move(httpClient)) {}

    /// Asked for the collector's address at each post.
    std::function<std::string()> GetBaseUrlCallback;
    /// Added to every metric and log, unless it is empty.
    std::string Environment;
    std::string Platform;
    /// In seconds. `Start` reads it.
    int SendInterval = DefaultSendInterval;
    /// Listeners fill the common block of a post of tracks.
    Support::Event<Attributes::AttrDic> UpdateCommonTrackData;

    void Start();
    void Update() override;

    void SendMetric(Metric metric) { m_metrics.waiting.push_back(std::move(metric)); }
    void SendTrack(Event event) { m_events.waiting.push_back(std::move(event)); }
    void SendTrack(const std::string& eventName, const Attributes::AttrDic& data = {},
                   Base::ErrorDelegate response = {}) {
        SendTrack(Event(eventName, data, std::move(response)));
    }
    /// An immediate one goes at once, or as soon as the logs in flight are answered.
    void SendLog(Log log, bool immediate = false);

    /// Whether anything waits or is in flight.
    [[nodiscard]] bool HasPendingData() const { return !m_metrics.IsIdle() || !m_events.IsIdle() || !m_logs.IsIdle(); }

private:
    /// The items of one kind. Each post owns those that it carries.
    template <class Item>
    struct Outbox {
        std::vector<Item> waiting;
        int postsInFlight = 0;

        [[nodiscard]] bool IsIdle() const { return waiting.empty() && postsInFlight == 0; }
    };

    void PostMetrics();
    void PostTracks();
    void PostLogs();
    template <class Item>
    void Post(Outbox<Item>& outbox, std::string_view path, const Attributes::AttrDic& body,
              std::function<void()> answered = {});
    [[nodiscard]] HttpRequest SetupRequest(std::string_view path, const Attributes::AttrDic& body) const;

    std::shared_ptr<Utils::IUpdateScheduler> m_updateScheduler;
    std::shared_ptr<IHttpClient> m_httpClient;
    Outbox<Metric> m_metrics;
    Outbox<Event> m_events;
    Outbox<Log> m_logs;
    bool m_sendLogsAgain = false;
};

} // namespace Orvane::Network::ServerEvents
