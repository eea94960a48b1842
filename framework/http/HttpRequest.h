#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/serialization/Stream.h"
#include "framework/http/HttpHeaders.h"

#include <optional>
#include <string>
#include <vector>

namespace Orvane::Network {

enum class HttpRequestPriority { Low, Normal, High };

/// One call to a server, as a value. It starts out accepting compressed answers.
class HttpRequest : public HttpHeaders {
public:
    enum class MethodType { GET, POST, PUT, HEAD, DELETE };

    static constexpr std::string_view AcceptHeader = "Accept";
    static constexpr std::string_view AcceptEncodingHeader = "Accept-Encoding";
    static constexpr std::string_view ContentTypeHeader = "Content-Type";
    static constexpr std::string_view ContentTypeUrlencoded = "application/x-www-form-urlencoded";
    static constexpr std::string_view ContentTypeJson = "application/json";

    HttpRequest() { SetAcceptCompressed(true); }
    explicit HttpRequest(std::string url, MethodType method = MethodType::GET);
    explicit HttpRequest(const char* url, MethodType method = MethodType::GET)
        : HttpRequest(std::string(url), method) {}
    explicit HttpRequest(const Attributes::Attr& data) : HttpRequest() { FromAttr(data); }

    /// Empty for none.
    [[nodiscard]] const std::string& Url() const { return m_url; }
    void SetUrl(std::string url);
    /// For whatever is logged, shown or tracked.
    [[nodiscard]] std::string RedactedUrl() const;
    /// Names a secret that lies in the URL's path, where no parameter name gives it away.
    void SetUrlSecret(std::string secret) { m_urlSecret = std::move(secret); }
    [[nodiscard]] MethodType Method() const { return m_method; }
    void SetMethod(MethodType method) { m_method = method; }
    [[nodiscard]] std::string_view MethodName() const;
    [[nodiscard]] HttpRequestPriority Priority() const { return m_priority; }
    void SetPriority(HttpRequestPriority priority) { m_priority = priority; }
    /// In seconds. The clients turn 0 into their default.
    [[nodiscard]] float Timeout() const { return m_timeout; }
    void SetTimeout(float seconds) { m_timeout = seconds; }
    [[nodiscard]] float ActivityTimeout() const { return m_activityTimeout; }
    void SetActivityTimeout(float seconds) { m_activityTimeout = seconds; }
    [[nodiscard]] const std::string& Proxy() const { return m_proxy; }
    void SetProxy(std::string proxy) { m_proxy = std::move(proxy); }

    [[nodiscard]] std::vector<std::string> AcceptEncodings() const;
    [[nodiscard]] bool AcceptCompressed() const;
    void SetAcceptCompressed(bool accept);

    /// Empty for none.
    [[nodiscard]] const IO::Bytes& Body() const { return m_body; }
    [[nodiscard]] std::string BodyText() const { return {m_body.begin(), m_body.end()}; }
    void SetBody(IO::Bytes body);
    void SetBody(std::string_view text) { SetBody(IO::Bytes(text.begin(), text.end())); }

    [[nodiscard]] const std::string& BodyEncoding() const { return m_bodyEncoding; }
    [[nodiscard]] bool CompressBody() const;
    /// Both throw `InvalidOperationException` once the body is encoded.
    void SetBodyEncoding(std::string_view encoding);
    void SetCompressBody(bool compress);
    void ResetCalledEncode();
    /// Encodes the body, unless that has been done.
    void BeforeSend();

    /// Whether `Params` are those of the body rather than those of the query.
    [[nodiscard]] bool ParamsInBody() const;
    /// Each gives a copy, which is empty when there are none.
    [[nodiscard]] Attributes::AttrDic Params() const { return ParamsInBody() ? BodyParams() : QueryParams(); }
    [[nodiscard]] Attributes::AttrDic QueryParams() const;
    [[nodiscard]] Attributes::AttrDic BodyParams() const;
    void SetParams(const Attributes::AttrDic& params) {
        ParamsInBody() ? SetBodyParams(params) : SetQueryParams(params);
    }
    void SetQueryParams(const Attributes::AttrDic& params);
    void SetBodyParams(const Attributes::AttrDic& params);

    /// Each replaces an earlier value.
    void AddParam(std::string_view key, const Attributes::Attr& value);
    void AddQueryParam(std::string_view key, const Attributes::Attr& value);
    void AddBodyParam(std::string_view key, const Attributes::Attr& value);
    [[nodiscard]] bool HasParam(std::string_view key) const { return Params().ContainsKey(key); }
    [[nodiscard]] bool HasQueryParam(std::string_view key) const { return QueryParams().ContainsKey(key); }
    [[nodiscard]] bool HasBodyParam(std::string_view key) const { return BodyParams().ContainsKey(key); }
    void RemoveParam(std::string_view key) { ParamsInBody() ? RemoveBodyParam(key) : RemoveQueryParam(key); }
    void RemoveQueryParam(std::string_view key);
    void RemoveBodyParam(std::string_view key);

    /// The form in which a request is stored. It holds neither the priority nor the body's encoding.
    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    /// Keeps the headers and the proxy that the data does not replace. Throws `ArgumentException` without a method.
    void FromAttr(const Attributes::Attr& data);
    /// What is left of this request after being stored and read back, with its priority.
    [[nodiscard]] HttpRequest Clone() const;
    /// For logs: without secrets, and with only the size of the body.
    [[nodiscard]] std::string ToString() const;

private:
    std::string m_url, m_urlSecret;
    IO::Bytes m_body;
    /// The parameters as they were written, since their text forgets their types. Never changed in place.
    std::optional<Attributes::AttrDic> m_queryParams, m_bodyParams;
    std::string m_bodyEncoding;
    HttpRequestPriority m_priority = HttpRequestPriority::Normal;
    MethodType m_method = MethodType::GET;
    float m_timeout = 0;
    float m_activityTimeout = 0;
    std::string m_proxy;
    bool m_encoded = false;
};

} // namespace Orvane::Network
