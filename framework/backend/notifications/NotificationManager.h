#pragma once

#include "framework/backend/notifications/NotificationServices.h"

namespace Orvane {
namespace AppEvents {
class IAppEvents;
}
namespace Login {
class ILoginData;
}
namespace ServerSync {
class ICommandQueue;
}
} // namespace Orvane

namespace Orvane::Notifications {

/// Schedules the game's notifications when the player leaves, cancels them on the return, and tells the backend the
/// device's push token.
class NotificationManager : public Support::IDisposable {
public:
    static constexpr std::string_view kPushTokenKey = "vantor_notifications_push_token";
    static constexpr std::string_view kPushTokenUserIdKey = "vantor_push_token_user_id";
    static constexpr std::string_view kPlayerAllowsNotificationKey = "vantor_player_allow_notifications";

    /// Without a queue or a login, the token is not sent.
    NotificationManager(std::shared_ptr<INotificationServices> services,
                        std::shared_ptr<AppEvents::IAppEvents> appEvents,
                        std::shared_ptr<ServerSync::ICommandQueue> commandQueue,
                        std::shared_ptr<Login::ILoginData> loginData);

    [[nodiscard]] INotificationServices& Services() const { return *m_services; }
    /// It is scheduled the next time the player leaves.
    void AddNotification(Notification notification) { m_notifications.push_back(std::move(notification)); }
    void Dispose() override;

protected:
    /// Where a game adds its own, each time the player leaves.
    virtual void AddGameNotifications() {}

private:
    void ScheduleNotifications();
    void ClearNotifications();
    void OnGameWasLoaded();
    void OnPushTokenReceived(const std::string& token);
    void SendPushToken();

    std::shared_ptr<INotificationServices> m_services;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    std::shared_ptr<ServerSync::ICommandQueue> m_commandQueue;
    std::shared_ptr<Login::ILoginData> m_loginData;
    std::vector<Notification> m_notifications;
    bool m_gameLoaded = false;
    std::optional<std::string> m_pushToken;
};

} // namespace Orvane::Notifications
