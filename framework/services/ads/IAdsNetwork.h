#pragma once

#include "support/Object.h"

#include <functional>
#include <memory>
#include <string>

namespace Orvane::Ads {

/// The kinds of advertisement, numbered as the network numbers them.
enum class AdFormat { OFFER_WALL, REWARDED_VIDEO, INTERSTITIAL, BANNER, UNKNOWN };

/// How a shown ad ended.
struct AdResult {
    enum class Status { OK, Error };

    Status status = Status::OK;
    std::string message;
};

/// What the network tells about a shown ad.
class IAdCallback {
public:
    virtual ~IAdCallback() = default;
    virtual void OnAdStarted(AdFormat format) = 0;
    virtual void OnAdFinished(AdFormat format, const AdResult& result) = 0;
};

/// An ad that the network holds ready. It can be shown once.
class INetworkAd {
public:
    virtual ~INetworkAd() = default;
    [[nodiscard]] virtual AdFormat Format() const = 0;
    virtual void Start(std::shared_ptr<IAdCallback> callback) = 0;
};

/// What the network answers to a request.
class IRequestCallback {
public:
    virtual ~IRequestCallback() = default;
    virtual void OnAdAvailable(std::shared_ptr<INetworkAd> ad) = 0;
    virtual void OnAdNotAvailable(AdFormat format) = 0;
    virtual void OnRequestError(const std::string& description) = 0;
};

/// The ads network's client, as the manager uses it. Its callbacks come on the main thread, and may come before a
/// call returns.
class IAdsNetwork : public virtual Support::Object {
public:
    virtual void Start(const std::string& appId, const std::string& userId, const std::string& securityToken) = 0;
    virtual void SetGdprConsent(bool consent) = 0;
    virtual void PutCustomUserValue(const std::string& name, const std::string& value) = 0;
    /// `notifyUserOnCompletion` applies to rewarded videos only.
    virtual void Request(AdFormat format, bool notifyUserOnCompletion, std::shared_ptr<IRequestCallback> callback) = 0;
    virtual void SetNativeErrorHandler(std::function<void(const std::string& message)> handler) = 0;
    virtual void ShowTestSuite() = 0;
};

/// A network that never has an ad, for where there is none.
class NoAdsNetwork : public IAdsNetwork {
public:
    void Start(const std::string&, const std::string&, const std::string&) override {}
    void SetGdprConsent(bool) override {}
    void PutCustomUserValue(const std::string&, const std::string&) override {}
    void Request(AdFormat format, bool, std::shared_ptr<IRequestCallback> callback) override {
        callback->OnAdNotAvailable(format);
    }
    void SetNativeErrorHandler(std::function<void(const std::string&)>) override {}
    void ShowTestSuite() override {}
};

} // namespace Orvane::Ads
