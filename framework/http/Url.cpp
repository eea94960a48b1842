/*
 * Cuts a URL into views and masks secrets in URLs and attribute trees. `RedactUrl` builds on
 * `UrlParts`, and both it and `RedactAttr` leave it to `IsSecretName` to decide by name which
 * values are hidden. The views point into the caller's text, which has to outlive them.
 */
#include "framework/http/Url.h"

#include "support/Text.h"

#include <algorithm>
#include <array>

namespace Orvane::Network {
namespace {

// Compares with ASCII ranges, so the locale has no say. Empty text fails, which is how
// `IsAbsolute` turns down a missing scheme or host.
bool ConsistsOf(std::string_view text, std::string_view punctuation) {
    return !text.empty() && std::ranges::all_of(text, [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               punctuation.find(c) != std::string_view::npos;
    });
}

std::string RedactQuery(std::string_view query) {
    std::vector<std::string> parameters = Support::Split(query, '&');
    for (std::string& parameter : parameters) {
        const std::size_t assign = parameter.find('=');
        if (assign != std::string::npos && IsSecretName(parameter.substr(0, assign))) {
            // Replaces everything after the first "=", so "token=a=b" becomes "token=***". A
            // parameter without "=" stays as it is.
            parameter.replace(assign + 1, std::string::npos, kRedacted);
        }
    }
    return Support::Join(parameters, "&");
}

} // namespace

UrlParts::UrlParts(std::string_view url) {
    fragment = url.substr(std::min(url.find('#'), url.size()));
    url.remove_suffix(fragment.size());
    resource = url.substr(0, url.find('?'));
    query = url.substr(std::min(resource.size() + 1, url.size()));
    if (const std::size_t separator = resource.find("://"); separator != std::string_view::npos) {
        scheme = resource.substr(0, separator);
        authority = resource.substr(separator + 3);
        authority = authority.substr(0, authority.find('/'));
    }
}

bool UrlParts::IsAbsolute() const {
    const std::string_view host = HostAndPort();
    return ConsistsOf(scheme, "+-.") && ConsistsOf(host, "-._:[]") && !host.starts_with(':');
}

// Looks for the marks anywhere in the name and in either case: "SessionId" matches, and so does
// "monkey", through "key".
bool IsSecretName(std::string_view name) {
    constexpr std::array kMarks{"session", "token", "key",           "secret",   "password",
                                "cookie",  "salt",  "authorization", "signature"};
    const std::string lower = Support::ToLower(name);
    return std::ranges::any_of(kMarks, [&](const char* mark) { return Support::ContainsText(lower, mark); });
}

std::string RedactUrl(std::string_view url) {
    const UrlParts parts(url);
    std::string result(parts.resource);
    if (const std::size_t userLength = parts.authority.rfind('@'); userLength != std::string_view::npos) {
        result.replace(parts.authority.data() - url.data(), userLength, kRedacted);
    }
    if (!parts.query.empty()) {
        result += '?' + RedactQuery(parts.query);
    }
    return result += parts.fragment;
}

Attributes::Attr RedactAttr(const Attributes::Attr& tree) {
    if (tree.IsDic()) {
        Attributes::AttrDic copy;
        for (const auto& [key, child] : tree.AsDic()) {
            // A secret key masks its whole subtree, since the recursion does not enter it.
            copy.Set(key, IsSecretName(key) ? kRedacted : RedactAttr(child));
        }
        return copy;
    }
    if (tree.IsList()) {
        Attributes::AttrList copy;
        for (const Attributes::Attr& element : tree.AsList()) {
            copy.Add(RedactAttr(element));
        }
        return copy;
    }
    return tree.Clone();
}

} // namespace Orvane::Network
