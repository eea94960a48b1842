/*
 * Offers ads through an abstract interface and implements it on top of one IAdsNetwork. The ready
 * ads are held in one pointer per kind, and the availability checks do no more than test that
 * pointer, so they never ask the network. The app id, token, segments and login data are plain
 * settings; their setters only store them, so they belong before the call to Enable.
 */
#pragma once

#include "framework/core/base/Error.h"
#include "framework/services/ads/IAdsNetwork.h"
#include "support/Event.h"

#include <optional>
#include <vector>

namespace Orvane::Login {
class ILoginData;
}

namespace Orvane::Ads {

// NotAvailable is kept apart from Error because the network reports them through separate
// callbacks: having no ad to offer is an ordinary answer, not a failure.
enum class RequestAdResult { Available, NotAvailable, Error };
// The network's own AdResult knows just OK and Error, so Aborted has no direct counterpart there.
enum class ShowAdResult { Finished, Aborted, Error };

/// The error is absent on success.
using RequestAdDelegate = std::function<void(const std::optional<Base::Error>&, RequestAdResult)>;
using ShowAdDelegate = std::function<void(const std::optional<Base::Error>&, ShowAdResult)>;

/// Rewarded videos, interstitials and the offer wall. Ask for an ad ahead of time; showing it uses it up.
class IAdsManager : public virtual Support::IDisposable {
public:
    // Neither event carries an argument, so a listener can't learn from it which kind of ad is
    // meant.
    Support::Event<> AdStarted, AdFinished;

    [[nodiscard]] virtual bool VideoAdAvailable() const = 0;
    [[nodiscard]] virtual bool InterstitialAdAvailable() const = 0;
    [[nodiscard]] virtual bool OfferWallAvailable() const = 0;
    // The callback may be left out. It is then an empty std::function, which throws
    // std::bad_function_call when called, so an implementation has to test it first.
    virtual void RequestVideoAd(RequestAdDelegate callback = {}) = 0;
    virtual void RequestInterstitialAd(RequestAdDelegate callback = {}) = 0;
    virtual void RequestOfferWall(RequestAdDelegate callback = {}) = 0;
    virtual void ShowVideoAd(ShowAdDelegate callback = {}) = 0;
    virtual void ShowInterstitialAd(ShowAdDelegate callback = {}) = 0;
    virtual void ShowOfferWall(ShowAdDelegate callback = {}) = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void ShowTestSuite() = 0;
    [[nodiscard]] virtual bool IsAdsAnonymousUser() const = 0;
};

/// The audience segment of one kind of ad, sent to the network as a custom value.
struct FyberSegmentData {
    std::vector<std::string> Segments;
    std::string ParameterName;
    std::string CurrentSegment;
};

/// The ads of one network, at most one ready ad of each kind.
class OrvaneAdsManager : public IAdsManager {
public:
    explicit OrvaneAdsManager(std::shared_ptr<IAdsNetwork> network);

    std::shared_ptr<Login::ILoginData> LoginData;
    bool UsersAreAnonymousByDefault = false;
    // The ParameterName of each is the key by which SetAdsSegment and GetAdsSegment address it.
    // The offer wall has no segment.
    FyberSegmentData VideoAdsSegmentData, InterstitialSegmentData;

    void SetAppId(std::string appId) { m_appId = std::move(appId); }
    void SetSecurityToken(std::string token) { m_securityToken = std::move(token); }
    void SetIsAdsAnonymousUser(bool anonymous) { m_isAdsAnonymousUser = anonymous; }
    // Changes the flag alone. It does not go through Enable or Disable, so the network is not
    // told.
    void SetIsEnabled(bool enabled) { m_isEnabled = enabled; }

    /// Only the parameters of the two segments are known; others change nothing.
    void SetAdsSegment(const std::string& parameterName, const std::string& segment);
    [[nodiscard]] std::string GetAdsSegment(const std::string& parameterName) const;

    bool VideoAdAvailable() const override { return m_rewardedVideoAd != nullptr; }
    bool InterstitialAdAvailable() const override { return m_interstitialAd != nullptr; }
    bool OfferWallAvailable() const override { return m_offerWall != nullptr; }
    void RequestVideoAd(RequestAdDelegate callback = {}) override;
    void RequestInterstitialAd(RequestAdDelegate callback = {}) override;
    void RequestOfferWall(RequestAdDelegate callback = {}) override;
    void ShowVideoAd(ShowAdDelegate callback = {}) override;
    void ShowInterstitialAd(ShowAdDelegate callback = {}) override;
    void ShowOfferWall(ShowAdDelegate callback = {}) override;
    bool IsEnabled() const override { return m_isEnabled; }
    /// Without login data the player counts as anonymous.
    void Enable() override;
    void Disable() override;
    void ShowTestSuite() override { m_network->ShowTestSuite(); }
    bool IsAdsAnonymousUser() const override { return m_isAdsAnonymousUser; }
    void Dispose() override { Disable(); }

private:
    class QZFyberRequestCallback;
    class QZFyberAdCallback;

    [[nodiscard]] std::shared_ptr<INetworkAd>* Slot(AdFormat format);
    // The network may answer before its own Request returns, as NoAdsNetwork does, so whatever the
    // answer relies on must be set before that call.
    void Request(AdFormat format, RequestAdDelegate callback);
    void Show(AdFormat format, const char* missingMessage, ShowAdDelegate callback);

    std::shared_ptr<IAdsNetwork> m_network;
    std::string m_appId, m_securityToken;
    // An empty pointer means that no ad of the kind is ready. A network ad can be shown once, so
    // one left here after its start would still be reported as available.
    std::shared_ptr<INetworkAd> m_rewardedVideoAd, m_interstitialAd, m_offerWall;
    bool m_isAdsAnonymousUser = false;
    bool m_isEnabled = false;
};

} // namespace Orvane::Ads
