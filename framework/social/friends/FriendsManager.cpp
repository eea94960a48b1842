/*
 * Keeps three lists of players (friends, sent invitations and received ones) in step with the
 * server. A services dictionary, pushed by the connection or returned by Login, fills the lists
 * and sets the logged-in flag that the other requests and the notifications depend on. After that
 * the lists change from two sides: Send applies a local change once the server has replied without
 * an error, and OnNotificationReceived applies what other players did and raises the events. Setup
 * has to come first, since requests go through the connection and ids come from the social
 * manager.
 */
#include "framework/social/friends/FriendsManager.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/social/players/SocialCalls.h"

namespace Orvane::Social {

using Attributes::Attr;
using Attributes::AttrDic;
namespace Types = Connection::NotificationType;

namespace {

/// How many were removed.
int RemoveAll(SocialPlayerList& list, std::string_view uid) {
    // Goes through the whole list, so duplicates of a player leave together, and a result of 0
    // tells the caller that nothing changed. `uid` is a view that is still read during the
    // erasure, so it must not point into a player that this list alone keeps alive.
    return static_cast<int>(std::erase_if(list.List, [&](const auto& player) { return player->Uid() == uid; }));
}

} // namespace

FriendsManager::~FriendsManager() {
    // Detaches from the connection even when the owner did not call Dispose. After an earlier
    // Dispose this finds no connection and just clears empty lists.
    Dispose();
}

void FriendsManager::Setup(std::shared_ptr<Connection::IConnectionManager> connection,
                           std::shared_ptr<ISocialManager> socialManager) {
    m_connection = std::move(connection);
    m_socialManager = std::move(socialManager);
    // The connection's events now have this object's address, which is why Dispose has to remove
    // both handlers. Subscribing does not log in: that takes services with a "friends" entry.
    m_connection->OnNotificationReceived.Add(this, &FriendsManager::OnNotificationReceived);
    m_connection->OnProcessServices.Add(this, &FriendsManager::OnProcessServices);
}

void FriendsManager::Dispose() {
    // Null when Setup was not called or Dispose has already run. The handlers are removed before
    // the pointer is dropped, as they can be removed only through it.
    if (m_connection) {
        m_connection->OnNotificationReceived.Remove(this, &FriendsManager::OnNotificationReceived);
        m_connection->OnProcessServices.Remove(this, &FriendsManager::OnProcessServices);
        m_connection = nullptr;
    }
    Clear();
}

void FriendsManager::Clear() {
    // Raises no events and tells the server nothing. Players that a caller still holds live on
    // through their shared pointers.
    m_isLoggedIn = false;
    m_friends.List.clear();
    m_sent.List.clear();
    m_received.List.clear();
}

// The first match wins, so the order matters: when two players have invited each other, the other
// one is in both invitation lists and is reported as FriendshipRequestSent. A local player has to
// exist, since its id is compared first.
FriendsManager::PlayerFriendshipStatus FriendsManager::GetFriendshipStatus(std::string_view playerUid) const {
    if (playerUid == LocalId()) {
        return PlayerFriendshipStatus::Myself;
    }
    if (m_friends.Has(playerUid)) {
        return PlayerFriendshipStatus::Friends;
    }
    if (m_sent.Has(playerUid)) {
        return PlayerFriendshipStatus::FriendshipRequestSent;
    }
    if (m_received.Has(playerUid)) {
        return PlayerFriendshipStatus::FriendshipRequestReceived;
    }
    return PlayerFriendshipStatus::UnknownPlayer;
}

void FriendsManager::Login(Callback callback) {
    // A second login makes no call and leaves the lists alone.
    if (m_isLoggedIn) {
        Notify(callback, Base::Error());
        return;
    }
    // Here the id comes from the connection's login data, while the other requests take it from
    // the local player.
    const AttrDic kwargs{{"user_id", std::to_string(m_connection->LoginData()->UserId())}};
    m_connection->Call(
        "friends.login", Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [this, callback = std::move(callback)](const Base::Error& error, const auto&,
                                                                     const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error);
                return;
            }
            // The reply takes the same path as pushed services, so it replaces the lists instead
            // of adding to them.
            OnProcessServices(Result(reply));
            // A reply may carry no error and still have no "friends" entry. The flag is then
            // false, and the caller gets an error instead of a login that did not happen.
            Notify(callback, m_isLoggedIn ? Base::Error()
                                          : Base::Error("[FriendsManager] Failed to process services while Login"));
        }));
}

// Runs a query whose reply holds a "friends" list and builds new player objects from it. The
// manager's own lists stay as they are; UpdateFriendsInfo does the merging itself. While logged
// out, or on an error, the callback gets a null list, so it has to check the error before it reads
// the players.
std::shared_ptr<WAMP::CallRequest> FriendsManager::ListUsers(const std::string& query, std::optional<AttrDic> data,
                                                             ListCallback callback) {
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[FriendsManager] Trying to request users list: " + query + " when not connected"),
               nullptr);
        return nullptr;
    }
    AttrDic kwargs = data.value_or(AttrDic());
    kwargs.Set("user_id", LocalId());
    return m_connection->Call(
        query, Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [this, callback = std::move(callback)](const Base::Error& error, const auto&,
                                                                     const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error, nullptr);
                return;
            }
            const auto players = std::make_shared<SocialPlayerList>();
            for (const Attr& player : Result(reply)["friends"].AsList()) {
                players->List.push_back(CreatePlayer(player));
            }
            Notify(callback, Base::Error(), players);
        }));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::UpdateFriendsInfo(Callback callback) {
    // ListUsers would refuse as well, but with a message about the query instead of this
    // operation.
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[FriendsManager] Trying to update friends info when not connected"));
        return nullptr;
    }
    return ListUsers("friends.list", std::nullopt,
                     [this, callback = std::move(callback)](const Base::Error& error,
                                                            const std::shared_ptr<SocialPlayerList>& players) {
                         if (error.HasError()) {
                             Notify(callback, error);
                             return;
                         }
                         for (const auto& player : players->List) {
                             // Swaps the old object for the new one, and only for players who are
                             // already friends. With friends A, B, C and a reply of A, X the list
                             // becomes B, C, A: X is not added, while B and C keep their old data.
                             // A caller that still holds the old A gets no later online changes
                             // through it.
                             if (RemoveAll(m_friends, player->Uid()) > 0) {
                                 m_friends.List.push_back(player);
                             }
                         }
                         Notify(callback, Base::Error());
                     });
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::InvitePlayer(const std::string& invitedPlayerUid,
                                                                Callback callback) {
    // Has to come before the serialization, which dereferences the local player. Send then gets an
    // empty refusal, because the login state has been checked already.
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[FriendsManager] Trying to invite when not logged in"));
        return nullptr;
    }
    AttrDic kwargs = m_socialManager->PlayerFactory().SerializeSocialPlayer(*m_socialManager->LocalPlayer());
    kwargs.Set("player_id", invitedPlayerUid);
    // The entry in m_sent is built from the server's reply, since only the id of the invited
    // player is known here.
    return Send(
        {}, "friends.invite.send", kwargs,
        [this](const AttrDic& result) { m_sent.List.push_back(CreatePlayer(result)); }, std::move(callback));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::CancelInvitation(const std::string& playerUid, Callback callback) {
    // The arguments are built before Send checks the login state, so the condition keeps LocalId
    // from being called while logged out. Send then refuses, and the empty dictionary is not sent.
    // Accepting, declining and deleting work the same way.
    return Send(
        "[FriendsManager] Trying to cancel an invitation when not logged in", "friends.invite.cancel",
        m_isLoggedIn ? AttrDic{{"user_id", LocalId()}, {"player_id", playerUid}} : AttrDic(),
        [this, playerUid](const AttrDic&) { RemoveAll(m_sent, playerUid); }, std::move(callback));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::AcceptInvitation(const std::string& playerUid, Callback callback) {
    return Send(
        "[FriendsManager] Trying to accept an invitation when not logged in", "friends.invite.accept",
        m_isLoggedIn ? AttrDic{{"user_id", LocalId()}, {"player_id", playerUid}} : AttrDic(),
        [this, playerUid](const AttrDic&) {
            // The invitation may have gone while the call was under way, for example through a
            // cancellation notice. The lists then stay as they are, although the callback still
            // reports success. Otherwise the same player object moves to the friends, and an
            // invitation sent the other way is dropped too, as it has been settled.
            if (const auto player = m_received.Get(playerUid)) {
                m_friends.List.push_back(player);
                RemoveAll(m_received, playerUid);
                RemoveAll(m_sent, playerUid);
            }
        },
        std::move(callback));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::DeclineInvitation(const std::string& playerUid, Callback callback) {
    return Send(
        "[FriendsManager] Trying to decline an invitation when not logged in", "friends.invite.decline",
        m_isLoggedIn ? AttrDic{{"user_id", LocalId()}, {"player_id", playerUid}} : AttrDic(),
        [this, playerUid](const AttrDic&) { RemoveAll(m_received, playerUid); }, std::move(callback));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::DeleteFriend(const std::string& playerUid, Callback callback) {
    // The other player's id goes under "friend_id" here, not under "player_id" as in the
    // invitation calls.
    return Send(
        "[FriendsManager] Trying to delete a friend when not logged in", "friends.remove",
        m_isLoggedIn ? AttrDic{{"user_id", LocalId()}, {"friend_id", playerUid}} : AttrDic(),
        [this, playerUid](const AttrDic&) { RemoveAll(m_friends, playerUid); }, std::move(callback));
}

std::shared_ptr<WAMP::CallRequest> FriendsManager::Send(std::string_view refusal, const std::string& procedure,
                                                        const AttrDic& kwargs, Change change, Callback callback) {
    // A null result means that nothing was sent and that the callback has been given the refusal.
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error(std::string(refusal)));
        return nullptr;
    }
    return m_connection->Call(
        procedure, Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [change = std::move(change), callback = std::move(callback)](
                                  const Base::Error& error, const auto&, const WAMP::OptionalDic& reply) {
            // The change comes before the callback, so the callback already sees the new lists. On
            // an error the lists are left untouched.
            if (!error.HasError()) {
                change(Result(reply));
            }
            Notify(callback, error);
        }));
}

void FriendsManager::OnProcessServices(const AttrDic& services) {
    // Without this a second services update would list each player twice, and an update without
    // "friends" would leave the old session in place.
    Clear();
    if (!services.ContainsKey("friends")) {
        return;
    }
    const Attr friends = services["friends"];
    for (const Attr& player : friends["current"].AsList()) {
        m_friends.List.push_back(CreatePlayer(player));
    }
    for (const Attr& player : friends["invites"]["pending_sent"].AsList()) {
        m_sent.List.push_back(CreatePlayer(player));
    }
    for (const Attr& player : friends["invites"]["pending_received"].AsList()) {
        m_received.List.push_back(CreatePlayer(player));
    }
    // Depends on the entry being there, not on its content: a player with no friends and no
    // invitations is logged in too.
    m_isLoggedIn = true;
}

void FriendsManager::OnNotificationReceived(int type, const std::string&, const AttrDic& data) {
    // Nothing is lost by dropping these, since the next services replace the lists as a whole.
    if (!m_isLoggedIn) {
        return;
    }
    const std::string uid = data["user_id"].ToValue<std::string>();
    switch (type) {
    case Types::NotificationFriendsInviteReceived:
        m_received.List.push_back(CreatePlayer(data["user"]));
        FriendsEvent.Raise(FriendsAction::OnFriendInviteReceived, data);
        break;
    case Types::NotificationFriendsInviteAccepted: OnInvitationAccepted(uid, data); break;
    case Types::NotificationFriendsInviteDeclined:
        // The count guards the event: a repeated notice, or one for an invitation that is already
        // gone, raises nothing. The cancelled and removed cases below rely on the same check.
        if (RemoveAll(m_sent, uid) > 0) {
            FriendsEvent.Raise(FriendsAction::OnFriendDeclinedYourInvitation, data);
        }
        break;
    case Types::NotificationFriendsInviteCancelled:
        if (RemoveAll(m_received, uid) > 0) {
            FriendsEvent.Raise(FriendsAction::OnFriendCancelledHisInvitation, data);
        }
        break;
    case Types::NotificationFriendsRemoved:
        if (RemoveAll(m_friends, uid) > 0) {
            FriendsEvent.Raise(FriendsAction::OnRemovedByFriend, data);
        }
        break;
    case Types::NotificationUserConnected: SetFriendsOnline(uid, FriendOnlineStatus::Connected); break;
    case Types::NotificationUserDisconnected: SetFriendsOnline(uid, FriendOnlineStatus::Disconnected); break;
    default: break;
    }
}

void FriendsManager::OnInvitationAccepted(const std::string& uid, const AttrDic& data) {
    // The acceptance counts only while its invitation is in m_sent, so a repeated notice neither
    // adds the friend twice nor raises the event again. The player object from the sent list is
    // reused, not rebuilt from `data`.
    const auto player = m_sent.Get(uid);
    if (!player) {
        return;
    }
    m_friends.List.push_back(player);
    RemoveAll(m_sent, uid);
    RemoveAll(m_received, uid);
    // Set before the event, so that its listeners find the friend online. No FriendOnlineEvent is
    // raised for this change.
    if (const auto status = player->GetComponent<SocialPlayer::OnlineStatus>()) {
        status->Online = true;
    }
    FriendsEvent.Raise(FriendsAction::OnFriendAcceptedYourInvitation, data);
}

void FriendsManager::SetFriendsOnline(const std::string& uid, FriendOnlineStatus status) {
    // The listeners may change the list.
    const std::vector friends = m_friends.List;
    // The copied list shares its player objects with m_friends, so the changes below reach the
    // friends themselves.
    for (const auto& player : friends) {
        const auto online = player->Uid() == uid ? player->GetComponent<SocialPlayer::OnlineStatus>() : nullptr;
        if (!online) {
            continue;
        }
        online->Online = status == FriendOnlineStatus::Connected;
        // 0 goes with a friend who is online now. A disconnection at second 1000 stores 1000, and
        // the next connection sets it back to 0.
        online->LastOnlineTs = std::chrono::seconds(online->Online ? 0 : Utils::TimeUtils::Timestamp());
        FriendOnlineEvent.Raise(status, player);
    }
}

std::shared_ptr<SocialPlayer> FriendsManager::CreatePlayer(const Attr& dic) const {
    return m_socialManager->PlayerFactory().CreateSocialPlayer(dic.AsDic());
}

} // namespace Orvane::Social
