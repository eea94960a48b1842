#pragma once

#include "framework/social/wamp/WAMPRequests.h"
#include "support/Event.h"

#include <memory>
#include <string>
#include <vector>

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

struct ConnectionManagerConfig {
    /// Seconds.
    float PingInterval = 10;
    float ReconnectInterval = 1;
    int RPCRetries = 1;
    float RPCTimeout = 1;
};

/// The one persistent real-time connection to the social server, through which every social feature talks.
class IConnectionManager : public virtual Support::IDisposable {
public:
    /// (type, topic, keyword arguments)
    using NotificationEvent = Support::Event<int, const std::string&, const Attributes::AttrDic&>;

    Support::Event<> OnConnectionStablished;
    Support::Event<> OnConnected;
    Support::Event<> OnClosed;
    /// The welcome's services, from which each feature loads its state at every join.
    Support::Event<const Attributes::AttrDic&> OnProcessServices;
    Support::Event<const Base::Error&> OnError;
    Support::Event<const Base::Error&> OnRPCError;
    NotificationEvent OnNotificationReceived;
    /// The notifications that waited for the player, delivered at a join.
    NotificationEvent OnPendingNotification;

    [[nodiscard]] virtual const ConnectionManagerConfig& Config() const = 0;
    virtual void SetConfig(const ConnectionManagerConfig& config) = 0;
    virtual void SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> appEvents) = 0;
    virtual void SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) = 0;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    /// Seconds that a caller may wait for a reply; the manager itself neither times out nor retries.
    [[nodiscard]] virtual float RPCTimeout() const = 0;
    [[nodiscard]] virtual std::vector<std::string> Urls() const = 0;
    [[nodiscard]] virtual std::string ConnectedUrl() const = 0;
    [[nodiscard]] virtual bool DebugEnabled() const = 0;
    virtual void SetDebugEnabled(bool enabled) = 0;
    [[nodiscard]] virtual std::shared_ptr<Login::ILoginData> LoginData() const = 0;
    virtual void SetLoginData(std::shared_ptr<Login::ILoginData> loginData) = 0;
    [[nodiscard]] virtual std::shared_ptr<Social::IPlayerData> PlayerData() const = 0;
    virtual void SetPlayerData(std::shared_ptr<Social::IPlayerData> playerData) = 0;
    [[nodiscard]] virtual std::shared_ptr<Locale::Localization> Localization() const = 0;
    virtual void SetLocalization(std::shared_ptr<Locale::Localization> localization) = 0;
    [[nodiscard]] virtual std::shared_ptr<Hardware::IDeviceInfo> DeviceInfo() const = 0;
    virtual void SetDeviceInfo(std::shared_ptr<Hardware::IDeviceInfo> deviceInfo) = 0;

    /// Reports the events of a subscription that the server made on the player's behalf as notifications on `topic`.
    virtual void AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) = 0;
    /// Null when the socket is already open or opening.
    virtual std::shared_ptr<WAMP::WAMPRequest> Connect() = 0;
    virtual std::shared_ptr<WAMP::WAMPRequest> Reconnect() = 0;
    virtual void Disconnect() = 0;
    /// Null when refused at once, in which case `onComplete` has already been told. Asks for an acknowledgement
    /// exactly when `onComplete` is given.
    virtual std::shared_ptr<WAMP::PublishRequest> Publish(const std::string& topic, WAMP::OptionalList args,
                                                          WAMP::OptionalDic kwargs, WAMP::OnPublished onComplete) = 0;
    /// Null when refused at once, in which case `onResult` has already been told; else queued until joined.
    virtual std::shared_ptr<WAMP::CallRequest> Call(const std::string& procedure, WAMP::OptionalList args,
                                                    WAMP::OptionalDic kwargs, WAMP::HandlerCall onResult) = 0;
};

} // namespace Orvane::Connection
