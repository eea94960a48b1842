/*
 * Offers two forms of the mailbox, one that works through the command queue and one that does
 * nothing. The working one shares the queue and the receiver with their other owners, and keeps
 * the message list and the deleted ids to itself. Its handler for pushed messages is registered
 * from construction until Dispose. Messages enter the list only through ParseMessages, and leave
 * it by deletion or a restart.
 */
#pragma once

#include "framework/backend/commands/CommandReceiver.h"
#include "framework/backend/commands/ICommandQueue.h"
#include "framework/backend/commands/IMessageCenter.h"
#include "framework/core/events/IAppEvents.h"

#include <set>

namespace Orvane::ServerMessaging {

/// A mailbox that works through the command queue, and forgets everything when the game restarts.
class MessageCenter : public IMessageCenter {
public:
    static constexpr const char* GetMessagesCommandName = "messages.get";
    static constexpr const char* SendMessagesCommandName = "messages.send";
    static constexpr const char* ReadMessagesCommandName = "messages.read";
    static constexpr const char* ReceivedMessagesCommandName = "messages.received";
    static constexpr const char* DeleteMessagesCommandName = "messages.delete";
    // The only command here that the server sends: it is registered with the receiver, while the
    // others go into the queue.
    static constexpr const char* PendingMessagesCommandName = "messages.new";
    static constexpr std::string_view IdsArg = "ids";
    // Read both from a pushed command's arguments and from the answer to a get command, so the two
    // must use the same key.
    static constexpr std::string_view MessagesArg = "msgs";
    static constexpr int MsgDontExistError = 1;

    MessageCenter(std::shared_ptr<ServerSync::ICommandQueue> queue,
                  std::shared_ptr<ServerSync::CommandReceiver> receiver,
                  const std::shared_ptr<AppEvents::IAppEvents>& appEvents);

    // Gives a copy, so a caller may delete messages while walking it, but has to ask again to see
    // changes.
    std::vector<Message> Messages() const override { return m_messages; }
    void UpdateMessages(Base::ErrorDelegate failed = {}) override;
    void SendMessage(const Message& message, Base::ErrorDelegate failed = {}) override;
    void ReadMessages(const std::vector<Message>& messages, Base::ErrorDelegate failed = {}) override;
    void DeleteMessages(const std::vector<Message>& messages, Base::ErrorDelegate finished = {}) override;
    void Dispose() override;

private:
    // Compares ids alone, so a message that comes again with other contents is still the one
    // already held.
    [[nodiscard]] bool Holds(const std::string& id) const;
    void ParseMessages(const Attributes::Attr& data);
    void Queue(const char* name, const Attributes::Attr& arguments, ServerSync::CommandFinished finished);
    void Reset();

    std::shared_ptr<ServerSync::ICommandQueue> m_queue;
    // Null once disposed of.
    std::shared_ptr<ServerSync::CommandReceiver> m_receiver;
    // Its handler captures a bare this, so the subscription must not outlive the mailbox.
    Support::Subscription m_gameWillRestart;
    // In order of arrival, with no id twice.
    std::vector<Message> m_messages;
    /// The backend may send these again before it has heard of their deletion.
    std::set<std::string> m_deletedIds;
};

/// Holds nothing, and never calls back.
class EmptyMessageCenter : public IMessageCenter {
public:
    std::vector<Message> Messages() const override { return {}; }
    void UpdateMessages(Base::ErrorDelegate) override {}
    void SendMessage(const Message&, Base::ErrorDelegate) override {}
    void ReadMessages(const std::vector<Message>&, Base::ErrorDelegate) override {}
    void DeleteMessages(const std::vector<Message>&, Base::ErrorDelegate) override {}
    void Dispose() override {}
};

} // namespace Orvane::ServerMessaging
