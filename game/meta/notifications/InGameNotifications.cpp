/*
 * Two separate ways to show short texts during play. Banners wait in a queue: the controller
 * spawns one object per text, and the finish event of that banner brings on the next. Toasts
 * overlap instead: a fixed ring of views is built once and reused, each view runs its own fade
 * timer, and its finished event lets the controller hide it. The toast controller needs Awake to
 * run before the first toast, since that fills the ring.
 */
#include "game/meta/notifications/InGameNotifications.h"

#include "game/core/scenes/ScreenStacks.h"
#include "host/Clock.h"
#include "host/assets/Fields.h"
#include "host/scene/Messages.h"

namespace M3Core {

void NotificationInGame::Describe(Host::Fields& fields) {
    fields("text", m_text);
}

void NotificationInGame::DescribeMessages(Host::Messages& messages) {
    messages("Finish", this, &NotificationInGame::Finish);
}

void NotificationInGameController::ShowNotification(std::string text) {
    m_pending.push_back(std::move(text));
    if (!m_active) {
        ShowNext();
    }
}

// The queue is emptied first, so ShowNext only removes the banner on screen and starts no other.
void NotificationInGameController::ClearNotification() {
    m_pending.clear();
    ShowNext();
}

void NotificationInGameController::ShowNext() {
    // The exchange leaves m_active empty even when nothing is pending, which is how
    // ShowNotification knows that it must start the next banner itself.
    Host::Destroy(std::exchange(m_active, {}).Get());
    if (m_pending.empty()) {
        return;
    }
    m_active = Host::Instantiate(*m_notification, &m_dummy->GetTransform());
    auto& banner = m_active->RequireComponent<NotificationInGame>();
    banner.SetText(m_pending.front());
    // Each new banner needs its own subscription, as without it the queue would stop after this
    // text.
    banner.OnFinish.Add(this, &NotificationInGameController::ShowNext);
    m_pending.pop_front();
}

void NotificationInGameController::Describe(Host::Fields& fields) {
    fields("notification", m_notification);
    fields("dummy", m_dummy);
}

NotificationInGameManager::NotificationInGameManager()
    : m_controller(InstantiateTemplate(kNotificationInGameTemplate).RequireComponent<NotificationInGameController>()) {
    Host::KeepAcrossScenes(m_controller->Owner());
}

// The controller is kept across scenes, so a scene change does not remove it and it has to be
// destroyed here.
void NotificationInGameManager::Dispose() {
    if (m_controller) {
        Host::Destroy(&m_controller->Owner());
    }
}

void HUDNotification::Show(const std::string& text, Host::Color color, float duration) {
    // Keeps the requested alpha as the peak of the fade and starts the text fully transparent.
    m_alpha = std::exchange(color.a, 0.f);
    m_text->color = color;
    m_text->SetText(text);
    if (m_back) {
        // Read only once, because the fade overwrites the colour; a later read could pick up zero
        // or a half-faded value as the peak.
        if (!m_backAlpha) {
            m_backAlpha = m_back->color.a;
        }
        m_back->color.a = 0;
    }
    // A view that is still showing simply starts over, and Finished is not raised for the text it
    // loses.
    m_remaining = m_total = duration;
}

void HUDNotification::Update() {
    constexpr float kFadeTime = 0.3f;
    if (!m_remaining) {
        return;
    }
    *m_remaining -= Host::GetClock().DeltaTime();
    if (*m_remaining <= 0) {
        // Cleared before the event, so that a handler may call Show again without its new time
        // being wiped.
        m_remaining.reset();
        Finished.Raise(*this);
        return;
    }
    const float elapsed = m_total - *m_remaining;
    // Rises over the first 0.3 s, holds at 1, and falls over the last 0.3 s. With a duration of 3,
    // both 0.15 s after the start and 0.15 s before the end give 0.5.
    const float shown = (elapsed < kFadeTime ? elapsed : std::min(*m_remaining, kFadeTime)) / kFadeTime;
    m_text->color.a = m_alpha * shown;
    if (m_back) {
        m_back->color.a = m_backAlpha.value_or(1) * shown;
    }
}

void HUDNotification::Describe(Host::Fields& fields) {
    fields("text", m_text);
    fields("back", m_back);
}

void HUDNotificationsController::Awake() {
    m_canvas = Owner().RequireComponent<Host::Canvas>();
    // At least one view is built whatever the setting, as the ring index is taken modulo the
    // number of views.
    for (int i = 0; i < std::max(m_maxConcurrentNotifications, 1); ++i) {
        auto& view = Host::Instantiate(*m_notificationTemplate, &GetTransform()).RequireComponent<HUDNotification>();
        view.Owner().SetActive(false);
        view.Finished.Add(this, &HUDNotificationsController::OnNotificationFinished);
        m_notifications.emplace_back(view);
    }
    m_canvas->SetEnabled(false);
}

void HUDNotificationsController::ShowNotification(const std::string& text, Host::Color color) {
    const auto size = static_cast<int>(m_notifications.size());
    m_canvas->SetEnabled(true);
    HUDNotification& view = *m_notifications[m_notificationIndex];
    view.Owner().SetActive(true);
    view.Show(text, color, m_notificationDuration);
    m_notificationIndex = (m_notificationIndex + 1) % size;
    // Capped because a reused view was already counted and raised no Finished for its old text.
    m_activeNotifications = std::min(size, m_activeNotifications + 1);
    PlaceNotifications();
}

void HUDNotificationsController::PlaceNotifications() {
    const auto size = static_cast<int>(m_notifications.size());
    for (int place = 0; place < m_activeNotifications; ++place) {
        const float share = size > 1 ? static_cast<float>(place) / static_cast<float>(size - 1) : 0.5f;
        // The index has already moved past the newest view, so place 0 is the one before it. With
        // 4 views and an index of 1, places 0 and 1 are views 0 and 3; adding the size keeps the
        // operand from going negative. The shares are then 0, 1/3, 2/3 and 1, while a lone view
        // sits midway.
        m_notifications[(m_notificationIndex - 1 - place + size) % size]->GetTransform().SetPosition(
            glm::mix(m_firstNotificationTransform->Position(), m_lastNotificationTransform->Position(), share));
    }
}

// All toasts share one duration, so the oldest ends first and those left are still the newest
// ones, which is what counting back from the index relies on.
void HUDNotificationsController::OnNotificationFinished(HUDNotification& notification) {
    m_activeNotifications = std::max(0, m_activeNotifications - 1);
    m_canvas->SetEnabled(m_activeNotifications > 0);
    notification.Owner().SetActive(false);
}

void HUDNotificationsController::Describe(Host::Fields& fields) {
    fields("notificationTemplate", m_notificationTemplate);
    fields("notificationDuration", m_notificationDuration);
    fields("maxConcurrentNotifications", m_maxConcurrentNotifications);
    fields("firstNotificationTransform", m_firstNotificationTransform);
    fields("lastNotificationTransform", m_lastNotificationTransform);
}

} // namespace M3Core
