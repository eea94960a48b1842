#pragma once

#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/http/Curl.h"
#include "framework/http/IHttpStreamClient.h"

namespace Orvane::Network {

/// A stream in the hands of libcurl.
class CurlHttpStream : public IHttpStream {
public:
    /// Throws `InvalidOperationException` for a connection that is streamed already.
    CurlHttpStream(std::unique_ptr<Curl::Connection> connection, HttpStreamClosedDelegate callback);

    /// A request that the library refuses closes the stream at once.
    void Open(const HttpRequest& request);
    /// Passes on what has arrived, and closes the stream if it has finished.
    void Update();

    bool Active() const override { return m_connection != nullptr; }
    Support::Event<const IO::Bytes&>& DataReceived() override { return m_dataReceived; }
    void SendData(std::span<const std::uint8_t> data) override;
    void Cancel() override { Close(true); }
    void Release() override { m_callback = nullptr; }

private:
    void Close(bool cancelled);

    std::unique_ptr<Curl::Connection> m_connection;
    HttpStreamClosedDelegate m_callback;
    Support::Event<const IO::Bytes&> m_dataReceived;
};

/// Streams over libcurl, with HTTP/2 where the server has it.
class CurlHttpStreamClient : public IHttpStreamClient {
public:
    explicit CurlHttpStreamClient(std::shared_ptr<Utils::ICoroutineRunner> runner) : m_runner(std::move(runner)) {}

    std::shared_ptr<IHttpStream> Connect(HttpRequest request, HttpStreamClosedDelegate callback) override;
    void SetConfig(const std::string& name) override { m_curl.SetConfig(name); }
    Support::Event<HttpRequest&>& RequestSetup() override { return m_requestSetup; }
    /// Cancels the open streams.
    void Dispose() override;

    void SetVerbose(bool verbose) { m_curl.SetVerbose(verbose); }
    [[nodiscard]] static std::string Info() { return Curl::VersionInfo(); }

private:
    Support::Coroutine Update();

    std::shared_ptr<Utils::ICoroutineRunner> m_runner;
    Support::Coroutine m_update;
    Curl m_curl{true};
    std::vector<std::shared_ptr<CurlHttpStream>> m_running;
    Support::Event<HttpRequest&> m_requestSetup;
};

} // namespace Orvane::Network
