#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct lws;
struct lws_context;

namespace Orvane::WebSockets {

/// One place that a socket may connect to.
struct Endpoint {
    std::string Scheme;
    std::string Host;
    /// With the query.
    std::string Path;
    int Port = 0;

    /// "ws" and "wss" URLs; the port defaults to the scheme's. Empty for anything else.
    [[nodiscard]] static std::optional<Endpoint> Parse(std::string_view url);
    [[nodiscard]] bool Secure() const { return Scheme == "wss"; }
};

/// The states of a socket, as the native module reports them.
enum class SocketState { Closed, Closing, Connecting, Open };

/// What a socket reports, on the thread that services it.
class ISocketListener {
public:
    virtual ~ISocketListener() = default;

    virtual void OnSocketOpen() = 0;
    virtual void OnSocketClosed() = 0;
    virtual void OnSocketText(std::string text) = 0;
    virtual void OnSocketFailure(int code, std::string message) = 0;
};

/// One client WebSocket over libwebsockets. Requests may come from any thread; the socket does its work, and calls its
/// listener, only inside `Service`, which one thread at a time calls. Endpoints are tried in their order until one
/// opens. Secure endpoints need a certificate that an authority vouches for: one of the system's, or one of the file
/// that `SSL_CERT_FILE` names or of the folder that `SSL_CERT_DIR` names.
class SocketEngine {
public:
    /// Error codes of the native module.
    static constexpr int WriteError = 1;
    static constexpr int StreamError = 2;
    static constexpr int ConnectionError = 3;
    static constexpr int MaxPings = 4;
    /// Pings that may go unanswered before the connection counts as lost.
    static constexpr int MaxUnansweredPings = 3;
    /// The longest text that is accepted from a server, in bytes.
    static constexpr std::size_t MaxMessageSize = 16 * 1024 * 1024;

    explicit SocketEngine(ISocketListener& listener);
    ~SocketEngine();
    SocketEngine(const SocketEngine&) = delete;
    SocketEngine& operator=(const SocketEngine&) = delete;

    /// Before the first connect.
    void AddEndpoint(Endpoint endpoint);
    void AddProtocol(std::string protocol);
    /// "host:port", or empty for none.
    void SetProxy(std::string proxy);

    /// Both show in `State` at once, and what the socket then comes to shows only once every request has been taken up,
    /// so that no earlier request's outcome overwrites a later one's. A `Connect` that finds the connection still
    /// closing lets it finish alone, and tells of its close before it opens the next. `connection` names the
    /// connection that the caller asks for; see `Connection`.
    void Connect(unsigned connection = 0);
    void Close();
    void Send(std::string text);
    void Ping();

    /// Does the pending work: at once, or after waiting for the network or a request.
    void Service(bool wait);
    /// Ends a wait of `Service`.
    void Wake();

    [[nodiscard]] SocketState State() const { return m_state.load(); }
    /// What the last `Connect` taken up named, whether it opened the socket in use or found it open: the connection
    /// that what the socket brings now comes on. Only for the servicing thread, as inside a listener's call.
    [[nodiscard]] unsigned Connection() const { return m_connection; }
    /// Keeps the library's own log quiet; ours tells what matters. Once per process, before any socket works.
    static void SilenceLibrary();
    /// The library's entry into the socket.
    static int Callback(lws* wsi, int reason, void* user, void* in, std::size_t length);
    /// The endpoint in use, or -1.
    [[nodiscard]] int ConnectedIndex() const { return m_connectedIndex.load(); }

private:
    enum class Command { Connect, Close, Proxy };
    struct Request {
        Command Kind;
        /// For a connect.
        unsigned Connection = 0;
    };
    struct Outgoing {
        bool ping = false;
        std::string text;
    };

    int Handle(lws* wsi, int reason, void* in, std::size_t length);
    void RunCommands();
    void Open();
    void ConnectionFailed(std::string message);
    void Receive(lws* wsi, void* in, std::size_t length);
    int WriteNext(lws* wsi);
    void Failed(int code, std::string message);
    void Post(Command command);
    /// With `m_mutex` held.
    void Queue(Request request);
    /// The state that the servicing thread finds. It shows only once every request is taken up, so that the state a
    /// caller's own request showed is not overwritten by what an earlier one led to.
    void Publish(SocketState state);

    ISocketListener& m_listener;
    lws_context* m_context = nullptr;
    std::vector<Endpoint> m_endpoints;
    std::string m_protocols;

    std::mutex m_mutex;
    std::deque<Request> m_commands;
    std::deque<Outgoing> m_outgoing;
    std::string m_proxy;
    /// Requests queued so far.
    std::uint64_t m_posted = 0;

    // Only the servicing thread touches these.
    lws* m_wsi = nullptr;
    /// Sockets that were given up while they were still opening or closing, whose calls are ignored.
    std::vector<lws*> m_detached;
    std::size_t m_endpoint = 0;
    bool m_established = false;
    bool m_retry = false;
    bool m_attemptFailed = false;
    bool m_closing = false;
    bool m_destroying = false;
    int m_unansweredPings = 0;
    std::string m_incoming;
    bool m_dropIncoming = false;
    unsigned m_connection = 0;
    /// Requests taken up so far, and the state that they and the network led to, shown or not.
    std::uint64_t m_taken = 0;
    SocketState m_actual = SocketState::Closed;

    std::atomic<SocketState> m_state{SocketState::Closed};
    std::atomic<int> m_connectedIndex{-1};
};

} // namespace Orvane::WebSockets
