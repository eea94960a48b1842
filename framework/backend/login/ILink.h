#pragma once

#include "framework/backend/login/User.h"
#include "framework/core/base/Error.h"
#include "support/Delegate.h"

namespace Orvane::Login {

enum class LinkState { Connected, Disconnected, Unknown };

/// When a link is signed in: after every login, by `ILogin::LoginLinks`, or only on request.
enum class LinkMode { Auto, Normal, Manual };

[[nodiscard]] inline std::string_view EnumNames(LinkMode) {
    return "Auto Normal Manual";
}

/// The conflict between this device's player and the player of a platform account.
enum class LinkConfirmType { None, LinkedToLoose, LinkedToLinked, LooseToLinked };

enum class LinkConfirmDecision { Cancel, Keep, Change };

/// An invitation or a gift from one player to others.
struct AppRequest {
    AppRequest() = default;
    AppRequest(std::string type, const Attributes::AttrDic& data) : Data(data), Type(std::move(type)) {}

    void AddRecipient(std::shared_ptr<User> user) { Recipients.push_back(std::move(user)); }

    UserList Recipients;
    Attributes::AttrDic Data;
    std::string Type;
    std::string Title;
    std::string Description;
};

using StateChangeDelegate = Support::Delegate<void(LinkState)>;

/// Connects the player's account with one at a social platform. Any callback may be empty.
class ILink : public virtual Support::Object {
public:
    /// The provider's key.
    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual LinkState State() const = 0;
    [[nodiscard]] virtual LinkMode Mode() const = 0;
    virtual void AddStateChangeDelegate(StateChangeDelegate callback) = 0;
    virtual void ClearStateChangeDelegate() = 0;

    virtual void Login(Base::ErrorDelegate callback) = 0;
    virtual void Logout() = 0;
    virtual void NotifyAppRequestRecipients(const AppRequest& request, Base::ErrorDelegate callback) = 0;

    /// Gives the user the name that the platform knows.
    virtual void UpdateUser(User& user) = 0;
    /// Adds the platform's account and name.
    virtual void UpdateLocalUser(LocalUser& user) = 0;
    /// What the backend needs to verify the account. It holds credentials: never log or show it.
    [[nodiscard]] virtual Attributes::AttrDic GetLinkData() = 0;
    /// Appends the platform's friends.
    virtual void GetFriendsData(std::vector<UserMapping>& mappings) = 0;
    virtual void UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize, Base::ErrorDelegate callback) = 0;
    [[nodiscard]] virtual bool IsFriend(const User& user) = 0;
};

} // namespace Orvane::Login
