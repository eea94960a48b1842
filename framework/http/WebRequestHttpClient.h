#pragma once

#include "framework/http/BaseYieldHttpClient.h"
#include "framework/http/WebRequest.h"

namespace Orvane::Network {

/// A web request that is begun when its turn comes. It fails with status 475 while a body is on its way in either
/// direction, with 408 when the answer is late, and otherwise with 600.
class WebRequestHttpConnection : public BaseYieldHttpConnection {
public:
    WebRequestHttpConnection(Curl& curl, WebRequest request, IO::Bytes body, HttpResponseDelegate callback)
        : BaseYieldHttpConnection(std::move(callback)), m_curl(curl), m_request(std::move(request)),
          m_body(std::move(body)) {}

    Support::Coroutine Update() override;
    /// Before its turn it answers at once, and after that at its next step.
    void Cancel() override;

private:
    [[nodiscard]] HttpResponse Outcome(Curl::Connection& transfer) const;

    Curl& m_curl;
    WebRequest m_request;
    IO::Bytes m_body;
    bool m_begun = false, m_aborted = false;
};

/// Queues web requests, so that only one is on the wire at a time.
class WebRequestHttpClient : public BaseYieldHttpClient {
public:
    using BaseYieldHttpClient::BaseYieldHttpClient;

    void SetConfig(const std::string&) override {}

private:
    ConnectionPtr CreateConnection(const HttpRequest& request, HttpResponseDelegate callback) override;

    Curl m_curl;
};

/// Performs the whole exchange inside `Send`, which blocks. Bodies go out unencoded, and the request's time-outs give
/// way to those of `WebRequest`.
class ImmediateWebRequestHttpClient : public IHttpClient {
public:
    /// Throws `IOException` when no complete answer arrives.
    std::shared_ptr<IHttpConnection> Send(HttpRequest request, HttpResponseDelegate callback) override;
    void SetConfig(const std::string&) override {}
    Support::Event<HttpRequest&>& RequestSetup() override { return m_requestSetup; }
    void Dispose() override {}

private:
    Curl m_curl;
    Support::Event<HttpRequest&> m_requestSetup;
};

} // namespace Orvane::Network
