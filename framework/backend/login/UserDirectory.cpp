/*
 * Keeps the friends and a cache of other users, and fills both from the backend and from the
 * login's links. A look-up becomes a LookUp that AskForBlock sends piece by piece, each answer
 * starting the next request until nothing is left or an error occurs; then its `finish` caches,
 * fetches photos or reports. Photos go through a PhotoPass, which Continue works off one request
 * at a time. Both states are shared with the pending callbacks, which keeps them alive between
 * answers.
 */
#include "framework/backend/login/UserDirectory.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/core/attributes/Json.h"

namespace Orvane::Login {

using Attributes::Attr;
using Base::Error;
using Network::HttpResponse;

/// A question to the backend's mapping service, which is put block by block.
struct UserDirectory::LookUp {
    /// `Friends`, whose answers go among the friends, or `Users`, whose answers go into `found`.
    ErrorType kind;
    // Everything to ask about. It stays whole while blocks are cut from it, since
    // FinishFriendsUpdate needs the full list at the end.
    std::vector<UserMapping> mappings;
    std::function<void(const LookUp&, const Error&)> finish;
    UserList found;
    // How many mappings have been sent, and so where the next block starts.
    std::size_t asked = 0;
};

// The progress of one GetUsersPhotos call, shared by Continue and the answers it waits for.
struct UserDirectory::PhotoPass {
    UserList users;
    std::uint32_t photoSize;
    UsersDelegate callback;
    /// Of all pairs of a user and a link.
    std::size_t next = 0;
    Error lastError;
    // `awaitsAnswer` is set until the current link has answered; `inLoop` is set while that link
    // is being called, and tells an immediate answer from a late one.
    bool awaitsAnswer = false, inLoop = false;
};

void UserDirectory::UpdateFriends(UsersDelegate callback) {
    std::vector<UserMapping> mappings;
    for (const auto& link : m_login.Links().All()) {
        link->GetFriendsData(mappings);
    }
    UpdateFriends(std::move(mappings), std::move(callback));
}

void UserDirectory::UpdateFriends(std::vector<UserMapping> mappings, UsersDelegate callback) {
    // With nothing to ask, the friends known so far are the result, and no request is sent. A fake
    // environment reports no friends at all.
    if (m_login.FakeEnvironment() || mappings.empty()) {
        Complete(callback, m_login.FakeEnvironment() ? UserList() : m_friends, Error());
        return;
    }
    const auto finish = [this, callback](const LookUp& lookUp, const Error& error) {
        FinishFriendsUpdate(lookUp.mappings, error, callback);
    };
    AskForBlock(std::make_shared<LookUp>(ErrorType::Friends, std::move(mappings), finish));
}

// Runs after a failure too, since the blocks answered before it have already added their friends.
void UserDirectory::FinishFriendsUpdate(std::span<const UserMapping> mappings, const Error& error,
                                        const UsersDelegate& callback) {
    UserList chosen;
    // The list also holds friends from earlier updates, so those that this update asked about are
    // picked out by provider and id.
    std::ranges::copy_if(m_friends, std::back_inserter(chosen), [&](const auto& user) {
        return std::ranges::any_of(mappings,
                                   [&](const UserMapping& link) { return user->HasLink(link.Provider, link.Id); });
    });
    if (m_login.AutoUpdateFriendsPhotosSize != 0 && !chosen.empty()) {
        GetUsersPhotos(chosen, m_login.AutoUpdateFriendsPhotosSize,
                       [=](const UserList& users, const Error& photoError) {
                           // An error of the look-up takes precedence over one of the photos.
                           Complete(callback, users, error.HasError() ? error : photoError);
                       });
    } else if (callback) {
        Cache(chosen);
        Complete(callback, UserList(m_friends), error);
    }
}

// Without any links, nobody is called a friend any more and the list becomes empty.
void UserDirectory::DropFormerFriends() {
    const auto links = m_login.Links().All();
    std::erase_if(m_friends, [&](const auto& user) {
        return std::ranges::none_of(links, [&](const auto& link) { return link->IsFriend(*user); });
    });
}

// Known users are copied into the result straight away and only the rest are asked for. If all are
// known, AskForBlock finds nothing to send and finishes without a request.
void UserDirectory::GetUsersById(std::span<const std::uint64_t> ids, std::uint32_t photoSize, UsersDelegate callback) {
    const auto lookUp = std::make_shared<LookUp>(ErrorType::Users);
    for (const std::uint64_t id : ids) {
        if (auto cached = CopyOfCached([&](const User& user) { return user.Id() == id; })) {
            lookUp->found.push_back(std::move(cached));
        } else {
            // The backend's own ids go through the same mapping service as platform ids, as text
            // under a provider name of their own.
            lookUp->mappings.push_back({std::to_string(id), std::string(kBackendProvider)});
        }
    }
    lookUp->finish = [=, this](const LookUp& done, const Error& error) {
        // Users from the blocks before a failure are worth keeping, so they are cached whatever
        // the error. The callback gets them as well, but no photos are fetched then.
        Cache(done.found);
        if (photoSize != 0 && !error.HasError()) {
            GetUsersPhotos(done.found, photoSize, callback);
        } else {
            Complete(callback, done.found, error);
        }
    };
    AskForBlock(lookUp);
}

// Sends the next block and calls itself from the answer. With 250 mappings and a block size of
// 100, `asked` goes to 100, 200 and 250, and the fourth call finds an empty block and finishes. A
// block size of 0 sends everything at once.
void UserDirectory::AskForBlock(const std::shared_ptr<LookUp>& lookUp) {
    auto block = std::span(lookUp->mappings).subspan(lookUp->asked);
    if (block.empty()) {
        lookUp->finish(*lookUp, Error());
        return;
    }
    if (m_login.UserMappingsBlock != 0 && block.size() > m_login.UserMappingsBlock) {
        block = block.first(m_login.UserMappingsBlock);
    }
    // Counted before sending, so that the call made from the answer starts behind this block.
    lookUp->asked += block.size();

    const bool forFriends = lookUp->kind == ErrorType::Friends;
    Network::HttpRequest request = m_login.SessionRequest(OrvaneLogin::UserMappingUri);
    request.AddParam("ids", Attributes::JsonAttrSerializer().SerializeString(GroupByProvider(block)));
    if (!forFriends) {
        request.AddQueryParam(OrvaneLogin::HttpParamSessionId, m_login.SessionId());
    }
    m_login.Send(std::move(request), [=, this](const HttpResponse& response) {
        // A failed look-up concerns only its caller.
        Error error = !forFriends && response.GetError().HasError()
                          ? response.GetError()
                          : m_login.m_errors.HandleResponseErrors(response, lookUp->kind);
        if (!error.HasError()) {
            // Friends go straight into the lasting list, so they stay even if a later block fails.
            error = ReadUsers(response, forFriends ? m_friends : lookUp->found);
        }
        // The first error ends the look-up, and the remaining blocks are not asked for.
        error.HasError() ? lookUp->finish(*lookUp, error) : AskForBlock(lookUp);
    });
}

// Adds the reply's users to the given list. Both checks of the reply come before the first change,
// so a reply that they reject leaves the list as it was. Exceptions do not leave this method but
// become a UsersParse error.
Error UserDirectory::ReadUsers(const HttpResponse& response, UserList& users) {
    try {
        const std::optional<Attr> reply = Attributes::JsonAttrParser().Parse(response.Body());
        // A plain value in place of a list is refused, unless it is empty.
        if (!reply || (reply->IsValue() && !reply->IsEmptyValue())) {
            throw Attributes::SerializationException("The reply is not a list of users.");
        }
        // The users found are kept for later look-ups, so a list cut short counts for nothing.
        if (!response.TryParseWholeJson()) {
            throw Attributes::SerializationException("The list of users is not whole.");
        }
        for (const Attr& element : reply->AsList()) {
            if (const auto user = LoadUser(element)) {
                for (const auto& link : m_login.Links().All()) {
                    link->UpdateUser(*user);
                }
                // The newer answer replaces an equal user, who thereby moves to the end of the
                // list.
                std::erase_if(users, [&](const auto& earlier) { return earlier->Equals(*user); });
                users.push_back(user);
            }
        }
        return {};
    } catch (const std::exception& failure) {
        return m_login.m_errors.NotifyError(ErrorType::UsersParse, Error(failure.what()));
    }
}

// Works on copies of known users only; an id that nobody known has is dropped without asking the
// backend.
void UserDirectory::GetUsersPhotosByTempId(std::span<const std::string> tempIds, std::uint32_t photoSize,
                                           UsersDelegate callback) {
    GetUsersPhotos(GetCachedUsersByTempId(tempIds), photoSize, std::move(callback));
}

void UserDirectory::GetUsersPhotos(UserList users, std::uint32_t photoSize, UsersDelegate callback) {
    // Continue and Cache rely on there being no null users.
    std::erase(users, nullptr);
    Continue(std::make_shared<PhotoPass>(std::move(users), photoSize, std::move(callback)));
}

// A loop rather than a chain of callbacks, since links that answer at once would nest as deep as the list is long.
void UserDirectory::Continue(const std::shared_ptr<PhotoPass>& pass) {
    const auto links = m_login.Links().All();
    // An answer given during UpdateUserPhoto only clears the flag, and the loop carries on by
    // itself. A later one finds the loop left and has to start it again.
    const auto onAnswer = Support::Weakly(&m_login, [=, this](const Error& error) {
        pass->lastError = error;
        pass->awaitsAnswer = false;
        if (!pass->inLoop) {
            Continue(pass);
        }
    });
    while (pass->next < pass->users.size() * links.size()) {
        // Goes through all links for one user before the next: with two links, pair 5 is the third
        // user and the second link. It is advanced before the call, so a resumed pass does not
        // repeat a pair. Without links the loop is never entered, so there is no division by zero.
        const std::size_t pair = pass->next++;
        // Has to be set before the call, as the answer may clear `awaitsAnswer` before the call
        // returns.
        pass->awaitsAnswer = pass->inLoop = true;
        links[pair % links.size()]->UpdateUserPhoto(pass->users[pair / links.size()], pass->photoSize, onAnswer);
        pass->inLoop = false;
        if (pass->awaitsAnswer) {
            return;
        }
    }
    Cache(pass->users);
    Complete(pass->callback, pass->users, pass->lastError);
}

// The result follows the order of the ids, and unknown ones leave no gap, so positions need not
// match those of the ids.
UserList UserDirectory::GetCachedUsersById(std::span<const std::uint64_t> ids) const {
    UserList users;
    for (const std::uint64_t id : ids) {
        users.push_back(CopyOfCached([&](const User& user) { return user.Id() == id; }));
    }
    std::erase(users, nullptr);
    return users;
}

UserList UserDirectory::GetCachedUsersByTempId(std::span<const std::string> tempIds) const {
    UserList users;
    for (const std::string& id : tempIds) {
        users.push_back(CopyOfCached([&](const User& user) { return user.TempId() == id; }));
    }
    std::erase(users, nullptr);
    return users;
}

// Unlike the cached look-ups, this hands out the friends' own objects and not copies, in the order
// of the friends list.
UserList UserDirectory::GetFriendsByTempId(std::span<const std::string> tempIds) const {
    UserList users;
    std::ranges::copy_if(m_friends, std::back_inserter(users),
                         [&](const auto& user) { return std::ranges::count(tempIds, user->TempId()) > 0; });
    return users;
}

// The local user is tried before the cache. The caller gets a new object, or null if nobody
// matches.
std::shared_ptr<User> UserDirectory::CopyOfCached(const std::function<bool(const User&)>& matches) const {
    std::shared_ptr<User> known = m_login.GetUser();
    if (!known || !matches(*known)) {
        const auto found = std::ranges::find_if(m_cache, [&](const auto& user) { return matches(*user); });
        if (found == m_cache.end()) {
            return nullptr;
        }
        known = *found;
    }
    const auto copy = std::make_shared<User>();
    copy->Combine(*known);
    return copy;
}

// A user already cached stays as is and is not replaced by an equal one; ClearUsersCache makes
// room for newer data.
void UserDirectory::Cache(const UserList& users) {
    for (const auto& user : users) {
        if (std::ranges::none_of(m_cache,
                                 [&](const auto& cached) { return cached == user || cached->Equals(*user); })) {
            m_cache.push_back(user);
        }
    }
}

} // namespace Orvane::Login
