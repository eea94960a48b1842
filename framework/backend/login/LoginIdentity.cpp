#include "framework/backend/login/LoginIdentity.h"

#include "framework/core/attributes/AttrCodec.h"
#include "framework/core/utils/RandomUtils.h"
#include "host/Console.h"
#include "support/Numbers.h"

#include <fmt/format.h>

namespace Orvane::Login {
namespace {

/// The id in a stored value, unless it holds none that could have been stored.
std::optional<std::uint64_t> UserIdIn(const Attributes::Attr& value) {
    const std::optional<std::uint64_t> id =
        value.IsValue() ? Support::Parse<std::uint64_t>(value.AsValue().ToString()) : std::nullopt;
    return id != 0u ? id : std::nullopt;
}

} // namespace

std::uint64_t LoginIdentity::UserId() {
    if (ImpersonatedUserId != 0) {
        return ImpersonatedUserId;
    }
    if (m_userId == 0) {
        Load();
    }
    if (m_userId == 0) {
        m_userId = Utils::RandomUtils::GenerateUserId();
        SetUserHasRegistered(false);
        Write(UserIdStorageKey, std::to_string(m_userId));
    }
    return m_userId;
}

void LoginIdentity::SetUserId(std::uint64_t id) {
    if (ImpersonatedUserId == 0) {
        m_userId = id;
        SetUserHasRegistered(id != 0);
        Write(UserIdStorageKey, std::to_string(UserId()));
    }
}

std::string LoginIdentity::SecurityToken() {
    if (m_securityToken.empty()) {
        Load();
    }
    if (m_securityToken.empty()) {
        SetSecurityToken(Utils::RandomUtils::GenerateSecurityToken());
    }
    return m_securityToken;
}

void LoginIdentity::SetSecurityToken(const std::optional<std::string>& token) {
    m_securityToken = token.value_or("");
    Write(SecurityTokenStorageKey, token);
}

bool LoginIdentity::UserHasRegistered() {
    if (!m_registered && Storage) {
        try {
            m_registered = Storage->Load(UserHasRegisteredStorageKey).value_or(false).ToBool();
        } catch (const std::exception&) {
            SetUserHasRegistered(Storage->Has(UserIdStorageKey));
        }
    }
    return m_registered.value_or(false);
}

void LoginIdentity::SetUserHasRegistered(bool registered) {
    m_registered = registered;
    Write(UserHasRegisteredStorageKey, registered);
}

void LoginIdentity::ClearStoredUser() {
    ForgetUser();
    m_replaced = 0;
    Write(ReplacedUserIdStorageKey, std::nullopt);
}

std::uint64_t LoginIdentity::ReplaceUser() {
    const std::uint64_t replaced = UserId();
    RememberReplaced();
    ForgetUser();
    const std::uint64_t made = UserId();
    Host::LogInfo(
        fmt::format("The user {}, whom the backend never accepted, is given up for the user {}", replaced, made));
    return made;
}

// A registered player whom the backend answers as another goes on as that other player, which the log tells as a
// warning; the first registration of an id made here is the usual way of things.
void LoginIdentity::TakeUserIdOfReply(std::uint64_t id) {
    if (ImpersonatedUserId == 0 && id != 0 && id != UserId()) {
        if (UserHasRegistered()) {
            Host::LogWarning(fmt::format("The backend answers the registered user {} as the user {}, as whom the "
                                         "device goes on",
                                         UserId(), id));
        } else {
            Host::LogInfo(
                fmt::format("The backend registers the user {} made on this device as the user {}", UserId(), id));
            RememberReplaced();
        }
    }
    SetUserId(id);
}

void LoginIdentity::MoveToPlayer(std::uint64_t id) {
    if (ImpersonatedUserId == 0) {
        m_replaced = 0;
        Write(ReplacedUserIdStorageKey, std::nullopt);
    }
    SetUserId(id);
}

// The id given up is written before it is forgotten, so that a kill in between loses neither. One remembered already
// stays: its progress has not gone on under a later id yet, and those made since have none of their own.
void LoginIdentity::RememberReplaced() {
    if (ReplacedUserId() == 0) {
        m_replaced = UserId();
        Write(ReplacedUserIdStorageKey, std::to_string(*m_replaced));
    }
}

void LoginIdentity::ForgetUser() {
    m_userId = ImpersonatedUserId = 0;
    m_registered = false;
    Write(UserIdStorageKey, std::nullopt);
    Write(UserHasRegisteredStorageKey, std::nullopt);
}

std::uint64_t LoginIdentity::ReplacedUserId() {
    if (!m_replaced && Storage) {
        try {
            const std::optional<Attributes::Attr> stored = Storage->Load(ReplacedUserIdStorageKey);
            m_replaced = stored ? UserIdIn(*stored).value_or(0) : 0;
        } catch (const std::exception& failure) {
            Host::LogWarning(std::string("The replaced user id cannot be read: ") + failure.what());
            m_replaced = 0;
        }
    }
    return m_replaced.value_or(0);
}

void LoginIdentity::ForgetReplacedUser(std::uint64_t id) {
    if (id != 0 && ReplacedUserId() == id) {
        m_replaced = 0;
        Write(ReplacedUserIdStorageKey, std::nullopt);
    }
}

void LoginIdentity::Store() {
    if (Storage && !m_unreadable) {
        Storage->Flush();
    }
}

void LoginIdentity::RetryFailedRead() {
    if (!m_unreadable) {
        return;
    }
    LoginIdentity stored;
    stored.Storage = Storage;
    stored.ImpersonatedUserId = ImpersonatedUserId;
    if (stored.ReadStorage()) {
        *this = std::move(stored);
    }
}

void LoginIdentity::Load() {
    if (Storage && !m_unreadable) {
        m_unreadable = !ReadStorage();
    }
}

// Both are read together, since neither is of any use without the other.
bool LoginIdentity::ReadStorage() {
    try {
        const std::uint64_t id = ReadUserId();
        const std::string token = ReadText(SecurityTokenStorageKey);
        m_userId = m_userId != 0 ? m_userId : id;
        m_securityToken = !m_securityToken.empty() ? m_securityToken : token;
        return true;
    } catch (const std::exception& failure) {
        Host::LogWarning(std::string("The stored identity cannot be read: ") + failure.what());
        return false;
    }
}

// Only the id's owner can tell that a stored value is none, and a storage that keeps a last good copy may then still
// have one. Without it the player is lost, which is said, unlike a first start, where there is no id.
std::uint64_t LoginIdentity::ReadUserId() const {
    Storage->SetKind(UserIdStorageKey, [](const Attributes::Attr& value) { return UserIdIn(value).has_value(); });
    try {
        const std::optional<Attributes::Attr> stored = Storage->Load(UserIdStorageKey);
        if (!stored) {
            return 0;
        }
        if (const std::optional<std::uint64_t> id = UserIdIn(*stored)) {
            return *id;
        }
    } catch (const Attributes::SerializationException&) {
        // It was read, and is damaged.
    }
    Host::LogWarning("The stored user id cannot be read, and there is no good copy of it: a new player is made.");
    return 0;
}

std::string LoginIdentity::ReadText(const char* key) const {
    try {
        return Storage->Load(key).value_or("").AsValue().ToString();
    } catch (const Attributes::SerializationException&) {
        // It was read, and is damaged for good.
        return {};
    }
}

void LoginIdentity::Write(const char* key, const std::optional<Attributes::Attr>& value) const {
    if (Storage && !m_unreadable) {
        Host::LogExceptions("Login identity", [&] { value ? Storage->Save(key, *value) : Storage->Remove(key); });
    }
}

} // namespace Orvane::Login
