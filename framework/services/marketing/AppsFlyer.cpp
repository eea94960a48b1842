/*
 * Connects the marketing tracker to the attribution client, from registering callbacks to reading
 * the answers. Init has to come before TrackInstall, so that the callbacks are in place when
 * tracking starts, and invite links are possible only after both. Conversion answers update
 * ConversionData and, for installs that are not organic, are passed on through OnDataReceived.
 */
#include "framework/services/marketing/AppsFlyer.h"

#include "framework/core/attributes/Json.h"

namespace Orvane::Marketing {

// The key, app id and template id are read here, so they have to be set beforehand.
void OrvaneAppsFlyer::Init() {
    m_sdk->Listen(CallbackObjectName,
                  {Support::Weakly(this, [this](const std::string& json) { OnConversionData(json); }),
                   Support::Weakly(this, [this](const std::string& link) { InviteLinkGenerated(link); })});
    m_sdk->SetDeveloperKey(AppsFlyerKey);
    m_sdk->SetAppId(AppID);
    if (!OneLinkId.empty()) {
        m_sdk->SetInviteLinkTemplateId(OneLinkId);
    }
}

// Whether the install is new makes no difference here. The flag set below is what lets
// GenerateUserInviteLink proceed.
void OrvaneAppsFlyer::TrackInstall(bool) {
    m_sdk->StartTracking(AppsFlyerKey, CallbackObjectName);
    m_isAppsFlyerInitialized = true;
}

void OrvaneAppsFlyer::GenerateUserInviteLink(const UserInviteLinkConfig& config) {
    if (!m_isAppsFlyerInitialized || OneLinkId.empty()) {
        return;
    }
    std::map<std::string, std::string> parameters;
    // The table points at the strings in config instead of copying them, which is fine while the
    // loop runs.
    const std::pair<const char*, const std::string*> standard[] = {{"channel", &config.Channel},
                                                                   {"campaign", &config.Campaign},
                                                                   {"referrerName", &config.ReferrerName},
                                                                   {"referrerImageURL", &config.ReferrerImageURL},
                                                                   {"referrerUID", &config.ReferrerUID}};
    for (const auto& [key, value] : standard) {
        if (!value->empty()) {
            parameters[key] = *value;
        }
    }
    // Extra entries come second and win: Channel "mail" with an extra "channel" of "sms" sends
    // "sms". An empty extra value is skipped and leaves the standard one in place.
    for (const auto& [key, value] : config.Extra) {
        if (!key.empty() && !value.empty()) {
            parameters[key] = value;
        }
    }
    m_sdk->GenerateInviteLink(parameters, CallbackObjectName, "onInviteLinkGenerated", "onInviteLinkGenerated");
    // Counts the request for a link; it does not wait for the link to arrive.
    m_sdk->TrackRichEvent("af_invite", {});
}

void OrvaneAppsFlyer::OnConversionData(const std::string& json) {
    if (json.empty()) {
        return;
    }
    try {
        const std::optional<Attributes::Attr> parsed = Attributes::JsonAttrParser().ParseString(json);
        // JSON that is valid but not an object is ignored, and ConversionData keeps its earlier
        // contents.
        if (!parsed || !parsed->IsDic()) {
            return;
        }
        const Attributes::AttrDic data = parsed->AsDic();
        ConversionData.Status = data["af_status"].ToString();
        if (ConversionData.Status == NonOrganicInstall) {
            ConversionData.AdId = data[AdvertisingIdentifierKey].ToString();
            ConversionData.MediaSource = data["media_source"].ToString();
            ConversionData.Campaign = data["campaign"].ToString();
            // Raised after the fields are filled, so a listener can already read them. It receives
            // the raw text, not the parsed values.
            OnDataReceived.Raise({TrackerName, json});
        } else {
            // Clears what an earlier answer may have left, so that only the status remains for
            // other installs.
            ConversionData.AdId = ConversionData.MediaSource = ConversionData.Campaign = std::nullopt;
        }
    } catch (const Support::Exception&) {
        // Attribution data that cannot be read is of no use to anyone.
    }
}

void OrvaneAppsFlyer::InviteLinkGenerated(const std::string& link) {
    if (!link.empty() && UserInviteLinkCallback) {
        UserInviteLinkCallback(link);
    }
}

} // namespace Orvane::Marketing
