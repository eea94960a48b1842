/*
 * Builds the caller, publisher and subscriber messages of a WAMP session, and matches the answers
 * that come back to the requests that wait for them. A request is made in two steps: a Create
 * method checks for a session and fills in the message with 0 as its id, then a Send method
 * numbers the request and sends it. One that expects an answer waits in a table under that number
 * until an answer, an error or a reset takes it out and runs its completion handler. The
 * subscriber also keeps event handlers by subscription id, stored on confirmation and taken out
 * when an unsubscribe request is created.
 */
#include "framework/social/wamp/WAMPConnection.h"

namespace Orvane::WAMP {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;
using Base::Error;

Error ConnectionReset() {
    return Error(ErrorCodes::ConnectionClosed, "Connection reset");
}

/// Gives the request the session's next id, and sends it.
template <class Request>
std::int64_t Number(WAMPConnection& connection, Request& request) {
    // Writes the id into the message at IdIndex and returns it. Passing the message on is left to
    // the Send methods, which first need the id as a table key.
    const std::int64_t id = connection.GetAndIncrementRequestId();
    request.Data.Set(IdIndex, Attr(id));
    return id;
}

/// Takes the entry out before its callback runs, which may send more.
template <class Table>
auto Remove(Table& table, std::int64_t id) -> std::remove_reference_t<decltype(*table.Find(id))> {
    auto* found = table.Find(id);
    if (found == nullptr) {
        // An empty pointer means that no request waits under this id, so a second answer to the
        // same request ends here.
        return {};
    }
    // Moved out before the removal, because found points into the table.
    auto value = std::move(*found);
    table.Remove(id);
    return value;
}

/// Empties the table before the callbacks run, so that what they send is not failed with the rest.
template <class Table, class Report>
void FailAll(Table& table, Report report) {
    Table pending = std::move(table);
    // A moved-from table need not be empty, so a new one takes its place before a callback can add
    // to it.
    table = Table();
    for (auto& [id, request] : pending) {
        report(*request);
    }
}

// An absent list becomes an empty one, which keeps the place of the arguments filled when keyword
// arguments follow.
AttrList Arguments(const OptionalList& args) {
    return args ? *args : AttrList();
}

} // namespace

namespace Caller {

// Without a session the handler runs before this returns, and the null result means that there is
// nothing to send.
std::shared_ptr<CallRequest> WAMPRoleCaller::CreateCall(const std::string& procedure, const OptionalList& args,
                                                        const OptionalDic& kwargs, HandlerCall handler) {
    if (!Connection().HasActiveSession()) {
        if (handler) {
            handler(Error(ErrorCodes::NoSession), std::nullopt, std::nullopt);
        }
        return nullptr;
    }
    // Keyword arguments are recognised by their place after the list. Without args but with kwargs
    // {a: 1} the message is [CALL, 0, {}, procedure, [], {a: 1}].
    AttrList data{MsgCode::CALL, 0, AttrDic(), procedure, Arguments(args)};
    if (kwargs) {
        data.Add(*kwargs);
    }
    return std::make_shared<CallRequest>(data, std::move(handler));
}

void WAMPRoleCaller::SendCall(const std::shared_ptr<CallRequest>& request) {
    // Recorded before it is sent, so that the answer finds the call however soon it comes.
    m_calls.Set(Number(Connection(), *request), request);
    Connection().SendData(request->Data);
}

// A result holds the code, the request id and the details, then optionally a list at 3 and a
// dictionary at 4. With four elements the handler gets the list and no dictionary.
void WAMPRoleCaller::OnResult(const AttrList& message) {
    const int count = message.Count();
    if (count < 3 || count > 5 || !message.Get(1).IsValue()) {
        return;
    }
    const std::int64_t id = message.Get(1).ToLong();
    // Looked up without being removed, so that a result refused below leaves the call waiting.
    const auto* found = m_calls.Find(id);
    if (found == nullptr) {
        return;
    }
    // The payload types matter only to a handler. Without one, the call is finished whatever these
    // elements hold.
    if ((*found)->CompletionHandler &&
        ((count > 3 && !message.Get(3).IsList()) || (count > 4 && !message.Get(4).IsDic()))) {
        return;
    }
    // Not empty, since the lookup above found the id. From here on found no longer points to an
    // entry.
    const auto call = Remove(m_calls, id);
    if (call->CompletionHandler) {
        call->CompletionHandler(Error(), count > 3 ? OptionalList(message.Get(3).AsList()) : std::nullopt,
                                count > 4 ? OptionalDic(message.Get(4).AsDic()) : std::nullopt);
    }
}

// The error and its payload reach the handler unchanged; an id that no call waits under is
// ignored.
void WAMPRoleCaller::OnCallError(std::int64_t requestId, const Error& error, const OptionalList& args,
                                 const OptionalDic& kwargs) {
    if (const auto call = Remove(m_calls, requestId); call && call->CompletionHandler) {
        call->CompletionHandler(error, args, kwargs);
    }
}

// The empty dictionary announces the role without naming any optional feature of it.
void WAMPRoleCaller::AddRoleDetails(AttrDic& roles) {
    roles.Set("caller", AttrDic());
}

void WAMPRoleCaller::ResetToInitialState() {
    FailAll(m_calls, [](CallRequest& call) {
        if (call.CompletionHandler) {
            call.CompletionHandler(ConnectionReset(), std::nullopt, std::nullopt);
        }
    });
}

} // namespace Caller

namespace Publisher {

std::shared_ptr<PublishRequest> WAMPRolePublisher::CreatePublish(const std::string& topic, const OptionalList& args,
                                                                 const OptionalDic& kwargs, bool acknowledged,
                                                                 WAMP::OnPublished handler) {
    if (!Connection().HasActiveSession()) {
        if (handler) {
            handler(Error(ErrorCodes::NoSession), std::nullopt);
        }
        return nullptr;
    }
    // SendPublish reads this option back from the message to decide whether the request has to
    // wait for an answer.
    const AttrDic options = acknowledged ? AttrDic{{"acknowledge", true}} : AttrDic();
    AttrList data{MsgCode::PUBLISH, 0, options, topic, Arguments(args)};
    if (kwargs) {
        data.Add(*kwargs);
    }
    // The topic is kept with the request because the confirmation brings only ids.
    return std::make_shared<PublishRequest>(data, std::move(handler), topic);
}

void WAMPRolePublisher::SendPublish(const std::shared_ptr<PublishRequest>& request) {
    const std::int64_t id = Number(Connection(), *request);
    // The router answers only a publication that asked for it; any other would wait here for ever.
    if (request->Data.Get(2)["acknowledge"].ToBool()) {
        m_publications.Set(id, request);
    }
    Connection().SendData(request->Data);
}

// A confirmation is exactly the code, the request id and the publication id. [PUBLISHED, 7, 4001]
// takes out request 7 and reports publication 4001 with the topic kept from the request.
void WAMPRolePublisher::OnPublished(const AttrList& message) {
    if (message.Count() != 3 || !message.Get(1).IsValue() || !message.Get(2).IsValue()) {
        return;
    }
    if (const auto publication = Remove(m_publications, message.Get(1).ToLong());
        publication && publication->CompletionHandler) {
        publication->CompletionHandler(Error(), Publication{message.Get(2).ToLong(), publication->Topic});
    }
}

void WAMPRolePublisher::OnPublishError(std::int64_t requestId, const std::string& description) {
    if (const auto publication = Remove(m_publications, requestId); publication && publication->CompletionHandler) {
        // No publication id exists here, so the request id stands in its place beside the topic.
        publication->CompletionHandler(Error(ErrorCodes::PublishError, description),
                                       Publication{requestId, publication->Topic});
    }
}

void WAMPRolePublisher::AddRoleDetails(AttrDic& roles) {
    roles.Set("publisher", AttrDic());
}

// Reaches only the acknowledged publications, as the others were never put into the table.
void WAMPRolePublisher::ResetToInitialState() {
    FailAll(m_publications, [](PublishRequest& publication) {
        if (publication.CompletionHandler) {
            publication.CompletionHandler(ConnectionReset(), std::nullopt);
        }
    });
}

} // namespace Publisher

namespace Subscriber {

// Takes two callbacks: handler gets the events of the subscription, while completion hears once
// whether the subscribing worked.
std::shared_ptr<SubscribeRequest> WAMPRoleSubscriber::CreateSubscribe(const std::string& topic,
                                                                      HandlerSubscription handler,
                                                                      WAMP::OnSubscribed completion) {
    if (!Connection().HasActiveSession()) {
        if (completion) {
            completion(Error(ErrorCodes::NoSession, "No current session"), std::nullopt);
        }
        return nullptr;
    }
    return std::make_shared<SubscribeRequest>(AttrList{MsgCode::SUBSCRIBE, 0, AttrDic(), topic}, std::move(handler),
                                              std::move(completion), topic);
}

void WAMPRoleSubscriber::SendSubscribe(const std::shared_ptr<SubscribeRequest>& request) {
    // The event handler waits inside the request until the confirmation brings the subscription id
    // to store it under.
    m_subscribing.Set(Number(Connection(), *request), request);
    Connection().SendData(request->Data);
}

std::shared_ptr<UnsubscribeRequest> WAMPRoleSubscriber::CreateUnsubscribe(const Subscription& subscription,
                                                                          WAMP::OnUnsubscribed completion) {
    if (!Connection().HasActiveSession()) {
        if (completion) {
            completion(Error(ErrorCodes::NoSession, "No current session"));
        }
        return nullptr;
    }
    // The event handler goes now, not when the confirmation comes, so events that still arrive for
    // this id are dropped. A second call with the same subscription ends in the error below.
    if (!m_subscriptions.Remove(subscription.Id)) {
        if (completion) {
            completion(
                Error(ErrorCodes::UnsubscribeError, "Invalid subscription id: " + std::to_string(subscription.Id)));
        }
        return nullptr;
    }
    return std::make_shared<UnsubscribeRequest>(AttrList{MsgCode::UNSUBSCRIBE, 0, subscription.Id},
                                                std::move(completion));
}

void WAMPRoleSubscriber::SendUnsubscribe(const std::shared_ptr<UnsubscribeRequest>& request) {
    m_unsubscribing.Set(Number(Connection(), *request), request);
    Connection().SendData(request->Data);
}

// Stores an event handler directly under a subscription id. OnSubscribed ends up here too, but no
// subscribe request is needed to call it.
void WAMPRoleSubscriber::AutoSubscribe(const Subscription& subscription, HandlerSubscription handler) {
    m_subscriptions.TryAdd(subscription.Id, std::move(handler));
}

void WAMPRoleSubscriber::OnSubscribed(const AttrList& message) {
    if (message.Count() != 3 || !message.Get(1).IsValue() || !message.Get(2).IsValue()) {
        return;
    }
    const auto request = Remove(m_subscribing, message.Get(1).ToLong());
    if (!request) {
        return;
    }
    // Element 1 named the request and element 2 names the subscription: [SUBSCRIBED, 3, 88]
    // finishes request 3, and events then come under 88.
    const Subscription subscription{message.Get(2).ToLong(), request->Topic};
    // Stored before the completion runs, so that a completion that unsubscribes at once finds the
    // id.
    AutoSubscribe(subscription, request->Handler);
    if (request->CompletionHandler) {
        request->CompletionHandler(Error(), subscription);
    }
}

// Only the completion is left to run, since CreateUnsubscribe has already taken out the event
// handler.
void WAMPRoleSubscriber::OnUnsubscribed(const AttrList& message) {
    if (message.Count() != 2 || !message.Get(1).IsValue()) {
        return;
    }
    if (const auto request = Remove(m_unsubscribing, message.Get(1).ToLong()); request && request->CompletionHandler) {
        request->CompletionHandler(Error());
    }
}

void WAMPRoleSubscriber::OnEvent(const AttrList& message) {
    // An event has one element more than a result before its payload, so the list is at 4 and the
    // dictionary at 5, and four to six elements are accepted.
    const int count = message.Count();
    if (count < 4 || count > 6 || !message.Get(1).IsValue()) {
        return;
    }
    const auto* found = m_subscriptions.Find(message.Get(1).ToLong());
    if (found == nullptr || (count > 4 && !message.Get(4).IsList()) || (count > 5 && !message.Get(5).IsDic())) {
        return;
    }
    // A copy, since the handler may unsubscribe.
    const HandlerSubscription handler = *found;
    if (handler) {
        handler(count > 4 ? OptionalList(message.Get(4).AsList()) : std::nullopt,
                count > 5 ? OptionalDic(message.Get(5).AsDic()) : std::nullopt);
    }
}

// As with a failed publication, the id reported here is that of the request, not of a
// subscription.
void WAMPRoleSubscriber::OnSubscribeError(std::int64_t requestId, const std::string& description) {
    if (const auto request = Remove(m_subscribing, requestId); request && request->CompletionHandler) {
        request->CompletionHandler(Error(ErrorCodes::SubscribeError, description),
                                   Subscription{requestId, request->Topic});
    }
}

void WAMPRoleSubscriber::OnUnsubscribeError(std::int64_t requestId, const std::string& description) {
    if (const auto request = Remove(m_unsubscribing, requestId); request && request->CompletionHandler) {
        request->CompletionHandler(Error(ErrorCodes::UnsubscribeError, description));
    }
}

void WAMPRoleSubscriber::AddRoleDetails(AttrDic& roles) {
    roles.Set("subscriber", AttrDic());
}

// Fails the waiting subscribe requests first, then the unsubscribe requests, each with the reset
// error.
void WAMPRoleSubscriber::ResetToInitialState() {
    FailAll(m_subscribing, [](SubscribeRequest& request) {
        if (request.CompletionHandler) {
            request.CompletionHandler(ConnectionReset(), std::nullopt);
        }
    });
    FailAll(m_unsubscribing, [](UnsubscribeRequest& request) {
        if (request.CompletionHandler) {
            request.CompletionHandler(ConnectionReset());
        }
    });
}

} // namespace Subscriber
} // namespace Orvane::WAMP
