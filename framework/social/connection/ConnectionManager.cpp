/*
 * Keeps a WAMP session open over one WebSocket client and passes requests and notifications
 * through it. Connect opens the socket, Join presents the user, and OnJoined subscribes to the
 * notification topics; only then does m_joined let Update send what Publish and Call have queued.
 * m_active says that a connection is wanted, and m_closeReported that listeners already know of a
 * loss. While active, a timer calls Reconnect until Disconnect stops it. Requests still queued at
 * a disconnect are kept and go out after the next join.
 */
#include "framework/social/connection/ConnectionManager.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/ScheduledAction.h"
#include "framework/device/hardware/IDeviceInfo.h"
#include "framework/device/locale/Localization.h"
#include "host/assets/Fields.h"

namespace Orvane::Connection {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Base::Error;

constexpr std::string_view ServicesKey = "services";
constexpr std::string_view NotificationServiceKey = "notification";
// The subscription is made under this plural name, while listeners are told the singular
// NotificationTopicName.
constexpr std::string_view NotificationTopic = "notifications";
constexpr std::string_view NotificationTopicName = "notification";

} // namespace

void ConnectionManagerConfig::Describe(Host::Fields& fields) {
    fields("pingInterval", PingInterval);
    fields("reconnectInterval", ReconnectInterval);
    fields("rpcRetries", RPCRetries);
    fields("rpcTimeout", RPCTimeout);
    fields("realm", Realm);
}

ConnectionManager::UserData ConnectionManager::UserData::From(Login::ILoginData& login) {
    return {login.UserId(), login.SecurityToken(), login.PrivilegeToken()};
}

ConnectionManager::ConnectionManager(std::shared_ptr<WebSockets::IWebSocketClient> client,
                                     std::optional<ConnectionManagerConfig> config)
    : m_client(std::move(client)), m_config(config.value_or(ConnectionManagerConfig())) {
    // The manager hears of the socket before the session does.
    m_client->AddDelegate(this);
    m_session = std::make_unique<WAMP::WAMPConnection>(*m_client);
}

// Dispose uses the client and the session, so it comes first. The delegates are removed while
// m_session still exists, because the client is shared and may outlive the manager.
ConnectionManager::~ConnectionManager() {
    Dispose();
    m_client->RemoveDelegate(this);
    m_client->RemoveDelegate(m_session.get());
}

// Running timers are started again so that the new intervals apply at once; a new realm is read at
// the next Join.
void ConnectionManager::SetConfig(ConnectionManagerConfig config) {
    m_config = std::move(config);
    if (m_active) {
        StartTimers();
    }
}

// The old source is left first, so that the manager does not listen to two at once. Null only
// unsubscribes.
void ConnectionManager::SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> events) {
    LeaveAppEvents();
    m_appEvents = std::move(events);
    if (!m_appEvents) {
        return;
    }
    m_appEvents->GameWillRestart().Add(0, this, &ConnectionManager::Disconnect);
    m_appEvents->WillGoBackground().Add(BackgroundPriority, this, &ConnectionManager::OnBackground);
    m_appEvents->WasOnBackground().Add(BackgroundPriority, this, &ConnectionManager::OnForeground);
    // Held as a subscription object, unlike the three above, so LeaveAppEvents resets it
    // separately.
    m_coveredSubscription = m_appEvents->WasCovered().Subscribe([this] { OnForeground(); });
}

void ConnectionManager::LeaveAppEvents() {
    if (m_appEvents) {
        m_appEvents->GameWillRestart().Remove(this, &ConnectionManager::Disconnect);
        m_appEvents->WillGoBackground().Remove(this, &ConnectionManager::OnBackground);
        m_appEvents->WasOnBackground().Remove(this, &ConnectionManager::OnForeground);
    }
    m_coveredSubscription.Reset();
}

void ConnectionManager::SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    m_scheduler = std::move(scheduler);
    if (m_scheduler) {
        m_scheduler->Add(this, Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

// Covers the first attempt and its retries: with 2 retries and a timeout of 5 it gives (2 + 1) * 5
// = 15.
float ConnectionManager::RPCTimeout() const {
    return static_cast<float>(m_config.RPCRetries + 1) * m_config.RPCTimeout;
}

void ConnectionManager::SetDebugEnabled(bool enabled) {
    m_debug = enabled;
    m_session->SetDebug(enabled);
}

void ConnectionManager::AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) {
    m_session->AutoSubscribe(subscription, [this, topic](const WAMP::OptionalList&, const WAMP::OptionalDic& kwargs) {
        ReportNotification(topic, kwargs);
    });
}

// Null means that the socket was already open or opening; the client has been handed the new
// addresses even then.
std::shared_ptr<WAMP::StartRequest> ConnectionManager::Connect() {
    // Without the server's settings the endpoints stay those the client was made with.
    if (m_loginData) {
        if (const auto data = m_loginData->Data(); data && data->Social) {
            m_client->SetUrls(data->Social->WebSocketUrls);
        }
    }
    return Reconnect();
}

// Serves both Connect and the reconnect timer, whose ticks end at the first check while the socket
// is up.
std::shared_ptr<WAMP::StartRequest> ConnectionManager::Reconnect() {
    if (m_client->Connected() || m_client->Connecting()) {
        return nullptr;
    }
    // Set before Start because the callback joins only while it is true. A Disconnect in between
    // clears it, and the socket then opens without joining.
    m_active = true;
    StartTimers();
    m_start = m_session->Start([this] {
        if (m_active) {
            Join();
        }
    });
    return m_start;
}

void ConnectionManager::Disconnect() {
    if (m_client->Connected()) {
        // A join that is still on its way is abandoned, or its welcome would join after all; an open session is left.
        if (!m_session->AbortJoining()) {
            m_session->Leave(nullptr, "Disconnect requested");
        }
    } else if (m_client->Connecting()) {
        m_session->AbortJoining();
        // The socket that is still opening must neither join nor stay open.
        if (m_start) {
            m_start->Dispose();
        }
        m_client->Disconnect();
    }
    // Done in each case, even with no socket at all. If the timers kept running, the next
    // reconnect tick would open the connection again.
    m_start.reset();
    m_active = false;
    m_joined = false;
    StopTimers();
}

std::shared_ptr<WAMP::PublishRequest> ConnectionManager::Publish(const std::string& topic,
                                                                 const WAMP::OptionalList& args,
                                                                 const WAMP::OptionalDic& kwargs,
                                                                 WAMP::OnPublished onComplete) {
    // Worked out before the call, since onComplete is moved in the same argument list and could
    // already be empty when tested there.
    const bool acknowledged = static_cast<bool>(onComplete);
    auto request = m_session->CreatePublish(topic, args, kwargs, acknowledged, std::move(onComplete));
    // A null request is not queued but is still returned, so the caller can see that nothing will
    // be sent.
    if (request) {
        m_queue.push_back({RequestType::Publish, request});
    }
    return request;
}

// Wraps the caller's handler so that a failed call raises OnRPCError first and then reaches the
// handler as well. The handler may be empty; errors are still raised.
std::shared_ptr<WAMP::CallRequest> ConnectionManager::Call(const std::string& procedure, const WAMP::OptionalList& args,
                                                           const WAMP::OptionalDic& kwargs,
                                                           WAMP::HandlerCall onResult) {
    auto handler = [this, onResult = std::move(onResult)](const Error& error, const WAMP::OptionalList& result,
                                                          const WAMP::OptionalDic& keywords) {
        if (error.HasError()) {
            OnRPCError.Raise(error);
        }
        if (onResult) {
            onResult(error, result, keywords);
        }
    };
    auto request = m_session->CreateCall(procedure, args, kwargs, std::move(handler));
    if (request) {
        m_queue.push_back({RequestType::Call, request});
    }
    return request;
}

// The destructor runs this again after an explicit call, so each step has to bear being repeated.
void ConnectionManager::Dispose() {
    Disconnect();
    LeaveAppEvents();
    m_appEvents.reset();
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
    for (auto* timer : {&m_ping, &m_reconnect}) {
        if (*timer) {
            (*timer)->Dispose();
            timer->reset();
        }
    }
}

// Sends the queue in order of arrival. The conditions are tested before each request, so a
// connection lost or put in standby midway leaves the rest queued for a later update.
void ConnectionManager::Update() {
    while (!m_queue.empty() && m_joined && m_client->Connected() && !m_client->InStandby()) {
        // Taken off the queue before it is sent, so a request added during the send does not
        // disturb it.
        const RequestWrapper wrapper = std::move(m_queue.front());
        m_queue.pop_front();
        switch (wrapper.Type) {
        case RequestType::Call:
            // The cast relies on Call and Publish storing the Type that matches the request they
            // queue.
            m_session->SendCall(std::static_pointer_cast<WAMP::CallRequest>(wrapper.Request));
            break;
        case RequestType::Publish:
            m_session->SendPublish(std::static_pointer_cast<WAMP::PublishRequest>(wrapper.Request));
            break;
        case RequestType::Unknown:
            throw Support::InvalidOperationException("ConnectionManager cannot store requests of type: Unknown");
        }
    }
}

// Without a scheduler there are no timers, hence no pings and no automatic reconnection. The two
// timers are made once, together, and later calls only start them again with the current
// intervals.
void ConnectionManager::StartTimers() {
    if (!m_scheduler) {
        return;
    }
    if (!m_ping) {
        m_ping = std::make_shared<Utils::ScheduledAction>(*m_scheduler, [this] {
            if (m_client->Connected()) {
                m_client->Ping();
            }
        });
        m_reconnect = std::make_shared<Utils::ScheduledAction>(*m_scheduler, [this] { Reconnect(); });
    }
    m_ping->Start(m_config.PingInterval, Utils::UpdateableTimeMode::GameTimeUnscaled);
    m_reconnect->Start(m_config.ReconnectInterval, Utils::UpdateableTimeMode::GameTimeUnscaled);
}

void ConnectionManager::StopTimers() {
    // Testing one timer is enough, as StartTimers makes both together and Dispose drops both.
    if (m_ping) {
        m_ping->Stop();
        m_reconnect->Stop();
    }
}

// A forced user takes precedence over the login data. With neither, OnError is raised and no join
// is sent.
void ConnectionManager::Join() {
    std::optional<UserData> user = m_forcedUser;
    if (!user && m_loginData) {
        user = UserData::From(*m_loginData);
    }
    if (!user) {
        OnError.Raise(Error("ConnectionManager has no login data to join with"));
        return;
    }
    AttrDic details;
    details.Set("user_id", Attributes::AttrLong(static_cast<std::int64_t>(user->UserId)));
    details.Set("security_token", user->SecurityToken);
    // The device and language keys are sent even when their source is missing, with an empty text
    // as the value.
    details.Set("device_uid", m_deviceInfo ? m_deviceInfo->Uid() : std::string());
    details.Set("country", m_deviceInfo ? m_deviceInfo->AppInfo().Country() : std::string());
    details.Set("platform", m_deviceInfo ? m_deviceInfo->Platform() : std::string());
    details.Set("language", m_localization ? m_localization->Language() : std::string());
    m_session->Join(
        m_config.Realm, details,
        [this](const Error& error, std::int64_t, const WAMP::OptionalDic& welcome) { OnJoined(error, welcome); });
}

// After a failed join m_joined stays false, so queued requests keep waiting.
void ConnectionManager::OnJoined(const Error& error, const WAMP::OptionalDic& details) {
    if (error.HasError()) {
        return;
    }
    const AttrDic services = details ? (*details)[ServicesKey].AsDic() : AttrDic();
    if (services.ContainsKey(NotificationServiceKey)) {
        const AttrDic notifications = services[NotificationServiceKey].AsDic();
        SubscribeNotificationTopics(notifications);
        DeliverPendingNotifications(notifications);
    }
    // Raised even when the welcome names no services, then with an empty dictionary. Requests that
    // handlers queue here wait for an Update after m_joined is set.
    OnProcessServices.Raise(services);
    m_joined = true;
    OnConnected.Raise();
}

// Attaches to subscriptions whose ids the welcome already lists. The entries differ only by id
// here: each one reports under the same topic name.
void ConnectionManager::SubscribeNotificationTopics(const AttrDic& notifications) {
    for (const Attr& topic : notifications["topics"].AsList()) {
        m_session->AutoSubscribe({topic["subscription_id"].ToLong(), std::string(NotificationTopic)},
                                 [this](const WAMP::OptionalList&, const WAMP::OptionalDic& kwargs) {
                                     ReportNotification(std::string(NotificationTopicName), kwargs);
                                 });
    }
}

void ConnectionManager::DeliverPendingNotifications(const AttrDic& notifications) {
    const AttrDic pending = notifications["pending"].AsDic();
    // Pending notifications are not kept for later, so a listener must be registered before the
    // join completes.
    if (pending.Count() == 0 || !OnPendingNotification.HasHandlers()) {
        return;
    }
    for (const auto& [id, notification] : pending) {
        // Listeners get only the payload here, whereas ReportNotification hands over the whole
        // dictionary, with the type still in it.
        OnPendingNotification.Raise(notification["type"].ToInt(), std::string(NotificationTopicName),
                                    notification["payload"].AsDic());
    }
}

// Missing kwargs are read as an empty dictionary, so listeners are told even of a notification
// without content.
void ConnectionManager::ReportNotification(const std::string& topic, const WAMP::OptionalDic& kwargs) {
    if (!OnNotificationReceived.HasHandlers()) {
        return;
    }
    const AttrDic fields = kwargs.value_or(AttrDic());
    OnNotificationReceived.Raise(fields["type"].ToInt(), topic, fields);
}

void ConnectionManager::OnClientConnected() {
    // A new connection starts afresh, so that its own loss will be reported.
    m_closeReported = false;
    OnConnectionStablished.Raise();
}

// Together with OnNetworkError, reports a loss once. An error while joined raises OnClosed and
// sets the flag; the disconnect that follows finds it true, clears it and stays silent. An error
// before the join raises only OnError, so OnClosed comes from here.
void ConnectionManager::OnClientDisconnected() {
    m_joined = false;
    // Unless an error has already told of this loss.
    if (!std::exchange(m_closeReported, false)) {
        OnClosed.Raise();
    }
}

void ConnectionManager::OnNetworkError(const Error& err) {
    OnError.Raise(err);
    // The session stops the transport after an error, so the connection is lost from here on even when the socket
    // never says so.
    if (m_joined) {
        m_joined = false;
        // Set before the event, so that a handler which makes the socket close at once does not
        // cause a second OnClosed.
        m_closeReported = true;
        OnClosed.Raise();
    }
}

void ConnectionManager::OnBackground() {
    m_client->OnWillGoBackground();
}

// Also runs when the app was merely covered, so the client may be told of a return with no
// OnWillGoBackground before it.
void ConnectionManager::OnForeground() {
    m_client->OnWasOnBackground();
}

} // namespace Orvane::Connection
