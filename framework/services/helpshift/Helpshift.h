/*
 * Offers one help interface in two forms: HostHelpshift, which works through a client obtained at
 * Enable, and EmptyHelpshift, which stays disabled. APIData holds the behaviour settings that
 * HostHelpshift turns into the service's configuration. The client is an interface made by a
 * factory, so a program without the service still runs, with its help calls doing nothing.
 */
#pragma once

#include "framework/backend/loading/IHelpshift.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Fields;
}

namespace Orvane::Hardware {
class IDeviceInfo;
}

namespace Orvane::Locale {
class ILocalizationManager;
}

namespace Orvane::Notifications {
class INotificationServices;
}

namespace Orvane::Helpshift {

// ContactModeText gives each mode its text; a new mode without a case there would be sent as
// "always".
enum class ContactMode {
    CONTACT_US_ALWAYS,
    CONTACT_US_NEVER,
    CONTACT_US_AFTER_VIEWING_FAQS,
    CONTACT_US_AFTER_MARKING_ANSWER_UNHELPFUL
};

// The argument only picks the overload by its type. The names are separated by spaces and follow
// the order of the enumerators, so a change to the enum belongs here too.
[[nodiscard]] inline std::string_view EnumNames(ContactMode) {
    return "CONTACT_US_ALWAYS CONTACT_US_NEVER CONTACT_US_AFTER_VIEWING_FAQS CONTACT_US_AFTER_MARKING_ANSWER_UNHELPFUL";
}

/// As the service names it; an unknown mode is "always".
[[nodiscard]] std::string ContactModeText(ContactMode mode);

/// How the help screens behave.
struct APIData {
    ContactMode EnableContactUs = ContactMode::CONTACT_US_ALWAYS;
    // A new switch also needs a line in Describe to be stored, and one in HostHelpshift::Enable to
    // reach the service.
    bool PresentFullScreenOniPad = false, EnableFullPrivacy = false, ShowConversationInfoScreen = false,
         GotoConversation = false, RequireEmail = false, HideNameAndEmail = false, ShowSearchOnNewConversation = false,
         ShowConversationResolutionQuestion = false, EnableTypingIndicator = false;

    void Describe(Host::Fields& fields);
};

/// The support service's client, as the help screens use it.
class IHelpshiftSdk : public virtual Support::Object {
public:
    virtual void Install() = 0;
    // HostHelpshift calls this repeatedly with the same id, on customer updates and before each
    // screen, so an implementation has to accept that.
    virtual void Login(const std::string& userId) = 0;
    virtual void SetLanguage(const std::string& language) = 0;
    /// The count comes later, as text, through the callback.
    virtual void RegisterDelegates(std::function<void(const std::string& count)> unreadMessagesCount) = 0;
    virtual void RegisterDeviceToken(const std::string& token) = 0;
    virtual void ShowFAQs(const Attributes::AttrDic& config) = 0;
    // HostHelpshift passes the section id given to ShowFAQ here.
    virtual void ShowSingleFAQ(const std::string& questionId, const Attributes::AttrDic& config) = 0;
    virtual void ShowConversation(const Attributes::AttrDic& config) = 0;
    virtual void HandlePushNotification(const Attributes::AttrDic& notification) = 0;
    virtual void RequestUnreadMessagesCount(bool remote) = 0;
};

/// Gets the client, or nothing where there is none.
using HelpshiftSdkFactory = std::function<std::shared_ptr<IHelpshiftSdk>()>;

// Calls are allowed before Enable: SetUserData remembers the customer for later, and the show
// methods return without effect.
class HostHelpshift : public IHelpshift {
public:
    HostHelpshift(APIData api, std::shared_ptr<Hardware::IDeviceInfo> deviceInfo, HelpshiftSdkFactory sdk);

    // Both are optional, but Enable reads them, so they have to be set before it. Without
    // notification services no token is registered and no unread count callback is installed.
    std::shared_ptr<Locale::ILocalizationManager> LocalizationManager;
    std::shared_ptr<Notifications::INotificationServices> NotificationServices;

    // Empty until the first SetUserData.
    std::optional<HelpshiftCustomer> UserData() const override { return m_customer; }
    void SetUserData(HelpshiftCustomer customer) override;
    bool IsEnabled() const override { return m_sdk != nullptr; }
    void Enable() override;
    void ShowFAQ(const std::string& sectionId) override;
    void ShowConversation() override;
    void OpenFromPush(const Attributes::AttrDic& notification) override;
    int PendingNotificationsCount() override;
    void AddFlows(const std::vector<Attributes::AttrDic>& flows) override;

    [[nodiscard]] const Attributes::AttrDic& Config() const { return m_config; }
    /// The service's answer to a count request; text that is no number counts as none.
    void didReceiveUnreadMessagesCount(const std::string& count);

private:
    void UpdateCustomerData();
    void LoginUser();
    void PrepareScreen();
    [[nodiscard]] std::string SelectedLanguage() const;

    APIData m_api;
    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    HelpshiftSdkFactory m_sdkFactory;
    // Null until Enable obtains a client; this is also what IsEnabled reports.
    std::shared_ptr<IHelpshiftSdk> m_sdk;
    // Built by Enable, extended by customer updates and AddFlows, and passed to every help screen.
    Attributes::AttrDic m_config;
    std::optional<HelpshiftCustomer> m_customer;
    // The last count received, not a live one.
    int m_pendingCount = 0;
};

/// Shows nothing. Its customer is shared by every instance.
class EmptyHelpshift : public IHelpshift {
public:
    // Has a value from the start, unlike HostHelpshift, whose customer is empty until set.
    std::optional<HelpshiftCustomer> UserData() const override { return SharedCustomer(); }
    // Changes the customer that the other instances return as well.
    void SetUserData(HelpshiftCustomer customer) override { SharedCustomer() = std::move(customer); }
    bool IsEnabled() const override { return false; }
    void Enable() override {}
    void ShowFAQ(const std::string&) override {}
    void ShowConversation() override {}
    void OpenFromPush(const Attributes::AttrDic&) override {}
    int PendingNotificationsCount() override { return 0; }
    void AddFlows(const std::vector<Attributes::AttrDic>&) override {}

private:
    static HelpshiftCustomer& SharedCustomer();
};

} // namespace Orvane::Helpshift
