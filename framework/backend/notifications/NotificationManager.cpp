/*
 * Schedules the game's notifications when the player leaves and removes them when the player
 * returns, and tells the backend which push token belongs to which user. The app's events drive
 * the first part. For the second, the token and the loaded game may come in either order: both
 * lead to SendPushToken, which waits until it has the two. What the backend has acknowledged is
 * stored in the preferences, so an unchanged registration is not sent again.
 */
#include "framework/backend/notifications/NotificationManager.h"

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/login/ILoginData.h"
#include "framework/core/events/IAppEvents.h"
#include "host/platform/Preferences.h"

namespace Orvane::Notifications {
namespace {

/// What the backend knows about this device.
struct Registration {
    std::string token, userId;
    // Follows from the token: an empty one means that notifications are not allowed.
    bool allowed;

    static Registration Load() {
        const Host::Preferences& preferences = Host::GetPreferences();
        return {preferences.GetString(NotificationManager::kPushTokenKey),
                preferences.GetString(NotificationManager::kPushTokenUserIdKey),
                preferences.GetInt(NotificationManager::kPlayerAllowsNotificationKey) != 0};
    }

    void Save() const {
        Host::Preferences& preferences = Host::GetPreferences();
        preferences.SetString(NotificationManager::kPushTokenKey, token);
        preferences.SetString(NotificationManager::kPushTokenUserIdKey, userId);
        preferences.SetInt(NotificationManager::kPlayerAllowsNotificationKey, allowed ? 1 : 0);
        preferences.Save();
    }

    // Compares all three fields, so a new token, another user or a changed permission each count
    // as news for the backend.
    bool operator==(const Registration&) const = default;
};

} // namespace

NotificationManager::NotificationManager(std::shared_ptr<INotificationServices> services,
                                         std::shared_ptr<AppEvents::IAppEvents> appEvents,
                                         std::shared_ptr<ServerSync::ICommandQueue> commandQueue,
                                         std::shared_ptr<Login::ILoginData> loginData)
    : m_services(std::move(services)), m_appEvents(std::move(appEvents)), m_commandQueue(std::move(commandQueue)),
      m_loginData(std::move(loginData)) {
    // Only the services and the events are required. Without a command queue or login data, local
    // notifications still work and SendPushToken does nothing.
    if (!m_services) {
        throw Support::ArgumentNullException("services cannot be null or empty!");
    }
    if (!m_appEvents) {
        throw Support::ArgumentNullException("appEvents cannot be null or empty!");
    }
    m_appEvents->GameWasLoaded().Add(0, this, &NotificationManager::OnGameWasLoaded);
    m_appEvents->WillGoBackground().Add(-50, this, &NotificationManager::ScheduleNotifications);
    m_appEvents->ApplicationQuit().Add(this, &NotificationManager::ScheduleNotifications);
    m_appEvents->WasOnBackground().Add(0, this, &NotificationManager::ClearNotifications);
    m_appEvents->WasCovered().Add(this, &NotificationManager::ClearNotifications);
    m_services->RegisterForRemoteToken(
        Support::Weakly(this, std::bind_front(&NotificationManager::OnPushTokenReceived, this)));
    // Notifications left over from an earlier run are out of date once the game is running.
    ClearNotifications();
}

// Undoes the constructor's five subscriptions; one added there needs its counterpart here.
void NotificationManager::Dispose() {
    m_appEvents->GameWasLoaded().Remove(this, &NotificationManager::OnGameWasLoaded);
    m_appEvents->WillGoBackground().Remove(this, &NotificationManager::ScheduleNotifications);
    m_appEvents->ApplicationQuit().Remove(this, &NotificationManager::ScheduleNotifications);
    m_appEvents->WasOnBackground().Remove(this, &NotificationManager::ClearNotifications);
    m_appEvents->WasCovered().Remove(this, &NotificationManager::ClearNotifications);
}

// Clearing first keeps notifications from doubling when going to the background is followed by
// quitting.
void NotificationManager::ScheduleNotifications() {
    ClearNotifications();
    AddGameNotifications();
    // The exchange leaves m_notifications empty, so the next round does not schedule these again.
    for (const Notification& notification : std::exchange(m_notifications, {})) {
        m_services->Schedule(notification);
    }
}

void NotificationManager::ClearNotifications() {
    m_services->CancelPending();
    m_services->ClearReceived();
}

void NotificationManager::OnGameWasLoaded() {
    m_gameLoaded = true;
    SendPushToken();
}

void NotificationManager::OnPushTokenReceived(const std::string& token) {
    m_pushToken = token;
    SendPushToken();
}

void NotificationManager::SendPushToken() {
    if (!m_gameLoaded || !m_pushToken || !m_commandQueue || !m_loginData) {
        return;
    }
    // Suppose "abc" is stored as allowed and an empty token arrives. The current registration is
    // then not allowed, and "abc" is sent with false. Once that is saved, the same state equals
    // the stored one and nothing more is sent.
    const Registration known = Registration::Load();
    const Registration current{*m_pushToken, std::to_string(m_loginData->UserId()), !m_pushToken->empty()};
    // A refusal names the token that the backend is to stop using.
    const std::string& token = current.allowed ? current.token : known.token;
    // An empty token here means a refusal with no earlier token stored, so there is nothing to
    // withdraw.
    if (current == known || token.empty()) {
        return;
    }
    // The registration is captured by value, since the answer comes after this method's variables
    // are gone. It is saved only on success, so after a failure the next loaded game or token
    // tries again.
    m_commandQueue->Add(std::make_shared<ServerSync::PushEnabledCommand>(token, current.allowed),
                        [current](const Attributes::Attr&, const Base::Error& error) {
                            if (!error.HasError()) {
                                current.Save();
                            }
                        });
}

} // namespace Orvane::Notifications
