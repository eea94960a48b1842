#include "framework/core/events/AppSource.h"

#include "support/Algorithms.h"
#include "support/Text.h"

#include <algorithm>
#include <array>

namespace Orvane::AppEvents {
namespace {

struct CustomScheme {
    std::string_view name;
    /// The origin parameter that selects it, if any does.
    std::string_view origin;
    std::array<std::string_view, 5> filteredKeys;
};

using S = AppSource;
constexpr CustomScheme kFacebook{S::FacebookScheme};
constexpr CustomScheme kOthers{S::OthersScheme, {}, {"profile"}};
constexpr std::array kCustomSchemes{CustomScheme{S::LocalNotificationScheme,
                                                 S::SourceValueLocalNotification,
                                                 {S::SourceKeyOrigin, S::SourceTitleKey, S::SourceTextKey, "alarmId",
                                                  "android.intent.extra.ALARM_COUNT"}},
                                    CustomScheme{S::PushNotificationScheme,
                                                 S::SourceValuePushNotification,
                                                 {S::SourceKeyOrigin, S::SourceTitleKey, S::SourceTextKey}},
                                    CustomScheme{S::WidgetScheme, S::SourceValueWidget, {S::SourceKeyOrigin}},
                                    kFacebook, kOthers};

const CustomScheme& SchemeOf(const Utils::StringMap& parameters) {
    const std::string* origin = parameters.Find(AppSource::SourceKeyOrigin);
    if (origin == nullptr) {
        return parameters.Contains(AppSource::SourceKeyFacebookLink) ? kFacebook : kOthers;
    }
    const auto found = std::ranges::find(kCustomSchemes, *origin, &CustomScheme::origin);
    return found != kCustomSchemes.end() && !origin->empty() ? *found : kOthers;
}

struct UriParts {
    std::string_view scheme, authority, path, query;
};

bool IsScheme(std::string_view text) {
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto isAllowed = [&](char c) {
        return isLetter(c) || Support::Contains(std::string_view("0123456789+-."), c);
    };
    return !text.empty() && isLetter(text.front()) && std::ranges::all_of(text, isAllowed);
}

/// Takes the text before the first of the delimiters, or all of it.
std::string_view TakeUntil(std::string_view& text, std::string_view delimiters) {
    const std::string_view taken = text.substr(0, text.find_first_of(delimiters));
    text.remove_prefix(taken.size());
    return taken;
}

/// All parts are empty unless the text is an absolute URI.
UriParts SplitUri(std::string_view text) {
    UriParts parts{TakeUntil(text, ":")};
    if (text.empty() || !IsScheme(parts.scheme)) {
        return {};
    }
    text.remove_prefix(1);
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        parts.authority = TakeUntil(text, "/?#");
    }
    parts.path = TakeUntil(text, "?#");
    parts.query = TakeUntil(text, "#");
    return parts;
}

} // namespace

std::string AppSource::CreateUriFromSource(std::string_view source) {
    if (!SplitUri(source).scheme.empty()) {
        return std::string(source);
    }
    Utils::StringMap parameters = Utils::StringUtils::QueryToDictionary(source);
    return CreateUriFromSource(parameters);
}

std::string AppSource::CreateUriFromSource(Utils::StringMap& parameters) {
    const CustomScheme& scheme = SchemeOf(parameters);
    for (const std::string_view key : scheme.filteredKeys) {
        if (!key.empty()) {
            parameters.Remove(key);
        }
    }
    const std::string uri = std::string(scheme.name) + "://";
    if (parameters.empty()) {
        return scheme.name != OthersScheme ? uri : std::string();
    }
    // A bare "#" would end the query.
    return uri + QuerySeparator + Support::ReplaceAll(Utils::StringUtils::DictionaryToQuery(parameters), "#", "%23");
}

std::string AppSource::Scheme() const {
    return Support::ToLower(SplitUri(m_uri).scheme);
}

std::string AppSource::Host() const {
    std::string_view host = SplitUri(m_uri).authority;
    if (const std::size_t userEnd = host.rfind('@'); userEnd != host.npos) {
        host.remove_prefix(userEnd + 1);
    }
    // The colons inside the brackets of an IPv6 address start no port.
    const std::size_t portSearchStart = host.starts_with('[') ? host.find(']') : 0;
    return Support::ToLower(host.substr(0, host.find(':', portSearchStart)));
}

std::string AppSource::Path() const {
    return Utils::StringUtils::UnescapeDataString(SplitUri(m_uri).path);
}

std::string AppSource::Query() const {
    return std::string(Support::TrimStart(SplitUri(m_uri).query, "?"));
}

bool AppSource::IsCustomScheme() const {
    return std::ranges::find(kCustomSchemes, Scheme(), &CustomScheme::name) != kCustomSchemes.end();
}

} // namespace Orvane::AppEvents
