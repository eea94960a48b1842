/*
 * Loads and shows ads through a network, with one slot per format for an ad that is ready. A
 * request fills the slot through `QZFyberRequestCallback`, and showing empties it and follows the
 * ad through `QZFyberAdCallback`. App ID, token and segments have to be set before `Enable`, which
 * passes them to the network. Both callback classes check that the manager still exists before
 * they touch it.
 */
#include "framework/services/ads/AdsManager.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/backend/login/User.h"

namespace Orvane::Ads {

/// Answers one request. It holds its manager weakly: a late answer finds nothing to fill.
class OrvaneAdsManager::QZFyberRequestCallback : public IRequestCallback {
public:
    QZFyberRequestCallback(OrvaneAdsManager& manager, RequestAdDelegate callback)
        : m_manager(&manager), m_callback(std::move(callback)) {}

    // Without a manager, or for a format that has no slot, the ad is dropped and the callback is
    // not called. The slot is filled before the answer, so that the callback can show the ad right
    // away.
    void OnAdAvailable(std::shared_ptr<INetworkAd> ad) override {
        std::shared_ptr<INetworkAd>* slot = m_manager ? m_manager->Slot(ad->Format()) : nullptr;
        if (slot == nullptr) {
            return;
        }
        *slot = std::move(ad);
        Answer({}, RequestAdResult::Available);
    }

    // Empties the slot for the format, and answers even when the manager is gone.
    void OnAdNotAvailable(AdFormat format) override {
        if (std::shared_ptr<INetworkAd>* slot = m_manager ? m_manager->Slot(format) : nullptr) {
            slot->reset();
        }
        Answer({}, RequestAdResult::NotAvailable);
    }

    // Leaves the slots alone, since the error does not say which format it concerns.
    void OnRequestError(const std::string& description) override {
        Answer(Base::Error(description), RequestAdResult::Error);
    }

private:
    void Answer(const std::optional<Base::Error>& error, RequestAdResult result) const {
        if (m_callback) {
            m_callback(error, result);
        }
    }

    Support::Ref<OrvaneAdsManager> m_manager;
    RequestAdDelegate m_callback;
};

/// Follows one shown ad, and answers once when it ends.
class OrvaneAdsManager::QZFyberAdCallback : public IAdCallback {
public:
    QZFyberAdCallback(OrvaneAdsManager& manager, ShowAdDelegate callback)
        : m_manager(&manager), m_callback(std::move(callback)) {}

    void OnAdStarted(AdFormat format) override {
        // Depends on the order of the `AdFormat` enumerators: `BANNER` and whatever follows it
        // raise no event.
        if (m_manager && format < AdFormat::BANNER) {
            m_manager->AdStarted.Raise();
        }
    }

    void OnAdFinished(AdFormat format, const AdResult& result) override {
        // The event comes before the callback, so its listeners have heard of the end when the
        // caller goes on.
        if (m_manager && format < AdFormat::BANNER) {
            m_manager->AdFinished.Raise();
        }
        // Taken out before it is called, so that a second report of the end finds nothing to call.
        const ShowAdDelegate callback = std::exchange(m_callback, nullptr);
        if (!callback) {
            return;
        }
        // The status outranks the message. Without an error status, "CLOSE_ABORTED" gives
        // `Aborted`, while an unknown message gives `Error` with no error object, so callers have
        // to look at the result as well.
        if (result.status == AdResult::Status::Error) {
            callback(Base::Error("AdResult Status was Error"), ShowAdResult::Error);
        } else if (result.message == "CLOSE_FINISHED") {
            callback({}, ShowAdResult::Finished);
        } else if (result.message == "CLOSE_ABORTED") {
            callback({}, ShowAdResult::Aborted);
        } else {
            callback({}, ShowAdResult::Error);
        }
    }

private:
    Support::Ref<OrvaneAdsManager> m_manager;
    ShowAdDelegate m_callback;
};

// The network must not be null, as the methods below use it unchecked.
OrvaneAdsManager::OrvaneAdsManager(std::shared_ptr<IAdsNetwork> network) : m_network(std::move(network)) {}

// Picks the segment data by its parameter name. A name that fits neither is ignored, and if both
// have the same name, the video data gets the value.
void OrvaneAdsManager::SetAdsSegment(const std::string& parameterName, const std::string& segment) {
    FyberSegmentData* data = parameterName == VideoAdsSegmentData.ParameterName       ? &VideoAdsSegmentData
                             : parameterName == InterstitialSegmentData.ParameterName ? &InterstitialSegmentData
                                                                                      : nullptr;
    if (data != nullptr) {
        m_network->PutCustomUserValue(parameterName, segment);
        data->CurrentSegment = segment;
    }
}

std::string OrvaneAdsManager::GetAdsSegment(const std::string& parameterName) const {
    if (parameterName == VideoAdsSegmentData.ParameterName) {
        return VideoAdsSegmentData.CurrentSegment;
    }
    return parameterName == InterstitialSegmentData.ParameterName ? InterstitialSegmentData.CurrentSegment : "";
}

void OrvaneAdsManager::RequestVideoAd(RequestAdDelegate callback) {
    Request(AdFormat::REWARDED_VIDEO, std::move(callback));
}

void OrvaneAdsManager::RequestInterstitialAd(RequestAdDelegate callback) {
    Request(AdFormat::INTERSTITIAL, std::move(callback));
}

void OrvaneAdsManager::RequestOfferWall(RequestAdDelegate callback) {
    Request(AdFormat::OFFER_WALL, std::move(callback));
}

void OrvaneAdsManager::ShowVideoAd(ShowAdDelegate callback) {
    Show(AdFormat::REWARDED_VIDEO, "VideoAd not requested", std::move(callback));
}

void OrvaneAdsManager::ShowInterstitialAd(ShowAdDelegate callback) {
    Show(AdFormat::INTERSTITIAL, "InterstitialAd not requested", std::move(callback));
}

void OrvaneAdsManager::ShowOfferWall(ShowAdDelegate callback) {
    Show(AdFormat::OFFER_WALL, "OfferWall not requested", std::move(callback));
}

void OrvaneAdsManager::Enable() {
    const std::shared_ptr<Login::LocalUser> user = LoginData ? LoginData->GetUser() : nullptr;
    // Users count as anonymous unless three things hold: the default is off, a user is present,
    // and that user is not marked anonymous. A missing `LoginData` therefore means anonymous.
    m_isAdsAnonymousUser = UsersAreAnonymousByDefault || !user || user->IsVideoAdsAnonymous();
    // Consent is the opposite of anonymity, and the network has it before it starts.
    m_network->SetGdprConsent(!m_isAdsAnonymousUser);
    m_network->Start(m_appId, LoginData ? std::to_string(LoginData->UserId()) : std::string(), m_securityToken);
    // Native errors are swallowed by an empty handler, which stays until `Disable` removes it.
    m_network->SetNativeErrorHandler([](const std::string&) {});
    // Sends the stored segments to the network that has just been started; the stored values stay
    // as they are.
    SetAdsSegment(VideoAdsSegmentData.ParameterName, VideoAdsSegmentData.CurrentSegment);
    SetAdsSegment(InterstitialSegmentData.ParameterName, InterstitialSegmentData.CurrentSegment);
    m_isEnabled = true;
}

// Ads that are loaded stay in their slots.
void OrvaneAdsManager::Disable() {
    m_network->SetNativeErrorHandler(nullptr);
    m_isEnabled = false;
}

// Returns the address of the member, so that callers can fill or empty it in place. Formats
// without a slot give null.
std::shared_ptr<INetworkAd>* OrvaneAdsManager::Slot(AdFormat format) {
    switch (format) {
    case AdFormat::OFFER_WALL: return &m_offerWall;
    case AdFormat::REWARDED_VIDEO: return &m_rewardedVideoAd;
    case AdFormat::INTERSTITIAL: return &m_interstitialAd;
    default: return nullptr;
    }
}

// The format must have a slot, because the result of `Slot` is used unchecked; the public methods
// pass only such formats. An ad that is already loaded is reported at once, before this returns,
// and the network is not asked.
void OrvaneAdsManager::Request(AdFormat format, RequestAdDelegate callback) {
    if (*Slot(format)) {
        if (callback) {
            callback({}, RequestAdResult::Available);
        }
        return;
    }
    m_network->Request(format, false, std::make_shared<QZFyberRequestCallback>(*this, std::move(callback)));
}

void OrvaneAdsManager::Show(AdFormat format, const char* missingMessage, ShowAdDelegate callback) {
    // Takes the ad out of its slot, so that it is shown only once. The next `Show` of this format
    // reports the missing message until another request has succeeded.
    const std::shared_ptr<INetworkAd> ad = std::exchange(*Slot(format), nullptr);
    if (!ad) {
        if (callback) {
            callback(Base::Error(missingMessage), ShowAdResult::Error);
        }
        return;
    }
    ad->Start(std::make_shared<QZFyberAdCallback>(*this, std::move(callback)));
}

} // namespace Orvane::Ads
