#pragma once

#include "framework/core/attributes/Json.h"
#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkClient.h"
#include "framework/social/wamp/WAMPRoleCaller.h"
#include "framework/social/wamp/WAMPRolePublisher.h"
#include "framework/social/wamp/WAMPRoleSubscriber.h"

#include <array>
#include <memory>

namespace Orvane::WAMP {

using OnStarted = std::function<void()>;
using OnStopped = std::function<void()>;
using OnJoinCompleted =
    std::function<void(const Base::Error& error, std::int64_t sessionId, const OptionalDic& details)>;
using OnLeft = std::function<void(const Base::Error& error, const std::string& reason)>;

class StartRequest : public Request<OnStarted> {
public:
    using Request::Request;
};
class StopRequest : public Request<OnStopped> {
public:
    using Request::Request;
};
class JoinRequest : public Request<OnJoinCompleted> {
public:
    using Request::Request;
};
class LeaveRequest : public Request<OnLeft> {
public:
    using Request::Request;
};

/// The client end of a session over a message network client: it opens and closes the transport, joins and leaves a
/// realm, numbers the requests of its roles and writes every message as one JSON text. It never authenticates, never
/// registers procedures and never cancels a call.
///
/// The session id survives a lost transport: only the router's GOODBYE ends a session, so requests made meanwhile are
/// still created, and go out once the transport is back.
class WAMPConnection : public Network::INetworkClientDelegate, public Network::INetworkMessageReceiver {
public:
    /// Becomes a delegate and the receiver of the client, which must outlive it.
    explicit WAMPConnection(Network::INetworkClient& client);
    ~WAMPConnection() override;

    [[nodiscard]] Network::INetworkClient& NetworkClient() const { return *m_client; }
    [[nodiscard]] bool Debug() const { return m_debug; }
    void SetDebug(bool debug) { m_debug = debug; }

    /// Connects the transport; the completion runs once it is connected. A later start replaces an earlier one.
    std::shared_ptr<StartRequest> Start(OnStarted completion);
    std::shared_ptr<StopRequest> Stop(OnStopped completion);
    /// Null while another join is pending, after the completion was told so.
    std::shared_ptr<JoinRequest> Join(const std::string& realm, const Attributes::AttrDic& additionalDetails,
                                      OnJoinCompleted completion);
    /// False when no join is pending.
    bool AbortJoining();
    /// Null while another leave is pending or without a session, after the completion was told so.
    std::shared_ptr<LeaveRequest> Leave(OnLeft completion, const std::string& reason);

    [[nodiscard]] bool HasActiveSession() const { return m_sessionId != 0; }
    /// The router's messages that broke the protocol's structure.
    [[nodiscard]] const Network::DroppedMessages& Dropped() const { return m_dropped; }
    [[nodiscard]] std::int64_t SessionId() const { return m_sessionId; }
    /// The counter is shared by the roles, and starts again from 0 at every reset.
    std::int64_t GetAndIncrementRequestId() { return m_requestId++; }
    void SendData(const Attributes::Attr& message);

    std::shared_ptr<CallRequest> CreateCall(const std::string& procedure, const OptionalList& args,
                                            const OptionalDic& kwargs, HandlerCall handler);
    void SendCall(const std::shared_ptr<CallRequest>& request);
    std::shared_ptr<PublishRequest> CreatePublish(const std::string& topic, const OptionalList& args,
                                                  const OptionalDic& kwargs, bool acknowledged, OnPublished handler);
    void SendPublish(const std::shared_ptr<PublishRequest>& request);
    std::shared_ptr<SubscribeRequest> CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                      OnSubscribed completion);
    void SendSubscribe(const std::shared_ptr<SubscribeRequest>& request);
    std::shared_ptr<UnsubscribeRequest> CreateUnsubscribe(const Subscription& subscription, OnUnsubscribed completion);
    void SendUnsubscribe(const std::shared_ptr<UnsubscribeRequest>& request);
    void AutoSubscribe(const Subscription& subscription, HandlerSubscription handler);

    [[nodiscard]] Publisher::WAMPRolePublisher& GetPublisher() { return m_publisher; }
    [[nodiscard]] Caller::WAMPRoleCaller& GetCaller() { return m_caller; }
    [[nodiscard]] Subscriber::WAMPRoleSubscriber& GetSubscriber() { return m_subscriber; }

    void OnClientRegistered(Network::INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override;
    /// Throws on a message that breaks the protocol's structure; the session's state is then unchanged.
    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;

private:
    void Dispatch(const Attributes::AttrList& message);
    void OnWelcome(const Attributes::AttrList& message);
    void OnAbort(const Attributes::AttrList& message);
    void OnGoodbye(const Attributes::AttrList& message);
    void OnError(const Attributes::AttrList& message);
    void ResetToInitialState();

    Network::INetworkClient* m_client;
    bool m_debug = false;
    bool m_stopped = false;
    bool m_goodbyeSent = false;
    std::int64_t m_sessionId = 0;
    std::int64_t m_requestId = 0;
    Attributes::JsonAttrParser m_parser;
    Network::DroppedMessages m_dropped{"Real-time session"};
    Attributes::JsonAttrSerializer m_serializer;

    Publisher::WAMPRolePublisher m_publisher{*this};
    Caller::WAMPRoleCaller m_caller{*this};
    Subscriber::WAMPRoleSubscriber m_subscriber{*this};
    /// In the order in which they announce themselves and reset.
    std::array<WAMPRole*, 3> m_roles{&m_publisher, &m_caller, &m_subscriber};

    std::shared_ptr<StartRequest> m_start;
    std::shared_ptr<StopRequest> m_stop;
    std::shared_ptr<JoinRequest> m_join;
    std::shared_ptr<LeaveRequest> m_leave;
};

} // namespace Orvane::WAMP
