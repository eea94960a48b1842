/*
 * Holds a status, headers and a body, and gives the body out decoded, parsed or shortened for a
 * log. The bytes are kept as received and decoded when Body is first called; the parsers and
 * ToString all read through it, so the work is done once. Body lets decoding errors through, while
 * the parsers turn them into nothing and ToString into a note.
 */
#include "framework/http/HttpResponse.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/attributes/JsonStreamReader.h"
#include "framework/http/HttpEncoding.h"
#include "framework/http/Url.h"

#include <fmt/chrono.h>

#include <regex>

namespace Orvane::Network {
namespace {

constexpr std::size_t kShownBodyBytes = 100;

/// Masks the values of the secret keys of a piece of JSON, which may end anywhere.
std::string RedactJson(const std::string& text) {
    // Group 1 is the key, the colon and an opening quote if there is one; group 2 is the bare key.
    // The value runs to the next quote, comma, brace or bracket, or to the end of the text, so one
    // that was cut off is masked as well.
    static const std::regex kProperty(R"re(("([^"]*)"\s*:\s*"?)[^",{}\[\]]*)re");
    std::string result;
    auto rest = text.begin();
    // The match holds iterators into the text, which therefore must outlive the loop. A match has
    // at least two quotes and a colon, so each round moves on.
    for (std::smatch match; std::regex_search(rest, text.end(), match, kProperty); rest = match[0].second) {
        result += match.prefix();
        result += IsSecretName(match.str(2)) ? match.str(1).append(kRedacted) : match.str();
    }
    return result.append(rest, text.end());
}

} // namespace

HttpResponse::HttpResponse(int statusCode, const HeaderTable& headers) : m_statusCode(statusCode) {
    for (const auto& [name, value] : headers) {
        SetHeader(name, value);
    }
}

HttpResponse HttpResponse::Failure(int statusCode, std::string message) {
    HttpResponse response(statusCode);
    response.SetError(Base::Error(statusCode, std::move(message)));
    return response;
}

bool HttpResponse::HasConnectionError() const {
    return m_statusCode == TimeOutError || m_statusCode == ConnectionFailedError || m_statusCode == NotAvailableError;
}

bool HttpResponse::HasRecoverableError() const {
    // True for 408, 475, 477 and 500 to 599. So 503 may be tried again, but 404, 476 and 601 may
    // not.
    return HasConnectionError() || (m_statusCode >= MinServerRecoverableErrorStatusCode && !HasUnknownError());
}

void HttpResponse::SetOriginalBody(IO::Bytes body) {
    m_originalBody = std::move(body);
    // Drops the result decoded from the former bytes, and with it ends any reference that Body
    // gave to it.
    m_decodedBody.reset();
}

const IO::Bytes& HttpResponse::Body() const {
    if (!m_decodedBody) {
        // The answer to a HEAD or a conditional request names an encoding without carrying a body.
        const auto encoding = GetHeader(ContentEncodingHeader);
        if (!encoding || m_originalBody.empty()) {
            return m_originalBody;
        }
        // Stored only on success, so after an exception the next call decodes again. The header
        // must be in place before this, as a later change to it does not reach the stored result.
        m_decodedBody = HttpEncoding::Decode(m_originalBody, *encoding);
    }
    return *m_decodedBody;
}

std::optional<Attributes::Attr> HttpResponse::TryParseJson() const {
    try {
        return Attributes::JsonAttrParser().Parse(Body());
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
}

std::optional<Attributes::Attr> HttpResponse::TryParseWholeJson() const {
    try {
        const IO::Bytes& body = Body();
        const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
        // A blank body skips the check for a whole document, so that TryParseJson can return the
        // empty value for it.
        if (!Attributes::IsBlankJson(text) && Attributes::WholeDocumentProblem(text)) {
            return std::nullopt;
        }
    } catch (const Support::Exception&) {
        return std::nullopt;
    }
    return TryParseJson();
}

std::optional<std::string> HttpResponse::LastModified() const {
    const auto header = GetHeader(LastModifiedHeader);
    std::tm date{};
    if (!header || strptime(header->c_str(), "%a, %d %b %Y %H:%M:%S", &date) == nullptr) {
        return std::nullopt;
    }
    // The parsed fields are taken as UTC, and whatever follows the seconds, such as "GMT", is not
    // read. Only the formatting below turns the time into local time.
    const std::time_t time = timegm(&date);
    return fmt::format("{:%A, %d %B %Y %H:%M:%S %p}", fmt::localtime(time));
}

std::string HttpResponse::ToString() const {
    std::string text = fmt::format("{}\n", m_statusCode);
    if (!Headers().empty()) {
        text += ToRedactedHeaders() + '\n';
    }
    try {
        if (!Body().empty()) {
            // The body is cut to 100 bytes before masking, so RedactJson may get a piece that ends
            // inside a value.
            text += RedactJson({Body().begin(), Body().begin() + std::min(Body().size(), kShownBodyBytes)}) + '\n';
        }
    } catch (const Support::Exception& undecodable) {
        text += fmt::format("[{}]\n", undecodable.what());
    }
    text += '\n';
    return m_error.HasError() ? text + m_error.ToString() + '\n' : text;
}

} // namespace Orvane::Network
