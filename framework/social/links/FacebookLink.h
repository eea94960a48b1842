/*
 * Declares the Facebook side of the platform links, which passes its work to a shared service.
 */
#pragma once

#include "framework/social/links/PlatformLink.h"

namespace Orvane::Social {
class IFacebook;
}

namespace Orvane::Login {

/// Links the player's Facebook account.
class FacebookLink : public PlatformLink {
public:
    // Also the key under which a user's external ids and photo path are kept.
    static constexpr std::string_view LinkName = "fb";

    FacebookLink(std::shared_ptr<Social::IFacebook> service, LinkMode mode, bool loginWithUi);

    void Login(Base::ErrorDelegate callback) override;
    Attributes::AttrDic GetLinkData() override;
    // For callers that do not wait for the result: the service gets an empty callback.
    void Logout() override { Logout(nullptr); }
    void Logout(Base::ErrorDelegate callback);
    void NotifyAppRequestRecipients(const AppRequest& request, Base::ErrorDelegate callback) override;
    void UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize, Base::ErrorDelegate callback) override;

private:
    bool IsConnected() const override;
    std::optional<Account> Player() const override;
    std::vector<Account> Friends() const override;
    bool AcceptsStateChange() const override;

    std::shared_ptr<Social::IFacebook> m_service;
    // Fixed at construction and handed to the service with each login.
    bool m_loginWithUi;
};

} // namespace Orvane::Login
