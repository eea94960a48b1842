/*
 * Keeps header lines in an ordered table and turns them into text and back. Lookups, writes and
 * removals first go through StoredName, which makes names match whatever their case. AddHeader and
 * ReadHeaderLines both store through SetHeader, so its check covers them too.
 */
#include "framework/http/HttpHeaders.h"

#include "framework/http/Url.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::Network {

// Scans the table for the spelling already in use, and gives the name back unchanged if there is
// none. After "Content-Type" is set, setting "content-type" replaces that value and keeps the
// first spelling.
std::string HttpHeaders::StoredName(std::string_view name) const {
    for (const auto& [stored, value] : m_headers) {
        if (Support::EqualsIgnoreCase(stored, name)) {
            return stored;
        }
    }
    return std::string(name);
}

std::optional<std::string> HttpHeaders::GetHeader(std::string_view name) const {
    const std::string* value = m_headers.Find(StoredName(name));
    return value != nullptr ? std::optional(*value) : std::nullopt;
}

void HttpHeaders::AddHeader(std::string_view name, std::string_view value) {
    if (HasHeader(name)) {
        throw Support::ArgumentException(fmt::format("The header '{}' has already been added.", name));
    }
    SetHeader(name, value);
}

void HttpHeaders::SetHeader(std::string_view name, std::string_view value) {
    if (!IsValidHeader(name, value)) {
        throw Support::ArgumentException("A header needs a plain name, and may not hold a line break.");
    }
    m_headers.Set(StoredName(name), std::string(value));
}

void HttpHeaders::RemoveHeader(std::string_view name) {
    m_headers.Remove(StoredName(name));
}

bool HttpHeaders::IsValidHeader(std::string_view name, std::string_view value) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the closing \0 in the searched set; as a plain C string the literal
    // would end before it. An empty value passes.
    return !name.empty() && name.find_first_of(": \t\r\n\0"sv) == name.npos &&
           value.find_first_of("\r\n\0"sv) == value.npos;
}

std::string HttpHeaders::ToStringHeaders() const {
    std::string text;
    for (const auto& [name, value] : m_headers) {
        text += fmt::format("{}: {}\n", name, value);
    }
    return text;
}

std::string HttpHeaders::ToRedactedHeaders() const {
    HttpHeaders redacted = *this;
    for (auto& [name, value] : redacted.m_headers) {
        if (IsSecretName(name)) {
            value = kRedacted;
        }
    }
    return redacted.ToStringHeaders();
}

void HttpHeaders::ReadHeaderLines(std::string_view lines) {
    for (const std::string_view line : Support::Split(lines, '\n')) {
        const std::size_t colon = line.find(':');
        if (line.size() < 3 || colon == line.npos) {
            continue;
        }
        const std::string_view name = Support::Trim(line.substr(0, colon));
        const std::string_view value = Support::Trim(line.substr(colon + 1));
        // Checked first because SetHeader throws: a malformed line is dropped and the lines after
        // it are still read.
        if (IsValidHeader(name, value)) {
            SetHeader(name, value);
        }
    }
}

} // namespace Orvane::Network
