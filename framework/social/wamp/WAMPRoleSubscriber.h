#pragma once

#include "framework/social/wamp/WAMPRequests.h"
#include "framework/social/wamp/WAMPRole.h"
#include "support/OrderedMap.h"

#include <memory>

namespace Orvane::WAMP::Subscriber {

/// Subscribes to topics and receives their events. Live subscriptions outlast a lost transport.
class WAMPRoleSubscriber : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    /// Null without a session, after the completion was told so. Nothing is sent yet.
    std::shared_ptr<SubscribeRequest> CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                      WAMP::OnSubscribed completion);
    void SendSubscribe(const std::shared_ptr<SubscribeRequest>& request);
    /// Null without a session or for an unknown subscription. The events stop at once.
    std::shared_ptr<UnsubscribeRequest> CreateUnsubscribe(const Subscription& subscription,
                                                          WAMP::OnUnsubscribed completion);
    void SendUnsubscribe(const std::shared_ptr<UnsubscribeRequest>& request);
    /// Gives a subscription that the router made on the client's behalf its handler. The first one stays.
    void AutoSubscribe(const Subscription& subscription, HandlerSubscription handler);

    void OnSubscribed(const Attributes::AttrList& message);
    void OnUnsubscribed(const Attributes::AttrList& message);
    void OnEvent(const Attributes::AttrList& message);
    void OnSubscribeError(std::int64_t requestId, const std::string& description);
    void OnUnsubscribeError(std::int64_t requestId, const std::string& description);

    void AddRoleDetails(Attributes::AttrDic& roles) override;
    void ResetToInitialState() override;

private:
    Support::OrderedMap<std::int64_t, HandlerSubscription> m_subscriptions;
    Support::OrderedMap<std::int64_t, std::shared_ptr<SubscribeRequest>> m_subscribing;
    Support::OrderedMap<std::int64_t, std::shared_ptr<UnsubscribeRequest>> m_unsubscribing;
};

} // namespace Orvane::WAMP::Subscriber
