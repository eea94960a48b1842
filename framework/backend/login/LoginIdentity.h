#pragma once

#include "framework/core/storage/IAttrStorage.h"

#include <cstdint>
#include <memory>

namespace Orvane::Login {

/// The user id and the security token that the device makes for itself and keeps. While the storage cannot be read,
/// a stand-in identity is used and nothing is written, so that the real one survives.
class LoginIdentity {
public:
    static constexpr const char* UserIdStorageKey = "OrvaneLoginUserId";
    static constexpr const char* SecurityTokenStorageKey = "OrvaneLoginClientToken";
    static constexpr const char* UserHasRegisteredStorageKey = "OrvaneLoginHasRegistered";
    static constexpr const char* ReplacedUserIdStorageKey = "OrvaneLoginReplacedUserId";

    /// Without one, the identity lasts as long as this object.
    std::shared_ptr<Attributes::IAttrStorage> Storage;
    /// Another player whom customer support has opened, or 0.
    std::uint64_t ImpersonatedUserId = 0;

    /// Never 0.
    [[nodiscard]] std::uint64_t UserId();
    /// Registers the id. Does nothing while another player is impersonated.
    void SetUserId(std::uint64_t id);
    /// Registers the id that the backend answered a login with. When it differs from an id made on the device that the
    /// backend never accepted, that one is given up as `ReplaceUser` gives one up: it was the same player's. Either
    /// change is told in the log with both ids.
    void TakeUserIdOfReply(std::uint64_t id);
    /// Moves the device to another player's id, one that the player chose: what the device kept for an id given up
    /// stays with that id.
    void MoveToPlayer(std::uint64_t id);
    [[nodiscard]] std::string SecurityToken();
    /// Nothing removes the stored token.
    void SetSecurityToken(const std::optional<std::string>& token);
    /// Whether the backend has ever accepted the id.
    [[nodiscard]] bool UserHasRegistered();
    void SetUserHasRegistered(bool registered);

    /// Forgets the id, and an id that it replaced, but not the token: the next login is a new player's.
    void ClearStoredUser();
    /// Gives up the id for a new one, which it answers, as when the backend refused the token of an id that it never
    /// accepted. The id given up is remembered, on the device, until `ForgetReplacedUser`; one remembered already
    /// stays, since what the device kept for it has not gone on under a new one yet.
    std::uint64_t ReplaceUser();
    /// The id that `ReplaceUser` or `TakeUserIdOfReply` gave up, or 0.
    [[nodiscard]] std::uint64_t ReplacedUserId();
    /// Does nothing unless the id is the one remembered.
    void ForgetReplacedUser(std::uint64_t id);
    /// Waits until what the storage holds of the identity is on the disk: throws `Support::IOException` when it cannot
    /// be. A stand-in identity has nothing to store.
    void Store();
    /// Gives up a stand-in identity if the storage can be read again.
    void RetryFailedRead();

private:
    void Load();
    void RememberReplaced();
    void ForgetUser();
    [[nodiscard]] bool ReadStorage();
    [[nodiscard]] std::uint64_t ReadUserId() const;
    [[nodiscard]] std::string ReadText(const char* key) const;
    void Write(const char* key, const std::optional<Attributes::Attr>& value) const;

    std::uint64_t m_userId = 0;
    std::string m_securityToken;
    std::optional<bool> m_registered;
    std::optional<std::uint64_t> m_replaced;
    bool m_unreadable = false;
};

} // namespace Orvane::Login
