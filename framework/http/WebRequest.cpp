/*
 * Translates between the framework's requests and responses and those of the `Curl` transfer.
 * `ConvertRequest` fills a `WebRequest`, `Begin` hands it to a new transfer that the caller owns
 * and polls, and `ConvertResponse` takes the answer out once that transfer has finished.
 */
#include "framework/http/WebRequest.h"

#include "framework/http/Url.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Network {
namespace {

/// The transfer works these out for itself, or does without them.
bool IsReserved(std::string_view name) {
    constexpr std::array kReserved{"Date", "Host", "Range", "Proxy-Connection", "Content-Length"};
    return std::ranges::any_of(kReserved,
                               [&](const char* reserved) { return Support::EqualsIgnoreCase(name, reserved); });
}

/// Whole seconds only.
int ToMilliseconds(float seconds) {
    // Truncates before it scales: 2.9 seconds become 2000, and anything below one second becomes
    // 0.
    return Support::Truncate(std::trunc(double{seconds}) * 1000);
}

} // namespace

// The fragment is not passed on. Neither is `Timeout`: whoever polls the transfer has to watch it.
// `ReadWriteTimeout` goes along in whole seconds, so 300'000 turns into 300.
std::unique_ptr<Curl::Connection> WebRequest::Begin(Curl& curl, IO::Bytes body) const {
    const UrlParts url(Url);
    Curl::RequestStruct record;
    record.Url = url.resource;
    record.Query = url.query;
    record.Method = Method;
    record.ActivityTimeout = ReadWriteTimeout / 1000;
    record.Proxy = Proxy;
    record.Headers = Headers.ToStringHeaders();
    record.Body = std::move(body);
    auto transfer = curl.CreateConnection();
    transfer->Send(std::move(record));
    return transfer;
}

WebRequest WebRequestUtils::ConvertRequest(const HttpRequest& request) {
    WebRequest converted;
    converted.Url = request.Url();
    converted.Method = request.MethodName();
    converted.Proxy = request.Proxy();
    // Zero or less means that the request sets no time-out, and the default of `WebRequest` stays.
    if (request.Timeout() > 0) {
        converted.Timeout = ToMilliseconds(request.Timeout());
    }
    if (request.ActivityTimeout() > 0) {
        converted.ReadWriteTimeout = ToMilliseconds(request.ActivityTimeout());
    }
    for (const auto& [name, value] : request.Headers()) {
        if (!IsReserved(name)) {
            converted.Headers.SetHeader(name, value);
        }
    }
    // A missing and an empty content type are treated alike, whatever the method is.
    if (converted.Headers.GetHeader(HttpRequest::ContentTypeHeader).value_or("").empty()) {
        converted.Headers.SetHeader(HttpRequest::ContentTypeHeader, HttpRequest::ContentTypeUrlencoded);
    }
    return converted;
}

HttpResponse WebRequestUtils::ConvertResponse(Curl::Connection& transfer) {
    HttpResponse response = transfer.TakeResponse();
    response.DownloadSize = response.DownloadSpeed = response.ConnectionDuration = response.TransferDuration = 0;
    if (response.HasError()) {
        // The status code stays the error's code; only the text now comes from the server's status
        // line.
        response.SetError(Base::Error(response.StatusCode(), transfer.StatusDescription()));
    }
    return response;
}

} // namespace Orvane::Network
