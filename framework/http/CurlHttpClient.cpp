/*
 * Fits libcurl transfers into the coroutine-driven client and pauses them with the app. A request
 * is sent as its connection is created; the connection's Update then polls until the transfer
 * ends, and ReceiveData passes on the response.
 */
#include "framework/http/CurlHttpClient.h"

#include "framework/core/events/IAppEvents.h"

namespace Orvane::Network {

void CurlHttpConnection::Send(const HttpRequest& request) {
    if (!m_connection->Send(Curl::RequestStruct(request))) {
        ReceiveData(false);
    }
}

Support::Coroutine CurlHttpConnection::Update() {
    // Checked at every step, since a Cancel between two steps clears the connection.
    while (m_connection && !m_connection->Update()) {
        co_yield {};
    }
    ReceiveData(false);
}

void CurlHttpConnection::ReceiveData(bool cancelled) {
    if (m_connection) {
        // The pointer is emptied before the answer is delivered, so a Cancel from within the
        // callback finds null and no second answer follows.
        const HttpResponse response = std::exchange(m_connection, nullptr)->TakeResponse(cancelled);
        OnResponse(response);
    }
}

void CurlHttpClient::SetAppEvents(AppEvents::IAppEvents* appEvents) {
    // The old source is left first; otherwise it would keep calling this client.
    if (m_appEvents) {
        m_appEvents->WillGoBackground().Remove(this, &CurlHttpClient::OnWillGoBackground);
        m_appEvents->WasOnBackground().Remove(this, &CurlHttpClient::OnWasOnBackground);
    }
    m_appEvents = appEvents;
    if (m_appEvents) {
        m_appEvents->WillGoBackground().Add(WillGoBackgroundEventPriority, this, &CurlHttpClient::OnWillGoBackground);
        m_appEvents->WasOnBackground().Add(0, this, &CurlHttpClient::OnWasOnBackground);
    }
}

void CurlHttpClient::Dispose() {
    BaseYieldHttpClient::Dispose();
    SetAppEvents(nullptr);
    m_curl.Dispose();
}

bool CurlHttpClient::Advance() {
    if (!BaseYieldHttpClient::Advance()) {
        return false;
    }
    if (m_curl.IsValidInstance()) {
        m_curl.Wait();
    }
    return true;
}

CurlHttpClient::ConnectionPtr CurlHttpClient::CreateConnection(const HttpRequest& request,
                                                               HttpResponseDelegate callback) {
    const auto connection = std::make_shared<CurlHttpConnection>(m_curl.CreateConnection(), std::move(callback));
    connection->Send(request);
    return connection;
}

void CurlHttpClient::OnWillGoBackground() {
    if (const ConnectionPtr running = Current()) {
        // One last step before the pause lets transfers move and the current request deliver its
        // answer if it is done.
        running->Update().Step();
    }
    SetPause(true);
}

void CurlHttpClient::SetPause(bool pause) {
    // A callback, or a handler earlier in the same event, may have disposed the client.
    if (m_curl.IsValidInstance()) {
        m_curl.SetPause(pause);
    }
}

} // namespace Orvane::Network
