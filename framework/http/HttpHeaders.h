#pragma once

#include "support/OrderedMap.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Network {

using HeaderTable = Support::OrderedMap<std::string, std::string>;

/// The header table of a request or a response. Each name occurs once, whatever its case.
class HttpHeaders {
public:
    static constexpr std::string_view ContentEncodingHeader = "Content-Encoding";

    [[nodiscard]] const HeaderTable& Headers() const { return m_headers; }
    [[nodiscard]] bool HasHeader(std::string_view name) const { return GetHeader(name).has_value(); }
    [[nodiscard]] std::optional<std::string> GetHeader(std::string_view name) const;

    /// Throws `ArgumentException` for a name that is present.
    void AddHeader(std::string_view name, std::string_view value);
    /// Adds or replaces. Both throw `ArgumentException` for a header that would not stay on its line.
    void SetHeader(std::string_view name, std::string_view value);
    void RemoveHeader(std::string_view name);
    [[nodiscard]] static bool IsValidHeader(std::string_view name, std::string_view value);

    /// "Name: value\n" for each.
    [[nodiscard]] std::string ToStringHeaders() const;
    /// The same with secret values masked.
    [[nodiscard]] std::string ToRedactedHeaders() const;

    /// Enters the lines that are headers. Of two with one name the later stays.
    void ReadHeaderLines(std::string_view lines);

private:
    [[nodiscard]] std::string StoredName(std::string_view name) const;

    HeaderTable m_headers;
};

} // namespace Orvane::Network
