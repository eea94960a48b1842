/*
 * Keeps the push token, hands it to those who registered for it, and passes notification calls on
 * to the Android plug-in. The plug-in's answer comes through a listener proxy and a post to the
 * main thread; the base class then stores it and calls the waiting callbacks. The empty variant
 * answers a registration at once with the empty text.
 */
#include "framework/backend/notifications/NotificationServices.h"

#include "host/platform/Platform.h"

namespace Orvane::Notifications {

void BaseNotificationServices::RegisterForRemoteToken(TokenCallback callback) {
    if (callback && m_pushToken) {
        callback(*m_pushToken);
    } else if (callback) {
        m_pushTokenReceivedListeners.push_back(std::move(callback));
    }
}

void BaseNotificationServices::OnPushTokenReceived(const std::string& token) {
    m_pushToken = token;
    // The list is emptied before the first call, so a callback that registers again finds the
    // token set and does not touch the list being walked.
    for (const TokenCallback& listener : std::exchange(m_pushTokenReceivedListeners, {})) {
        listener(token);
    }
}

AndroidNotificationServices::AndroidNotificationServices() {
    const Host::Platform& platform = Host::GetPlatform();
    // m_notifClass then stays empty, which turns each later Call into a no-op with an empty
    // result.
    if (platform.kind != Host::PlatformKind::Android || !platform.bridge) {
        return;
    }
    m_notifClass = platform.bridge->Class(BridgeClassName);

    // The plug-in calls on a thread of its own.
    const auto receive = Support::Weakly(this, [this](const std::string& token) { OnPushTokenReceived(token); });
    const auto listener = [receive, mainThread = platform.mainThread](const std::string& method,
                                                                      const Host::BridgeArguments& arguments) {
        if (method == "onTokenReceived") {
            mainThread->Post(std::bind_front(receive, arguments.empty() ? "" : arguments.front().AsString()));
        } else if (method == "onErrorProduced") {
            // An error is stored as an empty token, so those who wait are answered too.
            mainThread->Post(std::bind_front(receive, std::string()));
        }
        return Host::BridgeValue();
    };
    Call("setRegistrationListener", {platform.bridge->Proxy(ListenerInterfaceName, listener)});
}

Host::BridgeValue AndroidNotificationServices::Call(const char* method, const Host::BridgeArguments& arguments) const {
    return m_notifClass ? m_notifClass->Call(method, arguments) : Host::BridgeValue();
}

void AndroidNotificationServices::Schedule(const Notification& notification) {
    Call("schedule", {0, notification.FireDelay(), notification.Title, notification.Message, notification.ChannelID});
}

// Entry i of the three lists describes channel i, so they must be filled in the same order.
void AndroidNotificationServices::SetupChannels(std::span<const NotificationChannel> channels) {
    std::vector<std::string> identifiers, names, descriptions;
    for (const NotificationChannel& channel : channels) {
        identifiers.push_back(channel.Identifier);
        names.push_back(channel.Name);
        descriptions.push_back(channel.Description);
    }
    Call("setupChannels", {identifiers, names, descriptions});
}

void EmptyNotificationServices::RegisterForRemoteToken(TokenCallback callback) {
    if (callback) {
        callback("");
    }
}

} // namespace Orvane::Notifications
