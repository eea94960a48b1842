#pragma once

#include "framework/http/IHttpClient.h"

namespace Orvane::Network {

/// Sends a request again, without delay, while it fails in a way that might pass.
class RetryHttpClient : public IHttpClient {
public:
    explicit RetryHttpClient(std::shared_ptr<IHttpClient> client) : m_client(std::move(client)) {}

    /// A request is sent at most this many times plus two.
    int MaxRetries = 2;
    /// Replaces `HttpResponse::HasRecoverableError` as the rule.
    std::function<bool(const HttpResponse&)> ShouldRetry;
    /// Called after the caller's callback, when the last attempt has failed too.
    std::function<void(const HttpRequest&, const HttpResponse&)> RetryFailed;

    /// The connection stands for whichever attempt is under way.
    std::shared_ptr<IHttpConnection> Send(HttpRequest request, HttpResponseDelegate callback) override;
    void SetConfig(const std::string& name) override { m_client->SetConfig(name); }
    Support::Event<HttpRequest&>& RequestSetup() override { return m_requestSetup; }
    void Dispose() override { m_client->Dispose(); }
    bool Advance() override { return m_client->Advance(); }

private:
    struct Exchange;

    void Attempt(const std::shared_ptr<Exchange>& exchange);
    void OnResponse(const std::shared_ptr<Exchange>& exchange, const HttpResponse& response);

    std::shared_ptr<IHttpClient> m_client;
    Support::Event<HttpRequest&> m_requestSetup;
};

} // namespace Orvane::Network
