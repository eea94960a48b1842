#pragma once

#include "framework/http/BaseYieldHttpClient.h"
#include "framework/http/Curl.h"

namespace Orvane::AppEvents {
class IAppEvents;
}

namespace Orvane::Network {

/// A request in the hands of libcurl.
class CurlHttpConnection : public BaseYieldHttpConnection {
public:
    CurlHttpConnection(std::unique_ptr<Curl::Connection> connection, HttpResponseDelegate callback)
        : BaseYieldHttpConnection(std::move(callback)), m_connection(std::move(connection)) {}

    /// A request that the library refuses is answered at once.
    void Send(const HttpRequest& request);
    Support::Coroutine Update() override;
    void Cancel() override { ReceiveData(true); }

private:
    void ReceiveData(bool cancelled);

    /// Null once the data has been received.
    std::unique_ptr<Curl::Connection> m_connection;
};

/// The game's HTTP client. Every request leaves when it is sent: priorities order only the delivery of the answers.
class CurlHttpClient : public BaseYieldHttpClient {
public:
    /// After every service that sends something on the way to the background.
    static constexpr int WillGoBackgroundEventPriority = -1000;

    explicit CurlHttpClient(std::shared_ptr<Utils::ICoroutineRunner> runner, bool enableHttp2 = false)
        : BaseYieldHttpClient(std::move(runner)), m_curl(enableHttp2) {}

    /// Borrowed; null detaches.
    void SetAppEvents(AppEvents::IAppEvents* appEvents);
    void SetConfig(const std::string& name) override { m_curl.SetConfig(name); }
    void Dispose() override;
    /// Waits for the network a moment after each step, rather than spin.
    bool Advance() override;

private:
    ConnectionPtr CreateConnection(const HttpRequest& request, HttpResponseDelegate callback) override;
    void OnWillGoBackground();
    void OnWasOnBackground() { SetPause(false); }
    void SetPause(bool pause);

    Support::Ref<AppEvents::IAppEvents> m_appEvents;
    Curl m_curl;
};

} // namespace Orvane::Network
