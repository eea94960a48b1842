#pragma once

#include "framework/core/utils/StringUtils.h"

#include <string>
#include <string_view>

namespace Orvane::AppEvents {

/// How the application was opened: a URI, or nothing when it was from its icon.
class AppSource {
public:
    static constexpr std::string_view LocalNotificationScheme = "local";
    static constexpr std::string_view PushNotificationScheme = "push";
    static constexpr std::string_view WidgetScheme = "widget";
    static constexpr std::string_view FacebookScheme = "facebook";
    static constexpr std::string_view OthersScheme = "others";
    static constexpr char QuerySeparator = '?';
    static constexpr std::string_view SourceTitleKey = "title";
    static constexpr std::string_view SourceTextKey = "text";
    static constexpr std::string_view SourceKeyOrigin = "qz_origin";
    static constexpr std::string_view SourceKeyFacebookLink = "applink_data";
    static constexpr std::string_view SourceValueLocalNotification = "local_notification";
    static constexpr std::string_view SourceValuePushNotification = "push_notification";
    static constexpr std::string_view SourceValueWidget = "widget";

    AppSource() = default;
    /// An absolute URI, or launch parameters as a query.
    explicit AppSource(std::string_view source) : m_uri(CreateUriFromSource(source)) {}
    explicit AppSource(Utils::StringMap parameters) : m_uri(CreateUriFromSource(parameters)) {}

    /// Empty when there is no URI.
    [[nodiscard]] static std::string CreateUriFromSource(std::string_view source);
    /// Takes the platform's own parameters out of the given ones.
    [[nodiscard]] static std::string CreateUriFromSource(Utils::StringMap& parameters);

    [[nodiscard]] std::string Scheme() const;
    [[nodiscard]] std::string Host() const;
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] std::string Query() const;
    [[nodiscard]] Utils::StringMap Parameters() const { return Utils::StringUtils::QueryToDictionary(Query()); }

    [[nodiscard]] bool Empty() const { return m_uri.empty(); }
    [[nodiscard]] bool IsOpenFromIcon() const { return Empty(); }
    /// Whether the scheme is one of the five above.
    [[nodiscard]] bool IsCustomScheme() const;
    [[nodiscard]] const std::string& ToString() const { return m_uri; }

private:
    std::string m_uri;
};

} // namespace Orvane::AppEvents
