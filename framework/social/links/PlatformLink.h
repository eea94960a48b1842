#pragma once

#include "framework/backend/login/ILink.h"
#include "support/Event.h"

namespace Orvane::Login {

/// What the links to all platforms share: following the platform's connection, and matching its people with users.
class PlatformLink : public ILink, public virtual Support::IDisposable {
public:
    std::string Name() const override { return m_name; }
    LinkState State() const override { return m_state; }
    LinkMode Mode() const override { return m_mode; }
    void SetMode(LinkMode mode) { m_mode = mode; }
    void AddStateChangeDelegate(StateChangeDelegate callback) override { m_listeners.push_back(std::move(callback)); }
    void ClearStateChangeDelegate() override { m_listeners.clear(); }

    /// Unless a platform has more to offer, these three do nothing.
    void Logout() override {}
    void NotifyAppRequestRecipients(const AppRequest& request, Base::ErrorDelegate callback) override;
    void UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize, Base::ErrorDelegate callback) override;

    void UpdateUser(User& user) override;
    void UpdateLocalUser(LocalUser& user) override;
    void GetFriendsData(std::vector<UserMapping>& mappings) override;
    /// The player's own account counts.
    bool IsFriend(const User& user) override { return FindAccount(user).has_value(); }

    /// Stops following the platform.
    void Dispose() override { m_following.Reset(); }

protected:
    struct Account {
        std::string id, name;
    };

    PlatformLink(std::string_view name, LinkMode mode, bool connected, Support::Event<>& stateChange);

    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual std::optional<Account> Player() const = 0;
    [[nodiscard]] virtual std::vector<Account> Friends() const = 0;
    /// Whether a change that the platform announces now is taken over.
    [[nodiscard]] virtual bool AcceptsStateChange() const = 0;

    [[nodiscard]] bool HasListeners() const { return !m_listeners.empty(); }
    /// Passes every error on but the one that only says that the player stays signed out.
    [[nodiscard]] static Base::ErrorDelegate Tolerating(int code, Base::ErrorDelegate callback);

    template <class Person>
    [[nodiscard]] static std::vector<Account> Accounts(const std::vector<Person>& people, std::string Person::* name) {
        std::vector<Account> accounts;
        for (const Person& person : people) {
            accounts.push_back({person.UserId, person.*name});
        }
        return accounts;
    }

private:
    void OnStateChanged();
    [[nodiscard]] std::optional<Account> FindAccount(const User& user) const;

    std::string m_name;
    LinkMode m_mode;
    LinkState m_state;
    std::vector<StateChangeDelegate> m_listeners;
    Support::Subscription m_following;
};

} // namespace Orvane::Login
