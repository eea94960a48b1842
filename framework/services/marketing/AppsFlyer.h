#pragma once

#include "framework/services/marketing/MarketingAttribution.h"

#include <optional>

namespace Orvane::Marketing {

/// The attribution service's client, as the tracker uses it. It answers through the callbacks given to `Listen`,
/// addressed to a named receiver, on the main thread.
class IAppsFlyerSdk : public virtual Support::Object {
public:
    struct Callbacks {
        std::function<void(const std::string& conversionJson)> ConversionData;
        std::function<void(const std::string& link)> InviteLink;
    };

    // The receiver name ties the calls together: the tracker gives the same one when it starts
    // tracking, asks for a link and calls Forget.
    virtual void Listen(const std::string& receiverName, Callbacks callbacks) = 0;
    virtual void Forget(const std::string& receiverName) = 0;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void SetInviteLinkTemplateId(const std::string& templateId) = 0;
    virtual void StartTracking(const std::string& developerKey, const std::string& receiverName) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SetDebugLogging(bool debug) = 0;
    // The link is not returned; the tracker receives it through Callbacks::InviteLink.
    virtual void GenerateInviteLink(const std::map<std::string, std::string>& parameters,
                                    const std::string& receiverName, const std::string& successMethod,
                                    const std::string& failureMethod) = 0;
    virtual void TrackRichEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
};

/// Where no attribution client exists: it hears nothing and says nothing.
class AbsentAppsFlyerSdk : public IAppsFlyerSdk {
public:
    // The callbacks are dropped, so a tracker on this client gets neither conversion data nor a
    // link.
    void Listen(const std::string&, Callbacks) override {}
    void Forget(const std::string&) override {}
    void SetDeveloperKey(const std::string&) override {}
    void SetAppId(const std::string&) override {}
    void SetInviteLinkTemplateId(const std::string&) override {}
    void StartTracking(const std::string&, const std::string&) override {}
    void SetCustomerUserId(const std::string&) override {}
    void SetDebugLogging(bool) override {}
    void GenerateInviteLink(const std::map<std::string, std::string>&, const std::string&, const std::string&,
                            const std::string&) override {}
    void TrackRichEvent(const std::string&, const std::map<std::string, std::string>&) override {}
};

/// Where an install came from. Absent fields were not sent, or the install was organic.
struct AFConversionData {
    std::optional<std::string> AdId, Status, MediaSource, Campaign;
};

/// What an invite link carries. Empty values are left out.
struct UserInviteLinkConfig {
    std::string Channel, Campaign, ReferrerName, ReferrerImageURL, ReferrerUID;
    std::map<std::string, std::string> Extra;
};

// Expects its settings first, then Init, then TrackInstall; Dispose ends the listening that Init
// began.
class OrvaneAppsFlyer : public IMarketingTracker {
public:
    static constexpr const char* TrackerName = "appsflyer";
    // Compared with the received status exactly, capitals and hyphen included. A match is what
    // makes the tracker fill in the source fields and notify its listeners.
    static constexpr const char* NonOrganicInstall = "Non-organic";
    static constexpr const char* OrganicInstall = "Organic";
    static constexpr const char* AdvertisingIdentifierKey = "ad_id";
    // Used for listening, tracking, links and forgetting alike. Dispose would miss the
    // registration if the names differed.
    static constexpr const char* CallbackObjectName = "AppsFlyerTrackerCallbacks";

    // The client must not be null, since the methods use it without a test; AbsentAppsFlyerSdk
    // serves where there is none.
    explicit OrvaneAppsFlyer(std::shared_ptr<IAppsFlyerSdk> sdk) : m_sdk(std::move(sdk)) {}

    // AppsFlyerKey is read by Init and again by TrackInstall. An empty OneLinkId turns invite
    // links off.
    std::string AppsFlyerKey, AppID, OneLinkId;
    // May be left unset, in which case generated links are dropped. Empty links do not reach it.
    std::function<void(const std::string& link)> UserInviteLinkCallback;
    // Overwritten by each answer that can be read, so it describes the latest one.
    AFConversionData ConversionData;

    std::string Name() const override { return TrackerName; }
    void Init() override;
    void SetUserID(const std::string& userId) override { m_sdk->SetCustomerUserId(userId); }
    void TrackInstall(bool isNewInstall) override;
    void SetDebugMode(bool debug) override { m_sdk->SetDebugLogging(debug); }
    void Dispose() override { m_sdk->Forget(CallbackObjectName); }

    // Looks at the template only. GenerateUserInviteLink also needs TrackInstall to have run, so
    // true here does not yet mean that a link will be made.
    [[nodiscard]] bool IsInviteLinkInitialized() const { return !OneLinkId.empty(); }
    /// Only once tracking has started, and with a template.
    void GenerateUserInviteLink(const UserInviteLinkConfig& config);

private:
    void OnConversionData(const std::string& json);
    void InviteLinkGenerated(const std::string& link);

    std::shared_ptr<IAppsFlyerSdk> m_sdk;
    // Set by TrackInstall, not by Init.
    bool m_isAppsFlyerInitialized = false;
};

/// A tracker of the same name that reports nothing.
class EmptyAppsFlyer : public IMarketingTracker {
public:
    std::string Name() const override { return OrvaneAppsFlyer::TrackerName; }
    void Init() override {}
    void SetUserID(const std::string&) override {}
    void TrackInstall(bool) override {}
    void SetDebugMode(bool) override {}
    void Dispose() override {}
    // Lets outside code raise the attribution event by hand, so listeners can be served without
    // any client.
    void DataReceived(const TrackerAttributionData& data) { OnDataReceived.Raise(data); }
};

} // namespace Orvane::Marketing
