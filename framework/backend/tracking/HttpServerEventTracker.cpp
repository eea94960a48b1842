/*
 * Collects metrics, tracks and logs in one outbox per kind and posts what waits as a JSON batch at
 * each Update. Post moves the waiting items into the response handler, which reports them as
 * delivered or puts them back for a later batch. Metrics and tracks may have several posts in
 * flight, logs just one.
 */
#include "framework/backend/tracking/HttpServerEventTracker.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/http/Url.h"
#include "host/Console.h"

#include <utility>

namespace Orvane::Network::ServerEvents {

using Attributes::AttrDic;
using Attributes::AttrList;

void HttpServerEventTracker::Start() {
    if (m_updateScheduler) {
        m_updateScheduler->Add(this, static_cast<float>(SendInterval));
    }
}

void HttpServerEventTracker::Update() {
    PostMetrics();
    PostTracks();
    PostLogs();
}

void HttpServerEventTracker::SendLog(Log log, bool immediate) {
    m_logs.waiting.push_back(std::move(log));
    if (immediate) {
        // With a post in flight, PostLogs returns at once. The flag then makes the answer to that
        // post trigger the next one, instead of leaving this log to the next Update.
        m_sendLogsAgain = m_logs.postsInFlight > 0;
        PostLogs();
    }
}

void HttpServerEventTracker::PostMetrics() {
    if (m_metrics.waiting.empty()) {
        return;
    }
    AttrDic body;
    for (const Metric& metric : m_metrics.waiting) {
        const AttrDic written = metric.ToAttr();
        // The tag goes into the attributes and not into the metric's Tags, so a metric that is
        // posted again does not collect it twice.
        if (!Environment.empty()) {
            written[Metric::AttrKeyTags].AsList().Add("environment:" + Environment);
        }
        // Metrics are grouped by type: two timings and a counter give a "timings" list of two and
        // a "counters" list of one.
        const std::string key = ToApiKey(metric.MetricType);
        AttrList group = body[key].AsList();
        group.Add(written);
        body.Set(key, group);
    }
    Post(m_metrics, MetricUri, body);
}

void HttpServerEventTracker::PostTracks() {
    if (m_events.waiting.empty()) {
        return;
    }
    AttrDic common;
    UpdateCommonTrackData.Raise(common);
    common.Set("plat", Platform);
    AttrList events;
    for (const Event& event : m_events.waiting) {
        events.Add(event.ToAttr());
    }
    Post(m_events, TrackUri, {{"common", common}, {"events", events}});
}

void HttpServerEventTracker::PostLogs() {
    if (m_logs.waiting.empty() || m_logs.postsInFlight > 0) {
        return;
    }
    AttrList logs;
    for (Log& log : m_logs.waiting) {
        if (!Environment.empty()) {
            // Setting the same key again on a repeated post just overwrites it.
            log.Context.Set("environment", Environment);
        }
        logs.Add(log.ToAttr());
    }
    Post(m_logs, LogUri, {{"logs", logs}}, [this] {
        if (std::exchange(m_sendLogsAgain, false)) {
            PostLogs();
        }
    });
}

template <class Item>
void HttpServerEventTracker::Post(Outbox<Item>& outbox, std::string_view path, const AttrDic& body,
                                  std::function<void()> answered) {
    // The request is built before the outbox is emptied, so the items still wait if this throws.
    HttpRequest request = SetupRequest(path, body);
    // The handler refers to an outbox inside this tracker, which is why it is passed on through
    // Weakly. Failed items go behind those added in the meantime, so the order can change.
    auto onResponse = [&outbox, items = std::exchange(outbox.waiting, {}), answered](const HttpResponse& response) {
        for (const Item& item : items) {
            if (response.HasError()) {
                outbox.waiting.push_back(item);
            } else if (item.ResponseDelegate) {
                Host::LogExceptions("HttpServerEventTracker", [&] { item.ResponseDelegate(response.GetError()); });
            }
        }
        // Must come before `answered`, because PostLogs does nothing while a post of logs counts
        // as in flight.
        --outbox.postsInFlight;
        if (answered) {
            answered();
        }
    };
    // Counted before Send, in case the answer arrives within that call.
    ++outbox.postsInFlight;
    m_httpClient->Send(std::move(request), Support::Weakly(this, std::move(onResponse)));
}

HttpRequest HttpServerEventTracker::SetupRequest(std::string_view path, const AttrDic& body) const {
    HttpRequest request;
    request.SetMethod(HttpRequest::MethodType::POST);
    // GetBaseUrlCallback must be set by now, as calling an empty std::function throws.
    const std::string url = Utils::StringUtils::CombineUri(GetBaseUrlCallback(), path);
    if (UrlParts(url).IsAbsolute()) {
        request.SetUrl(url);
    }
    request.SetBody(Attributes::JsonAttrSerializer().SerializeString(body));
    return request;
}

} // namespace Orvane::Network::ServerEvents
