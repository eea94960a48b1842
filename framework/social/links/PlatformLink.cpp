#include "framework/social/links/PlatformLink.h"

#include "framework/backend/login/Callbacks.h"

namespace Orvane::Login {
namespace {

LinkState StateOf(bool connected) {
    return connected ? LinkState::Connected : LinkState::Disconnected;
}

} // namespace

PlatformLink::PlatformLink(std::string_view name, LinkMode mode, bool connected, Support::Event<>& stateChange)
    : m_name(name), m_mode(mode), m_state(StateOf(connected)),
      m_following(stateChange.Subscribe([this] { OnStateChanged(); })) {}

void PlatformLink::OnStateChanged() {
    if (!AcceptsStateChange()) {
        return;
    }
    const LinkState state = m_state = StateOf(IsConnected());
    for (const StateChangeDelegate& listener : std::vector(m_listeners)) {
        Complete(listener, state);
    }
}

Base::ErrorDelegate PlatformLink::Tolerating(int code, Base::ErrorDelegate callback) {
    return [=](const Base::Error& error) { Complete(callback, error.Code() == code ? Base::Error() : error); };
}

void PlatformLink::NotifyAppRequestRecipients(const AppRequest&, Base::ErrorDelegate callback) {
    Complete(callback, Base::Error());
}

void PlatformLink::UpdateUserPhoto(std::shared_ptr<User>, std::uint32_t, Base::ErrorDelegate callback) {
    Complete(callback, Base::Error());
}

std::optional<PlatformLink::Account> PlatformLink::FindAccount(const User& user) const {
    const auto belongsToUser = [&](const Account& account) { return user.HasLink(m_name, account.id); };
    if (const auto player = Player(); player && belongsToUser(*player)) {
        return player;
    }
    const std::vector<Account> friends = Friends();
    const auto found = std::ranges::find_if(friends, belongsToUser);
    return found != friends.end() ? std::optional(*found) : std::nullopt;
}

void PlatformLink::UpdateUser(User& user) {
    if (const auto account = FindAccount(user)) {
        user.AddName(account->name, "");
    }
}

void PlatformLink::UpdateLocalUser(LocalUser& user) {
    if (const auto player = Player(); player && IsConnected()) {
        user.AddLink(player->id, m_name);
        user.AddName(player->name, m_name);
    }
}

void PlatformLink::GetFriendsData(std::vector<UserMapping>& mappings) {
    for (const Account& account : Friends()) {
        mappings.push_back({account.id, m_name});
    }
}

} // namespace Orvane::Login
