/*
 * Holds a request's URL, headers, body and parameters, and keeps them in step while they are
 * edited. Parameters live as text in the URL or the body, with a typed copy cached beside each;
 * replacing the text drops the copy, and writing parameters renews both. An edit reads a copy of
 * the parameters, changes it and writes the whole set back. BeforeSend comes last: it swaps the
 * plain body for the encoded one and names the encoding in a header.
 */
#include "framework/http/HttpRequest.h"

#include "framework/core/attributes/UrlQuery.h"
#include "framework/core/utils/Base64.h"
#include "framework/http/HttpEncoding.h"
#include "framework/http/Url.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::Network {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;

// In the order of MethodType, since the position is cast to the enum and back: "PUT" is found at
// 2, which is MethodType::PUT. A new method has to go to the same place in both.
constexpr std::array<std::string_view, 5> kMethodNames{"GET", "POST", "PUT", "HEAD", "DELETE"};

HttpRequest::MethodType ParseMethod(std::string_view name) {
    const auto found = std::ranges::find(kMethodNames, name);
    if (found == kMethodNames.end()) {
        throw Support::ArgumentException(fmt::format("'{}' is not an HTTP method.", name));
    }
    return static_cast<HttpRequest::MethodType>(found - kMethodNames.begin());
}

AttrDic ParseParams(std::string_view text) {
    return text.empty() ? AttrDic() : Attributes::UrlQueryAttrParser().ParseString(text).value_or(Attr()).AsDic();
}

// Changes the dictionary it is handed, so callers pass the fresh copy from Params, QueryParams or
// BodyParams and never the cached member.
AttrDic With(AttrDic params, std::string_view key, const Attr& value) {
    params.Set(key, value);
    return params;
}

} // namespace

HttpRequest::HttpRequest(std::string url, MethodType method) : HttpRequest() {
    m_url = std::move(url);
    m_method = method;
}

void HttpRequest::SetUrl(std::string url) {
    m_url = std::move(url);
    // The cached parameters describe the old URL. Without this, QueryParams would go on returning
    // them.
    m_queryParams.reset();
}

std::string_view HttpRequest::MethodName() const {
    return kMethodNames.at(static_cast<std::size_t>(m_method));
}

std::vector<std::string> HttpRequest::AcceptEncodings() const {
    const auto header = GetHeader(AcceptEncodingHeader);
    return header ? Support::Split(*header, ',') : std::vector<std::string>();
}

bool HttpRequest::AcceptCompressed() const {
    return std::ranges::any_of(AcceptEncodings(), HttpEncoding::IsCompressed);
}

// Touches only the encodings that HttpEncoding knows. With "gzip,br", false leaves "br"; with no
// header, true writes "deflate,gzip,lz4".
void HttpRequest::SetAcceptCompressed(bool accept) {
    std::vector<std::string> encodings = AcceptEncodings();
    for (const std::string_view name : HttpEncoding::CompressedEncodings) {
        if (!accept) {
            std::erase(encodings, name);
        } else if (std::ranges::count(encodings, name) == 0) {
            encodings.emplace_back(name);
        }
    }
    // Blank entries, such as those between two commas, are dropped, so that a list of nothing else
    // removes the header instead of sending it empty.
    std::erase_if(encodings, [](const std::string& name) { return Support::Trim(name).empty(); });
    if (encodings.empty()) {
        RemoveHeader(AcceptEncodingHeader);
    } else {
        SetHeader(AcceptEncodingHeader, Support::Join(encodings, ","));
    }
}

void HttpRequest::SetBody(IO::Bytes body) {
    m_body = std::move(body);
    m_bodyParams.reset();
    // New bytes count as not yet encoded, so the flag and the Content-Encoding header of the
    // former body must go.
    ResetCalledEncode();
}

bool HttpRequest::CompressBody() const {
    return HttpEncoding::IsCompressed(m_bodyEncoding);
}

void HttpRequest::SetBodyEncoding(std::string_view encoding) {
    if (m_encoded) {
        throw Support::InvalidOperationException(
            fmt::format("Request Body already encoded with {}. It will not be encoded again!", m_bodyEncoding));
    }
    m_bodyEncoding = encoding;
}

void HttpRequest::SetCompressBody(bool compress) {
    SetBodyEncoding(compress ? HttpEncoding::DefaultBodyCompression : "");
}

void HttpRequest::ResetCalledEncode() {
    m_encoded = false;
    RemoveHeader(ContentEncodingHeader);
}

// The flag makes a second call do nothing, so a request that is sent again is not compressed
// twice. It is set even when no encoding is chosen, and from then on SetBodyEncoding throws until
// a new body is set.
void HttpRequest::BeforeSend() {
    if (m_encoded) {
        return;
    }
    // SetBody also clears the flag and removes Content-Encoding. Hence the order: the header is
    // added afterwards, where AddHeader cannot meet an old one, and the flag is set last.
    SetBody(HttpEncoding::Encode(m_body, m_bodyEncoding));
    if (!m_bodyEncoding.empty()) {
        AddHeader(ContentEncodingHeader, m_bodyEncoding);
    }
    m_encoded = true;
}

// An empty POST counts as a form, so its first parameter goes into the body, and SetBodyParams
// then adds the content type if none is set. A POST that holds JSON under its own content type
// gets its parameters in the URL.
bool HttpRequest::ParamsInBody() const {
    return m_method == MethodType::POST && (m_body.empty() || GetHeader(ContentTypeHeader) == ContentTypeUrlencoded);
}

AttrDic HttpRequest::QueryParams() const {
    return m_queryParams ? m_queryParams->Clone() : ParseParams(UrlParts(m_url).query);
}

AttrDic HttpRequest::BodyParams() const {
    return m_bodyParams ? m_bodyParams->Clone() : ParseParams(BodyText());
}

void HttpRequest::SetQueryParams(const AttrDic& params) {
    const std::string query = Attributes::UrlQueryAttrSerializer().SerializeString(params);
    const UrlParts parts(m_url.empty() ? std::string_view("///") : m_url);
    // Only the query is exchanged; the resource and the fragment stay. With no parameters left the
    // "?" goes too. The URL is assigned directly, as SetUrl would drop the cache that the next
    // line fills.
    m_url = fmt::format("{}{}{}{}", parts.resource, query.empty() ? "" : "?", query, parts.fragment);
    m_queryParams = params.Clone();
}

void HttpRequest::SetBodyParams(const AttrDic& params) {
    SetBody(Attributes::UrlQueryAttrSerializer().Serialize(params));
    if (!HasHeader(ContentTypeHeader)) {
        AddHeader(ContentTypeHeader, ContentTypeUrlencoded);
    }
    // Has to follow SetBody, which clears the cached parameters.
    m_bodyParams = params.Clone();
}

void HttpRequest::AddParam(std::string_view key, const Attr& value) {
    SetParams(With(Params(), key, value));
}

void HttpRequest::AddQueryParam(std::string_view key, const Attr& value) {
    SetQueryParams(With(QueryParams(), key, value));
}

void HttpRequest::AddBodyParam(std::string_view key, const Attr& value) {
    SetBodyParams(With(BodyParams(), key, value));
}

void HttpRequest::RemoveQueryParam(std::string_view key) {
    // The URL is written anew only if the key was removed; otherwise its text stays exactly as it
    // was given.
    if (AttrDic params = QueryParams(); params.Remove(key)) {
        SetQueryParams(params);
    }
}

void HttpRequest::RemoveBodyParam(std::string_view key) {
    if (AttrDic params = BodyParams(); params.Remove(key)) {
        SetBodyParams(params);
    }
}

AttrDic HttpRequest::ToAttr() const {
    AttrDic data;
    if (!m_url.empty()) {
        data.Set("url", m_url);
    }
    data.Set("method", MethodName());
    data.Set("headers", AttrDic(Headers()));
    if (!m_body.empty()) {
        data.Set("body", Utils::Base64::Encode(m_body));
    }
    data.Set("timeout", m_timeout);
    data.Set("activity_timeout", m_activityTimeout);
    if (!m_proxy.empty()) {
        data.Set("proxy", m_proxy);
    }
    return data;
}

void HttpRequest::FromAttr(const Attr& data) {
    SetUrl(data["url"].ToString());
    m_method = ParseMethod(data["method"].ToString());
    // These headers are laid over those present, among them the Accept-Encoding that the default
    // constructor sets.
    for (const auto& [name, value] : data["headers"].AsDic()) {
        SetHeader(name, value.ToString());
    }
    SetBody(Utils::Base64::Decode(data["body"].ToString()));
    m_timeout = static_cast<float>(data["timeout"].ToInt());
    m_activityTimeout = static_cast<float>(data["activity_timeout"].ToInt());
    if (const auto proxy = data.AsDic().TryGet("proxy")) {
        m_proxy = proxy->ToString();
    }
}

HttpRequest HttpRequest::Clone() const {
    HttpRequest copy(ToAttr());
    copy.m_priority = m_priority;
    // ToAttr leaves the secret out. Without this line the copy's RedactedUrl would no longer mask
    // it.
    copy.m_urlSecret = m_urlSecret;
    return copy;
}

std::string HttpRequest::RedactedUrl() const {
    return RedactUrl(m_urlSecret.empty() ? m_url : Support::ReplaceAll(m_url, m_urlSecret, kRedacted));
}

std::string HttpRequest::ToString() const {
    std::string text = fmt::format("{} {}\n", MethodName(), m_url.empty() ? "[null]" : RedactedUrl());
    if (!Headers().empty()) {
        text += ToRedactedHeaders() + '\n';
    }
    return m_body.empty() ? text : text + fmt::format("[{} bytes]\n", m_body.size());
}

} // namespace Orvane::Network
