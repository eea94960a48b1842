#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/http/IHttpClient.h"

namespace Orvane::Login {

/// A login without a player's account: the user stays blank, and the link operations do nothing and never answer.
class AccountlessLogin : public ILogin {
public:
    explicit AccountlessLogin(std::string_view baseUrl = {}) : m_baseUrl(Utils::StringUtils::FixBaseUri(baseUrl)) {}

    void SetBaseUrl(std::string_view url) override { m_baseUrl = Utils::StringUtils::FixBaseUri(url); }
    void SetUserId(std::uint64_t id) { m_userId = id; }
    void SetData(std::shared_ptr<const GenericData> data) { m_data = std::move(data); }

    void ClearStoredUser() override {}
    void AddLink(std::shared_ptr<ILink>) override {}
    void LoginLinks(Base::ErrorDelegate) override {}
    void LoginLink(ILink&, Base::ErrorDelegate) override {}
    void ClearUser() override {}
    void Dispose() override {}

    std::shared_ptr<LocalUser> GetUser() const override { return m_user; }
    const UserList& Friends() const override { return m_friends; }
    std::uint64_t UserId() override { return m_userId; }
    std::string SessionId() const override { return {}; }
    std::string SecurityToken() override { return {}; }
    std::string PrivilegeToken() const override { return {}; }
    std::shared_ptr<const GenericData> Data() const override { return m_data; }
    std::string BaseUrl() const override { return m_baseUrl; }
    /// Sets only the address.
    void SetupHttpRequest(Network::HttpRequest& request, std::string_view path) override;

private:
    std::string m_baseUrl;
    std::shared_ptr<LocalUser> m_user = std::make_shared<LocalUser>();
    UserList m_friends;
    std::uint64_t m_userId = 0;
    std::shared_ptr<const GenericData> m_data;
};

/// Succeeds at once, with empty game data.
class EmptyLogin : public AccountlessLogin {
public:
    using AccountlessLogin::AccountlessLogin;

    void Login(Base::ErrorDelegate callback) override;
};

/// Says which configuration a `ConfigLogin` downloads.
struct ConfigLoginEnvironment : Support::Object {
    /// A host that never resolves: the real one is a setting.
    static constexpr const char* DefaultServer = "http://config.invalid";

    std::string Server = DefaultServer;
    std::string Environment;
    std::string GameId;
    /// Carried for the game.
    std::string EntryScene;

    [[nodiscard]] std::string Endpoint() const;
};

/// Downloads one document, and hands it to the game as the "config" of the game data.
class ConfigLogin : public AccountlessLogin {
public:
    ConfigLogin(std::shared_ptr<Network::IHttpClient> client, std::string_view baseUrl)
        : AccountlessLogin(baseUrl), m_httpClient(std::move(client)) {}

    void Login(Base::ErrorDelegate callback) override;

private:
    [[nodiscard]] Base::Error OnResponse(const Network::HttpResponse& response);
    void ReadConfig(const IO::Bytes& document);

    std::shared_ptr<Network::IHttpClient> m_httpClient;
};

} // namespace Orvane::Login
