#pragma once

#include "framework/social/platforms/IFacebookSdk.h"

namespace Orvane::Utils {
class ICoroutineRunner;
class IDownloader;
} // namespace Orvane::Utils

namespace Orvane::Social {

/// The account over the Facebook SDK: a login that fetches the player and both lists of friends, pictures, and the
/// requests of the graph and the dialogs.
class HostFacebook : public IFacebook {
public:
    static constexpr int kMaxLoginRetries = 3;
    static constexpr std::string_view AppUsersValue = "app_users";
    static constexpr std::string_view AppNonUsersValue = "app_non_users";

    HostFacebook(std::shared_ptr<IFacebookSdk> sdk, std::shared_ptr<Utils::ICoroutineRunner> runner,
                 std::shared_ptr<Utils::IDownloader> downloader = nullptr);

    /// The width and height of the pictures asked for.
    std::uint32_t UserPhotoSize = 100;

    void SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) override;
    void PostOnWallWithDialog(FacebookWallPost post, FacebookWallPostDelegate callback) override;
    void QueryGraph(FacebookGraphQuery query, FacebookGraphQueryDelegate callback) override;
    void Login(Base::ErrorDelegate callback, bool withUi) override;
    void Logout(Base::ErrorDelegate callback) override;
    void LoadPhoto(const std::string& userId, FacebookPhotoDelegate callback) override;
    bool HasPermissions(const std::vector<std::string>& permissions) const override;
    void AskForPermissions(const std::vector<std::string>& permissions, FacebookPermissionsDelegate callback) override;
    void RefreshFriends(Base::ErrorDelegate callback) override;
    bool IsConnected() const override;
    bool IsConnecting() const override { return m_connecting; }
    std::string AppId() const override;
    /// Refused: the SDK takes its app id from its own configuration.
    void SetAppId(const std::string& id) override;
    std::string ApiVersion() const override;
    void SetApiVersion(const std::string& version) override;
    const FacebookUser* User() const override { return m_user ? &*m_user : nullptr; }
    const std::vector<FacebookUser>& Friends() const override { return m_friends; }
    std::vector<std::string>& LoginPermissions() override { return m_loginPermissions; }

private:
    void LoginStep(Base::ErrorDelegate callback, bool withUi);
    void AfterLogin(Base::ErrorDelegate callback, const Base::Error& error);
    void FetchSession(Base::ErrorDelegate callback);
    void FetchFriends(const std::string& path, Base::ErrorDelegate callback);
    void EndLogin(const Base::ErrorDelegate& callback, const Base::Error& error);
    void Download(const std::string& url, FacebookPhotoDelegate callback);
    [[nodiscard]] std::string PictureFields() const;

    std::shared_ptr<IFacebookSdk> m_sdk;
    std::shared_ptr<Utils::ICoroutineRunner> m_runner;
    std::shared_ptr<Utils::IDownloader> m_downloader;
    bool m_connecting = false;
    std::optional<FacebookUser> m_user;
    int m_loginRetries = 0;
    std::vector<FacebookUser> m_friends;
    std::vector<std::string> m_loginPermissions;
    std::optional<std::vector<std::string>> m_userPermissions;
};

/// A user from the graph's reply, or none when it has no id or name.
[[nodiscard]] std::optional<FacebookUser> ParseFacebookUser(const Attributes::Attr& data);

} // namespace Orvane::Social
