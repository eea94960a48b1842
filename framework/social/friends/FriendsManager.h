/*
 * Declares the manager that tells the game who the local player's friends are and which
 * invitations are open. Requests return the call and report through a callback, while the actions
 * of other players arrive as events. The lists and the login flag form one state, which Clear
 * empties and OnProcessServices rebuilds. Setup comes before the requests, and Dispose detaches
 * from the connection.
 */
#pragma once

#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/players/SocialManager.h"

namespace Orvane::Social {

/// The local player's friends, the invitations it has sent and received, and its friends' online state.
class FriendsManager : public virtual Support::IDisposable {
public:
    enum class FriendsAction {
        OnFriendInviteReceived = 0,
        OnFriendAcceptedYourInvitation = 1,
        OnFriendDeclinedYourInvitation = 2,
        OnFriendCancelledHisInvitation = 3,
        OnRemovedByFriend = 4,
    };
    enum class FriendOnlineStatus { Connected = 0, Disconnected = 1 };
    // The numbers are no ranking: GetFriendshipStatus tests for Friends before it tests for the
    // two request states.
    enum class PlayerFriendshipStatus {
        Myself = 0,
        // Also the answer for anyone but the local player while logged out, as the lists are empty
        // then.
        UnknownPlayer = 1,
        FriendshipRequestSent = 2,
        FriendshipRequestReceived = 3,
        Friends = 4,
    };

    using Callback = Base::ErrorDelegate;
    using ListCallback = std::function<void(const Base::Error&, std::shared_ptr<SocialPlayerList>)>;

    // Raised for what other players do, after the lists have changed, with the notification's own
    // data. The local player's requests report through their callbacks instead.
    Support::Event<FriendsAction, const Attributes::AttrDic&> FriendsEvent;
    // Raised once the new state is written to the player. A friend without an OnlineStatus
    // component raises nothing.
    Support::Event<FriendOnlineStatus, const std::shared_ptr<SocialPlayer>&> FriendOnlineEvent;

    ~FriendsManager() override;

    void Setup(std::shared_ptr<Connection::IConnectionManager> connection,
               std::shared_ptr<ISocialManager> socialManager);
    void Dispose() override;
    void Clear();

    [[nodiscard]] bool IsLoggedIn() const { return m_isLoggedIn; }
    // This getter and the next two give the live lists, not copies. Replies, notifications and
    // Clear change them, so an iterator must not be kept across those.
    [[nodiscard]] IReadOnlySocialPlayerCollection& GetCurrentFriends() const { return m_friends; }
    [[nodiscard]] IReadOnlySocialPlayerCollection& GetSentRequests() const { return m_sent; }
    [[nodiscard]] IReadOnlySocialPlayerCollection& GetReceivedRequests() const { return m_received; }
    [[nodiscard]] PlayerFriendshipStatus GetFriendshipStatus(std::string_view playerUid) const;
    [[nodiscard]] std::shared_ptr<SocialPlayer> GetLocalPlayer() const { return m_socialManager->LocalPlayer(); }

    void Login(Callback callback);
    /// `data`, when given, is sent with the local player's id added to it.
    std::shared_ptr<WAMP::CallRequest> ListUsers(const std::string& query, std::optional<Attributes::AttrDic> data,
                                                 ListCallback callback);
    /// Refreshes the friends that the server still lists; they move to the end of the list.
    std::shared_ptr<WAMP::CallRequest> UpdateFriendsInfo(Callback callback);
    std::shared_ptr<WAMP::CallRequest> InvitePlayer(const std::string& invitedPlayerUid, Callback callback);
    std::shared_ptr<WAMP::CallRequest> CancelInvitation(const std::string& playerUid, Callback callback);
    std::shared_ptr<WAMP::CallRequest> AcceptInvitation(const std::string& playerUid, Callback callback);
    std::shared_ptr<WAMP::CallRequest> DeclineInvitation(const std::string& playerUid, Callback callback);
    std::shared_ptr<WAMP::CallRequest> DeleteFriend(const std::string& playerUid, Callback callback);

    /// Replaces the whole state with the "friends" entry, and logs out without one.
    void OnProcessServices(const Attributes::AttrDic& services);
    // `type` alone selects the change; the topic is not used.
    void OnNotificationReceived(int type, const std::string& topic, const Attributes::AttrDic& data);

private:
    using Change = std::function<void(const Attributes::AttrDic& result)>;

    // Dereferences the local player, so there has to be one.
    [[nodiscard]] std::string LocalId() const { return m_socialManager->LocalPlayer()->Uid(); }
    /// Sends unless logged out, and then makes the change and reports success.
    std::shared_ptr<WAMP::CallRequest> Send(std::string_view refusal, const std::string& procedure,
                                            const Attributes::AttrDic& kwargs, Change change, Callback callback);
    [[nodiscard]] std::shared_ptr<SocialPlayer> CreatePlayer(const Attributes::Attr& dic) const;
    void SetFriendsOnline(const std::string& uid, FriendOnlineStatus status);
    void OnInvitationAccepted(const std::string& uid, const Attributes::AttrDic& data);

    // Null before Setup and after Dispose.
    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::shared_ptr<ISocialManager> m_socialManager;
    // A player can be in m_sent and m_received at once, when both have invited each other.
    SocialPlayerList m_friends, m_sent, m_received;
    // Set by services with a "friends" entry, and reset by Clear.
    bool m_isLoggedIn = false;
};

} // namespace Orvane::Social
