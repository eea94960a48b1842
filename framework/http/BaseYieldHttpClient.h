#pragma once

#include "framework/core/collections/PriorityQueue.h"
#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/http/IHttpClient.h"

namespace Orvane::Network {

/// Calls the callback, if there is one. What it throws is logged, so that one caller's failure stops no other.
void Deliver(const HttpResponseDelegate& callback, const HttpResponse& response);

/// A connection that is run by a routine, and answers once.
class BaseYieldHttpConnection : public IHttpConnection {
public:
    explicit BaseYieldHttpConnection(HttpResponseDelegate callback) : m_callback(std::move(callback)) {}

    /// Runs the connection to its end.
    virtual Support::Coroutine Update() = 0;
    void Release() override { m_callback = nullptr; }

protected:
    void OnResponse(const HttpResponse& response) { Deliver(std::exchange(m_callback, nullptr), response); }

private:
    HttpResponseDelegate m_callback;
};

/// Runs its connections one at a time, by priority and then in order. None overtakes the one that is running.
class BaseYieldHttpClient : public IHttpClient {
public:
    static constexpr float DefaultTimeout = 60;

    explicit BaseYieldHttpClient(std::shared_ptr<Utils::ICoroutineRunner> runner) : m_runner(std::move(runner)) {}

    /// Once the client is disposed, a request is answered at once as cancelled.
    std::shared_ptr<IHttpConnection> Send(HttpRequest request, HttpResponseDelegate callback) override;
    Support::Event<HttpRequest&>& RequestSetup() override { return m_requestSetup; }
    /// The running connection ends without an answer.
    void Dispose() override;
    /// Steps the routine that runs the connections, as a frame would.
    bool Advance() override;

protected:
    using ConnectionPtr = std::shared_ptr<BaseYieldHttpConnection>;

    virtual ConnectionPtr CreateConnection(const HttpRequest& request, HttpResponseDelegate callback) = 0;
    [[nodiscard]] ConnectionPtr Current() const { return m_current; }

private:
    void SetupHttpRequest(HttpRequest& request);
    Support::Coroutine Update();

    std::shared_ptr<Utils::ICoroutineRunner> m_runner;
    Support::Coroutine m_update;
    ConnectionPtr m_current;
    Utils::PriorityQueue<HttpRequestPriority, ConnectionPtr> m_pending;
    Support::Event<HttpRequest&> m_requestSetup;
    bool m_disposed = false;
};

} // namespace Orvane::Network
