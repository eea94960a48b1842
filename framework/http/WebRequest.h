#pragma once

#include "framework/http/Curl.h"

namespace Orvane::Network {

/// A request in the manner of a platform's own web API: it leaves only when it is begun, it sets some headers itself,
/// and it has time-outs of its own.
struct WebRequest {
    std::string Url;
    std::string Method;
    HttpHeaders Headers;
    /// In milliseconds: until the answer begins, and between two reads or writes.
    int Timeout = 100'000;
    int ReadWriteTimeout = 300'000;
    std::string Proxy;

    /// Starts the transfer, for the caller to poll.
    [[nodiscard]] std::unique_ptr<Curl::Connection> Begin(Curl& curl, IO::Bytes body) const;
};

namespace WebRequestUtils {

[[nodiscard]] WebRequest ConvertRequest(const HttpRequest& request);
/// The answer of a transfer that has finished without a failure. It has no timings, and an error's message is the
/// server's description of its status.
[[nodiscard]] HttpResponse ConvertResponse(Curl::Connection& transfer);

} // namespace WebRequestUtils
} // namespace Orvane::Network
