/*
 * Keeps a local list of the player's messages and tells the backend of changes through queued
 * commands. Messages arrive as the answer to a get command or as a pushed command, and both end in
 * ParseMessages, which skips known and deleted ids, acknowledges the rest and raises the update
 * event. A deletion takes effect locally before its command is queued.
 */
#include "framework/backend/commands/MessageCenter.h"

#include "framework/backend/commands/Command.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace Orvane::ServerMessaging {

using Attributes::Attr;
using Base::Error;
using ServerSync::Command;

namespace {

Attributes::AttrDic IdsOf(const std::vector<Message>& messages) {
    Attributes::AttrList ids;
    for (const Message& message : messages) {
        ids.Add(message.Id);
    }
    return {{MessageCenter::IdsArg, ids}};
}

ServerSync::CommandFinished OnFailure(Base::ErrorDelegate failed) {
    return [failed = std::move(failed)](const Attr&, const Error& error) {
        // The queue gets this wrapper even when the caller gave no delegate, so emptiness has to
        // be tested here.
        if (failed && error.HasError()) {
            failed(error);
        }
    };
}

} // namespace

MessageCenter::MessageCenter(std::shared_ptr<ServerSync::ICommandQueue> queue,
                             std::shared_ptr<ServerSync::CommandReceiver> receiver,
                             const std::shared_ptr<AppEvents::IAppEvents>& appEvents)
    : m_queue(std::move(queue)), m_receiver(std::move(receiver)),
      m_gameWillRestart(appEvents->GameWillRestart().Subscribe(0, [this] { Reset(); })) {
    // Throws when the name is taken, so a second mailbox on the same receiver needs the first to
    // be disposed of before it.
    m_receiver->RegisterCommand(
        PendingMessagesCommandName,
        Support::Weakly(this, [this](const ServerSync::STCCommand& command) { ParseMessages(command.Args); }));
}

void MessageCenter::Dispose() {
    // The exchange lets only the first Dispose unregister. A repeated call would otherwise remove
    // the handler of a mailbox that has registered since.
    if (const auto receiver = std::exchange(m_receiver, nullptr)) {
        receiver->UnregisterCommand(PendingMessagesCommandName);
    }
    m_gameWillRestart.Reset();
}

void MessageCenter::Reset() {
    m_messages.clear();
    m_deletedIds.clear();
}

void MessageCenter::UpdateMessages(Base::ErrorDelegate failed) {
    const auto onAnswer = [this, onFailure = OnFailure(std::move(failed))](const Attr& response, const Error& error) {
        error.HasError() ? onFailure(response, error) : ParseMessages(response);
    };
    m_queue->Add(std::make_shared<Command>(GetMessagesCommandName), Support::Weakly(this, onAnswer));
}

void MessageCenter::SendMessage(const Message& message, Base::ErrorDelegate failed) {
    Queue(SendMessagesCommandName, message.ToAttr(), OnFailure(std::move(failed)));
}

void MessageCenter::ReadMessages(const std::vector<Message>& messages, Base::ErrorDelegate failed) {
    Queue(ReadMessagesCommandName, IdsOf(messages), OnFailure(std::move(failed)));
}

void MessageCenter::DeleteMessages(const std::vector<Message>& messages, Base::ErrorDelegate finished) {
    const auto finish = [finished = std::move(finished)](const Attr&, const Error& error) {
        if (finished) {
            finished(error);
        }
    };
    // Every id is checked before anything changes. If a is held and b is not, deleting both
    // reports error 1 for b, leaves a in the list and queues nothing.
    for (const Message& message : messages) {
        if (!Holds(message.Id)) {
            return finish({}, Error(MsgDontExistError, fmt::format("message {0} doesn't exist", message.Id)));
        }
    }
    const Attr ids = IdsOf(messages);
    for (const Message& message : messages) {
        // The ids must be in the set before the erase below, whose test reads it.
        m_deletedIds.insert(message.Id);
    }
    std::erase_if(m_messages, [this](const Message& message) { return m_deletedIds.contains(message.Id); });
    UpdatedEvent.Raise(*this);
    Queue(DeleteMessagesCommandName, ids, finish);
}

bool MessageCenter::Holds(const std::string& id) const {
    return std::ranges::find(m_messages, id, &Message::Id) != m_messages.end();
}

void MessageCenter::ParseMessages(const Attr& data) {
    std::vector<Message> received;
    for (const Attr& element : data[MessagesArg].AsList()) {
        const Message message(element);
        // Holds sees the messages added earlier in this loop, so a repeated id counts once: with a
        // held and b deleted, the data a, b, c, c adds a single c.
        if (!Holds(message.Id) && !m_deletedIds.contains(message.Id)) {
            m_messages.push_back(message);
            received.push_back(message);
        }
    }
    if (!received.empty()) {
        // Queued before the event, so the acknowledgement precedes any command that a listener
        // adds in response.
        Queue(ReceivedMessagesCommandName, IdsOf(received), nullptr);
        UpdatedEvent.Raise(*this);
    }
}

void MessageCenter::Queue(const char* name, const Attr& arguments, ServerSync::CommandFinished finished) {
    // Not unique, because Packet::Add would let a later command replace an earlier one of its
    // name: of two deletions in one packet, the first one's ids would be lost.
    m_queue->Add(std::make_shared<Command>(name, arguments, /*unique=*/false, /*atomic=*/false), std::move(finished));
}

} // namespace Orvane::ServerMessaging
