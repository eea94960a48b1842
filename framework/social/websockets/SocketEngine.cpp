#include "framework/social/websockets/SocketEngine.h"

#include "host/platform/MemoryReserve.h"
#include "support/Exceptions.h"

#include <libwebsockets.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace Orvane::WebSockets {
namespace {

int Trampoline(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t length) {
    return SocketEngine::Callback(wsi, reason, user, in, length);
}

const lws_protocols kProtocols[] = {
    {"match3-channel", &Trampoline, 0, 4096, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

/// The authorities that vouch for servers: those that OpenSSL trusts by default, or those of its usual variable.
std::string CertificateAuthorities() {
    const char* file = std::getenv(X509_get_default_cert_file_env());
    return file != nullptr && *file != '\0' ? file : X509_get_default_cert_file();
}

/// Where the library's error lines go on this thread while it makes a context: the last one says why it could not.
/// Elsewhere they are dropped.
thread_local std::string* t_startError = nullptr;

void KeepStartError(int /*level*/, const char* line) {
    if (t_startError != nullptr) {
        std::string_view text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.remove_suffix(1);
        }
        *t_startError = text;
    }
}

/// Adds to the authorities read from their file those of OpenSSL's folder of them, or of the folder that its usual
/// variable names, each read only when a server's chain names it: what OpenSSL's defaults add besides the file.
void AddAuthorityFolder(SSL_CTX& context) {
    if (X509_LOOKUP* lookup = X509_STORE_add_lookup(SSL_CTX_get_cert_store(&context), X509_LOOKUP_hash_dir())) {
        X509_LOOKUP_add_dir(lookup, nullptr, X509_FILETYPE_DEFAULT);
    }
}

} // namespace

void SocketEngine::SilenceLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { lws_set_log_level(LLL_ERR, &KeepStartError); });
}

std::optional<Endpoint> Endpoint::Parse(std::string_view url) {
    const std::size_t separator = url.find("://");
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    Endpoint endpoint;
    endpoint.Scheme = std::string(url.substr(0, separator));
    if (endpoint.Scheme != "ws" && endpoint.Scheme != "wss") {
        return std::nullopt;
    }
    std::string_view rest = url.substr(separator + 3);
    const std::size_t pathStart = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = rest.substr(pathStart);
    path = path.substr(0, path.find('#'));
    authority = authority.substr(authority.rfind('@') + 1);

    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') {
                return std::nullopt;
            }
            port = authority.substr(close + 2);
        }
    } else if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    endpoint.Host = std::string(host);
    endpoint.Port = endpoint.Secure() ? 443 : 80;
    if (!port.empty()) {
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), endpoint.Port);
        if (error != std::errc() || end != port.data() + port.size() || endpoint.Port <= 0 || endpoint.Port > 65535) {
            return std::nullopt;
        }
    }
    endpoint.Path = path.empty() || path.front() != '/' ? "/" + std::string(path) : std::string(path);
    return endpoint;
}

SocketEngine::SocketEngine(ISocketListener& listener) : m_listener(listener) {
    SilenceLibrary();
    const std::string authorities = CertificateAuthorities();
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    // The library would also read OpenSSL's defaults, whose file is the same one: reading it takes longer than a frame,
    // and this is made before the first one. Their folder is added as the file has been read.
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT | LWS_SERVER_OPTION_DISABLE_OS_CA_CERTS;
    info.client_ssl_ca_filepath = authorities.c_str();
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    std::string startError;
    t_startError = &startError;
    m_context = lws_create_context(&info);
    // A start that OpenSSL had no memory for is told only in the library's log, as any other. With a piece of the
    // memory reserve given back, such a start goes on, and the frame ends the game for want of memory unless the want
    // has passed, rather than the start ending it for a library that failed.
    if (m_context == nullptr && Host::ReleaseMemoryReserve()) {
        m_context = lws_create_context(&info);
    }
    t_startError = nullptr;
    if (m_context == nullptr) {
        throw Support::InvalidOperationException("The WebSocket library could not start" +
                                                 (startError.empty() ? std::string() : ": " + startError));
    }
}

SocketEngine::~SocketEngine() {
    m_destroying = true;
    lws_context_destroy(m_context);
}

void SocketEngine::AddEndpoint(Endpoint endpoint) {
    m_endpoints.push_back(std::move(endpoint));
}

void SocketEngine::AddProtocol(std::string protocol) {
    m_protocols += m_protocols.empty() ? protocol : "," + protocol;
}

void SocketEngine::SetProxy(std::string proxy) {
    {
        const std::lock_guard lock(m_mutex);
        m_proxy = std::move(proxy);
    }
    Post(Command::Proxy);
}

void SocketEngine::Connect(unsigned connection) {
    {
        const std::lock_guard lock(m_mutex);
        // Seen at once, so that a poll right after the request does not read the old state.
        SocketState expected = SocketState::Closed;
        m_state.compare_exchange_strong(expected, SocketState::Connecting);
        Queue({Command::Connect, connection});
    }
    Wake();
}

void SocketEngine::Close() {
    {
        const std::lock_guard lock(m_mutex);
        // Seen at once too, so that a connection that was left reads neither as open nor as opening, even to a
        // `Connect` that follows at once.
        for (const SocketState from : {SocketState::Open, SocketState::Connecting}) {
            SocketState expected = from;
            if (m_state.compare_exchange_strong(expected, SocketState::Closing)) {
                break;
            }
        }
        Queue({Command::Close});
    }
    Wake();
}

void SocketEngine::Send(std::string text) {
    {
        const std::lock_guard lock(m_mutex);
        m_outgoing.push_back({false, std::move(text)});
    }
    Wake();
}

void SocketEngine::Ping() {
    {
        const std::lock_guard lock(m_mutex);
        m_outgoing.push_back({true, {}});
    }
    Wake();
}

void SocketEngine::Post(Command command) {
    {
        const std::lock_guard lock(m_mutex);
        Queue({command});
    }
    Wake();
}

void SocketEngine::Queue(Request request) {
    m_commands.push_back(request);
    ++m_posted;
}

void SocketEngine::Publish(SocketState state) {
    m_actual = state;
    const std::lock_guard lock(m_mutex);
    if (m_taken == m_posted) {
        m_state = state;
    }
}

void SocketEngine::Wake() {
    lws_cancel_service(m_context);
}

void SocketEngine::Service(bool wait) {
    RunCommands();
    lws_service(m_context, wait ? 0 : -1);
    RunCommands();
}

void SocketEngine::RunCommands() {
    std::deque<Request> commands;
    std::string proxy;
    bool hasOutgoing = false;
    {
        const std::lock_guard lock(m_mutex);
        commands.swap(m_commands);
        proxy = m_proxy;
        if (!m_established) {
            // Texts go out only over an open connection; the pings of a closed one are not missed.
            m_outgoing.clear();
        }
        hasOutgoing = !m_outgoing.empty();
    }
    for (const Request& request : commands) {
        ++m_taken;
        switch (request.Kind) {
        case Command::Connect:
            if (m_wsi != nullptr && m_closing) {
                // A socket still closing is left to finish by itself; its end is told first, as it would have been,
                // so that the new connection never follows the old one unannounced.
                m_detached.push_back(std::exchange(m_wsi, nullptr));
                m_established = false;
                Publish(SocketState::Closed);
                m_connectedIndex = -1;
                m_listener.OnSocketClosed();
            }
            // From here on the socket brings only what comes on the connection asked for: an old one is detached.
            m_connection = request.Connection;
            if (m_wsi == nullptr && !m_retry) {
                m_endpoint = 0;
                Open();
            }
            break;
        case Command::Close:
            m_retry = false;
            if (m_wsi != nullptr && !m_closing) {
                m_closing = true;
                Publish(SocketState::Closing);
                if (m_established) {
                    lws_callback_on_writable(m_wsi);
                } else {
                    lws_set_timeout(m_wsi, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
                    m_detached.push_back(std::exchange(m_wsi, nullptr));
                    Publish(SocketState::Closed);
                    m_connectedIndex = -1;
                    m_listener.OnSocketClosed();
                }
            } else if (m_wsi == nullptr) {
                Publish(SocketState::Closed);
            }
            break;
        case Command::Proxy:
            if (lws_vhost* vhost = lws_get_vhost_by_name(m_context, "default"); vhost != nullptr && !proxy.empty()) {
                lws_set_proxy(vhost, proxy.c_str());
            }
            break;
        }
    }
    if (m_retry) {
        m_retry = false;
        Open();
    }
    // What was held back while a request waited shows once the last one is taken up.
    Publish(m_actual);
    if (hasOutgoing && m_established && m_wsi != nullptr) {
        lws_callback_on_writable(m_wsi);
    }
}

void SocketEngine::Open() {
    if (m_endpoint >= m_endpoints.size()) {
        Publish(SocketState::Closed);
        Failed(ConnectionError, "No endpoint to connect to");
        m_listener.OnSocketClosed();
        return;
    }
    const Endpoint& endpoint = m_endpoints[m_endpoint];
    lws_client_connect_info info{};
    info.context = m_context;
    info.address = endpoint.Host.c_str();
    info.port = endpoint.Port;
    info.path = endpoint.Path.c_str();
    info.host = info.address;
    info.origin = info.address;
    info.protocol = m_protocols.empty() ? nullptr : m_protocols.c_str();
    info.ssl_connection = endpoint.Secure() ? LCCSCF_USE_SSL : 0;
    info.pwsi = &m_wsi;
    Publish(SocketState::Connecting);
    m_established = false;
    m_closing = false;
    m_unansweredPings = 0;
    m_attemptFailed = false;
    if (lws_client_connect_via_info(&info) == nullptr && !m_attemptFailed) {
        m_wsi = nullptr;
        ConnectionFailed("The connection could not be started");
    }
}

void SocketEngine::ConnectionFailed(std::string message) {
    m_attemptFailed = true;
    if (!m_closing && m_endpoint + 1 < m_endpoints.size()) {
        // The next endpoint is tried once the library has finished with this one.
        ++m_endpoint;
        m_retry = true;
        return;
    }
    const bool requested = m_closing;
    Publish(SocketState::Closed);
    m_connectedIndex = -1;
    if (!requested) {
        Failed(ConnectionError, std::move(message));
    }
    m_listener.OnSocketClosed();
}

void SocketEngine::Failed(int code, std::string message) {
    if (!m_destroying) {
        m_listener.OnSocketFailure(code, std::move(message));
    }
}

int SocketEngine::Callback(lws* wsi, int reason, void* user, void* in, std::size_t length) {
    if (reason == LWS_CALLBACK_OPENSSL_LOAD_EXTRA_CLIENT_VERIFY_CERTS) {
        AddAuthorityFolder(*static_cast<SSL_CTX*>(user));
        return 0;
    }
    auto* engine = static_cast<SocketEngine*>(lws_context_user(lws_get_context(wsi)));
    return engine != nullptr ? engine->Handle(wsi, reason, in, length) : 0;
}

int SocketEngine::Handle(lws* wsi, int reason, void* in, std::size_t length) {
    if (wsi != nullptr && std::ranges::find(m_detached, wsi) != m_detached.end()) {
        if (reason == LWS_CALLBACK_WSI_DESTROY) {
            std::erase(m_detached, wsi);
        }
        return reason == LWS_CALLBACK_CLIENT_WRITEABLE ? -1 : 0;
    }
    switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        m_established = true;
        Publish(SocketState::Open);
        m_connectedIndex = static_cast<int>(m_endpoint);
        m_incoming.clear();
        m_dropIncoming = false;
        if (!m_destroying) {
            m_listener.OnSocketOpen();
        }
        break;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        if (wsi == m_wsi || m_wsi == nullptr) {
            m_wsi = nullptr;
            m_established = false;
            if (!m_destroying) {
                ConnectionFailed(
                    in != nullptr ? std::string(static_cast<const char*>(in), std::strlen(static_cast<const char*>(in)))
                                  : std::string("The connection failed"));
            }
        }
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE: Receive(wsi, in, length); break;
    case LWS_CALLBACK_CLIENT_RECEIVE_PONG: m_unansweredPings = 0; break;
    case LWS_CALLBACK_CLIENT_WRITEABLE: return WriteNext(wsi);
    case LWS_CALLBACK_CLIENT_CLOSED:
        if (wsi == m_wsi) {
            m_wsi = nullptr;
            m_established = false;
            Publish(SocketState::Closed);
            m_connectedIndex = -1;
            if (!m_destroying) {
                m_listener.OnSocketClosed();
            }
        }
        break;
    case LWS_CALLBACK_WSI_DESTROY:
        if (wsi == m_wsi) {
            m_wsi = nullptr;
        }
        break;
    default: break;
    }
    return 0;
}

void SocketEngine::Receive(lws* wsi, void* in, std::size_t length) {
    if (!m_dropIncoming) {
        if (m_incoming.size() + length > MaxMessageSize) {
            // A text this long is no message of ours; it is skipped whole.
            m_incoming.clear();
            m_dropIncoming = true;
            Failed(StreamError, "An incoming message is too long");
        } else {
            m_incoming.append(static_cast<const char*>(in), length);
        }
    }
    if (lws_is_final_fragment(wsi) != 0 && lws_remaining_packet_payload(wsi) == 0) {
        const bool binary = lws_frame_is_binary(wsi) != 0;
        std::string text = std::exchange(m_incoming, {});
        if (!m_dropIncoming && !binary && !m_destroying) {
            m_listener.OnSocketText(std::move(text));
        }
        m_dropIncoming = false;
    }
}

int SocketEngine::WriteNext(lws* wsi) {
    if (m_closing) {
        lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
        return -1;
    }
    Outgoing next;
    bool more = false;
    {
        const std::lock_guard lock(m_mutex);
        if (m_outgoing.empty()) {
            return 0;
        }
        next = std::move(m_outgoing.front());
        m_outgoing.pop_front();
        more = !m_outgoing.empty();
    }
    if (next.ping && ++m_unansweredPings > MaxUnansweredPings) {
        Failed(MaxPings, "The server stopped answering pings");
        return -1;
    }
    std::vector<unsigned char> buffer(LWS_PRE + next.text.size());
    std::memcpy(buffer.data() + LWS_PRE, next.text.data(), next.text.size());
    const int written =
        lws_write(wsi, buffer.data() + LWS_PRE, next.text.size(), next.ping ? LWS_WRITE_PING : LWS_WRITE_TEXT);
    if (written < static_cast<int>(next.text.size())) {
        Failed(WriteError, "A message could not be written");
        return -1;
    }
    if (more) {
        lws_callback_on_writable(wsi);
    }
    return 0;
}

} // namespace Orvane::WebSockets
