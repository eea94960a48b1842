#pragma once

#include "framework/core/utils/DateTime.h"
#include "support/Format.h"
#include "support/OrderedMap.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Utils {

using StringMap = Support::OrderedMap<std::string, std::string>;

enum class StringComparison { CurrentCulture, CurrentCultureIgnoreCase, Ordinal, OrdinalIgnoreCase };

} // namespace Orvane::Utils

/// Helpers for texts, queries and URIs.
namespace Orvane::Utils::StringUtils {

inline constexpr char QuerySeparator = '&';
inline constexpr char QueryAssign = '=';
inline constexpr char WildcardMultiChar = '*';
inline constexpr char WildcardOneChar = '?';
inline constexpr std::string_view WildcardDeep = "**";
inline constexpr std::string_view DefaultJoinSeparator = ", ";
inline constexpr char UriSeparator = '/';
inline constexpr char ServerSeparator = ':';

/// Percent-encodes everything but letters, digits and "-._~".
[[nodiscard]] std::string EscapeDataString(std::string_view text);
/// The same, but keeps what a URL's path holds as it is: the separators ("/") and "!$&'()*+,;=:@", so that a path
/// reads as the URL that another program writes for it.
[[nodiscard]] std::string EscapeUriPath(std::string_view path);
/// Decodes percent sequences. Everything else, "+" included, stays.
[[nodiscard]] std::string UnescapeDataString(std::string_view text);

/// "a=1&b=2". Escapes only what `QueryToDictionary` would misread: "&", "%", and "=" in a key.
[[nodiscard]] std::string DictionaryToQuery(const StringMap& parameters);
/// A later equal key replaces an earlier one, and a key without "=" has the empty value.
[[nodiscard]] StringMap QueryToDictionary(std::string_view query);
/// "&a=1&b=x%20y", to be appended to a URL that has a query already.
[[nodiscard]] std::string GetJoinedUrlParams(std::span<const std::pair<std::string, std::string>> parameters);

/// Ends a URI that is not empty with a slash.
[[nodiscard]] std::string FixBaseUri(std::string_view uri);
[[nodiscard]] std::string CombineUri(std::string_view base, std::string_view relative);

struct Server {
    std::string address;
    int port = 0;
};

/// Reads "address:port". A missing or malformed port is 0.
[[nodiscard]] Server ParseServer(std::string_view input);

/// "20240131T235900Z", without any conversion between time zones.
[[nodiscard]] std::string GetIsoTimeStr(DateTime time);
/// The same for midnight of a date written "20240131". Throws `FormatException` for anything else.
[[nodiscard]] std::string GetIsoTimeStr(std::string_view date);

/// The text's UTF-16 units, low byte first.
[[nodiscard]] std::vector<std::uint8_t> GetBytes(std::string_view text);
/// The reverse. Throws `ArgumentException` for an odd number of bytes.
[[nodiscard]] std::string GetString(std::span<const std::uint8_t> bytes);

[[nodiscard]] bool StartsWith(std::string_view text, std::string_view prefix);
[[nodiscard]] bool EndsWith(std::string_view text, std::string_view suffix);
[[nodiscard]] bool Contains(std::string_view source, std::string_view search, StringComparison comparison);

[[nodiscard]] bool IsWildcard(std::string_view path);
/// "?" is any one character and "*" any run; case is ignored. Unless the pattern holds "**", it and the text must have
/// the same number of slashes.
[[nodiscard]] bool GlobMatch(std::string_view pattern, std::string_view text);

/// Each pair filled into the format as {0} and {1}; an empty format gives "key='value' ".
template <class Pairs>
[[nodiscard]] std::string DictToString(const Pairs& pairs, std::string_view format = {}) {
    std::string result;
    for (const auto& [key, value] : pairs) {
        result += Support::Format(format.empty() ? "{0}='{1}' " : format, key, value);
    }
    return result;
}

/// Joins texts, numbers or objects with a `ToString`. Null pointers and empty optionals are left out.
template <class Range>
[[nodiscard]] std::string Join(const Range& elements, std::string_view separator = DefaultJoinSeparator) {
    std::string result;
    std::string_view before;
    const auto append = [&](const auto& element) {
        result += std::exchange(before, separator);
        if constexpr (requires { element.ToString(); }) {
            result += element.ToString();
        } else {
            result += Support::Format("{0}", element);
        }
    };
    for (const auto& element : elements) {
        if constexpr (requires { *element; } && !std::is_convertible_v<decltype(element), std::string_view>) {
            if (element) {
                append(*element);
            }
        } else {
            append(element);
        }
    }
    return result;
}

} // namespace Orvane::Utils::StringUtils
