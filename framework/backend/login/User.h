#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/utils/DateTime.h"
#include "framework/core/utils/StringUtils.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Host {
class Texture;
}

namespace Orvane::Login {

/// An account at a social platform: "fb", "gp" or "gc".
struct UserMapping {
    std::string Id;
    std::string Provider;

    [[nodiscard]] std::string ToString() const;
    bool operator==(const UserMapping&) const = default;
};

/// The provider under which the backend's own user ids travel.
inline constexpr std::string_view kBackendProvider = "qz";

/// The form in which the backend takes accounts: {"fb": ["10", "11"], "qz": ["1234"]}.
[[nodiscard]] Attributes::AttrDic GroupByProvider(std::span<const UserMapping> accounts);

/// A player, or a platform friend who does not play. Texts that are not known are empty.
/// A copy shares its names with the original, so that a name which a link finds shows in both.
class User {
public:
    User() : User(0) {}
    explicit User(std::uint64_t id, std::vector<UserMapping> links = {}, const Attributes::AttrDic& info = {});
    User(const User& other);
    User& operator=(const User&) = delete;
    virtual ~User() = default;

    /// 0 without a backend account.
    [[nodiscard]] std::uint64_t Id() const { return m_id; }
    /// Identifies the record before the backend's id is known.
    [[nodiscard]] const std::string& TempId() const { return m_tempId; }
    [[nodiscard]] bool UsesApp() const { return m_id != 0; }
    [[nodiscard]] bool AppInstalled() const { return UsesApp(); }
    [[nodiscard]] const Attributes::AttrDic& Info() const { return m_info; }

    [[nodiscard]] const std::vector<UserMapping>& Links() const { return m_links; }
    /// Without an id, any account of the provider counts.
    [[nodiscard]] bool HasLink(std::string_view provider, std::optional<std::string_view> externalId = {}) const;
    /// False when it is there already.
    bool AddLink(const std::string& externalId, const std::string& provider);
    [[nodiscard]] std::string GetExternalId(std::string_view provider) const;
    [[nodiscard]] std::vector<std::string> GetExternalIds(std::string_view provider) const;
    /// The backend's id without a provider, or else the first account.
    [[nodiscard]] UserMapping AppRequestRecipient() const;

    [[nodiscard]] const Utils::StringMap& Names() const { return *m_names; }
    void AddName(const std::string& name, const std::string& provider) { m_names->Set(provider, name); }
    [[nodiscard]] std::string GetName(std::string_view provider) const { return GetProvider(*m_names, provider); }
    /// The first that is not empty.
    [[nodiscard]] std::string Name() const;

    [[nodiscard]] const Utils::StringMap& PhotoPaths() const { return m_photoPaths; }
    void AddPhotoPath(const std::string& path, const std::string& provider) { m_photoPaths.Set(provider, path); }
    [[nodiscard]] std::string GetPhotoPath(std::string_view provider) const {
        return GetProvider(m_photoPaths, provider);
    }
    /// The first that is not empty.
    [[nodiscard]] std::string PhotoPath() const;
    /// Null while there is no photo file. Once loaded, it stays.
    [[nodiscard]] std::shared_ptr<Host::Texture> PhotoTexture() const;

    /// The same player: by the backend's id, or by a shared account. A blank record equals none, not even itself.
    [[nodiscard]] bool Equals(const User& other) const;
    /// Becomes a copy of the other, unless the two are equal. Returns whether it did.
    bool Combine(const User& other);

    [[nodiscard]] virtual std::string ToString() const;

private:
    [[nodiscard]] static std::string GetProvider(const Utils::StringMap& values, std::string_view provider);

    std::uint64_t m_id;
    std::shared_ptr<Utils::StringMap> m_names = std::make_shared<Utils::StringMap>();
    Utils::StringMap m_photoPaths;
    std::vector<UserMapping> m_links;
    Attributes::AttrDic m_info;
    std::string m_tempId;
    mutable std::shared_ptr<Host::Texture> m_photoTexture;
};

using UserList = std::vector<std::shared_ptr<User>>;

/// The player who is logged in.
class LocalUser : public User {
public:
    LocalUser() = default;
    /// The data is the "login_data" of a login reply.
    LocalUser(std::uint64_t id, Utils::DateTime registrationTime, const Attributes::AttrDic& data,
              std::vector<UserMapping> links = {});

    [[nodiscard]] const std::string& SessionId() const { return m_sessionId; }
    void SetSessionId(std::string sessionId) { m_sessionId = std::move(sessionId); }
    [[nodiscard]] Utils::DateTime RegistrationTime() const { return m_registrationTime; }
    void SetRegistrationTime(Utils::DateTime time) { m_registrationTime = time; }
    [[nodiscard]] bool IsNewUser() const { return m_isNewUser; }
    void SetIsNewUser(bool isNew) { m_isNewUser = isNew; }

    /// Sets the four privacy values. Those that the data lacks follow from "is_anonymous".
    void SetGDPRDataDic(const Attributes::AttrDic& data);
    [[nodiscard]] bool IsAnonymous() const { return m_isAnonymous; }
    void SetIsAnonymous(bool anonymous) { m_isAnonymous = anonymous; }
    [[nodiscard]] bool IsFacebookEnabled() const { return m_isFacebookEnabled; }
    void SetIsFacebookEnabled(bool enabled) { m_isFacebookEnabled = enabled; }
    [[nodiscard]] bool IsVideoAdsAnonymous() const { return m_isVideoAdsAnonymous; }
    void SetIsVideoAdsAnonymous(bool anonymous) { m_isVideoAdsAnonymous = anonymous; }
    [[nodiscard]] const std::string& AttributionAnonymizeData() const { return m_attributionAnonymizeData; }
    void SetAttributionAnonymizeData(std::string mode) { m_attributionAnonymizeData = std::move(mode); }

    /// The session id is masked.
    [[nodiscard]] std::string ToString() const override;

private:
    std::string m_sessionId;
    Utils::DateTime m_registrationTime = std::chrono::sys_days(std::chrono::year(1) / 1 / 1);
    bool m_isNewUser = false;
    bool m_isAnonymous = false;
    bool m_isFacebookEnabled = false;
    bool m_isVideoAdsAnonymous = false;
    std::string m_attributionAnonymizeData;
};

/// The largest id of a user. Ids go on to the social server as signed 64-bit numbers, where one past that range would
/// wrap around into another player's id.
inline constexpr std::uint64_t kLargestUserId = std::numeric_limits<std::int64_t>::max();

/// An id given as a number or as its decimal text; nothing past `kLargestUserId`.
[[nodiscard]] std::optional<std::uint64_t> ParseUserId(const Attributes::Attr& value);
/// Reads a user of a backend reply. Null without a valid "user_id".
[[nodiscard]] std::shared_ptr<User> LoadUser(const Attributes::Attr& data);
[[nodiscard]] std::shared_ptr<LocalUser> LoadLocalUser(const Attributes::Attr& data);

} // namespace Orvane::Login
