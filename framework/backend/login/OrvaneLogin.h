#pragma once

#include "framework/backend/login/AccountLinks.h"
#include "framework/backend/login/AppRequests.h"
#include "framework/backend/login/ILogin.h"
#include "framework/backend/login/LoginErrors.h"
#include "framework/backend/login/LoginIdentity.h"
#include "framework/backend/login/UserDirectory.h"
#include "framework/http/IHttpClient.h"

namespace Orvane::AppEvents {
class AppSource;
class IAppEvents;
} // namespace Orvane::AppEvents
namespace Orvane::Hardware {
class IDeviceInfo;
}
namespace Orvane::Locale {
class ILocalizationManager;
}
namespace Orvane::Restart {
class IRestarter;
}
namespace Orvane::ServerSync {
class ICommandQueue;
}

namespace Orvane::Login {

struct LoginConfig {
    /// Empty to run without a backend.
    std::string BaseUrl;
    /// How often a new id whose token is rejected is replaced by another.
    int SecurityTokenErrors = 5;
    /// How often a failure that might pass is retried.
    int ConnectivityErrors = 0;
    /// Whether link confirmations are retried too.
    bool EnableOnLinkConfirm = false;
    /// A launch link may lead to the servers of these addresses and of `BaseUrl`, and to no other.
    std::vector<std::string> TrustedUrls;
};

/// Logs the device's identity in at the game's backend, and addresses the player's requests from then on.
class OrvaneLogin : public ILogin {
public:
    static constexpr std::string_view DefaultBaseUrl = "http://localhost/";
    static constexpr std::string_view LoginUri = "user/login";
    static constexpr std::string_view LinkUri = "user/link";
    static constexpr std::string_view LinkConfirmUri = "user/link/confirm";
    static constexpr std::string_view UserMappingUri = "user/link/mapping";
    static constexpr std::string_view AppRequestsUri = "requests";
    static constexpr std::string_view HttpParamSessionId = "session_id";
    static constexpr std::string_view HttpParamSecurityToken = "security_token";
    static constexpr std::string_view AttrKeyLoginData = "login_data";
    static constexpr std::string_view AttrKeyGameData = "game_data";
    static constexpr std::string_view AttrKeyGenericData = "generic_data";
    static constexpr std::string_view AttrKeyUserId = "user_id";
    static constexpr float DefaultTimeout = 120;
    static constexpr float DefaultActivityTimeout = 15;
    static constexpr std::uint32_t DefaultUserMappingsBlock = 50;

    OrvaneLogin(std::shared_ptr<Network::IHttpClient> client, LoginConfig config);

    // It works without any of these. Those that hold the login in turn are borrowed.
    std::shared_ptr<Hardware::IDeviceInfo> DeviceInfo;
    std::shared_ptr<Orvane::AppEvents::IAppEvents> AppEvents;
    std::shared_ptr<Locale::ILocalizationManager> Localization;
    /// Held for the game.
    std::shared_ptr<Orvane::Restart::IRestarter> Restarter;
    Support::Ref<ServerSync::ICommandQueue> CommandQueue;
    TrackEventDelegate TrackEvent;
    /// Gets the "login_data" of each reply.
    Support::Delegate<void(const Attributes::Attr&)> OnLoadUserData;

    /// In seconds, for requests that have none of their own.
    float Timeout = DefaultTimeout;
    float ActivityTimeout = DefaultActivityTimeout;
    bool AutoUpdateFriends = true;
    /// In pixels; 0 fetches no photos.
    std::uint32_t AutoUpdateFriendsPhotosSize = 0;
    /// Accounts in one look-up request; 0 is no limit.
    std::uint32_t UserMappingsBlock = DefaultUserMappingsBlock;
    /// Kept for debug panels. No request carries them.
    std::string ForcedErrorCode, ForcedErrorType;

    [[nodiscard]] LoginIdentity& Identity() { return m_identity; }
    [[nodiscard]] AccountLinks& Links() { return m_links; }
    [[nodiscard]] UserDirectory& Users() { return m_users; }
    [[nodiscard]] AppRequests& Requests() { return m_appRequests; }

    void Login(Base::ErrorDelegate callback) override;
    void ClearStoredUser() override { m_identity.ClearStoredUser(); }
    [[nodiscard]] std::uint64_t ReplacedUserId() override { return m_identity.ReplacedUserId(); }
    void ForgetReplacedUser(std::uint64_t id) override { m_identity.ForgetReplacedUser(id); }
    void StoreIdentity() override { m_identity.Store(); }
    /// The scheme may be left out for "http". Throws `ArgumentException`.
    void SetBaseUrl(std::string_view url) override;
    void AddLink(std::shared_ptr<ILink> link) override { m_links.AddLink(std::move(link)); }
    void LoginLinks(Base::ErrorDelegate callback) override;
    void LoginLink(ILink& link, Base::ErrorDelegate callback) override { m_links.LoginLink(link, std::move(callback)); }
    void ClearUser() override { m_user = std::make_shared<LocalUser>(); }

    std::shared_ptr<LocalUser> GetUser() const override { return m_user; }
    const UserList& Friends() const override { return m_users.Friends(); }
    std::uint64_t UserId() override { return m_identity.UserId(); }
    std::string SessionId() const override { return m_user ? m_user->SessionId() : std::string(); }
    std::string SecurityToken() override { return m_identity.SecurityToken(); }
    std::string PrivilegeToken() const override { return m_privilegeToken; }
    std::shared_ptr<const GenericData> Data() const override { return m_data; }
    std::string BaseUrl() const override { return m_baseUrl; }
    void SetupHttpRequest(Network::HttpRequest& request, std::string_view path) override;

    /// Also disposes the HTTP client.
    void Dispose() override;

    void SetPrivilegeToken(std::string token) { m_privilegeToken = std::move(token); }
    [[nodiscard]] bool IsLogged() const { return m_user && m_user->Id() != 0; }
    [[nodiscard]] std::string Language() const;
    /// Whether there is no backend at all.
    [[nodiscard]] bool FakeEnvironment() const { return m_baseUrl.empty(); }
    /// The same, and if so the callback is told "Not supported".
    [[nodiscard]] bool CheckFakeEnvironment(const Base::ErrorDelegate& callback) const;
    /// "<base>/<user id>/<device id>/<path>".
    [[nodiscard]] std::string GetUrl(std::string_view path);

private:
    friend class AccountLinks;
    friend class AppRequests;
    friend class LoginErrors;
    friend class UserDirectory;

    struct ReplyState;

    [[nodiscard]] Network::HttpRequest SessionRequest(std::string_view path);
    /// The callback is not called once the login is gone.
    std::shared_ptr<Network::IHttpConnection> Send(Network::HttpRequest request,
                                                   Network::HttpResponseDelegate callback);
    [[nodiscard]] bool TakeConnectivityRetry(const Network::HttpResponse& response);
    void Track(const std::string& name, const Attributes::AttrDic& data) const;
    void SetAppSource(const Orvane::AppEvents::AppSource& source);
    [[nodiscard]] bool IsTrusted(std::string_view url) const;

    void Attempt(const Base::ErrorDelegate& callback, int lastErrorCode);
    void SendLoginRequest(const Base::ErrorDelegate& callback);
    void AbandonLoginRequest();
    [[nodiscard]] Network::HttpRequest CreateLoginRequest();
    void OnLoginResponse(const Network::HttpResponse& response, const Base::ErrorDelegate& callback);
    void EndLogin(const Base::Error& error, const Base::ErrorDelegate& callback);
    void Restart();

    [[nodiscard]] Base::Error StartWithoutReply(const std::function<void()>& tellGame);
    [[nodiscard]] Base::Error ReadNewLocalUser(const Network::HttpResponse& response);
    [[nodiscard]] Base::Error ReadReply(Attributes::IStreamReader& reader, ReplyState& state);
    [[nodiscard]] Base::Error ReadLoginData(const Attributes::Attr& data, ReplyState& state);
    [[nodiscard]] Base::Error ReadGameData(Attributes::IStreamReader& reader, ReplyState& state);
    [[nodiscard]] Base::Error ReadGenericData(Attributes::IStreamReader& reader, ReplyState& state);
    void LoadGenericData(const Attributes::Attr& data);

    std::shared_ptr<Network::IHttpClient> m_httpClient;
    LoginConfig m_config;
    std::string m_baseUrl, m_privilegeToken;
    int m_securityTokenRetries, m_connectivityRetries;
    std::shared_ptr<Network::IHttpConnection> m_loginConnection;
    int m_loginRequests = 0;
    std::shared_ptr<LocalUser> m_user = std::make_shared<LocalUser>();
    std::shared_ptr<GenericData> m_data;
    LoginIdentity m_identity;
    LoginErrors m_errors{*this};
    AccountLinks m_links{*this};
    UserDirectory m_users{*this};
    AppRequests m_appRequests{*this};
};

} // namespace Orvane::Login
