#pragma once

#include "framework/http/HttpEncoding.h"
#include "framework/http/HttpRequest.h"
#include "framework/http/HttpResponse.h"

#include <memory>
#include <string>

namespace Orvane::Network {

/// One client of libcurl. Its transfers move forward only while they are polled, and a poll never blocks.
/// Certificates are verified, and bodies are passed on as they came. Throws `InvalidOperationException` once disposed.
class Curl {
public:
    class Connection;

    /// A request as the library takes it.
    struct RequestStruct {
        RequestStruct() = default;
        explicit RequestStruct(const HttpRequest& request);

        /// Without the query, and less one trailing slash.
        std::string Url;
        std::string Query;
        std::string Method;
        /// In seconds; 0 is no limit.
        int Timeout = 0;
        int ActivityTimeout = 0;
        std::string Proxy;
        std::string Headers;
        IO::Bytes Body;

        /// For logs: without secrets, and with only the size of the body.
        [[nodiscard]] std::string ToString() const;
    };

    /// The most that the bodies of all transfers under way may hold together, those of every client counted: each
    /// body alone is capped, and this keeps many at once from taking the game's memory. A transfer whose body would
    /// pass it ends as one that passes its own cap does.
    static constexpr std::size_t kMaxBytesInFlight = 2 * HttpEncoding::kMaxBodySize;
    /// Puts another bound in place of `kMaxBytesInFlight`, for all clients.
    static void SetMaxBytesInFlight(std::size_t bytes);

    explicit Curl(bool enableHttp2 = false);
    ~Curl();
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    [[nodiscard]] bool IsValidInstance() const { return m_client != nullptr; }
    /// Abandons all transfers. It may be called twice.
    void Dispose();

    [[nodiscard]] std::unique_ptr<Connection> CreateConnection();
    /// Moves all transfers forward.
    void Update();
    /// Blocks until a transfer can move, or for a moment.
    void Wait();

    /// The name is what requests give as their user agent, unless they have one.
    void SetConfig(std::string name);
    /// Time spent paused does not count as a server's inactivity.
    void SetPause(bool pause);
    /// Logs how each transfer ended.
    void SetVerbose(bool verbose);
    [[nodiscard]] static std::string VersionInfo();

    /// The status that stands for one of libcurl's error numbers.
    [[nodiscard]] static int StatusOfError(int errorNumber);

private:
    struct Client;
    struct Transfer;

    [[nodiscard]] Client& GetClient() const;

    std::shared_ptr<Client> m_client;
};

/// One transfer, which ends when this is destroyed.
class Curl::Connection {
public:
    explicit Connection(std::unique_ptr<Transfer> transfer);
    ~Connection();

    /// Set before `Send`, it keeps the upload of a POST or PUT open for messages.
    bool Streamed = false;

    /// False when the request is refused, and so has finished already.
    bool Send(RequestStruct request);
    /// An empty message ends the upload.
    void SendStreamMessage(std::span<const std::uint8_t> message);
    /// Moves all transfers of the client forward. True once this one has finished.
    bool Update();

    [[nodiscard]] bool Finished() const;
    [[nodiscard]] bool HasSentBody() const;
    /// The status received, or 0.
    [[nodiscard]] int Code() const;
    /// The text after the status in the status line.
    [[nodiscard]] std::string StatusDescription() const;
    /// The library's failure, with `StatusOfError` as its code.
    [[nodiscard]] Base::Error GetError() const;
    /// Takes the bytes of the body that have arrived since the last call.
    [[nodiscard]] IO::Bytes Incoming();
    /// What has arrived so far, with the bytes not yet taken as its body. A transfer that is cut off is no success.
    [[nodiscard]] HttpResponse TakeResponse(bool cancelled = false);

private:
    std::unique_ptr<Transfer> m_transfer;
};

} // namespace Orvane::Network
