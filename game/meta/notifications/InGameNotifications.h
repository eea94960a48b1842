#pragma once

#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "support/Event.h"

#include <deque>

namespace M3Core {

/// A banner. Its animation ends with the message "Finish".
class NotificationInGame : public Host::Component {
public:
    Support::Event<> OnFinish;

    void SetText(const std::string& text) { m_text->SetText(text); }
    void Finish() { OnFinish.Raise(); }

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    Host::Ref<Host::Text> m_text;
};

/// Shows banners one at a time, in the order they were asked for.
class NotificationInGameController : public Host::Component {
public:
    void ShowNotification(std::string text);
    void ClearNotification();

    void Describe(Host::Fields& fields) override;

private:
    void ShowNext();

    Host::Ref<Host::SceneObject> m_notification, m_dummy, m_active;
    std::deque<std::string> m_pending;
};

/// Owns the banners' controller, which outlives the scenes.
class NotificationInGameManager {
public:
    static constexpr const char* kNotificationInGameTemplate = "Notification/NotificationInGameController";

    NotificationInGameManager();

    void ShowNotification(std::string text) { m_controller->ShowNotification(std::move(text)); }
    void ClearNotifications() { m_controller->ClearNotification(); }
    void Dispose();

private:
    Host::Ref<NotificationInGameController> m_controller;
};

/// A text that fades in and out.
class HUDNotification : public Host::Component {
public:
    Support::Event<HUDNotification&> Finished;

    void Show(const std::string& text, Host::Color color, float duration);

    void Describe(Host::Fields& fields) override;
    void Update() override;

private:
    Host::Ref<Host::Text> m_text;
    /// Optional: a backing that fades with the text.
    Host::Ref<Host::Graphic> m_back;
    std::optional<float> m_remaining;
    float m_total = 0, m_alpha = 1;
    /// The backing's own alpha, read at the first show.
    std::optional<float> m_backAlpha;
};

/// Shows several toasts at once, the newest at the first anchor. When all views are in use it takes the oldest.
class HUDNotificationsController : public Host::Component {
public:
    void ShowNotification(const std::string& text, Host::Color color = {});

    void Describe(Host::Fields& fields) override;
    void Awake() override;

private:
    void PlaceNotifications();
    void OnNotificationFinished(HUDNotification& notification);

    Host::Ref<Host::SceneObject> m_notificationTemplate;
    float m_notificationDuration = 3;
    int m_maxConcurrentNotifications = 4;
    Host::Ref<Host::Transform> m_firstNotificationTransform, m_lastNotificationTransform;
    Host::Ref<Host::Canvas> m_canvas;
    /// A ring, in which the index is the next view to use.
    std::vector<Host::Ref<HUDNotification>> m_notifications;
    int m_notificationIndex = 0;
    int m_activeNotifications = 0;
};

} // namespace M3Core
