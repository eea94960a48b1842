/*
 * Fills the reminder list through the base class: one entry for refilled lives, then four at
 * growing delays, with all of them passing through one helper that sets the shared title and
 * translates the message key.
 */
#include "game/meta/notifications/GameNotificationManager.h"

#include "game/economy/LivesManager.h"
#include "game/widgets/Texts.h"

namespace M3Core {

using Orvane::Notifications::Notification;

void GameNotificationManager::AddGameNotifications() {
    if (!m_livesManager) {
        return;
    }
    LivesNotification();
    AddNewNotification(secondsInDay, "LID_NOTIFICATIONS_COME_BACK_1");
    AddNewNotification(2 * secondsInDay, "LID_NOTIFICATIONS_COME_BACK_2");
    AddNewNotification(5 * secondsInDay, "LID_NOTIFICATIONS_COME_BACK_3");
    // The product is computed as int before it widens to 64 bits; 10 * 86400 is 864000, well
    // within range.
    AddNewNotification(10 * secondsInDay, "LID_NOTIFICATIONS_COME_BACK_4");
}

void GameNotificationManager::LivesNotification() {
    // With full lives there is no refill to wait for.
    if (!m_livesManager->HasMaxLives()) {
        AddNewNotification(m_livesManager->TimeRemainingToFillLives(), "LID_NOTIFICATIONS_LIVES_RESTORED");
    }
}

void GameNotificationManager::AddNewNotification(std::int64_t delaySeconds, const std::string& messageKey) {
    Notification notification(delaySeconds, Notification::OffsetType::None);
    notification.Title = Translate("LID_NOTIFICATIONS_HEADER");
    notification.Message = Translate(messageKey);
    AddNotification(std::move(notification));
}

} // namespace M3Core
