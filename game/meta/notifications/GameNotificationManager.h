#pragma once

#include "framework/backend/notifications/NotificationManager.h"
#include "game/core/Forward.h"

namespace M3Core {

/// Reminds a player who has left that the lives are full again, and to come back.
class GameNotificationManager : public Orvane::Notifications::NotificationManager {
public:
    static constexpr int secondsInDay = 86400;

    using NotificationManager::NotificationManager;

    /// Until then there are no reminders.
    void Init(std::shared_ptr<const Lives::LivesManager> lives) { m_livesManager = std::move(lives); }

protected:
    void AddGameNotifications() override;

private:
    void LivesNotification();
    void AddNewNotification(std::int64_t delaySeconds, const std::string& messageKey);

    std::shared_ptr<const Lives::LivesManager> m_livesManager;
};

} // namespace M3Core
