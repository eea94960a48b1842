#pragma once

#include "framework/social/alliances/AllianceData.h"
#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/players/SocialManager.h"

namespace Orvane::Login {
class ILoginData;
}

namespace Orvane::Social {

class ChatManager;

/// The client of the server's alliance procedures. It keeps the local player's alliance components in step with
/// what it does and with what the server pushes, and tells its listeners of every change.
class AlliancesManager : public virtual Support::IDisposable {
public:
    enum class AllianceAction {
        CreateAlliance = 0,
        ApplyToAlliance = 1,
        JoinPublicAlliance = 2,
        JoinPrivateAlliance = 3,
        LeaveAlliance = 4,
        AllianceDataEdited = 5,
        PlayerChangedRank = 6,
        PlayerAutoChangedRank = 7,
        MateJoinedPlayerAlliance = 8,
        MateLeftPlayerAlliance = 9,
        MateKickedFromPlayerAlliance = 10,
        MateChangedRank = 11,
        UserAppliedToPlayerAlliance = 12,
        KickedFromAlliance = 13,
        OnPlayerAllianceInfoParsed = 14,
        OnPlayerAllianceInfoCleared = 15,
    };

    using Callback = Base::ErrorDelegate;
    using Request = std::shared_ptr<WAMP::CallRequest>;

    /// Every change of the alliance state, with the reply or notification that made it.
    using AllianceEventDelegate = Support::Event<AllianceAction, const Attributes::AttrDic&>;

    AllianceEventDelegate AllianceEvent;
    std::shared_ptr<Login::ILoginData> LoginData;
    /// Copied into the local player's limit of join requests when it is loaded.
    int MaxPendingJoinRequests = 0;
    std::shared_ptr<IRankManager> Ranks;
    std::shared_ptr<IAccessTypeManager> AccessTypes;

    /// Adds the alliance components to the social manager's player factory. The chat manager may be null.
    AlliancesManager(std::shared_ptr<Connection::IConnectionManager> connection,
                     std::shared_ptr<ISocialManager> socialManager, std::shared_ptr<ChatManager> chatManager);
    ~AlliancesManager() override;

    [[nodiscard]] const std::shared_ptr<AllianceDataFactory>& Factory() const { return m_factory; }
    /// Gives the factory the social manager's player factory.
    void SetFactory(std::shared_ptr<AllianceDataFactory> factory);
    /// Null before the local player is loaded.
    [[nodiscard]] std::shared_ptr<AlliancePlayerBasic> GetLocalBasicData() const;
    [[nodiscard]] std::shared_ptr<AlliancePlayerPrivate> GetLocalPrivateData() const;

    Request LoadAllianceInfo(const std::string& allianceId,
                             std::function<void(const Base::Error&, std::shared_ptr<Alliance>)> callback);
    /// `extraData`, when given, is sent with the ids added to it.
    Request LoadRanking(std::optional<Attributes::AttrDic> extraData,
                        std::function<void(const Base::Error&, std::shared_ptr<AlliancesRanking>)> callback);
    Request LoadSearch(const AlliancesSearch& data,
                       std::function<void(const Base::Error&, std::shared_ptr<AlliancesSearchResult>)> callback);
    Request LeaveAlliance(Callback callback, bool notifyEvent);
    /// Joins a public alliance at once, asks to join one that takes candidates, and refuses the others.
    void JoinAlliance(const AllianceBasicData& alliance, Callback callback, const JoinExtraData& data);
    Request JoinPublicAlliance(const AllianceBasicData& alliance, Callback callback, const JoinExtraData& data);
    void JoinPrivateAlliance(const AllianceBasicData& alliance, Callback callback, const JoinExtraData& data);
    Request CreateAlliance(const Alliance& data, Callback callback);
    /// Sends what `data` changes of `current`, and then applies it to `current`.
    Request EditAlliance(std::shared_ptr<Alliance> current, const Alliance& data, Callback callback);
    Request AcceptCandidate(const std::string& candidateUid, Callback callback);
    Request DeclineCandidate(const std::string& candidateUid, Callback callback);
    Request KickMember(const std::string& memberUid, Callback callback);
    /// Demotes too: `rank` is the new rank. The rules of ranks are the caller's and the server's to apply.
    Request PromoteMember(const std::string& memberUid, int rank, Callback callback);
    void SendNotificationAck(int typeCode, const std::string& notificationId);

    [[nodiscard]] std::shared_ptr<AllianceBasicData> GetBasicDataFromAlliance(const Alliance& alliance) {
        return m_factory->CreateBasicData(alliance);
    }
    void NotifyAllianceEvent(AllianceAction action, const Attributes::AttrDic& data) {
        AllianceEvent.Raise(action, data);
    }
    void UpdateChatServices(const Attributes::AttrDic& dic);
    void LeaveAllianceChat();
    void ClearPlayerAllianceInfo();

    void Dispose() override;

private:
    using Success = std::function<void(const Attributes::AttrDic& reply)>;

    [[nodiscard]] std::string UserId() const;
    [[nodiscard]] std::string LocalAllianceId() const;
    /// Sends; on success runs `success` with the reply's keyword arguments, else hands the error to the callback.
    Request Send(const std::string& procedure, const Attributes::AttrDic& kwargs, Callback callback, Success success);
    void JoinLocally(const std::string& id, const std::string& name, int avatar, int rank, int members,
                     std::int64_t joined);
    void OnNotificationReceived(int type, const std::string& topic, const Attributes::AttrDic& data);
    void OnPendingNotification(int type, const std::string& topic, const Attributes::AttrDic& data);
    void OnLocalPlayerLoaded(const Attributes::AttrDic& data);
    void OnRequestAccepted(const Attributes::AttrDic& data);
    void OnAutoRankChange(int type, const Attributes::AttrDic& data);
    void AddToTotalMembers(int change);

    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::shared_ptr<ISocialManager> m_socialManager;
    std::shared_ptr<ChatManager> m_chatManager;
    std::shared_ptr<AllianceDataFactory> m_factory;
};

} // namespace Orvane::Social
