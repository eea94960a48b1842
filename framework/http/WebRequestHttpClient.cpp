/*
 * Runs web requests over `Curl` in two ways. The queued connection is a coroutine that polls its
 * transfer once a step and turns the way it ended into a response. The immediate client polls in a
 * loop inside `Send` and throws when no complete answer comes. Both measure the wait for the
 * answer with `ResponseWatch`, because the transfer itself is not told of that limit.
 */
#include "framework/http/WebRequestHttpClient.h"

#include <chrono>

namespace Orvane::Network {
namespace {

constexpr const char* kAborted = "The request was aborted.";
constexpr const char* kTimedOut = "The operation has timed out.";

/// Watches how long a server takes to begin its answer.
class ResponseWatch {
public:
    // The clock starts here, so a watch is made just before its transfer begins. A `Timeout` of 0
    // falls back on `ReadWriteTimeout`.
    explicit ResponseWatch(const WebRequest& request)
        : m_deadline(Clock::now() +
                     std::chrono::milliseconds(request.Timeout != 0 ? request.Timeout : request.ReadWriteTimeout)) {}

    [[nodiscard]] bool IsResponseTimeOut(const Curl::Connection& transfer) const {
        // A code other than 0 means that the answer has begun, and from then on the deadline no
        // longer counts.
        return transfer.Code() == 0 && Clock::now() >= m_deadline;
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_deadline;
};

/// It has ended by the time that anybody holds it.
struct ImmediateWebRequestHttpConnection : IHttpConnection {
    void Cancel() override {}
    void Release() override {}
};

HttpResponse NoResponse(const std::string& reason) {
    return HttpResponse::Failure(HttpResponse::MinClientUnknownErrorStatusCode, "From callback, " + reason);
}

} // namespace

Support::Coroutine WebRequestHttpConnection::Update() {
    // Cancelled before its turn: `Cancel` has answered already, and a second answer must not
    // follow.
    if (m_aborted) {
        co_return;
    }
    // From here on `Cancel` only sets its flag, and the loop below ends at its next check and
    // gives the one answer.
    m_begun = true;
    const ResponseWatch watch(m_request);
    const auto transfer = m_request.Begin(m_curl, std::move(m_body));
    while (!m_aborted && !transfer->Update() && !watch.IsResponseTimeOut(*transfer)) {
        co_yield {};
    }
    OnResponse(Outcome(*transfer));
}

// Tells the endings apart in order: a complete answer, a body cut off on its way, a time-out, and
// the rest.
HttpResponse WebRequestHttpConnection::Outcome(Curl::Connection& transfer) const {
    const Base::Error failure = transfer.GetError();
    if (transfer.Finished() && !failure.HasError()) {
        return WebRequestUtils::ConvertResponse(transfer);
    }
    const std::string reason = m_aborted ? kAborted : transfer.Finished() ? failure.Msg() : kTimedOut;
    // An unsent body was still going out, and a known code means that the answer was coming in.
    // Past this point, the request has left in full and nothing has come back.
    if (!transfer.HasSentBody() || transfer.Code() != 0) {
        return HttpResponse::Failure(HttpResponse::ConnectionFailedError, reason);
    }
    // Either the watch ended the loop, which leaves the transfer unfinished, or the transfer
    // reported a time-out itself. With the body sent, no code and the deadline passed, the result
    // is a `TimeOutError`.
    const bool timedOut = !m_aborted && (!transfer.Finished() || failure.Code() == HttpResponse::TimeOutError);
    return timedOut ? HttpResponse::Failure(HttpResponse::TimeOutError, reason) : NoResponse(reason);
}

void WebRequestHttpConnection::Cancel() {
    m_aborted = true;
    if (!m_begun) {
        OnResponse(NoResponse(kAborted));
    }
}

WebRequestHttpClient::ConnectionPtr WebRequestHttpClient::CreateConnection(const HttpRequest& request,
                                                                           HttpResponseDelegate callback) {
    return std::make_shared<WebRequestHttpConnection>(m_curl, WebRequestUtils::ConvertRequest(request), request.Body(),
                                                      std::move(callback));
}

std::shared_ptr<IHttpConnection> ImmediateWebRequestHttpClient::Send(HttpRequest request,
                                                                     HttpResponseDelegate callback) {
    m_requestSetup.Raise(request);
    // Zeroed after the event, so that time-outs set by a listener are dropped too.
    // `ConvertRequest` then keeps its defaults of 100 and 300 seconds.
    request.SetTimeout(0);
    request.SetActivityTimeout(0);
    const WebRequest webRequest = WebRequestUtils::ConvertRequest(request);
    const ResponseWatch watch(webRequest);
    const auto transfer = webRequest.Begin(m_curl, request.Body());
    while (!transfer->Update()) {
        if (watch.IsResponseTimeOut(*transfer)) {
            throw Support::IOException(kTimedOut);
        }
        m_curl.Wait();
    }
    // Only a broken transfer throws, and the callback is then not called. An error status from the
    // server reaches the callback as a response.
    if (const Base::Error failure = transfer->GetError(); failure.HasError()) {
        throw Support::IOException("Could not get a response object. " + failure.Msg());
    }
    if (callback) {
        callback(WebRequestUtils::ConvertResponse(*transfer));
    }
    return std::make_shared<ImmediateWebRequestHttpConnection>();
}

} // namespace Orvane::Network
