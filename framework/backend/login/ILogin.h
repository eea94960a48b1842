#pragma once

#include "framework/backend/login/ILink.h"
#include "framework/backend/login/ILoginData.h"
#include "support/Event.h"

#include <functional>

namespace Orvane::Login {

/// The kinds of login errors. The numbers are tracked, and players read them out to customer support.
enum class ErrorType {
    LoginMaxRetries = 0,
    Upgrade = 1,
    Login = 2,
    UserParse = 3,
    LinkLogin = 4,
    Link = 5,
    LinkParse = 6,
    Friends = 7,
    InvalidSession = 8,
    InvalidLinkData = 9,
    InvalidPrivilegeToken = 10,
    AlreadyLinked = 11,
    LinkConfirm = 12,
    LinkConfirmParse = 13,
    Connection = 14,
    AppRequest = 15,
    ReceiveAppRequests = 16,
    UsersParse = 17,
    Users = 18,
    MaintenanceMode = 19,
    InvalidProviderToken = 20,
    InvalidSecurityToken = 21,
    GameDataParse = 22,
    DeviceNotSupported = 24,
};

[[nodiscard]] constexpr bool IsLinkError(ErrorType type) {
    using enum ErrorType;
    return type == LinkLogin || type == Link || type == LinkParse || type == LinkConfirm || type == LinkConfirmParse;
}

/// The key of the support signature in an error's data.
inline constexpr std::string_view AttrKeySignature = "signature";

using ConfirmBackLinkDelegate = std::function<void(LinkConfirmDecision)>;
using TrackEventDelegate =
    std::function<void(const std::string& eventName, const Attributes::AttrDic& data, Base::ErrorDelegate completion)>;

/// Logs the player in. Any callback may be empty, and gets an empty error on success.
class ILogin : public ILoginData, public virtual Support::IDisposable {
public:
    using UserEvent = Support::Event<const Attributes::Attr& /*gameData*/, bool /*changed*/>;
    using UserStreamEvent = Support::Event<Attributes::IStreamReader* /*gameData*/, bool& /*accepted*/>;
    using ConfirmEvent =
        Support::Event<ILink&, LinkConfirmType, const Attributes::Attr& /*data*/, const ConfirmBackLinkDelegate&>;
    using LoginErrorEvent = Support::Event<ErrorType, const Base::Error&, const Attributes::Attr& /*data*/>;

    /// After a reply has been read. The game data is the empty value when stream listeners have taken it.
    [[nodiscard]] UserEvent& NewUserEvent() { return m_newUser; }
    [[nodiscard]] Support::Event<bool>& NewUserChangeEvent() { return m_newUserChange; }
    /// While a reply is read, with the reader on the first token of the game data. A listener leaves it on the last,
    /// and clears `accepted` to refuse the data. The reader is null offline, and has no tokens without a backend.
    [[nodiscard]] UserStreamEvent& NewUserStreamEvent() { return m_newUserStream; }
    [[nodiscard]] Support::Event<const Attributes::Attr&>& NewGenericDataEvent() { return m_newGenericData; }
    [[nodiscard]] Support::Event<ILink&>& NewLinkBeforeFriendsEvent() { return m_newLinkBeforeFriends; }
    [[nodiscard]] Support::Event<ILink&>& NewLinkAfterFriendsEvent() { return m_newLinkAfterFriends; }
    /// The backend wants the player to decide a conflict. The listener answers through the callback.
    [[nodiscard]] ConfirmEvent& ConfirmLinkEvent() { return m_confirmLink; }
    [[nodiscard]] LoginErrorEvent& ErrorEvent() { return m_error; }
    [[nodiscard]] LoginErrorEvent& LinkErrorEvent() { return m_linkError; }
    /// A link has changed the player, and the login is about to run again.
    [[nodiscard]] Support::Event<>& RestartEvent() { return m_restart; }
    /// The login request is about to be sent.
    [[nodiscard]] Support::Event<Network::HttpRequest&>& HttpRequestEvent() { return m_httpRequest; }

    /// Succeeds without a player when the backend cannot be reached. A login still in flight is dropped unanswered.
    virtual void Login(Base::ErrorDelegate callback) = 0;
    /// Forgets the stored id, so that the next login is a new player's.
    virtual void ClearStoredUser() = 0;
    /// The id of an identity that a login gave up for another while the backend had never accepted it, for a refused
    /// token or for the id that the backend answered, so that what the device kept for that id can go on under the new
    /// one; 0 for none. The device remembers it, across a kill, until `ForgetReplacedUser`, and the first one stays
    /// through any that follow.
    [[nodiscard]] virtual std::uint64_t ReplacedUserId() { return 0; }
    /// What the device kept for the replaced identity goes on under the current one now. Does nothing for another id.
    virtual void ForgetReplacedUser(std::uint64_t /*id*/) {}
    /// Has what the device remembers of the identity, the replaced one included, reach the disk before it returns, for
    /// a caller that is about to write under the identity. Throws `Support::IOException` when it cannot.
    virtual void StoreIdentity() {}
    /// Empty for no backend.
    virtual void SetBaseUrl(std::string_view url) = 0;
    virtual void AddLink(std::shared_ptr<ILink> link) = 0;
    /// Signs in the links of mode `Normal`. Their failures go to `LinkErrorEvent` only.
    virtual void LoginLinks(Base::ErrorDelegate callback) = 0;
    virtual void LoginLink(ILink& link, Base::ErrorDelegate callback) = 0;
    /// Replaces the user with a blank one.
    virtual void ClearUser() = 0;

protected:
    /// Tells the game that it has to do without game data.
    void RaiseEmptyGameData();

private:
    UserEvent m_newUser;
    Support::Event<bool> m_newUserChange;
    UserStreamEvent m_newUserStream;
    Support::Event<const Attributes::Attr&> m_newGenericData;
    Support::Event<ILink&> m_newLinkBeforeFriends, m_newLinkAfterFriends;
    ConfirmEvent m_confirmLink;
    LoginErrorEvent m_error, m_linkError;
    Support::Event<> m_restart;
    Support::Event<Network::HttpRequest&> m_httpRequest;
};

} // namespace Orvane::Login
