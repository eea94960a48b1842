#pragma once

#include "framework/social/wamp/WAMPConnection.h"
#include "support/Event.h"

namespace Host {
class Fields;
}
namespace Orvane::AppEvents {
class IAppEvents;
}
namespace Orvane::Utils {
class IUpdateScheduler;
}
namespace Orvane::Login {
class ILoginData;
}
namespace Orvane::Locale {
class Localization;
}
namespace Orvane::Hardware {
class IDeviceInfo;
}
namespace Orvane::Social {
class IPlayerData;
}

namespace Orvane::Connection {

/// The type codes of the notifications that the social server pushes. Each feature acts on its own.
namespace NotificationType {
inline constexpr int NotificationAllianceMemberAccept = 1;
inline constexpr int NotificationAllianceMemberKickoff = 2;
inline constexpr int NotificationAllianceMemberPromote = 3;
inline constexpr int NotificationAllianceJoinRequest = 4;
inline constexpr int ChatWarning = 99;
inline constexpr int TextMessage = 100;
inline constexpr int BroadcastAllianceMemberAccept = 101;
inline constexpr int BroadcastAllianceJoin = 102;
inline constexpr int BroadcastAllianceMemberKickoff = 103;
inline constexpr int BroadcastAllianceMemberLeave = 104;
inline constexpr int BroadcastAllianceEdit = 105;
inline constexpr int BroadcastAllianceMemberPromote = 106;
inline constexpr int NotificationAlliancePlayerAutoPromote = 109;
inline constexpr int NotificationAlliancePlayerAutoDemote = 110;
inline constexpr int BroadcastAllianceMemberRankChange = 111;
inline constexpr int NotificationFriendsInviteReceived = 120;
inline constexpr int NotificationFriendsInviteAccepted = 121;
inline constexpr int NotificationFriendsInviteDeclined = 122;
inline constexpr int NotificationFriendsInviteCancelled = 123;
inline constexpr int NotificationFriendsRemoved = 124;
inline constexpr int NotificationUserConnected = 160;
inline constexpr int NotificationUserDisconnected = 161;
inline constexpr int NotificationUserChatBan = 307;
inline constexpr int BroadcastAllianceOnlineMember = 308;
inline constexpr int MatchmakingSuccessNotification = 502;
inline constexpr int MatchmakingTimeoutNotification = 503;
inline constexpr int MatchmakingWaitingTimeNotification = 504;
inline constexpr int MatchmakingCanceled = 505;
inline constexpr int MessagingSystemNewMessage = 600;
inline constexpr int BroadcastDonationRequest = 700;
inline constexpr int BroadcastDonationContribute = 701;
inline constexpr int BroadcastDonationRemove = 702;
inline constexpr int BroadcastDonationUserRemove = 703;
/// The upper bound of the codes.
inline constexpr int MaxValue = 1000;
} // namespace NotificationType

struct ConnectionManagerConfig {
    /// In seconds.
    float PingInterval = 10;
    float ReconnectInterval = 1;
    int RPCRetries = 1;
    float RPCTimeout = 1;
    /// The realm that the session joins. The social server expects the empty one.
    std::string Realm;

    void Describe(Host::Fields& fields);
};

/// A pushed or pending notification: its type code, the topic it came on and its fields.
using NotificationReceivedDelegate = Support::Event<int, const std::string&, const Attributes::AttrDic&>;

/// The one persistent real-time connection to the social server. Calls and publications made before the session is
/// joined wait in a queue, and go out in the first frame after the join.
class IConnectionManager : public virtual Support::IDisposable {
public:
    /// The socket is open; the join follows.
    Support::Event<> OnConnectionStablished;
    /// The session is joined, after every feature had the services.
    Support::Event<> OnConnected;
    Support::Event<> OnClosed;
    /// The welcome's "services", of which each feature reads its own entry.
    Support::Event<const Attributes::AttrDic&> OnProcessServices;
    Support::Event<const Base::Error&> OnError;
    Support::Event<const Base::Error&> OnRPCError;
    NotificationReceivedDelegate OnNotificationReceived;
    NotificationReceivedDelegate OnPendingNotification;

    [[nodiscard]] virtual const ConnectionManagerConfig& Config() const = 0;
    virtual void SetConfig(ConnectionManagerConfig config) = 0;
    virtual void SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> events) = 0;
    virtual void SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) = 0;
    /// Whether the session is joined.
    [[nodiscard]] virtual bool IsConnected() const = 0;
    /// How long a caller may wait for a reply, retries included, in seconds.
    [[nodiscard]] virtual float RPCTimeout() const = 0;
    [[nodiscard]] virtual const std::vector<std::string>& Urls() const = 0;
    [[nodiscard]] virtual std::optional<std::string> ConnectedUrl() const = 0;
    [[nodiscard]] virtual bool DebugEnabled() const = 0;
    virtual void SetDebugEnabled(bool enabled) = 0;
    [[nodiscard]] virtual std::shared_ptr<Login::ILoginData> LoginData() const = 0;
    virtual void SetLoginData(std::shared_ptr<Login::ILoginData> data) = 0;
    [[nodiscard]] virtual std::shared_ptr<Social::IPlayerData> PlayerData() const = 0;
    virtual void SetPlayerData(std::shared_ptr<Social::IPlayerData> data) = 0;
    [[nodiscard]] virtual std::shared_ptr<Locale::Localization> Localization() const = 0;
    virtual void SetLocalization(std::shared_ptr<Locale::Localization> localization) = 0;
    [[nodiscard]] virtual std::shared_ptr<Hardware::IDeviceInfo> DeviceInfo() const = 0;
    virtual void SetDeviceInfo(std::shared_ptr<Hardware::IDeviceInfo> info) = 0;

    /// Reports every event of a subscription that the server made for the client as a notification on `topic`.
    /// Nothing is sent.
    virtual void AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) = 0;
    /// Takes the endpoints from the login's server settings, and connects.
    virtual std::shared_ptr<WAMP::StartRequest> Connect() = 0;
    /// Null while the socket is connected or connecting.
    virtual std::shared_ptr<WAMP::StartRequest> Reconnect() = 0;
    virtual void Disconnect() = 0;
    /// `onComplete`, when given, asks the router to acknowledge. Null when refused, after `onComplete` was told.
    virtual std::shared_ptr<WAMP::PublishRequest> Publish(const std::string& topic, const WAMP::OptionalList& args,
                                                          const WAMP::OptionalDic& kwargs,
                                                          WAMP::OnPublished onComplete) = 0;
    /// Null when refused, after `onResult` was told.
    virtual std::shared_ptr<WAMP::CallRequest> Call(const std::string& procedure, const WAMP::OptionalList& args,
                                                    const WAMP::OptionalDic& kwargs, WAMP::HandlerCall onResult) = 0;
};

} // namespace Orvane::Connection
