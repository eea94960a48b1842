/*
 * Holds the state and entry points of a connection built in two layers: a WebSocket client that
 * reports opening, closing and errors through the OnClient callbacks, and a WAMP session on top of
 * it that has to be joined before requests can go out. Connect opens the socket, the join follows
 * OnClientConnected, and OnJoined receives its outcome. Publish and Call hand back request
 * objects, and those made too early wait in m_queue for Update. The login data or a forced user
 * has to be set before the join, which needs an identity.
 */
#pragma once

#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/websockets/IWebSocketClient.h"

#include <deque>

namespace Orvane::Utils {
// A forward declaration is enough because the class is held here only through shared_ptr, which
// keeps the deleter it was created with.
class ScheduledAction;
}

namespace Orvane::Connection {

/// The real-time connection over a WAMP session on a WebSocket client. It joins with the player's identity, hands the
/// welcome's services to the features, turns the server's notifications into events by type code, pings, reconnects
/// and follows the app into the background.
class ConnectionManager : public IConnectionManager, public Network::INetworkClientDelegate, public Utils::IUpdateable {
public:
    /// Who joins. Only the id and the security token go on the wire.
    struct UserData {
        std::uint64_t UserId = 0;
        std::string SecurityToken;
        std::string PrivilegeToken;

        [[nodiscard]] static UserData From(Login::ILoginData& login);
    };

    // Tells which kind of request a queue entry carries, since the entry itself only keeps a
    // pointer to the common WAMPRequest.
    enum class RequestType { Unknown, Publish, Call };

    // One entry of m_queue. The shared pointer keeps the request alive while it waits, even if the
    // caller drops the handle that Publish or Call returned. A default entry has type Unknown and
    // a null request.
    struct RequestWrapper {
        RequestType Type = RequestType::Unknown;
        std::shared_ptr<WAMP::WAMPRequest> Request;
    };

    // The largest value of a 32-bit int, so no other int priority can exceed it.
    static constexpr int BackgroundPriority = 2147483647;

    // `client` must not be null: Urls, ConnectedUrl and Client dereference it without a check.
    // Without a `config` argument the optional is empty.
    ConnectionManager(std::shared_ptr<WebSockets::IWebSocketClient> client,
                      std::optional<ConnectionManagerConfig> config = {});
    ~ConnectionManager() override;

    const ConnectionManagerConfig& Config() const override { return m_config; }
    void SetConfig(ConnectionManagerConfig config) override;
    void SetAppEvents(std::shared_ptr<AppEvents::IAppEvents> events) override;
    void SetScheduler(std::shared_ptr<Utils::IUpdateScheduler> scheduler) override;
    // True from the join on, not from the opening of the socket. In between, ConnectedUrl already
    // asks the client, while this still answers false.
    bool IsConnected() const override { return m_joined; }
    float RPCTimeout() const override;
    const std::vector<std::string>& Urls() const override { return m_client->Urls(); }
    std::optional<std::string> ConnectedUrl() const override { return m_client->ConnectedUrl(); }
    bool DebugEnabled() const override { return m_debug; }
    void SetDebugEnabled(bool enabled) override;
    std::shared_ptr<Login::ILoginData> LoginData() const override { return m_loginData; }
    // Only stores the pointer, like the setters for the player data, localization and device info.
    // A session that is already joined keeps the identity it joined with.
    void SetLoginData(std::shared_ptr<Login::ILoginData> data) override { m_loginData = std::move(data); }
    std::shared_ptr<Social::IPlayerData> PlayerData() const override { return m_playerData; }
    void SetPlayerData(std::shared_ptr<Social::IPlayerData> data) override { m_playerData = std::move(data); }
    std::shared_ptr<Locale::Localization> Localization() const override { return m_localization; }
    void SetLocalization(std::shared_ptr<Locale::Localization> localization) override {
        m_localization = std::move(localization);
    }
    std::shared_ptr<Hardware::IDeviceInfo> DeviceInfo() const override { return m_deviceInfo; }
    void SetDeviceInfo(std::shared_ptr<Hardware::IDeviceInfo> info) override { m_deviceInfo = std::move(info); }

    /// Joins as this user in place of the login's.
    [[nodiscard]] const std::optional<UserData>& ForcedUser() const { return m_forcedUser; }
    // Takes effect at a join, not on the current session. Passing nullopt goes back to the login's
    // user.
    void SetForcedUser(std::optional<UserData> user) { m_forcedUser = std::move(user); }

    void AutosubscribeToTopic(const std::string& topic, const WAMP::Subscription& subscription) override;
    std::shared_ptr<WAMP::StartRequest> Connect() override;
    std::shared_ptr<WAMP::StartRequest> Reconnect() override;
    void Disconnect() override;
    std::shared_ptr<WAMP::PublishRequest> Publish(const std::string& topic, const WAMP::OptionalList& args,
                                                  const WAMP::OptionalDic& kwargs,
                                                  WAMP::OnPublished onComplete) override;
    std::shared_ptr<WAMP::CallRequest> Call(const std::string& procedure, const WAMP::OptionalList& args,
                                            const WAMP::OptionalDic& kwargs, WAMP::HandlerCall onResult) override;
    void Dispose() override;

    /// Sends the queued requests while the session is joined and the socket is not in standby.
    void Update() override;

    // The manager keeps ownership, so the reference must not outlive it.
    [[nodiscard]] WAMP::WAMPConnection& Session() { return *m_session; }
    [[nodiscard]] WebSockets::IWebSocketClient& Client() { return *m_client; }
    [[nodiscard]] std::size_t QueuedCount() const { return m_queue.size(); }

    void OnClientRegistered(Network::INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    // Raw messages are ignored at this level. Notifications reach the manager as WAMP events, with
    // a topic and keyword arguments.
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;

private:
    void StartTimers();
    void StopTimers();
    void Join();
    // Called for a failed join as well, so `error` has to be looked at before `details`, which may
    // be empty.
    void OnJoined(const Base::Error& error, const WAMP::OptionalDic& details);
    void SubscribeNotificationTopics(const Attributes::AttrDic& notifications);
    void DeliverPendingNotifications(const Attributes::AttrDic& notifications);
    void ReportNotification(const std::string& topic, const WAMP::OptionalDic& kwargs);
    void OnBackground();
    void OnForeground();
    void LeaveAppEvents();

    std::shared_ptr<WebSockets::IWebSocketClient> m_client;
    // Declared after m_client, and members are destroyed in reverse order, so the session goes
    // before the manager lets go of the client beneath it.
    std::unique_ptr<WAMP::WAMPConnection> m_session;
    ConnectionManagerConfig m_config;
    std::shared_ptr<AppEvents::IAppEvents> m_appEvents;
    Support::Subscription m_coveredSubscription;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    bool m_debug = false;
    std::shared_ptr<Login::ILoginData> m_loginData;
    std::shared_ptr<Social::IPlayerData> m_playerData;
    std::shared_ptr<Locale::Localization> m_localization;
    std::shared_ptr<Hardware::IDeviceInfo> m_deviceInfo;
    std::optional<UserData> m_forcedUser;
    std::shared_ptr<Utils::ScheduledAction> m_ping;
    std::shared_ptr<Utils::ScheduledAction> m_reconnect;
    std::shared_ptr<WAMP::StartRequest> m_start;
    bool m_active = false;
    bool m_joined = false;
    /// Whether the loss of the current connection was already reported.
    bool m_closeReported = false;
    // Requests waiting for the join. A deque lets them leave at the front in the order they were
    // added at the back.
    std::deque<RequestWrapper> m_queue;
};

} // namespace Orvane::Connection
