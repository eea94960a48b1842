/*
 * Runs a player's alliance dealings with the server and keeps the local player's alliance
 * components in step. Requests pass through Send, which gives a failure to the caller's callback
 * and a reply to a success handler. Handlers that change membership first write the local
 * components, then see to the chat, then call back and raise an alliance event, so listeners find
 * the new state in place. Server notifications reach the same components and events without any
 * request. The current alliance is not held here as an object: only the player's own id, name,
 * avatar, rank and counts are stored.
 */
#include "framework/social/alliances/AlliancesManager.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/social/chat/ChatManager.h"
#include "framework/social/players/SocialCalls.h"

namespace Orvane::Social {

using Attributes::AttrDic;
namespace Types = Connection::NotificationType;

// The connection and the social manager are used at once and must not be null, while the chat
// manager may be null and is tested at each use. Ranks, AccessTypes, LoginData and the data
// factory do not come through here, yet later calls use them without a null test, so they have to
// be set before the first request or notification.
AlliancesManager::AlliancesManager(std::shared_ptr<Connection::IConnectionManager> connection,
                                   std::shared_ptr<ISocialManager> socialManager,
                                   std::shared_ptr<ChatManager> chatManager)
    : m_connection(std::move(connection)), m_socialManager(std::move(socialManager)),
      m_chatManager(std::move(chatManager)) {
    m_socialManager->OnLocalPlayerLoaded.Add(this, &AlliancesManager::OnLocalPlayerLoaded);
    auto& players = m_socialManager->PlayerFactory();
    // These build the components that GetLocalBasicData and GetLocalPrivateData look up on the
    // local player. Without them a join or a rank change would find nothing to write to.
    players.AddFactory(std::make_unique<AlliancePlayerBasicFactory>());
    players.AddFactory(std::make_unique<AlliancePlayerPrivateFactory>());
    players.AddFactory(std::make_unique<AllianceJoinRequestComponentFactory>());
    m_connection->OnNotificationReceived.Add(this, &AlliancesManager::OnNotificationReceived);
    m_connection->OnPendingNotification.Add(this, &AlliancesManager::OnPendingNotification);
}

AlliancesManager::~AlliancesManager() {
    Dispose();
}

// Takes back the three subscriptions made in the constructor. The player factories stay
// registered, and the connection and social manager pointers are kept, because the destructor
// calls this again even after an explicit call.
void AlliancesManager::Dispose() {
    m_socialManager->OnLocalPlayerLoaded.Remove(this, &AlliancesManager::OnLocalPlayerLoaded);
    m_connection->OnNotificationReceived.Remove(this, &AlliancesManager::OnNotificationReceived);
    m_connection->OnPendingNotification.Remove(this, &AlliancesManager::OnPendingNotification);
}

// Lends the factory the social manager's player factory as a raw pointer. A null factory is
// accepted here, but loading, searching, creating and editing all need one.
void AlliancesManager::SetFactory(std::shared_ptr<AllianceDataFactory> factory) {
    m_factory = std::move(factory);
    if (m_factory) {
        m_factory->PlayerFactory = &m_socialManager->PlayerFactory();
    }
}

// Null while no local player is loaded, so callers test the result before they write to it.
std::shared_ptr<AlliancePlayerBasic> AlliancesManager::GetLocalBasicData() const {
    const auto local = m_socialManager->LocalPlayer();
    return local ? local->GetComponent<AlliancePlayerBasic>() : nullptr;
}

std::shared_ptr<AlliancePlayerPrivate> AlliancesManager::GetLocalPrivateData() const {
    const auto local = m_socialManager->LocalPlayer();
    return local ? local->GetComponent<AlliancePlayerPrivate>() : nullptr;
}

// The numeric login id goes to the server as text in each request's "user_id".
std::string AlliancesManager::UserId() const {
    return std::to_string(LoginData->UserId());
}

// Empty both when no player is loaded and when the player has no alliance; callers cannot tell the
// two apart.
std::string AlliancesManager::LocalAllianceId() const {
    const auto basic = GetLocalBasicData();
    return basic ? basic->Id : std::string();
}

// Runs exactly one of the two functions: `callback` on an error, `success` otherwise. A success
// handler therefore has to notify the caller itself, or the caller never hears of the reply. The
// handlers capture a bare `this` and are run only from the function wrapped by Weakly.
AlliancesManager::Request AlliancesManager::Send(const std::string& procedure, const AttrDic& kwargs, Callback callback,
                                                 Success success) {
    return m_connection->Call(
        procedure, Attributes::AttrList{}, kwargs,
        Support::Weakly(this, [callback = std::move(callback), success = std::move(success)](
                                  const Base::Error& error, const auto&, const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error);
            } else {
                // A reply without a dictionary counts as an empty one, so handlers can index it
                // without testing for its presence.
                success(reply.value_or(AttrDic()));
            }
        }));
}

AlliancesManager::Request
AlliancesManager::LoadAllianceInfo(const std::string& allianceId,
                                   std::function<void(const Base::Error&, std::shared_ptr<Alliance>)> callback) {
    // The caller's callback takes two arguments but Send knows only the error, so a small adapter
    // adds a null alliance on failure. LoadRanking and LoadSearch do the same.
    return Send(
        "alliance.info", AttrDic{{"user_id", UserId()}, {"alliance_id", allianceId}},
        [callback](const Base::Error& error) { Notify(callback, error, nullptr); },
        [this, allianceId, callback](const AttrDic& reply) {
            Notify(callback, Base::Error(), m_factory->CreateAlliance(allianceId, reply["result"].AsDic()));
        });
}

AlliancesManager::Request
AlliancesManager::LoadRanking(std::optional<AttrDic> extraData,
                              std::function<void(const Base::Error&, std::shared_ptr<AlliancesRanking>)> callback) {
    // Works on a copy of the game's extra fields; the player's own ids are written after them.
    AttrDic kwargs = extraData.value_or(AttrDic());
    // A player without an alliance sends no "alliance_id" from here, rather than an empty one.
    if (const std::string alliance = LocalAllianceId(); !alliance.empty()) {
        kwargs.Set("alliance_id", alliance);
    }
    kwargs.Set("user_id", UserId());
    return Send(
        "alliance.ranking", kwargs, [callback](const Base::Error& error) { Notify(callback, error, nullptr); },
        [this, callback](const AttrDic& reply) {
            Notify(callback, Base::Error(), m_factory->CreateRankingData(reply["result"].AsDic()));
        });
}

AlliancesManager::Request
AlliancesManager::LoadSearch(const AlliancesSearch& data,
                             std::function<void(const Base::Error&, std::shared_ptr<AlliancesSearchResult>)> callback) {
    AttrDic kwargs = m_factory->SerializeSearchData(data);
    kwargs.Set("user_id", UserId());
    return Send(
        "alliance.search", kwargs, [callback](const Base::Error& error) { Notify(callback, error, nullptr); },
        [this, callback](const AttrDic& reply) {
            Notify(callback, Base::Error(), m_factory->CreateSearchResultData(reply["result"].AsDic()));
        });
}

// On an error nothing local changes. `notifyEvent` holds back only the LeaveAlliance event:
// ClearPlayerAllianceInfo still raises its own, before the callback runs.
AlliancesManager::Request AlliancesManager::LeaveAlliance(Callback callback, bool notifyEvent) {
    return Send("alliance.member.leave", AttrDic{{"user_id", UserId()}, {"alliance_id", LocalAllianceId()}}, callback,
                [this, callback, notifyEvent](const AttrDic& reply) {
                    ClearPlayerAllianceInfo();
                    LeaveAllianceChat();
                    Notify(callback, Base::Error());
                    if (notifyEvent) {
                        NotifyAllianceEvent(AllianceAction::LeaveAlliance, reply);
                    }
                });
}

// The access type picks the path, and public is asked first. If it is neither public nor open to
// candidates, the callback gets its error at once, before this returns, and nothing is sent. The
// request handles of the paths are not passed on.
void AlliancesManager::JoinAlliance(const AllianceBasicData& alliance, Callback callback, const JoinExtraData& data) {
    if (AccessTypes->IsPublic(alliance.AccessType)) {
        JoinPublicAlliance(alliance, std::move(callback), data);
    } else if (AccessTypes->AcceptsCandidates(alliance.AccessType)) {
        JoinPrivateAlliance(alliance, std::move(callback), data);
    } else {
        Notify(callback, Base::Error("Cannot join the alliance"));
    }
}

namespace {

// Shared by both ways of joining. The "origin" key is present even when the request has none; it
// then holds an empty attribute.
AttrDic JoinArguments(const std::string& userId, const AllianceBasicData& alliance, const JoinExtraData& data) {
    return AttrDic{{"user_id", userId},
                   {"alliance_id", alliance.Id},
                   {"timestamp", Attributes::AttrLong(data.Timestamp)},
                   {"origin", data.Origin ? Attributes::Attr(*data.Origin) : Attributes::Attr()},
                   {"message", data.Message}};
}

} // namespace

AlliancesManager::Request AlliancesManager::JoinPublicAlliance(const AllianceBasicData& alliance, Callback callback,
                                                               const JoinExtraData& data) {
    // The fields are copied into the handler because `alliance` and `data` are references that may
    // be gone when the reply comes.
    return Send("alliance.join", JoinArguments(UserId(), alliance, data), callback,
                [this, callback, id = alliance.Id, name = alliance.Name.value_or(""), avatar = alliance.Avatar,
                 members = alliance.Members, joined = data.Timestamp](const AttrDic& reply) {
                    JoinLocally(id, name, avatar, Ranks->DefaultRank(), members, joined);
                    UpdateChatServices(reply);
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::JoinPublicAlliance, reply);
                });
}

// Success means only that the request was lodged: the id is added to the pending requests and the
// player stays outside the alliance. Membership comes later, through OnRequestAccepted.
void AlliancesManager::JoinPrivateAlliance(const AllianceBasicData& alliance, Callback callback,
                                           const JoinExtraData& data) {
    Send("alliance.request.join", JoinArguments(UserId(), alliance, data), callback,
         [this, callback, id = alliance.Id](const AttrDic& reply) {
             if (const auto local = GetLocalPrivateData()) {
                 local->AddRequest(id);
             }
             Notify(callback, Base::Error());
             NotifyAllianceEvent(AllianceAction::ApplyToAlliance, reply);
         });
}

AlliancesManager::Request AlliancesManager::CreateAlliance(const Alliance& data, Callback callback) {
    // With no base alliance to compare with, the fields that are set are sent.
    AttrDic kwargs = m_factory->SerializeAlliance(nullptr, data);
    kwargs.Set("user_id", UserId());
    return Send("alliance.create", kwargs, callback,
                [this, callback, name = data.Name.value_or(""), avatar = data.Avatar](const AttrDic& reply) {
                    const AttrDic result = reply["result"].AsDic();
                    // The new id may come under either key; "alliance_id" wins when both are
                    // there.
                    const std::string id = result.ContainsKey("alliance_id")
                                               ? result["alliance_id"].ToValue<std::string>()
                                               : result["id"].ToValue<std::string>();
                    // The creator starts as founder and sole member, so the count is 1, and the
                    // join time is taken from the local clock.
                    JoinLocally(id, name, avatar, Ranks->FounderRank(), 1, Utils::TimeUtils::Timestamp());
                    UpdateChatServices(reply);
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::CreateAlliance, reply);
                });
}

// Sends only what differs from `current`: if just the avatar changed, "properties" holds just the
// avatar, besides what a derived factory adds. `current` must not be null, since the success
// handler writes to it.
AlliancesManager::Request AlliancesManager::EditAlliance(std::shared_ptr<Alliance> current, const Alliance& data,
                                                         Callback callback) {
    const AttrDic kwargs{{"user_id", UserId()}, {"properties", m_factory->SerializeAlliance(current.get(), data)}};
    // `data` is copied because it may not outlive the call, while `current` is shared and stays
    // alive until the reply. It is updated only on success, so a refused edit leaves it as it was.
    return Send("alliance.edit", kwargs, callback,
                [this, callback, current, edited = std::make_shared<Alliance>(data)](const AttrDic& reply) {
                    if (const auto basic = GetLocalBasicData()) {
                        basic->Name = edited->Name.value_or("");
                        basic->Avatar = edited->Avatar;
                    }
                    m_factory->UpdateAllianceData(*current, *edited);
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::AllianceDataEdited, reply);
                });
}

// Changes no local data, neither the member count nor an Alliance the caller holds; the event
// tells listeners to catch up. KickMember and PromoteMember work the same way.
AlliancesManager::Request AlliancesManager::AcceptCandidate(const std::string& candidateUid, Callback callback) {
    return Send("alliance.member.accept", AttrDic{{"user_id", UserId()}, {"new_member_id", candidateUid}}, callback,
                [this, callback](const AttrDic& reply) {
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::MateChangedRank, reply);
                });
}

// The one member action here that raises no event: the callback is the only sign that it
// succeeded.
AlliancesManager::Request AlliancesManager::DeclineCandidate(const std::string& candidateUid, Callback callback) {
    return Send("alliance.member.decline", AttrDic{{"user_id", UserId()}, {"denied_user_id", candidateUid}}, callback,
                [callback](const AttrDic&) { Notify(callback, Base::Error()); });
}

AlliancesManager::Request AlliancesManager::KickMember(const std::string& memberUid, Callback callback) {
    return Send("alliance.member.kickoff",
                AttrDic{{"user_id", UserId()}, {"kicked_user_id", memberUid}, {"alliance_id", LocalAllianceId()}},
                callback, [this, callback](const AttrDic& reply) {
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::MateKickedFromPlayerAlliance, reply);
                });
}

// The rank travels as "new_role", the key from which the notification handlers read a new rank.
AlliancesManager::Request AlliancesManager::PromoteMember(const std::string& memberUid, int rank, Callback callback) {
    return Send("alliance.member.promote",
                AttrDic{{"user_id", UserId()}, {"promoted_user_id", memberUid}, {"new_role", rank}}, callback,
                [this, callback](const AttrDic& reply) {
                    Notify(callback, Base::Error());
                    NotifyAllianceEvent(AllianceAction::MateChangedRank, reply);
                });
}

// Goes straight to the connection with no callback, so a failed acknowledgement goes unnoticed
// here.
void AlliancesManager::SendNotificationAck(int typeCode, const std::string& notificationId) {
    m_connection->Call("notification.received", Attributes::AttrList{},
                       AttrDic{{"user_id", UserId()}, {"type", typeCode}, {"notification_id", notificationId}},
                       nullptr);
}

// Takes the chat services from the "services" key, which join and create replies share with the
// notification of an accepted request.
void AlliancesManager::UpdateChatServices(const AttrDic& dic) {
    if (m_chatManager) {
        m_chatManager->ProcessChatServices(dic["services"].AsDic());
    }
}

void AlliancesManager::LeaveAllianceChat() {
    if (m_chatManager && m_chatManager->AllianceRoom()) {
        m_chatManager->DeleteSubscription(*m_chatManager->AllianceRoom());
    }
}

// The event is raised even when there was no local player to clear, and it carries an empty
// dictionary. Pending join requests survive this; JoinLocally is what drops them.
void AlliancesManager::ClearPlayerAllianceInfo() {
    if (const auto basic = GetLocalBasicData()) {
        basic->ClearInfo();
    }
    if (const auto data = GetLocalPrivateData()) {
        data->ClearInfo();
    }
    NotifyAllianceEvent(AllianceAction::OnPlayerAllianceInfoCleared, AttrDic());
}

// Common end of joining, creating and being accepted. It raises no event, so each caller raises
// the one that fits. The two components are tested separately, as either may be absent.
void AlliancesManager::JoinLocally(const std::string& id, const std::string& name, int avatar, int rank, int members,
                                   std::int64_t joined) {
    if (const auto basic = GetLocalBasicData()) {
        basic->Id = id;
        basic->Name = name;
        basic->Avatar = avatar;
        basic->Rank = rank;
    }
    if (const auto data = GetLocalPrivateData()) {
        data->TotalMembers = members;
        data->JoinTimestamp = joined;
        // Once the player is in an alliance, requests to others no longer count as pending.
        data->ClearRequests();
    }
}

// Moves the stored count by one step per broadcast: from 24, a mate joining gives 25 and a mate
// leaving gives 23.
void AlliancesManager::AddToTotalMembers(int change) {
    if (const auto data = GetLocalPrivateData()) {
        data->TotalMembers = AddSaturated(data->TotalMembers, change);
    }
}

// Each case changes the local data before it raises its event, so a listener reads the new rank or
// count. Types not listed are ignored.
void AlliancesManager::OnNotificationReceived(int type, const std::string&, const AttrDic& data) {
    switch (type) {
    case Types::NotificationAllianceMemberAccept: OnRequestAccepted(data); break;
    // Same steps as a voluntary leave, so listeners get two events: first the cleared info, then
    // the kick.
    case Types::NotificationAllianceMemberKickoff:
        ClearPlayerAllianceInfo();
        LeaveAllianceChat();
        NotifyAllianceEvent(AllianceAction::KickedFromAlliance, data);
        break;
    case Types::NotificationAllianceMemberPromote:
        if (const auto basic = GetLocalBasicData()) {
            basic->Rank = data["new_role"].ToInt();
        }
        NotifyAllianceEvent(AllianceAction::PlayerChangedRank, data);
        break;
    case Types::NotificationAllianceJoinRequest:
        NotifyAllianceEvent(AllianceAction::UserAppliedToPlayerAlliance, data);
        break;
    // A mate accepted as a candidate and one who joined directly are the same to listeners: one
    // more member and one event.
    case Types::BroadcastAllianceMemberAccept:
    case Types::BroadcastAllianceJoin:
        AddToTotalMembers(1);
        NotifyAllianceEvent(AllianceAction::MateJoinedPlayerAlliance, data);
        break;
    case Types::BroadcastAllianceMemberKickoff:
        AddToTotalMembers(-1);
        NotifyAllianceEvent(AllianceAction::MateKickedFromPlayerAlliance, data);
        break;
    case Types::BroadcastAllianceMemberLeave:
        AddToTotalMembers(-1);
        NotifyAllianceEvent(AllianceAction::MateLeftPlayerAlliance, data);
        break;
    case Types::BroadcastAllianceEdit:
        // An edit may carry only the changed fields, so the avatar is read only if present;
        // otherwise the stored one stays.
        if (const auto basic = GetLocalBasicData(); basic && data["properties"].AsDic().ContainsKey("avatar")) {
            basic->Avatar = data["properties"]["avatar"].ToInt();
        }
        NotifyAllianceEvent(AllianceAction::AllianceDataEdited, data);
        break;
    case Types::BroadcastAllianceMemberPromote:
    case Types::BroadcastAllianceMemberRankChange: NotifyAllianceEvent(AllianceAction::MateChangedRank, data); break;
    case Types::NotificationAlliancePlayerAutoPromote:
    case Types::NotificationAlliancePlayerAutoDemote: OnAutoRankChange(type, data); break;
    default: break;
    }
}

// Of the pending notifications only rank changes are handled. Joins, leaves and kicks are passed
// over, so they neither move the member count nor clear the player's alliance here.
void AlliancesManager::OnPendingNotification(int type, const std::string&, const AttrDic& data) {
    switch (type) {
    case Types::BroadcastAllianceMemberPromote:
    case Types::BroadcastAllianceMemberRankChange: NotifyAllianceEvent(AllianceAction::MateChangedRank, data); break;
    case Types::NotificationAlliancePlayerAutoPromote:
    case Types::NotificationAlliancePlayerAutoDemote: OnAutoRankChange(type, data); break;
    default: break;
    }
}

// Completes what JoinPrivateAlliance began. The alliance's details come from the notification
// itself, with the avatar under "alliance_symbol", because only the id was kept when the request
// was made.
void AlliancesManager::OnRequestAccepted(const AttrDic& data) {
    JoinLocally(data["alliance_id"].ToValue<std::string>(), data["alliance_name"].ToValue<std::string>(),
                data["alliance_symbol"].ToInt(), Ranks->DefaultRank(), data["total_members"].ToInt(),
                data["join_ts"].ToInt());
    UpdateChatServices(data);
    NotifyAllianceEvent(AllianceAction::JoinPrivateAlliance, data);
}

// Serves live and pending notifications alike. Promotion and demotion raise the same event, and
// the type matters only for the acknowledgement, which goes out last, after the rank is stored and
// listeners have been told.
void AlliancesManager::OnAutoRankChange(int type, const AttrDic& data) {
    const std::string notificationId = data["notification_id"].ToValue<std::string>();
    if (const auto basic = GetLocalBasicData()) {
        basic->Rank = data["new_role"].ToInt();
    }
    NotifyAllianceEvent(AllianceAction::PlayerAutoChangedRank, data);
    SendNotificationAck(type, notificationId);
}

void AlliancesManager::OnLocalPlayerLoaded(const AttrDic& data) {
    // Replaces the component's default limit of 20 once there is a player to hold it. Setting it
    // drops no request by itself; the limit is applied when a request is added.
    if (const auto local = GetLocalPrivateData()) {
        local->MaxRequests = MaxPendingJoinRequests;
    }
    NotifyAllianceEvent(AllianceAction::OnPlayerAllianceInfoParsed, data);
}

} // namespace Orvane::Social
