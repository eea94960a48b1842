/*
 * Runs streamed HTTP requests over one shared Curl. Connect opens a stream, lists it and starts
 * the Update coroutine unless it is running; each step moves the transfers, lets the streams hand
 * on new bytes and drops closed ones. The coroutine ends with the last stream.
 */
#include "framework/http/CurlHttpStreamClient.h"

#include "framework/http/BaseYieldHttpClient.h"
#include "host/Console.h"

namespace Orvane::Network {

CurlHttpStream::CurlHttpStream(std::unique_ptr<Curl::Connection> connection, HttpStreamClosedDelegate callback)
    : m_connection(std::move(connection)), m_callback(std::move(callback)) {
    // The flag must be set before Send, which reads it to decide whether the upload stays open.
    if (std::exchange(m_connection->Streamed, true)) {
        throw Support::InvalidOperationException("Http is already streamed");
    }
}

void CurlHttpStream::Open(const HttpRequest& request) {
    if (!m_connection->Send(Curl::RequestStruct(request))) {
        Close(false);
    }
}

void CurlHttpStream::Update() {
    if (!Active()) {
        return;
    }
    // Asked first, since a listener may move the transfer on, and its last bytes would then pass the listeners by.
    const bool finished = m_connection->Finished();
    // Without listeners the bytes stay in the transfer and become the body of the final response.
    if (m_dataReceived.HasHandlers()) {
        if (const IO::Bytes chunk = m_connection->Incoming(); !chunk.empty()) {
            Host::LogExceptions("HTTP stream listener", [&] { m_dataReceived.Raise(chunk); });
        }
    }
    if (finished) {
        Close(false);
    }
}

void CurlHttpStream::SendData(std::span<const std::uint8_t> data) {
    if (Active()) {
        m_connection->SendStreamMessage(data);
    }
}

void CurlHttpStream::Close(bool cancelled) {
    if (Active()) {
        // Both members are emptied before delivery, so a callback that cancels the stream finds it
        // inactive and is not called twice.
        const HttpResponse response = std::exchange(m_connection, nullptr)->TakeResponse(cancelled);
        Deliver(std::exchange(m_callback, nullptr), response);
    }
}

std::shared_ptr<IHttpStream> CurlHttpStreamClient::Connect(HttpRequest request, HttpStreamClosedDelegate callback) {
    const auto pin = Pin();
    if (request.Url().empty()) {
        Deliver(callback, HttpResponse(HttpResponse::BadRequestError));
        return nullptr;
    }
    m_requestSetup.Raise(request);
    request.BeforeSend();
    const auto stream = std::make_shared<CurlHttpStream>(m_curl.CreateConnection(), std::move(callback));
    m_running.push_back(stream);
    stream->Open(request);
    if (m_update.IsDone()) {
        m_update = Update();
        m_runner->StartCoroutine(m_update);
    }
    return stream;
}

Support::Coroutine CurlHttpStreamClient::Update() {
    while (!m_running.empty()) {
        m_curl.Update();
        // A listener may connect or dispose, which changes the list, so the loop walks a copy that
        // also keeps the streams alive.
        for (const auto& stream : std::vector(m_running)) {
            stream->Update();
        }
        std::erase_if(m_running, [](const auto& stream) { return !stream->Active(); });
        co_yield {};
    }
}

void CurlHttpStreamClient::Dispose() {
    m_curl.Dispose();
    m_update.Stop();
    // The list is emptied first, so callbacks run by Cancel do not disturb the loop.
    for (const auto& stream : std::exchange(m_running, {})) {
        stream->Cancel();
    }
}

} // namespace Orvane::Network
