/*
 * Carries HTTP requests over libcurl's multi interface, moved forward by polling. Connection::Send
 * fills a Transfer, sets up its easy handle and lists it in the shared Client; Client::Advance
 * then drives the listed transfers while libcurl calls the static callbacks to store headers and
 * body or to fetch upload bytes. A transfer that ends goes through Transfer::Finish, which records
 * the error and detaches the handle, and TakeResponse builds the answer from what is left. The
 * Client holds raw pointers to transfers and each transfer a weak pointer back, so either may go
 * first. Body bytes count against one total shared by all clients.
 */
#include "framework/http/Curl.h"

#include "framework/http/HttpEncoding.h"
#include "framework/http/Url.h"
#include "host/Console.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>

namespace Orvane::Network {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr int kWaitMilliseconds = 100;
/// Older versions of the library report a peer that failed verification by this number.
constexpr int kPeerFailedVerification = 51;

[[noreturn]] void ThrowDisposed() {
    throw Support::InvalidOperationException("Native object reference not set or already disposed");
}

/// Such a name never resolves (RFC 6761), so neither a slow name server nor a proxy is asked about it.
bool HasInvalidHost(const UrlParts& url) {
    // The port is cut off before the comparison: "shop.invalid:8080" is tested as "shop.invalid".
    // Without a colon, find gives npos and substr keeps the whole text.
    const std::string_view host = url.HostAndPort();
    return host.substr(0, host.find(':')).ends_with(".invalid");
}

/// The bytes that the bodies of all transfers hold, until they are taken or dropped.
std::atomic<std::size_t> g_bytesHeld{0};
std::atomic<std::size_t> g_maxBytesHeld{Curl::kMaxBytesInFlight};

// Reserves room in the shared total, or changes nothing and returns false. What it adds must end
// up in some transfer's body, since TakeBody gives back exactly body.size().
bool Hold(std::size_t size) {
    std::size_t held = g_bytesHeld.load();
    do {
        // The first test keeps the unsigned subtraction from wrapping when the bound has been
        // lowered below what is already held. With a bound of 100 and 90 held, 10 more bytes fit
        // and 11 do not.
        if (held > g_maxBytesHeld || size > g_maxBytesHeld - held) {
            return false;
        }
    } while (!g_bytesHeld.compare_exchange_weak(held, held + size));
    return true;
}

} // namespace

// The state behind one Curl. Curl owns it through a shared pointer, and a Connection locks it for
// the length of a call, so it is destroyed only once no such call still uses it.
struct Curl::Client {
    ~Client();
    void Advance();

    CURLM* multi = nullptr;
    bool http2 = false, paused = false, verbose = false;
    std::string config;
    // Not owned. A transfer is listed here exactly while its easy handle is in the multi handle:
    // Send adds to both, and Detach removes from both.
    std::vector<Transfer*> running;
};

// One request with its easy handle and whatever has arrived for it. libcurl is given the addresses
// of this object, its error buffer and its request body, so it must stay in one place in memory
// while the handle lives.
struct Curl::Transfer {
    ~Transfer();

    void Configure(const Client& owner);
    void ConfigureHeaders();
    void ConfigureUpload();
    void Detach(Client& owner);
    void Finish(Client& owner, CURLcode code, const std::string& message = {});
    [[nodiscard]] bool IsStalled() const;

    // curl_easy_setopt is variadic and converts nothing, so the argument must already have the
    // type the option expects; hence the 1L and long{...} at the calls.
    void Set(CURLoption option, auto value) { curl_easy_setopt(easy, option, value); }
    // T must be the very type that libcurl writes for this info, such as long, double, curl_off_t
    // or const char*, because the library stores through an untyped pointer. If the call fails,
    // the zero value is returned.
    template <class T>
    [[nodiscard]] T Get(CURLINFO info) const {
        T value{};
        curl_easy_getinfo(easy, info, &value);
        return value;
    }

    static std::size_t OnHeader(char* data, std::size_t, std::size_t size, Transfer* self);
    [[nodiscard]] bool RedirectsElsewhere(std::string_view line) const;
    static std::size_t OnBody(char* data, std::size_t, std::size_t size, Transfer* self);
    /// Hands the body on, or drops it, and frees its share of what all transfers may hold.
    [[nodiscard]] IO::Bytes TakeBody();
    static std::size_t OnUpload(char* buffer, std::size_t, std::size_t capacity, Transfer* self);
    static int OnProgress(Transfer* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);

    std::weak_ptr<Client> client;
    CURL* easy = curl_easy_init();
    curl_slist* headerList = nullptr;
    RequestStruct request;

    bool uploadIsOpen = false;
    std::deque<std::uint8_t> outgoing;
    // The upload count last reported to OnProgress, kept to tell real progress from a repeated
    // call.
    curl_off_t uploaded = 0;
    Clock::time_point lastActivity;

    std::string statusLine, headerLines;
    /// A redirect to another scheme, host or port is refused: the request's body and headers, which may hold the
    /// player's secrets, are meant for its own server alone.
    bool leftItsServer = false;
    IO::Bytes body;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    bool finished = false;
    Base::Error error;
};

Curl::Client::~Client() {
    // Finish is handed the client because the transfers' weak pointers have already expired here.
    // Each call removes one entry, which ends the loop, and the handles are out of the multi
    // handle before it is cleaned up. The connections then report a cancelled transfer.
    while (!running.empty()) {
        running.back()->Finish(*this, CURLE_ABORTED_BY_CALLBACK);
    }
    curl_multi_cleanup(multi);
}

void Curl::Client::Advance() {
    for (Transfer* transfer : running) {
        // An upload that stayed paused would keep its transfer from ever ending.
        if (transfer->uploadIsOpen || !transfer->outgoing.empty()) {
            curl_easy_pause(transfer->easy, CURLPAUSE_CONT);
        }
    }
    int count = 0;
    curl_multi_perform(multi, &count);
    while (const CURLMsg* message = curl_multi_info_read(multi, &count)) {
        // The search finds its entry because a handle is in the multi handle only while its
        // transfer is listed. That is why Send must list the transfer before it calls Advance.
        Transfer* transfer = *std::ranges::find(running, message->easy_handle, &Transfer::easy);
        // The result is copied out as an argument before Finish removes the handle, after which
        // the message may no longer be read.
        transfer->Finish(*this, message->data.result, transfer->errorText.data());
    }
    // Finish erases from running, so the loop walks a copy.
    for (Transfer* transfer : std::vector(running)) {
        if (!paused && transfer->IsStalled()) {
            transfer->Finish(*this, CURLE_OPERATION_TIMEDOUT, "The server has been silent for too long.");
        }
    }
}

Curl::Transfer::~Transfer() {
    // The handle has to leave the multi handle before it is cleaned up. If the client is already
    // gone, its destructor has done this. The header list is freed last, since the handle refers
    // to it without a copy.
    if (const auto owner = client.lock()) {
        Detach(*owner);
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
    (void)TakeBody();
}

void Curl::Transfer::Configure(const Client& owner) {
    // libcurl copies string options, so the temporary may die at the end of the line. The POST
    // body is the exception and stays in request.
    Set(CURLOPT_URL, (request.Query.empty() ? request.Url : request.Url + '?' + request.Query).c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_REDIR_PROTOCOLS_STR, request.Url.starts_with("http:") ? "http,https" : "https");
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_HTTP_VERSION, long{owner.http2 ? CURL_HTTP_VERSION_2TLS : CURL_HTTP_VERSION_1_1});
    Set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // An empty string, unlike a null pointer, turns proxies off, even those named in the
    // environment.
    Set(CURLOPT_PROXY, request.Proxy.c_str());
    Set(CURLOPT_USERAGENT, owner.config.c_str());
    // Covers the whole transfer, in seconds. A negative value becomes 0, which sets no limit. The
    // limit on silence is separate and is checked by IsStalled.
    Set(CURLOPT_TIMEOUT, long{std::max(request.Timeout, 0)});
    Set(CURLOPT_NOSIGNAL, 1L);
    // Otherwise abandoning a transfer waits for its name look-up.
    Set(CURLOPT_QUICK_EXIT, 1L);
    Set(CURLOPT_ERRORBUFFER, errorText.data());
    Set(CURLOPT_HEADERFUNCTION, &OnHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, &OnBody);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Set(CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only when this is off.
    Set(CURLOPT_NOPROGRESS, 0L);
    ConfigureUpload();
    ConfigureHeaders();
}

void Curl::Transfer::ConfigureUpload() {
    if (request.Method == "HEAD") {
        Set(CURLOPT_NOBODY, 1L);
        return;
    }
    // CUSTOMREQUEST changes just the method's name. The options below still make the request carry
    // a body, so a PUT goes out as a POST under another name.
    if (request.Method != "POST") {
        Set(CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    }
    // No size is given for an open upload, as it is not known yet. The request's own body becomes
    // the first bytes of the queue, and messages are appended behind it.
    if (uploadIsOpen) {
        outgoing.assign(request.Body.begin(), request.Body.end());
        Set(CURLOPT_POST, 1L);
        Set(CURLOPT_READFUNCTION, &OnUpload);
        Set(CURLOPT_READDATA, this);
    } else if (!request.Body.empty() || request.Method == "POST" || request.Method == "PUT") {
        Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        // An empty vector may have a null data pointer, and with a null here libcurl would ask a
        // read callback for the body instead. The bytes are not copied, so request.Body must stay
        // unchanged until the transfer ends.
        Set(CURLOPT_POSTFIELDS, request.Body.empty() ? "" : reinterpret_cast<const char*>(request.Body.data()));
    }
}

void Curl::Transfer::ConfigureHeaders() {
    // A header without a value keeps the library from adding its own, which here would cost a round trip.
    const std::string lines = request.Headers + (uploadIsOpen ? "Connection: close\nExpect:" : "Expect:");
    for (const std::string& line : Support::Split(lines, '\n')) {
        headerList = curl_slist_append(headerList, line.c_str());
    }
    Set(CURLOPT_HTTPHEADER, headerList);
}

void Curl::Transfer::Detach(Client& owner) {
    // Does nothing for a transfer that was never listed or has been detached before, so it may be
    // called repeatedly.
    if (std::erase(owner.running, this) > 0) {
        curl_multi_remove_handle(owner.multi, easy);
    }
}

// The single end of a transfer, also used for one that never started. The easy handle stays alive,
// so that the status, sizes and times can still be read afterwards. An HTTP error status is no
// error here; TakeResponse deals with it.
void Curl::Transfer::Finish(Client& owner, CURLcode code, const std::string& message) {
    finished = true;
    // Tested first, because libcurl reports such a transfer only as a failed write, the result of
    // OnHeader returning 0.
    if (leftItsServer) {
        error = Base::Error(HttpResponse::BadRequestError,
                            "The server sent the request on to another address, and it is not sent there.");
    } else if (code != CURLE_OK) {
        error = Base::Error(StatusOfError(code), message.empty() ? curl_easy_strerror(code) : message);
    }
    Detach(owner);
    if (owner.verbose) {
        Host::LogInfo(request.ToString() + (error.HasError() ? error.ToString() : statusLine));
    }
}

// Strictly more than the limit must have passed since the last header, body bytes or upload
// progress. A limit of 0 or less turns the check off.
bool Curl::Transfer::IsStalled() const {
    return request.ActivityTimeout > 0 && Clock::now() - lastActivity > std::chrono::seconds(request.ActivityTimeout);
}

// Called once for each header line. Returning anything but size makes libcurl end the transfer
// with a write error.
std::size_t Curl::Transfer::OnHeader(char* data, std::size_t, std::size_t size, Transfer* self) {
    self->lastActivity = Clock::now();
    const std::string_view line(data, size);
    // Redirects and proxies answer first; only the last block counts.
    if (line.starts_with("HTTP/")) {
        self->statusLine = Support::Trim(line);
        self->headerLines.clear();
    } else {
        self->headerLines += line;
        if (self->RedirectsElsewhere(line)) {
            self->leftItsServer = true;
            return 0;
        }
    }
    constexpr std::size_t kMaxHeaderBytes = 100 * 1024;
    // The limit of 102400 bytes applies to one block of headers, since a new status line empties
    // the text.
    return self->headerLines.size() <= kMaxHeaderBytes ? size : 0;
}

// True for a Location line in a 3xx answer whose scheme, host or port differs from the request's.
// In "HTTP/1.1 302 Found" the character after the first space is 3, so the line is examined; under
// a 200 it is ignored.
bool Curl::Transfer::RedirectsElsewhere(std::string_view line) const {
    constexpr std::string_view kLocation = "location:";
    const std::size_t space = statusLine.find(' ');
    const auto lower = [](std::string_view text) {
        std::string lowered(text);
        std::ranges::transform(lowered, lowered.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
        return lowered;
    };
    if (space == std::string::npos || statusLine.compare(space + 1, 1, "3") != 0 ||
        lower(line.substr(0, kLocation.size())) != kLocation) {
        return false;
    }
    // Where the redirect leads, read as the library reads it: relative to the address that it answers.
    const char* current = Get<const char*>(CURLINFO_EFFECTIVE_URL);
    const auto origin = [&lower](const char* base, const std::string& address) {
        std::array<std::string, 3> parts;
        CURLU* url = curl_url();
        // With a base set first, the second curl_url_set resolves a relative address against it:
        // "/login" keeps the scheme, host and port of the current address.
        if (base != nullptr) {
            (void)curl_url_set(url, CURLUPART_URL, base, 0);
        }
        if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
            const CURLUPart kinds[] = {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT};
            for (std::size_t index = 0; index < parts.size(); ++index) {
                char* part = nullptr;
                // The flag fills in the scheme's default port, so an https address with port 443
                // written out equals one without it.
                if (curl_url_get(url, kinds[index], &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
                    parts[index] = lower(part);
                }
                curl_free(part);
            }
        }
        curl_url_cleanup(url);
        return parts;
    };
    const std::string target(Support::Trim(line.substr(kLocation.size())));
    // An address that cannot be parsed leaves all three parts empty, which differs from the
    // request's origin and so counts as elsewhere. The comparison is with the first address, not
    // with the previous hop.
    return target.empty() || origin(current, target) != origin(nullptr, request.Url);
}

std::size_t Curl::Transfer::OnBody(char* data, std::size_t, std::size_t size, Transfer* self) {
    self->lastActivity = Clock::now();
    // The size test comes first, so Hold reserves nothing for a chunk that is already too much.
    // The cap counts bytes not yet taken: a stream whose bytes are regularly collected through
    // Incoming may receive more than that in total.
    if (self->body.size() + size > HttpEncoding::kMaxBodySize || !Hold(size)) {
        // The transfer ends with an error, and what came of the body is no document that anyone could read.
        (void)self->TakeBody();
        return 0;
    }
    if (self->body.empty()) {
        // A body of a stated length is held once, rather than grown and copied on the way to it.
        const curl_off_t length = self->Get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
        if (length > 0 && std::cmp_less_equal(length, HttpEncoding::kMaxBodySize) &&
            std::cmp_less_equal(length + g_bytesHeld.load(), g_maxBytesHeld.load())) {
            self->body.reserve(static_cast<std::size_t>(length));
        }
    }
    self->body.insert(self->body.end(), data, data + size);
    return size;
}

IO::Bytes Curl::Transfer::TakeBody() {
    // The size must be read before the body is moved out, or the shared total would never shrink.
    g_bytesHeld -= body.size();
    return std::exchange(body, {});
}

// An empty queue means either a pause, while more messages may come, or the end of the body, which
// 0 signals. A queue of 10 bytes and a capacity of 4 gives 4, 4 and 2.
std::size_t Curl::Transfer::OnUpload(char* buffer, std::size_t, std::size_t capacity, Transfer* self) {
    if (self->outgoing.empty()) {
        return self->uploadIsOpen ? CURL_READFUNC_PAUSE : 0;
    }
    const std::size_t size = std::min(capacity, self->outgoing.size());
    std::copy_n(self->outgoing.begin(), size, buffer);
    self->outgoing.erase(self->outgoing.begin(), self->outgoing.begin() + size);
    return size;
}

int Curl::Transfer::OnProgress(Transfer* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    // Only a changed count is a sign of life, as libcurl also calls this while nothing moves.
    // Downloads are noticed in OnHeader and OnBody instead.
    if (std::exchange(self->uploaded, uploaded) != uploaded) {
        self->lastActivity = Clock::now();
    }
    return 0;
}

Curl::RequestStruct::RequestStruct(const HttpRequest& request)
    : Url(UrlParts(request.Url()).resource), Query(UrlParts(request.Url()).query), Method(request.MethodName()),
      Timeout(Support::Truncate(request.Timeout())), ActivityTimeout(Support::Truncate(request.ActivityTimeout())),
      Proxy(request.Proxy()), Headers(request.ToStringHeaders()), Body(request.Body()) {
    if (Url.ends_with('/')) {
        Url.pop_back();
    }
}

std::string Curl::RequestStruct::ToString() const {
    HttpHeaders headers;
    headers.ReadHeaderLines(Headers);
    return fmt::format("Url: {}\nQuery: {}\nMethod: {}\nTimeout: {}\nActivityTimeout: {}\nProxy: {}\nHeaders: {}\n"
                       "BodyLength: {}\n",
                       RedactUrl(Url), Support::TrimStart(RedactUrl('?' + Query), "?"), Method, Timeout,
                       ActivityTimeout, RedactUrl(Proxy), headers.ToRedactedHeaders(), Body.size());
}

Curl::Curl(bool enableHttp2) : m_client(std::make_shared<Client>()) {
    // A static local is initialised once, even with several threads, so the global set-up runs for
    // the first client only.
    [[maybe_unused]] static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    m_client->multi = curl_multi_init();
    m_client->http2 = enableHttp2;
}

Curl::~Curl() = default;

void Curl::Dispose() {
    m_client.reset();
}

Curl::Client& Curl::GetClient() const {
    if (!m_client) {
        ThrowDisposed();
    }
    return *m_client;
}

// The transfer gets just a weak pointer, so a connection may outlive the client; a Send after that
// throws.
std::unique_ptr<Curl::Connection> Curl::CreateConnection() {
    if (!m_client) {
        ThrowDisposed();
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->client = m_client;
    return std::make_unique<Connection>(std::move(transfer));
}

void Curl::Update() {
    GetClient().Advance();
}

void Curl::Wait() {
    // Returns early on network activity. With nothing to wait for, curl_multi_poll still sleeps
    // for the full 100 milliseconds, which keeps a caller's loop from spinning.
    curl_multi_poll(GetClient().multi, nullptr, 0, kWaitMilliseconds, nullptr);
}

void Curl::SetConfig(std::string name) {
    // Read when a request is configured, so transfers already sent keep the old name.
    GetClient().config = std::move(name);
}

void Curl::SetPause(bool pause) {
    GetClient().paused = pause;
    for (Transfer* transfer : m_client->running) {
        // Restarts the clock on pausing and on resuming: 60 seconds in the background do not use
        // up a 30 second limit. The overall Timeout belongs to libcurl and keeps counting.
        transfer->lastActivity = Clock::now();
    }
}

void Curl::SetMaxBytesInFlight(std::size_t bytes) {
    g_maxBytesHeld = bytes;
}

void Curl::SetVerbose(bool verbose) {
    GetClient().verbose = verbose;
}

std::string Curl::VersionInfo() {
    return curl_version();
}

int Curl::StatusOfError(int errorNumber) {
    switch (errorNumber) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT: return HttpResponse::BadRequestError;
    case CURLE_OPERATION_TIMEDOUT: return HttpResponse::TimeOutError;
    case CURLE_ABORTED_BY_CALLBACK: return HttpResponse::CancelledError;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case kPeerFailedVerification:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS: return HttpResponse::ConnectionFailedError;
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return HttpResponse::SSLError;
    // Other numbers stay recognisable as an offset. A write error, 23, which is also what a body
    // or header block over its limit causes, becomes the base plus 23.
    default: return HttpResponse::MinClientUnknownErrorStatusCode + errorNumber;
    }
}

Curl::Connection::Connection(std::unique_ptr<Transfer> transfer) : m_transfer(std::move(transfer)) {}

Curl::Connection::~Connection() = default;

// Counts on being called once for each connection: finished, error and headerList are not reset.
bool Curl::Connection::Send(RequestStruct request) {
    Transfer& transfer = *m_transfer;
    const auto client = transfer.client.lock();
    if (!client) {
        ThrowDisposed();
    }
    transfer.request = std::move(request);
    const UrlParts url(transfer.request.Url);
    if (!url.IsAbsolute()) {
        transfer.Finish(*client, CURLE_URL_MALFORMAT);
        return false;
    }
    if (HasInvalidHost(url)) {
        transfer.Finish(*client, CURLE_COULDNT_RESOLVE_HOST);
        // True although the transfer has finished, so the caller learns of the failure at its next
        // poll, as with a real failed look-up, and not within Send.
        return true;
    }
    // Must be settled before Configure, which chooses the kind of upload and the headers by it.
    transfer.uploadIsOpen = Streamed && (transfer.request.Method == "POST" || transfer.request.Method == "PUT");
    transfer.lastActivity = Clock::now();
    transfer.Configure(*client);
    if (curl_multi_add_handle(client->multi, transfer.easy) != CURLM_OK) {
        transfer.Finish(*client, CURLE_FAILED_INIT);
        return false;
    }
    client->running.push_back(&transfer);
    client->Advance();
    return true;
}

void Curl::Connection::SendStreamMessage(std::span<const std::uint8_t> message) {
    Transfer& transfer = *m_transfer;
    if (transfer.uploadIsOpen && !transfer.finished) {
        transfer.outgoing.insert(transfer.outgoing.end(), message.begin(), message.end());
        // Set before the transfer is resumed, so that OnUpload sees the end once the queue is
        // empty. Later messages are dropped by the test above.
        transfer.uploadIsOpen = !message.empty();
        curl_easy_pause(transfer.easy, CURLPAUSE_CONT);
    }
}

bool Curl::Connection::Update() {
    if (const auto client = m_transfer->client.lock(); client && !Finished()) {
        client->Advance();
    }
    return Finished();
}

bool Curl::Connection::Finished() const {
    return m_transfer->finished;
}

bool Curl::Connection::HasSentBody() const {
    // True at once for an empty body. For a streamed upload only the initial body counts, not the
    // messages added later.
    return std::cmp_greater_equal(m_transfer->Get<curl_off_t>(CURLINFO_SIZE_UPLOAD_T), m_transfer->request.Body.size());
}

int Curl::Connection::Code() const {
    return static_cast<int>(m_transfer->Get<long>(CURLINFO_RESPONSE_CODE));
}

std::string Curl::Connection::StatusDescription() const {
    const std::vector<std::string> words = Support::Split(m_transfer->statusLine, ' ');
    // "HTTP/1.1 404 Not Found" splits into four words and gives "Not Found"; "HTTP/2 200" has only
    // two and gives an empty text.
    return words.size() > 2 ? Support::Join(std::span(words).subspan(2), " ") : std::string();
}

Base::Error Curl::Connection::GetError() const {
    return m_transfer->error;
}

IO::Bytes Curl::Connection::Incoming() {
    return m_transfer->TakeBody();
}

HttpResponse Curl::Connection::TakeResponse(bool cancelled) {
    const Transfer& transfer = *m_transfer;
    HttpResponse response(Code());
    response.ReadHeaderLines(transfer.headerLines);
    if (cancelled) {
        response.SetError(Base::Error(HttpResponse::CancelledError, HttpResponse::CancelledMessage));
        if (!response.HasError()) {
            response.SetStatusCode(HttpResponse::CancelledError);
        }
    } else if (transfer.error.HasError()) {
        response.SetError(transfer.error);
        // A transfer cut off after a 200 has that status replaced by the error's code, so it
        // cannot pass for a success.
        response.SetStatusCode(transfer.error.Code());
    } else if (response.HasError()) {
        response.SetError(Base::Error(response.StatusCode(), HttpResponse::ServerErrorMessage));
    }
    response.SetOriginalBody(Incoming());
    response.DownloadSize = static_cast<double>(transfer.Get<curl_off_t>(CURLINFO_SIZE_DOWNLOAD_T));
    response.DownloadSpeed = static_cast<double>(transfer.Get<curl_off_t>(CURLINFO_SPEED_DOWNLOAD_T));
    response.ConnectionDuration = transfer.Get<double>(CURLINFO_CONNECT_TIME);
    // The total includes connecting: 1.5 seconds in all with 0.2 to connect leaves 1.3.
    response.TransferDuration = transfer.Get<double>(CURLINFO_TOTAL_TIME) - response.ConnectionDuration;
    return response;
}

} // namespace Orvane::Network
