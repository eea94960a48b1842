#pragma once

#include "framework/social/links/PlatformLink.h"

namespace Orvane::Social {
class IGameCenter;
}

namespace Orvane::Login {

/// Links the player's Game Center account.
class GameCenterLink : public PlatformLink {
public:
    static constexpr std::string_view LinkName = "gc";

    GameCenterLink(std::shared_ptr<Social::IGameCenter> service, LinkMode mode);

    void Login(Base::ErrorDelegate callback) override;
    Attributes::AttrDic GetLinkData() override;
    void UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize, Base::ErrorDelegate callback) override;

private:
    bool IsConnected() const override;
    std::optional<Account> Player() const override;
    std::vector<Account> Friends() const override;
    bool AcceptsStateChange() const override;

    std::shared_ptr<Social::IGameCenter> m_service;
};

} // namespace Orvane::Login
