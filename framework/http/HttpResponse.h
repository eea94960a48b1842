#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "framework/core/serialization/Stream.h"
#include "framework/http/HttpHeaders.h"

#include <optional>
#include <string>

namespace Orvane::Network {

/// A server's answer, or the transport's account of why there is none.
class HttpResponse : public HttpHeaders {
public:
    /// The statuses from 470 on, and 600 plus its own error number, come from the transport.
    enum StatusCodeType {
        Success = 200,
        NotModified = 304,
        BadRequestError = 400,
        UnauthorizedError = 401,
        PaymentRequiredError = 402,
        ForbiddenError = 403,
        NotFound = 404,
        TimeOutError = 408,
        CancelledError = 409,
        UnknownError = 470,
        ValidationError = 471,
        BadResponseError = 474,
        ConnectionFailedError = 475,
        SSLError = 476,
        NotAvailableError = 477,
    };

    static constexpr std::string_view LastModifiedHeader = "Last-Modified";
    static constexpr const char* ServerErrorMessage = "HTTP Server responded with error code.";
    static constexpr const char* CancelledMessage = "Connection was cancelled";
    static constexpr int MinServerRecoverableErrorStatusCode = 500;
    static constexpr int MinClientUnknownErrorStatusCode = 600;

    explicit HttpResponse(int statusCode = 0, const HeaderTable& headers = {});
    /// A response whose error has the status as its code.
    [[nodiscard]] static HttpResponse Failure(int statusCode, std::string message);

    [[nodiscard]] int StatusCode() const { return m_statusCode; }
    void SetStatusCode(int statusCode) { m_statusCode = statusCode; }
    [[nodiscard]] const Base::Error& GetError() const { return m_error; }
    void SetError(Base::Error error) { m_error = std::move(error); }
    [[nodiscard]] int ErrorCode() const { return m_error.Code(); }

    [[nodiscard]] bool HasError() const { return m_statusCode < Success || m_statusCode >= BadRequestError; }
    [[nodiscard]] bool HasConnectionError() const;
    /// Whether sending the request again might help.
    [[nodiscard]] bool HasRecoverableError() const;
    [[nodiscard]] bool HasUnknownError() const { return m_statusCode >= MinClientUnknownErrorStatusCode; }

    /// As received, still encoded.
    [[nodiscard]] const IO::Bytes& OriginalBody() const { return m_originalBody; }
    void SetOriginalBody(IO::Bytes body);
    void SetOriginalBody(std::string_view text) { SetOriginalBody(IO::Bytes(text.begin(), text.end())); }
    /// Decoded on the first read. Both throw what `HttpEncoding::Decode` throws.
    [[nodiscard]] const IO::Bytes& Body() const;
    [[nodiscard]] std::string BodyText() const { return {Body().begin(), Body().end()}; }
    /// Nothing when the body cannot be decoded or is no JSON. A blank one is the empty value.
    [[nodiscard]] std::optional<Attributes::Attr> TryParseJson() const;
    /// The same, and nothing for a body that ends inside its document or holds more after it: for a reply whose
    /// contents replace what the device holds.
    [[nodiscard]] std::optional<Attributes::Attr> TryParseWholeJson() const;

    /// In local time, as "Wednesday, 21 October 2015 07:28:00 AM". Nothing without a header that holds a date.
    [[nodiscard]] std::optional<std::string> LastModified() const;

    /// Bytes, bytes a second, and seconds.
    double DownloadSize = 0, DownloadSpeed = 0, ConnectionDuration = 0, TransferDuration = 0;
    [[nodiscard]] double Duration() const { return ConnectionDuration + TransferDuration; }

    /// For logs: without secrets, and with only the start of the body.
    [[nodiscard]] std::string ToString() const;

private:
    int m_statusCode;
    Base::Error m_error;
    IO::Bytes m_originalBody;
    mutable std::optional<IO::Bytes> m_decodedBody;
};

} // namespace Orvane::Network
