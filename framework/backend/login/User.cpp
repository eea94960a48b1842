/*
 * Builds player records from backend replies and answers questions about their accounts, names and
 * photos. A reply passes through ParseUserId and LoadUser, and for the logged-in player on through
 * LoadLocalUser, which adds the session and privacy values. Backend id 0 means that there is no
 * backend account, and both the loaders and the comparison of records rely on that. Links are kept
 * in the order in which they were added, so look-ups that return one account return the earliest.
 */
#include "framework/backend/login/User.h"

#include "framework/core/storage/FileUtils.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/http/Url.h"
#include "host/render/Sprite.h"
#include "support/Numbers.h"

#include <fmt/chrono.h>

namespace Orvane::Login {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;

std::string FirstValue(const Utils::StringMap& values) {
    const auto found = std::ranges::find_if(values, [](const auto& entry) { return !entry.second.empty(); });
    return found != values.end() ? found->second : std::string();
}

// Accepts two shapes: a list of objects with "external_id" and "provider_type", or a dictionary
// from provider to id. In the second shape the key is the provider, so {"fb": "10"} becomes Id
// "10" with Provider "fb".
std::vector<UserMapping> LoadLinks(const Attr& data) {
    std::vector<UserMapping> links;
    if (data.IsList()) {
        for (const Attr& link : data.AsList()) {
            links.push_back({link["external_id"].ToString(), link["provider_type"].ToString()});
        }
    } else {
        for (const auto& [provider, id] : data.AsDic()) {
            links.push_back({id.ToString(), provider});
        }
    }
    return links;
}

} // namespace

std::string UserMapping::ToString() const {
    return fmt::format("[UserMapping: Id={}, Provider={}]", Id, Provider);
}

AttrDic GroupByProvider(std::span<const UserMapping> accounts) {
    AttrDic groups;
    for (const auto& [id, provider] : accounts) {
        Attributes::AttrList ids = groups[provider].AsList();
        ids.Add(id);
        // The extended list is stored back under its provider on each pass. Accounts 10 of "fb",
        // 1234 of "qz" and 11 of "fb" end as "fb" with 10 and 11, and "qz" with 1234. Repeated
        // accounts are not filtered out.
        groups.Set(provider, ids);
    }
    return groups;
}

User::User(std::uint64_t id, std::vector<UserMapping> links, const AttrDic& info)
    : m_id(id), m_links(std::move(links)), m_info(info), m_tempId(Utils::RandomUtils::GenerateSecurityToken()) {}

// The names pointer is shared while the info is cloned. The photo texture is not taken over, so a
// copy loads its own when first asked.
User::User(const User& other)
    : m_id(other.m_id), m_names(other.m_names), m_photoPaths(other.m_photoPaths), m_links(other.m_links),
      m_info(other.m_info.Clone()), m_tempId(other.m_tempId) {}

bool User::HasLink(std::string_view provider, std::optional<std::string_view> externalId) const {
    return std::ranges::any_of(m_links, [&](const UserMapping& link) {
        // An empty id differs from no id at all: it is compared like any other and matches just a
        // link whose Id is empty.
        return link.Provider == provider && (!externalId || link.Id == *externalId);
    });
}

// Only the pair of id and provider has to be unique, so one provider can have several accounts.
bool User::AddLink(const std::string& externalId, const std::string& provider) {
    if (HasLink(provider, externalId)) {
        return false;
    }
    m_links.push_back({externalId, provider});
    return true;
}

std::string User::GetExternalId(std::string_view provider) const {
    const auto found = std::ranges::find(m_links, provider, &UserMapping::Provider);
    return found != m_links.end() ? found->Id : std::string();
}

std::vector<std::string> User::GetExternalIds(std::string_view provider) const {
    std::vector<std::string> ids;
    for (const UserMapping& link : m_links) {
        if (link.Provider == provider) {
            ids.push_back(link.Id);
        }
    }
    return ids;
}

UserMapping User::AppRequestRecipient() const {
    // The backend id wins over any links. Its empty provider tells it apart from a platform
    // account; a record with neither yields a blank mapping.
    if (UsesApp()) {
        return {std::to_string(m_id), {}};
    }
    return m_links.empty() ? UserMapping() : m_links.front();
}

std::string User::GetProvider(const Utils::StringMap& values, std::string_view provider) {
    const std::string* value = values.Find(provider);
    return value != nullptr ? *value : std::string();
}

std::string User::Name() const {
    return FirstValue(*m_names);
}

std::string User::PhotoPath() const {
    return FirstValue(m_photoPaths);
}

std::shared_ptr<Host::Texture> User::PhotoTexture() const {
    // Nothing is cached while the path is empty or the file is missing, so a later call tries
    // again and finds a photo that has arrived since.
    if (const std::string path = PhotoPath(); !m_photoTexture && !path.empty() && IO::FileUtils::ExistsFile(path)) {
        const IO::Bytes bytes = IO::FileUtils::ReadAllBytes(path);
        m_photoTexture = Host::Texture::FromEncoded(std::string(bytes.begin(), bytes.end()));
    }
    return m_photoTexture;
}

bool User::Equals(const User& other) const {
    // The UsesApp check keeps two friends without a backend account from matching on their common
    // id 0. Records with different ids still count as equal when they share one account.
    return (UsesApp() && m_id == other.m_id) ||
           std::ranges::any_of(m_links, [&](const UserMapping& link) { return other.HasLink(link.Provider, link.Id); });
}

bool User::Combine(const User& other) {
    // Equal records are left as they are, so links or names that only the other one has are not
    // merged in.
    if (Equals(other)) {
        return false;
    }
    m_id = other.m_id;
    m_tempId = other.m_tempId;
    m_links = other.m_links;
    m_info = other.m_info.Clone();
    m_photoPaths = other.m_photoPaths;
    // A new map, unlike in the copy constructor: copies that shared the old names keep them, and
    // later names do not spread between the two records.
    m_names = std::make_shared<Utils::StringMap>(*other.m_names);
    return true;
}

std::string User::ToString() const {
    return fmt::format("[User: Id={}, Names={}, PhotoPaths={}, Links={}, Info={}, TempId={}]", m_id, Name(),
                       PhotoPath(), Utils::StringUtils::Join(m_links), m_info.ToString(), m_tempId);
}

LocalUser::LocalUser(std::uint64_t id, Utils::DateTime registrationTime, const AttrDic& data,
                     std::vector<UserMapping> links)
    : User(id, std::move(links)), m_sessionId(data["session_id"].ToString()), m_registrationTime(registrationTime),
      m_isNewUser(data["is_ngu"].ToBool()) {
    SetGDPRDataDic(data);
}

void LocalUser::SetGDPRDataDic(const AttrDic& data) {
    // Must be read first, because the three fallbacks below use it. With nothing but
    // "is_anonymous" set to true, Facebook is disabled, video ads are anonymous and the
    // attribution mode is "before_install". Each call replaces all four values, so an earlier
    // choice that the new data lacks is lost.
    m_isAnonymous = data["is_anonymous"].ToBool();
    m_isFacebookEnabled = data.TryGet("enable_facebook").value_or(!m_isAnonymous).ToBool();
    m_isVideoAdsAnonymous = data.TryGet("videoads_gdpr_consent").value_or(m_isAnonymous).ToBool();
    m_attributionAnonymizeData =
        data.TryGet("attribution_anonymize_data").value_or(m_isAnonymous ? "before_install" : "never").ToString();
}

std::string LocalUser::ToString() const {
    return fmt::format("{} // [LocalUser: SessionId={} RegistrationTime={:%m/%d/%Y %H:%M:%S}]", User::ToString(),
                       m_sessionId.empty() ? "" : Network::kRedacted,
                       fmt::gmtime(Utils::TimeUtils::GetTimestamp(m_registrationTime)));
}

std::optional<std::uint64_t> ParseUserId(const Attr& value) {
    // The reader keeps a number past the signed range as its text, so such an id arrives as digits; it is refused with
    // a negative one, which another writer wrapped around, since nothing wraps.
    const std::optional<std::uint64_t> id =
        value.GetAttrValueType() == Attributes::AttrValueType::LONG
            ? (value.ToLong() >= 0 ? std::optional(static_cast<std::uint64_t>(value.ToLong())) : std::nullopt)
            : Support::Parse<std::uint64_t>(value.ToString());
    // Text can hold an unsigned number above the signed range: "9223372036854775808" parses but is
    // one too large, so it is refused. 0 passes here and is turned down by LoadUser.
    return id && *id <= kLargestUserId ? id : std::nullopt;
}

std::shared_ptr<User> LoadUser(const Attr& data) {
    const std::uint64_t id = ParseUserId(data["user_id"]).value_or(0);
    return id != 0 ? std::make_shared<User>(id, LoadLinks(data["linked_accounts"])) : nullptr;
}

std::shared_ptr<LocalUser> LoadLocalUser(const Attr& data) {
    // The intermediate record serves just to validate the id and read the links; the LocalUser
    // made from them gets a temporary id of its own.
    const auto user = LoadUser(data);
    if (!user) {
        return nullptr;
    }
    const Utils::DateTime registrationTime = Utils::TimeUtils::GetDateTime(data["registration_date"].ToLong());
    return std::make_shared<LocalUser>(user->Id(), registrationTime, data.AsDic(), user->Links());
}

} // namespace Orvane::Login
