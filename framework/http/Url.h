#pragma once

#include "framework/core/attributes/Attr.h"

#include <string>
#include <string_view>

namespace Orvane::Network {

/// The pieces of "scheme://authority/path?query#fragment", as views of the text.
struct UrlParts {
    explicit UrlParts(std::string_view url);

    /// Whether there is a scheme and a well-formed host.
    [[nodiscard]] bool IsAbsolute() const;

    /// With the port.
    [[nodiscard]] std::string_view HostAndPort() const { return authority.substr(authority.rfind('@') + 1); }

    std::string_view scheme, authority;
    /// Everything before the query.
    std::string_view resource;
    /// Without the "?".
    std::string_view query;
    /// With the "#".
    std::string_view fragment;
};

/// Whether a parameter or header of that name holds a session id, a key, a token or the like.
[[nodiscard]] bool IsSecretName(std::string_view name);

/// Masks the secret values of a URL's query and its user information. For whatever is logged, shown or tracked.
[[nodiscard]] std::string RedactUrl(std::string_view url);
/// A copy of the tree with the values of its secret keys masked.
[[nodiscard]] Attributes::Attr RedactAttr(const Attributes::Attr& tree);

inline constexpr std::string_view kRedacted = "***";

} // namespace Orvane::Network
