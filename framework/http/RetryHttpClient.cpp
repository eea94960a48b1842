/*
 * Repeats a failed request through an inner client and hides the repeats from the caller. `Send`
 * wraps the request and its callback in an exchange, `Attempt` passes a copy of the request on,
 * and `OnResponse` either starts the next attempt or delivers the last response. The exchange
 * carries the state between these steps, and the caller holds it as the connection.
 */
#include "framework/http/RetryHttpClient.h"

#include "framework/http/BaseYieldHttpClient.h"

namespace Orvane::Network {

struct RetryHttpClient::Exchange : IHttpConnection {
    Exchange(HttpRequest sent, HttpResponseDelegate done) : request(std::move(sent)), callback(std::move(done)) {}

    void Cancel() override {
        // Set first: the inner connection may answer from within its `Cancel`, and `OnResponse`
        // would send the request again if it did not see the flag by then.
        cancelled = true;
        if (const auto running = attempt.lock()) {
            running->Cancel();
        }
    }
    void Release() override { callback = nullptr; }

    HttpRequest request;
    HttpResponseDelegate callback;
    /// Its callback owns this exchange.
    std::weak_ptr<IHttpConnection> attempt;
    int sends = 0;
    bool cancelled = false;
};

std::shared_ptr<IHttpConnection> RetryHttpClient::Send(HttpRequest request, HttpResponseDelegate callback) {
    m_requestSetup.Raise(request);
    const auto exchange = std::make_shared<Exchange>(std::move(request), std::move(callback));
    Attempt(exchange);
    return exchange->request.Url().empty() ? nullptr : exchange;
}

void RetryHttpClient::Attempt(const std::shared_ptr<Exchange>& exchange) {
    const int send = ++exchange->sends;
    const auto connection = m_client->Send(
        exchange->request,
        Support::Weakly(this, [=, this](const HttpResponse& response) { OnResponse(exchange, response); }));
    // An attempt that failed at once has been followed by the next already.
    if (exchange->sends == send) {
        exchange->attempt = connection;
    }
}

void RetryHttpClient::OnResponse(const std::shared_ptr<Exchange>& exchange, const HttpResponse& response) {
    const bool failed = !exchange->cancelled && (ShouldRetry ? ShouldRetry(response) : response.HasRecoverableError());
    // With `MaxRetries` at 2, the check sees 0, 1 and 2 after the first three sends and goes on.
    // After the fourth, 3 <= 2 fails and the response is delivered.
    if (failed && exchange->sends - 1 <= MaxRetries) {
        Attempt(exchange);
        return;
    }
    Deliver(std::exchange(exchange->callback, nullptr), response);
    if (failed && RetryFailed) {
        RetryFailed(exchange->request, response);
    }
}

} // namespace Orvane::Network
