#pragma once

#include "framework/social/links/PlatformLink.h"

namespace Orvane::Social {
class IGoogle;
}

namespace Orvane::Login {

/// Links the player's Google Play Games account.
class GooglePlayLink : public PlatformLink {
public:
    static constexpr std::string_view LinkName = "gp";

    GooglePlayLink(std::shared_ptr<Social::IGoogle> service, LinkMode mode, bool silent);

    void Login(Base::ErrorDelegate callback) override;
    Attributes::AttrDic GetLinkData() override;
    void UpdateUser(User& user) override;
    bool IsFriend(const User&) override { return false; }

private:
    bool IsConnected() const override;
    std::optional<Account> Player() const override;
    std::vector<Account> Friends() const override;
    bool AcceptsStateChange() const override;

    std::shared_ptr<Social::IGoogle> m_service;
    bool m_silent;
};

} // namespace Orvane::Login
