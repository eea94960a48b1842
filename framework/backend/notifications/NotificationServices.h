#pragma once

#include "framework/backend/notifications/Notification.h"
#include "host/platform/Bridge.h"
#include "support/Object.h"

#include <optional>
#include <span>

namespace Orvane::Notifications {

/// The platform's side of local and push notifications.
class INotificationServices : public virtual Support::Object {
public:
    /// Gets the empty text when the device has no token.
    using TokenCallback = std::function<void(const std::string& token)>;

    virtual void Schedule(const Notification& notification) = 0;
    virtual void ClearReceived() = 0;
    virtual void CancelPending() = 0;
    virtual void RequestPermissions() = 0;
    /// Calls back once, and at once if the token is known.
    virtual void RegisterForRemoteToken(TokenCallback callback) = 0;
    [[nodiscard]] virtual bool UserAllows() const = 0;
    virtual void SetupChannels(std::span<const NotificationChannel> channels) = 0;
};

/// Keeps the push token, and those who wait for it.
class BaseNotificationServices : public INotificationServices {
public:
    void RegisterForRemoteToken(TokenCallback callback) override;

protected:
    void OnPushTokenReceived(const std::string& token);

private:
    std::optional<std::string> m_pushToken;
    std::vector<TokenCallback> m_pushTokenReceivedListeners;
};

/// Calls the application's Android plug-in, and does nothing where there is none.
class AndroidNotificationServices : public BaseNotificationServices {
public:
    static constexpr const char* BridgeClassName = "es.orvane.host.notification.NotificationBridge";
    static constexpr const char* ListenerInterfaceName =
        "es.orvane.host.notification.NotificationBridge$RegistrationListener";

    AndroidNotificationServices();

    void Schedule(const Notification& notification) override;
    void ClearReceived() override { Call("clearReceived"); }
    void CancelPending() override { Call("cancelPending"); }
    void RequestPermissions() override { Call("registerForRemote"); }
    bool UserAllows() const override { return Call("userAllows").AsBool(); }
    void SetupChannels(std::span<const NotificationChannel> channels) override;

private:
    Host::BridgeValue Call(const char* method, const Host::BridgeArguments& arguments = {}) const;

    Host::BridgeObject m_notifClass;
};

/// For a platform without notifications.
class EmptyNotificationServices : public INotificationServices {
public:
    void Schedule(const Notification&) override {}
    void ClearReceived() override {}
    void CancelPending() override {}
    void RequestPermissions() override {}
    void RegisterForRemoteToken(TokenCallback callback) override;
    bool UserAllows() const override { return false; }
    void SetupChannels(std::span<const NotificationChannel>) override {}
};

class IosNotificationServices : public EmptyNotificationServices {};

} // namespace Orvane::Notifications
