/*
 * Carries a WAMP session between the network client and three roles that publish, call and
 * subscribe. Going out, a request becomes a list that SendData writes as one JSON text. Coming in,
 * OnMessageReceived parses and checks the text, and Dispatch either handles it as a session step
 * or hands it to a role. Start, stop, join and leave each have one slot for a pending request, and
 * whichever event settles it empties the slot before running the completion. Losing the transport
 * ends in ResetToInitialState, which fails a pending join or leave and then resets the roles.
 */
#include "framework/social/wamp/WAMPConnection.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "support/Exceptions.h"

namespace Orvane::WAMP {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;
using Base::Error;

/// What a message that breaks the protocol's structure throws, told apart from what a handler of the game's throws.
struct BrokenMessage : Support::FormatException {
    using FormatException::FormatException;
};

// Being noreturn, it can end a switch case in Dispatch or OnError without a break.
[[noreturn]] void Fail(const std::string& message) {
    throw BrokenMessage(message);
}

// The text is a plain pointer, so a check that passes builds no string.
void Require(bool condition, const char* message) {
    if (!condition) {
        Fail(message);
    }
}

/// Takes a pending request out of its slot, so that a callback that starts a new one finds the slot free.
template <class T>
std::shared_ptr<T> Take(std::shared_ptr<T>& slot) {
    // The returned pointer keeps the request alive while its handler runs, even if the handler
    // refills the slot.
    return std::exchange(slot, nullptr);
}

} // namespace

// All members are built before this body runs, so a callback made during registration already
// finds the roles in place and the slots empty.
WAMPConnection::WAMPConnection(Network::INetworkClient& client) : m_client(&client) {
    client.AddDelegate(this);
    client.RegisterReceiver(this);
}

WAMPConnection::~WAMPConnection() = default;

std::shared_ptr<StartRequest> WAMPConnection::Start(OnStarted completion) {
    m_start = std::make_shared<StartRequest>(std::move(completion));
    // The slot is filled before Connect and copied here, because OnClientConnected empties it. If
    // the client connects within the call, returning m_start would give null. Stop, Join and Leave
    // keep a copy for the same reason.
    const auto request = m_start;
    m_client->Connect();
    return request;
}

std::shared_ptr<StopRequest> WAMPConnection::Stop(OnStopped completion) {
    m_stop = std::make_shared<StopRequest>(std::move(completion));
    const auto request = m_stop;
    // Set before Disconnect, because a client that disconnects within the call runs
    // ResetToInitialState, which clears the flag. Setting it afterwards would leave it on, and
    // OnMessageReceived would ignore the messages of the next connection.
    m_stopped = true;
    m_client->Disconnect();
    return request;
}

std::shared_ptr<JoinRequest> WAMPConnection::Join(const std::string& realm, const AttrDic& additionalDetails,
                                                  OnJoinCompleted completion) {
    if (m_join) {
        if (completion) {
            // The refusal is reported before Join returns, with session id 0 and no details. The
            // join already pending keeps its slot and is not disturbed.
            completion(Error(ErrorCodes::JoinInProgress, "Another JOIN already in progress"), 0, std::nullopt);
        }
        return nullptr;
    }
    m_join = std::make_shared<JoinRequest>(std::move(completion));
    const auto request = m_join;

    AttrDic roles;
    // Each role adds its own entry, so a role placed in m_roles is announced without a change
    // here.
    for (WAMPRole* role : m_roles) {
        role->AddRoleDetails(roles);
    }
    AttrDic details{{"roles", roles}};
    for (const auto& [key, value] : additionalDetails) {
        details.Set(key, value);
    }
    // For a realm "games" the message is [1, "games", {"roles": {...}}], with the caller's details
    // beside the roles.
    SendData(AttrList{MsgCode::HELLO, realm, details});
    return request;
}

// Ends the join locally without waiting for an answer. A WELCOME already on its way then finds no
// pending join, and OnWelcome ignores it, so no session id is stored.
bool WAMPConnection::AbortJoining() {
    if (!m_join) {
        return false;
    }
    SendData(
        AttrList{MsgCode::ABORT, AttrDic{{"message", "Joining aborted by client."}}, "wamp.error.client_aborting"});
    if (const auto join = Take(m_join); join->CompletionHandler) {
        join->CompletionHandler(Error(ErrorCodes::SessionAborted, "Joining aborted by client"), 0, std::nullopt);
    }
    return true;
}

std::shared_ptr<LeaveRequest> WAMPConnection::Leave(OnLeft completion, const std::string& reason) {
    if (m_leave) {
        if (completion) {
            completion(Error(ErrorCodes::LeaveInProgress, "Another LEAVE already in progress"), reason);
        }
        return nullptr;
    }
    if (!HasActiveSession()) {
        if (completion) {
            completion(Error(ErrorCodes::NoSession, "Leaving an inexistent session"), reason);
        }
        return nullptr;
    }
    m_leave = std::make_shared<LeaveRequest>(std::move(completion));
    const auto request = m_leave;
    // Set before sending, so that OnGoodbye takes the router's GOODBYE as the answer to this one
    // and does not reply with another.
    m_goodbyeSent = true;
    SendData(AttrList{MsgCode::GOODBYE, AttrDic(), reason});
    return request;
}

void WAMPConnection::SendData(const Attr& message) {
    const auto network = m_client->CreateMessage({});
    // The view does not own the text. A string returned by value lives only until the end of this
    // statement, so the view must not be kept in a variable.
    network->Writer().Write(std::string_view(m_serializer.SerializeString(message)));
    network->Send();
}

// This and the other Create and Send pairs only forward to a role. Creating and sending are
// separate steps, so a caller can hold the request before a reply to it is possible.
std::shared_ptr<CallRequest> WAMPConnection::CreateCall(const std::string& procedure, const OptionalList& args,
                                                        const OptionalDic& kwargs, HandlerCall handler) {
    return m_caller.CreateCall(procedure, args, kwargs, std::move(handler));
}

void WAMPConnection::SendCall(const std::shared_ptr<CallRequest>& request) {
    m_caller.SendCall(request);
}

std::shared_ptr<PublishRequest> WAMPConnection::CreatePublish(const std::string& topic, const OptionalList& args,
                                                              const OptionalDic& kwargs, bool acknowledged,
                                                              OnPublished handler) {
    return m_publisher.CreatePublish(topic, args, kwargs, acknowledged, std::move(handler));
}

void WAMPConnection::SendPublish(const std::shared_ptr<PublishRequest>& request) {
    m_publisher.SendPublish(request);
}

std::shared_ptr<SubscribeRequest> WAMPConnection::CreateSubscribe(const std::string& topic, HandlerSubscription handler,
                                                                  OnSubscribed completion) {
    return m_subscriber.CreateSubscribe(topic, std::move(handler), std::move(completion));
}

void WAMPConnection::SendSubscribe(const std::shared_ptr<SubscribeRequest>& request) {
    m_subscriber.SendSubscribe(request);
}

std::shared_ptr<UnsubscribeRequest> WAMPConnection::CreateUnsubscribe(const Subscription& subscription,
                                                                      OnUnsubscribed completion) {
    return m_subscriber.CreateUnsubscribe(subscription, std::move(completion));
}

void WAMPConnection::SendUnsubscribe(const std::shared_ptr<UnsubscribeRequest>& request) {
    m_subscriber.SendUnsubscribe(request);
}

void WAMPConnection::AutoSubscribe(const Subscription& subscription, HandlerSubscription handler) {
    m_subscriber.AutoSubscribe(subscription, std::move(handler));
}

void WAMPConnection::OnClientConnected() {
    // The transport can also connect with no start pending, in which case nobody is told.
    if (const auto start = Take(m_start); start && start->CompletionHandler) {
        start->CompletionHandler();
    }
}

void WAMPConnection::OnClientDisconnected() {
    // The stop completion runs before the reset, so a Join begun inside it is failed at once with
    // ConnectionClosed. A Start begun there survives, since the reset leaves m_start alone.
    if (const auto stop = Take(m_stop); stop && stop->CompletionHandler) {
        stop->CompletionHandler();
    }
    ResetToInitialState();
}

// Resets directly instead of relying on the client to report the disconnect. If Disconnect does
// report it within the call, the reset runs twice, and the second pass skips the slots that the
// first one emptied.
void WAMPConnection::OnNetworkError(const Base::Error&) {
    Stop(nullptr);
    ResetToInitialState();
}

// A message that breaks the protocol's structure is dropped where it lands: one bad text from a router must not end
// the frame that polls the socket. Its checks come before any handler is called, and what a handler throws is its own
// and goes up as it always has.
void WAMPConnection::OnMessageReceived(const Network::NetworkMessageData&, IO::IReader& reader) {
    AttrList message;
    const bool read = m_dropped.Read([&] {
        const std::optional<Attr> parsed = m_parser.ParseString(reader.ReadString());
        if (!parsed || !parsed->IsList()) {
            Fail("Invalid WAMP message structure. It should be a AttrList.");
        }
        message = parsed->AsList();
        // Dispatch reads element 0 unchecked and relies on this. [] and [[2]] fail here, while [2,
        // 5, {}] passes.
        if (message.Count() == 0 || !message.Get(0).IsValue()) {
            Fail("Missing message type field in message: " + message.ToString());
        }
    });
    // Between Stop and the reset, messages are still read and checked but no longer acted on.
    if (!read || m_stopped) {
        return;
    }
    try {
        Dispatch(message);
    } catch (const BrokenMessage& broken) {
        m_dropped.Drop(broken);
    }
}

// Codes the protocol knows but this client does not accept are told apart from unknown ones only
// by the text: 48 is reported as invalid, 7 as unknown.
void WAMPConnection::Dispatch(const AttrList& message) {
    const int code = message.Get(0).ToInt();
    switch (code) {
    case MsgCode::WELCOME: OnWelcome(message); break;
    case MsgCode::ABORT: OnAbort(message); break;
    case MsgCode::GOODBYE: OnGoodbye(message); break;
    case MsgCode::ERROR: OnError(message); break;
    case MsgCode::PUBLISHED: m_publisher.OnPublished(message); break;
    case MsgCode::SUBSCRIBED: m_subscriber.OnSubscribed(message); break;
    case MsgCode::UNSUBSCRIBED: m_subscriber.OnUnsubscribed(message); break;
    case MsgCode::EVENT: m_subscriber.OnEvent(message); break;
    case MsgCode::RESULT: m_caller.OnResult(message); break;
    case MsgCode::HELLO:
    case MsgCode::CHALLENGE:
    case MsgCode::AUTHENTICATE:
    case MsgCode::PUBLISH:
    case MsgCode::SUBSCRIBE:
    case MsgCode::UNSUBSCRIBE:
    case MsgCode::CALL:
    case MsgCode::CANCEL:
    case MsgCode::REGISTER:
    case MsgCode::REGISTERED:
    case MsgCode::UNREGISTER:
    case MsgCode::UNREGISTERED:
    case MsgCode::INVOCATION:
    case MsgCode::INTERRUPT:
    case MsgCode::YIELD: Fail("Received invalid WAMP message code: " + std::to_string(code));
    default: Fail("Received unknown WAMP message code: " + std::to_string(code));
    }
}

void WAMPConnection::OnWelcome(const AttrList& message) {
    Require(message.Count() == 3, "Invalid WELCOME message structure - length must be 3");
    Require(message.Get(1).IsValue(), "Invalid WELCOME message structure - Session must be an integer");
    Require(message.Get(2).IsDic(), "Invalid WELCOME message structure - Details must be a dictionary");
    // With the structure checked first, a malformed WELCOME leaves the join pending. A well-formed
    // one that nobody waits for is ignored.
    if (!m_join) {
        return;
    }
    // Stored before the completion runs, so that the completion can already create calls and
    // subscriptions. An id of 0 would count as no session.
    m_sessionId = message.Get(1).ToLong();
    if (const auto join = Take(m_join); join->CompletionHandler) {
        join->CompletionHandler(Error(), m_sessionId, message.Get(2).AsDic());
    }
}

void WAMPConnection::OnAbort(const AttrList& message) {
    Require(message.Count() == 3, "Invalid ABORT message structure - length must be 3");
    Require(message.Get(2).IsValue(), "Invalid ABORT message structure - Reason must be an string");
    // ABORT matters only while joining; an established session is not ended by it.
    if (!m_join) {
        return;
    }
    if (const auto join = Take(m_join); join->CompletionHandler) {
        join->CompletionHandler(Error(ErrorCodes::SessionAborted, message.Get(2).ToString()), 0, std::nullopt);
    }
}

void WAMPConnection::OnGoodbye(const AttrList& message) {
    if (!HasActiveSession()) {
        Fail("Invalid GOODBYE received when no session was established");
    }
    // Cleared before the reply and the completion, so HasActiveSession is already false for
    // whatever the completion does.
    m_sessionId = 0;
    // A GOODBYE that the router began is answered; one that answers Leave is not.
    if (!m_goodbyeSent) {
        SendData(AttrList{MsgCode::GOODBYE, AttrDic(), "wamp.error.goodbye_and_out"});
    }
    if (const auto leave = Take(m_leave); leave && leave->CompletionHandler) {
        leave->CompletionHandler(Error(), message.Get(2).ToString());
    }
}

// The layout is [8, request type, request id, details, error, args, kwargs], the last two
// optional. [8, 48, 7, {"message": "Denied", "code": 403}, "x"] reaches OnCallError for request 7
// with code 403 and the text "Denied".
void WAMPConnection::OnError(const AttrList& message) {
    const int count = message.Count();
    Require(count >= 5 && count <= 7, "Invalid ERROR message structure - length must be 5, 6 or 7");
    Require(message.Get(1).IsValue(), "Invalid ERROR message structure - REQUEST.Type must be an integer");
    Require(message.Get(2).IsValue(), "Invalid ERROR message structure - REQUEST.Request must be an integer");

    std::string description = message.Get(4).ToString();
    int code = 0;
    // A dictionary of details replaces the text taken from element 4.
    if (const Attr details = message.Get(3); details.IsDic()) {
        description = details["message"].ToString();
        code = details["code"].ToInt();
    }
    OptionalList args;
    OptionalDic kwargs;
    // Keyword arguments can only follow positional ones, so a count of 7 passes through both
    // checks. With a count of 5 both stay absent, which differs from being empty.
    if (count >= 6) {
        Require(message.Get(5).IsList(), "Invalid ERROR message structure - Arguments must be a list");
        args = message.Get(5).AsList();
    }
    if (count == 7) {
        Require(message.Get(6).IsDic(), "Invalid ERROR message structure - ArgumentsKw must be a dictionary");
        kwargs = message.Get(6).AsDic();
    }

    const std::int64_t requestId = message.Get(2).ToLong();
    switch (message.Get(1).ToInt()) {
    case MsgCode::PUBLISH: m_publisher.OnPublishError(requestId, description); break;
    case MsgCode::SUBSCRIBE: m_subscriber.OnSubscribeError(requestId, description); break;
    case MsgCode::UNSUBSCRIBE: m_subscriber.OnUnsubscribeError(requestId, description); break;
    case MsgCode::CALL:
        // A code of 0 counts as none and becomes CallError, 1005. Only calls receive the code and
        // the arguments; the other roles get just the text.
        m_caller.OnCallError(requestId, Error(code != 0 ? code : ErrorCodes::CallError, description), args, kwargs);
        break;
    // This client calls, publishes and subscribes, but offers no procedures of its own, so a router that answers a
    // registration it never sent is refused with the session's own error.
    case MsgCode::REGISTER:
    case MsgCode::UNREGISTER: Fail("CALLEE role not implemented");
    default:
        Fail("Invalid ERROR message - ERROR.Type must one of CALL, REGISTER, UNREGISTER, PUBLISH, SUBSCRIBE, "
             "UNSUBSCRIBE");
    }
}

// The flags and the counter are cleared before any callback runs, so these assignments cannot wipe
// out what a callback begins. The session id is left as it is.
void WAMPConnection::ResetToInitialState() {
    m_stopped = false;
    m_goodbyeSent = false;
    m_requestId = 0;
    if (const auto join = Take(m_join); join && join->CompletionHandler) {
        join->CompletionHandler(Error(ErrorCodes::ConnectionClosed, "Connection reset"), 0, std::nullopt);
    }
    if (const auto leave = Take(m_leave); leave && leave->CompletionHandler) {
        leave->CompletionHandler(Error(ErrorCodes::ConnectionClosed, "Connection reset"),
                                 "wamp.error.connection_reset");
    }
    // The roles come last, so the join and leave completions run before any role is reset.
    for (WAMPRole* role : m_roles) {
        role->ResetToInitialState();
    }
}

} // namespace Orvane::WAMP
