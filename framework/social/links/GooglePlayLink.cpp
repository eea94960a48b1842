#include "framework/social/links/GooglePlayLink.h"

#include "framework/social/platforms/IGoogle.h"

namespace Orvane::Login {

GooglePlayLink::GooglePlayLink(std::shared_ptr<Social::IGoogle> service, LinkMode mode, bool silent)
    : PlatformLink(LinkName, mode, service->IsConnected(), service->StateChangeEvent()), m_service(std::move(service)),
      m_silent(silent) {}

bool GooglePlayLink::IsConnected() const {
    return m_service->IsConnected();
}

bool GooglePlayLink::AcceptsStateChange() const {
    return true;
}

std::optional<PlatformLink::Account> GooglePlayLink::Player() const {
    const Social::GoogleUser* user = m_service->User();
    return user != nullptr ? std::optional(Account{user->UserId, user->Name}) : std::nullopt;
}

std::vector<PlatformLink::Account> GooglePlayLink::Friends() const {
    return Accounts(m_service->Friends(), &Social::GoogleUser::Name);
}

void GooglePlayLink::Login(Base::ErrorDelegate callback) {
    m_service->Login(std::move(callback), m_silent);
}

void GooglePlayLink::UpdateUser(User& user) {
    if (IsConnected() && Player()) {
        PlatformLink::UpdateUser(user);
    }
}

Attributes::AttrDic GooglePlayLink::GetLinkData() {
    const auto player = Player();
    if (!player || player->id.empty()) {
        return {};
    }
    return {
        {"gp_external_id", player->id}, {"gp_user_name", player->name}, {"gp_access_token", m_service->AccessToken()}};
}

} // namespace Orvane::Login
