/*
 * Queues HTTP requests by priority and runs them through a single routine. Send prepares the
 * request, creates its connection and starts the routine if none is active; the routine steps each
 * connection to its end before taking the next. Dispose cancels what is waiting and stops the
 * routine.
 */
#include "framework/http/BaseYieldHttpClient.h"

#include "host/Console.h"

namespace Orvane::Network {

void Deliver(const HttpResponseDelegate& callback, const HttpResponse& response) {
    if (callback) {
        Host::LogExceptions("HTTP callback", [&] { callback(response); });
    }
}

std::shared_ptr<IHttpConnection> BaseYieldHttpClient::Send(HttpRequest request, HttpResponseDelegate callback) {
    const auto pin = Pin();
    if (request.Url().empty()) {
        Deliver(callback, HttpResponse(HttpResponse::BadRequestError));
        return nullptr;
    }
    if (m_disposed) {
        Deliver(callback, HttpResponse::Failure(HttpResponse::CancelledError, HttpResponse::CancelledMessage));
        return nullptr;
    }
    SetupHttpRequest(request);
    request.BeforeSend();
    const ConnectionPtr connection = CreateConnection(request, std::move(callback));
    m_pending.Add(request.Priority(), connection);
    // Starting a routine only after the last has ended keeps two connections from running at once.
    if (m_update.IsDone()) {
        m_update = Update();
        m_runner->StartCoroutine(m_update);
    }
    return connection;
}

void BaseYieldHttpClient::SetupHttpRequest(HttpRequest& request) {
    // Zero stands for a timeout that was not set. The setup event comes afterwards, so its
    // listeners see the default and can change it.
    if (request.Timeout() == 0) {
        request.SetTimeout(DefaultTimeout);
    }
    m_requestSetup.Raise(request);
}

Support::Coroutine BaseYieldHttpClient::Update() {
    while (const ConnectionPtr connection = m_pending.Dequeue()) {
        m_current = connection;
        for (const Support::Coroutine routine = connection->Update(); routine.Step();) {
            co_yield {};
        }
        m_current.reset();
    }
}

bool BaseYieldHttpClient::Advance() {
    if (m_update.IsDone()) {
        return false;
    }
    (void)m_update.Step();
    return true;
}

void BaseYieldHttpClient::Dispose() {
    // Set before cancelling, so that a Send made meanwhile is refused instead of joining the queue
    // being emptied.
    m_disposed = true;
    while (const ConnectionPtr connection = m_pending.Dequeue()) {
        connection->Cancel();
    }
    if (const ConnectionPtr running = std::exchange(m_current, nullptr)) {
        // Drops the callback before the routine is stopped.
        running->Release();
    }
    m_update.Stop();
}

} // namespace Orvane::Network
