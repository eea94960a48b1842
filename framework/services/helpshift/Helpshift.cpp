/*
 * Drives the support service's help screens through a client that may not exist. Enable builds the
 * configuration, asks the factory for the client and applies any customer set earlier; from then
 * on the show methods pass that one configuration along. Customer data and contact flows are
 * written into the same dictionary, so its order of changes matters. Without a client the show
 * methods do nothing and the unread count stays at what was last received.
 */
#include "framework/services/helpshift/Helpshift.h"

#include "framework/backend/notifications/NotificationServices.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/ILocalizationManager.h"
#include "host/PerRuntime.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

namespace Orvane::Helpshift {
namespace {

using Attributes::AttrDic;
using Attributes::AttrList;

// The configuration carries its switches as these words and not as booleans.
const char* YesNo(bool flag) {
    return flag ? "yes" : "no";
}

} // namespace

std::string ContactModeText(ContactMode mode) {
    switch (mode) {
    case ContactMode::CONTACT_US_NEVER: return "never";
    case ContactMode::CONTACT_US_AFTER_VIEWING_FAQS: return "after_viewing_faqs";
    case ContactMode::CONTACT_US_AFTER_MARKING_ANSWER_UNHELPFUL: return "after_marking_answer_unhelpful";
    default: return "always";
    }
}

// These names are the stored fields' and can differ from those sent to the service:
// GotoConversation is "gotoConversation" here but "gotoConversationAfterContactUs" in Enable.
void APIData::Describe(Host::Fields& fields) {
    fields("enableContactUs", EnableContactUs);
    fields("presentFullScreenOniPad", PresentFullScreenOniPad);
    fields("enableFullPrivacy", EnableFullPrivacy);
    fields("showConversationInfoScreen", ShowConversationInfoScreen);
    fields("gotoConversation", GotoConversation);
    fields("requireEmail", RequireEmail);
    fields("hideNameAndEmail", HideNameAndEmail);
    fields("showSearchOnNewConversation", ShowSearchOnNewConversation);
    fields("showConversationResolutionQuestion", ShowConversationResolutionQuestion);
    fields("enableTypingIndicator", EnableTypingIndicator);
}

HostHelpshift::HostHelpshift(APIData api, std::shared_ptr<Hardware::IDeviceInfo> deviceInfo, HelpshiftSdkFactory sdk)
    : m_api(api), m_deviceInfo(std::move(deviceInfo)), m_sdkFactory(std::move(sdk)) {}

void HostHelpshift::SetUserData(HelpshiftCustomer customer) {
    // UpdateCustomerData writes into this dictionary, so a clone keeps the caller's own one
    // unchanged.
    customer.CustomMetaData = customer.CustomMetaData.Clone();
    m_customer = std::move(customer);
    UpdateCustomerData();
}

void HostHelpshift::Enable() {
    // A second call changes nothing once there is a client. After a failed attempt it tries again
    // from the start.
    if (m_sdk) {
        return;
    }
    // This replaces the whole dictionary, so flows passed to AddFlows have to come after it to be
    // kept.
    m_config = AttrDic{{"enableContactUs", ContactModeText(m_api.EnableContactUs)},
                       {"enableFullPrivacy", YesNo(m_api.EnableFullPrivacy)},
                       {"showConversationInfoScreen", YesNo(m_api.ShowConversationInfoScreen)},
                       {"showConversationResolutionQuestion", YesNo(m_api.ShowConversationResolutionQuestion)},
                       {"enableTypingIndicator", YesNo(m_api.EnableTypingIndicator)},
                       {"gotoConversationAfterContactUs", YesNo(m_api.GotoConversation)},
                       {"requireEmail", YesNo(m_api.RequireEmail)},
                       {"hideNameAndEmail", YesNo(m_api.HideNameAndEmail)},
                       {"showSearchOnNewConversation", YesNo(m_api.ShowSearchOnNewConversation)}};
    // A missing factory, a null result and a Support::Exception all end the same way: no client,
    // and IsEnabled stays false.
    try {
        m_sdk = m_sdkFactory ? m_sdkFactory() : nullptr;
    } catch (const Support::Exception&) {
        m_sdk = nullptr;
    }
    // Applies a customer set before Enable. It needs both the client and the fresh configuration,
    // hence its place after them.
    UpdateCustomerData();
    if (!m_sdk) {
        return;
    }
    m_sdk->Install();
    if (NotificationServices) {
        NotificationServices->RegisterForRemoteToken(Support::Weakly(this, [this](const std::string& token) {
            m_sdk->RegisterDelegates(Support::Weakly(
                this, [this](const std::string& count) { m_pendingCount = Support::Parse<int>(count).value_or(0); }));
            // The unread count callback is registered even for an empty token; only the device
            // registration needs a real one.
            if (!token.empty()) {
                m_sdk->RegisterDeviceToken(token);
            }
        }));
    }
    m_sdk->SetLanguage(SelectedLanguage());
}

void HostHelpshift::ShowFAQ(const std::string& sectionId) {
    if (!m_sdk) {
        return;
    }
    PrepareScreen();
    if (sectionId.empty()) {
        m_sdk->ShowFAQs(m_config);
    } else {
        m_sdk->ShowSingleFAQ(sectionId, m_config);
    }
}

void HostHelpshift::ShowConversation() {
    if (m_sdk) {
        PrepareScreen();
        m_sdk->ShowConversation(m_config);
    }
}

void HostHelpshift::OpenFromPush(const AttrDic& notification) {
    if (m_sdk) {
        m_sdk->HandlePushNotification(notification);
    }
}

void HostHelpshift::AddFlows(const std::vector<AttrDic>& flows) {
    // Setting the key replaces the earlier flows instead of adding to them, and an empty vector
    // leaves an empty list.
    AttrList list;
    for (const AttrDic& flow : flows) {
        list.Add(flow);
    }
    m_config.Set("customContactUsFlows", list);
}

void HostHelpshift::didReceiveUnreadMessagesCount(const std::string& count) {
    m_pendingCount = Support::Parse<int>(count).value_or(0);
}

int HostHelpshift::PendingNotificationsCount() {
    // The answer arrives through a callback, so the value returned is normally the one from an
    // earlier request, and zero before the first answer.
    if (m_sdk) {
        m_sdk->RequestUnreadMessagesCount(true);
    }
    return m_pendingCount;
}

void HostHelpshift::UpdateCustomerData() {
    // Without a client the customer is merely kept, and Enable calls this again once it has one.
    if (!m_sdk || !m_customer) {
        return;
    }
    LoginUser();
    // Written on each update, so it replaces a value the customer data already had under this key.
    m_customer->CustomMetaData.Set("ifda", m_deviceInfo->AdvertisingId());
    AttrDic metaData;
    if (!m_customer->CustomerTags.empty()) {
        AttrList tags;
        for (const std::string& tag : m_customer->CustomerTags) {
            tags.Add(tag);
        }
        metaData.Set("hs-tags", tags);
    }
    // Copied after the tags, so a custom entry named "hs-tags" would replace them. With the tag
    // "vip" and an entry level = 3, the result holds "hs-tags" with one tag, level, and the
    // advertising id.
    for (const auto& [key, value] : m_customer->CustomMetaData) {
        metaData.Set(key, value);
    }
    m_config.Set("hs-custom-metadata", metaData);
}

void HostHelpshift::LoginUser() {
    if (m_customer && !m_customer->UserId.empty()) {
        m_sdk->Login(m_customer->UserId);
    }
}

// Language and user may have changed since Enable, so both are sent again before each screen. The
// callers test m_sdk first; this method and LoginUser do not.
void HostHelpshift::PrepareScreen() {
    m_sdk->SetLanguage(SelectedLanguage());
    LoginUser();
}

// Empty when no localization manager has been set.
std::string HostHelpshift::SelectedLanguage() const {
    return LocalizationManager ? LocalizationManager->SelectedLanguage() : std::string();
}

namespace {

// Starts with the user id "0", so reading the customer before any SetUserData gives a usable
// value.
struct SharedEmptyCustomer {
    HelpshiftCustomer customer{.UserId = "0"};
};

} // namespace

HelpshiftCustomer& EmptyHelpshift::SharedCustomer() {
    return Host::PerRuntime<SharedEmptyCustomer>().customer;
}

} // namespace Orvane::Helpshift
