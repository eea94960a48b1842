#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/http/HttpResponse.h"

#include <span>

namespace Orvane::Login {

class OrvaneLogin;

using UsersDelegate = std::function<void(const UserList&, const Base::Error&)>;

/// The other players: the friends, a cache of everybody met so far, and their photos.
class UserDirectory {
public:
    explicit UserDirectory(OrvaneLogin& login) : m_login(login) {}

    [[nodiscard]] const UserList& Friends() const { return m_friends; }
    /// Finds out which of the links' platform friends play.
    void UpdateFriends(UsersDelegate callback);
    void UpdateFriends(std::vector<UserMapping> mappings, UsersDelegate callback);
    /// Keeps those whom a link still calls a friend.
    void DropFormerFriends();

    /// Asks the backend about those who are not cached. With a photo size of 0, no photos are fetched.
    void GetUsersById(std::span<const std::uint64_t> ids, std::uint32_t photoSize, UsersDelegate callback);
    void GetUsersById(std::span<const std::uint64_t> ids, UsersDelegate callback) {
        GetUsersById(ids, 0, std::move(callback));
    }
    void GetUsersPhotosByTempId(std::span<const std::string> tempIds, std::uint32_t photoSize, UsersDelegate callback);
    /// Asks each link for each user's photo. Only the last answer's error is reported.
    void GetUsersPhotos(UserList users, std::uint32_t photoSize, UsersDelegate callback);

    /// Copies of those who are known, the local user included.
    [[nodiscard]] UserList GetCachedUsersById(std::span<const std::uint64_t> ids) const;
    [[nodiscard]] UserList GetCachedUsersByTempId(std::span<const std::string> tempIds) const;
    [[nodiscard]] UserList GetFriendsByTempId(std::span<const std::string> tempIds) const;

    void ClearUsersCache() { m_cache.clear(); }
    void ClearFriends() { m_friends.clear(); }

private:
    struct LookUp;
    struct PhotoPass;

    void AskForBlock(const std::shared_ptr<LookUp>& lookUp);
    [[nodiscard]] Base::Error ReadUsers(const Network::HttpResponse& response, UserList& users);
    void FinishFriendsUpdate(std::span<const UserMapping> mappings, const Base::Error& error,
                             const UsersDelegate& callback);
    void Continue(const std::shared_ptr<PhotoPass>& pass);

    [[nodiscard]] std::shared_ptr<User> CopyOfCached(const std::function<bool(const User&)>& matches) const;
    void Cache(const UserList& users);

    OrvaneLogin& m_login;
    UserList m_friends, m_cache;
};

} // namespace Orvane::Login
