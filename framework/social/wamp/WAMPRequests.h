#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Object.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Orvane::WAMP {

/// The codes of the message types of the protocol.
namespace MsgCode {
inline constexpr int HELLO = 1;
inline constexpr int WELCOME = 2;
inline constexpr int ABORT = 3;
inline constexpr int CHALLENGE = 4;
inline constexpr int AUTHENTICATE = 5;
inline constexpr int GOODBYE = 6;
inline constexpr int ERROR = 8;
inline constexpr int PUBLISH = 16;
inline constexpr int PUBLISHED = 17;
inline constexpr int SUBSCRIBE = 32;
inline constexpr int SUBSCRIBED = 33;
inline constexpr int UNSUBSCRIBE = 34;
inline constexpr int UNSUBSCRIBED = 35;
inline constexpr int EVENT = 36;
inline constexpr int CALL = 48;
inline constexpr int CANCEL = 49;
inline constexpr int RESULT = 50;
inline constexpr int REGISTER = 64;
inline constexpr int REGISTERED = 65;
inline constexpr int UNREGISTER = 66;
inline constexpr int UNREGISTERED = 67;
inline constexpr int INVOCATION = 68;
inline constexpr int INTERRUPT = 69;
inline constexpr int YIELD = 70;
} // namespace MsgCode

/// The codes of the errors that the session and its roles hand to their callbacks.
namespace ErrorCodes {
inline constexpr int NoSession = 1001;
inline constexpr int JoinInProgress = 1002;
inline constexpr int LeaveInProgress = 1003;
inline constexpr int SessionAborted = 1004;
inline constexpr int CallError = 1005;
inline constexpr int PublishError = 1006;
inline constexpr int SubscribeError = 1007;
inline constexpr int UnsubscribeError = 1008;
inline constexpr int ConnectionClosed = 1009;
} // namespace ErrorCodes

using OptionalList = std::optional<Attributes::AttrList>;
using OptionalDic = std::optional<Attributes::AttrDic>;

/// What a caller holds of a request in flight. Disposing it only silences it: its reply still arrives, and finds
/// nobody to tell.
class WAMPRequest : public virtual Support::IDisposable {};

/// A request with one completion callback, which may be empty.
template <class Callback>
class Request : public WAMPRequest {
public:
    Request() = default;
    explicit Request(Callback completion) : CompletionHandler(std::move(completion)) {}

    void Dispose() override { CompletionHandler = nullptr; }

    Callback CompletionHandler;
};

/// The position of the request id in every request message.
inline constexpr int IdIndex = 1;

/// A request that carries its message, whose id is filled in when it is sent.
template <class Callback>
class MessageRequest : public Request<Callback> {
public:
    static constexpr int IdIndex = WAMP::IdIndex;

    MessageRequest(Attributes::AttrList data, Callback completion)
        : Request<Callback>(std::move(completion)), Data(std::move(data)) {}

    Attributes::AttrList Data;
};

/// The result of a call: its positional and its keyword arguments, either absent.
using HandlerCall = std::function<void(const Base::Error& error, const OptionalList& args, const OptionalDic& kwargs)>;

class CallRequest : public MessageRequest<HandlerCall> {
public:
    using MessageRequest::MessageRequest;
};

/// A publication that the router acknowledged.
struct Publication {
    std::int64_t Id = 0;
    std::string Topic;
};

using OnPublished = std::function<void(const Base::Error& error, const std::optional<Publication>& pub)>;

class PublishRequest : public MessageRequest<OnPublished> {
public:
    PublishRequest(Attributes::AttrList data, OnPublished completion, std::string topic)
        : MessageRequest(std::move(data), std::move(completion)), Topic(std::move(topic)) {}

    std::string Topic;
};

/// A subscription of the router's. Its id may come from elsewhere than a SUBSCRIBED reply.
struct Subscription {
    std::int64_t Id = 0;
    std::string Topic;
};

/// Gets the events of one subscription.
using HandlerSubscription = std::function<void(const OptionalList& args, const OptionalDic& kwargs)>;
using OnSubscribed = std::function<void(const Base::Error& error, const std::optional<Subscription>& subscription)>;
using OnUnsubscribed = std::function<void(const Base::Error& error)>;

class SubscribeRequest : public MessageRequest<OnSubscribed> {
public:
    SubscribeRequest(Attributes::AttrList data, HandlerSubscription handler, OnSubscribed completion, std::string topic)
        : MessageRequest(std::move(data), std::move(completion)), Handler(std::move(handler)), Topic(std::move(topic)) {
    }

    HandlerSubscription Handler;
    std::string Topic;
};

class UnsubscribeRequest : public MessageRequest<OnUnsubscribed> {
public:
    using MessageRequest::MessageRequest;
};

} // namespace Orvane::WAMP
