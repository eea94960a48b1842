/*
 * Wraps another HTTP client and sums the size, speed and times of its responses by URL and status
 * code. Send notes the start time, forwards the request and wraps the callback; when the response
 * arrives, NewTrace adds it to m_data, where each URL has a Stats and each status code in it a
 * Data.
 */
#include "framework/backend/performance/QualityStatsHttpClient.h"

#include "host/Clock.h"
#include "support/Format.h"

namespace Orvane::QualityStats {
namespace {

// Serves both levels: the client passes its Stats by URL, and Stats::ToString passes its Data by
// status code, so the texts nest.
std::string TableToString(const auto& table) {
    std::string text;
    for (const auto& [key, value] : table) {
        text += Support::Format("[Request: key={0}, Value={1}]", key, value.ToString());
    }
    return text;
}

} // namespace

void QualityStatsHttpClient::Data::Add(const Data& other) {
    Amount += other.Amount;
    SumSize += other.SumSize;
    SumSpeed += other.SumSpeed;
    SumTimes += other.SumTimes;
    SumWaitTimes += other.SumWaitTimes;
    SumConnectionTimes += other.SumConnectionTimes;
    SumTransferTimes += other.SumTransferTimes;
}

std::string QualityStatsHttpClient::Data::ToString() const {
    return Support::Format("[Data: Amount={0}, SumSize={1}, SumSpeed={2}, SumTimes={3}, SumWaitTimes={4}, "
                           "SumConnectionTimes={5}, SumTransferTimes={6}]",
                           Amount, SumSize, SumSpeed, SumTimes, SumWaitTimes, SumConnectionTimes, SumTransferTimes);
}

// Keeps the URL's totals in step with the sums by code. The index creates the entry when a code
// comes up for the first time.
void QualityStatsHttpClient::Stats::Add(int statusCode, const Data& data) {
    DataDownloaded += data.SumSize;
    SumDownloadSpeed += data.SumSpeed;
    Requests[statusCode].Add(data);
}

std::string QualityStatsHttpClient::Stats::ToString() const {
    return Support::Format("[Stats: DataDownloaded={0}, SumDownloadSpeed={1}, Requests={2}]", DataDownloaded,
                           SumDownloadSpeed, TableToString(Requests));
}

QualityStatsHttpClient::QualityStatsHttpClient(std::shared_ptr<IHttpClient> client) : m_client(std::move(client)) {
    if (!m_client) {
        throw Support::ArgumentNullException("_client cannot be null or empty!");
    }
}

std::string QualityStatsHttpClient::ToString() const {
    return TableToString(m_data);
}

std::shared_ptr<Network::IHttpConnection> QualityStatsHttpClient::Send(Network::HttpRequest request,
                                                                       Network::HttpResponseDelegate callback) {
    // The handlers come first, so that the URL read below is the one they leave in the request.
    m_requestSetup.Raise(request);
    // Not the corrected clock, which the very responses that are measured may move.
    const double start = Host::GetClock().RealTime();
    // The URL is captured here because the request is moved away in the call below.
    const auto trace =
        Support::Weakly(this, [this, start, url = request.RedactedUrl()](const Network::HttpResponse& response) {
            NewTrace(url, Host::GetClock().RealTime() - start, response);
        });
    return m_client->Send(std::move(request),
                          [trace, callback = std::move(callback)](const Network::HttpResponse& response) {
                              // Counted before the callback, so that the sums include this
                              // response when the caller's code runs.
                              trace(response);
                              if (callback) {
                                  callback(response);
                              }
                          });
}

// One response becomes a Data with an Amount of 1. The wait is what the response's own duration
// does not cover: 2.0 s since Send with a Duration of 1.5 leaves 0.5. An empty URL is not counted.
void QualityStatsHttpClient::NewTrace(const std::string& url, double elapsed, const Network::HttpResponse& response) {
    if (!url.empty()) {
        m_data[url].Add(response.StatusCode(), {
                                                   .Amount = 1,
                                                   .SumSize = response.DownloadSize * kByteConverter,
                                                   .SumSpeed = response.DownloadSpeed * kByteConverter,
                                                   .SumTimes = response.Duration(),
                                                   .SumWaitTimes = elapsed - response.Duration(),
                                                   .SumConnectionTimes = response.ConnectionDuration,
                                                   .SumTransferTimes = response.TransferDuration,
                                               });
    }
}

} // namespace Orvane::QualityStats
