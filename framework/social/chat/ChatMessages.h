#pragma once

#include "support/Event.h"
#include "support/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Social {

/// Who wrote a chat message.
struct MessageData {
    std::string PlayerId, PlayerName, AllianceName, AllianceId;
    int RankInAlliance = 0;
    int PlayerLevel = 0;
    int AllianceAvatarId = 0;

    [[nodiscard]] bool HasAlliance() const { return !AllianceId.empty(); }
};

struct MemberPromotionData {
    std::string PlayerName;
    int OldRank = 0;
    int NewRank = 0;
};

struct RequestJoinData {
    std::string PlayerId;
};

/// One line of a chat room: a player's text or a notice about the alliance. A room's message class derives from it.
class IChatMessage {
public:
    virtual ~IChatMessage() = default;

    std::string Uuid;
    /// The notification type it came from: 100 for a player's text, 99 for the warning that closes a history.
    int Type = 0;
    /// A notice, not a player's text.
    bool IsWarning = false;
    /// The player's own message, which the server has not confirmed yet.
    bool IsSending = false;
    std::string Text;
    /// Seconds since the epoch.
    std::int64_t Timestamp = 0;
    std::optional<Social::MessageData> MessageData;
    std::optional<Social::MemberPromotionData> MemberPromotionData;
    std::optional<Social::RequestJoinData> RequestJoinData;
};

class BaseChatMessage : public IChatMessage {};

/// The messages of a list from `start`, `count` of them or else to the end as it stands at each step. Reaching a
/// position outside the list throws.
template <class Message, class List>
class MessageSequence {
public:
    struct End {};

    class Iterator {
    public:
        Iterator(const List* list, int index, std::optional<int> last) : m_list(list), m_index(index), m_last(last) {}

        [[nodiscard]] std::shared_ptr<Message> operator*() const { return m_list->At(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(End) const { return m_last ? m_index >= *m_last : m_index >= m_list->Count(); }

    private:
        const List* m_list;
        int m_index;
        std::optional<int> m_last;
    };

    MessageSequence(const List& list, int start, std::optional<int> count)
        : m_list(&list), m_start(start), m_last(count ? std::optional(start + *count) : std::nullopt) {}

    [[nodiscard]] Iterator begin() const { return {m_list, m_start, m_last}; }
    [[nodiscard]] End end() const { return {}; }

private:
    const List* m_list;
    int m_start;
    std::optional<int> m_last;
};

/// The messages of a room, which tells the screen of every change.
class IMessageList : public virtual Support::Object {
public:
    using Messages = std::vector<std::shared_ptr<IChatMessage>>;
    using Sequence = MessageSequence<IChatMessage, IMessageList>;

    Support::Event<> OnMessagesCleared;
    Support::Event<> OnHistoryAdded;
    Support::Event<int> OnMessageAdded;
    Support::Event<int> OnMessageEdited;

    [[nodiscard]] Sequence GetMessages() const { return {*this, 0, std::nullopt}; }
    [[nodiscard]] Sequence GetMessagesInRange(int start, int count) const { return {*this, start, count}; }
    [[nodiscard]] virtual int Count() const = 0;
    /// Throws for a message of another class than the list's.
    virtual int Add(std::shared_ptr<IChatMessage> message) = 0;
    /// Null outside the list.
    [[nodiscard]] virtual std::shared_ptr<IChatMessage> GetMessage(int index) const = 0;
    virtual void Edit(int index, const std::function<void(IChatMessage&)>& callback) = 0;
    /// Does nothing unless every message is of the list's class.
    virtual void SetHistory(const Messages& messages) = 0;
    virtual void ProcessMessages(const std::function<void(int, IChatMessage&)>& callback) = 0;
    virtual void Clear() = 0;

    /// Throws outside the list.
    [[nodiscard]] std::shared_ptr<IChatMessage> At(int index) const {
        if (auto message = GetMessage(index)) {
            return message;
        }
        throw Support::ArgumentOutOfRangeException("Index was out of range.");
    }
};

/// A list of messages of one class.
template <class MessageType>
class ChatMessageList : public IMessageList {
public:
    using CustomSequence = MessageSequence<MessageType, ChatMessageList>;

    [[nodiscard]] bool HasMessages() const { return !m_messages.empty(); }
    [[nodiscard]] CustomSequence GetCustomMessages() const { return {*this, 0, std::nullopt}; }
    [[nodiscard]] CustomSequence GetCustomMessagesInRange(int start, int count) const { return {*this, start, count}; }

    int Count() const override { return static_cast<int>(m_messages.size()); }

    int Add(std::shared_ptr<IChatMessage> message) override {
        auto typed = std::dynamic_pointer_cast<MessageType>(message);
        if (!typed) {
            throw Support::InvalidOperationException("Incompatible message type");
        }
        return AddCustom(std::move(typed));
    }

    int AddCustom(std::shared_ptr<MessageType> message) {
        m_messages.push_back(std::move(message));
        const int index = Count() - 1;
        OnMessageAdded.Raise(index);
        return index;
    }

    std::shared_ptr<IChatMessage> GetMessage(int index) const override { return GetCustomMessage(index); }

    [[nodiscard]] std::shared_ptr<MessageType> GetCustomMessage(int index) const {
        return index >= 0 && index < Count() ? m_messages[index] : nullptr;
    }

    [[nodiscard]] std::shared_ptr<MessageType> At(int index) const {
        if (auto message = GetCustomMessage(index)) {
            return message;
        }
        throw Support::ArgumentOutOfRangeException("Index was out of range.");
    }

    void Edit(int index, const std::function<void(IChatMessage&)>& callback) override {
        EditCustom(index, [&](MessageType& message) { callback(message); });
    }

    void EditCustom(int index, const std::function<void(MessageType&)>& callback) {
        // The message is held, so that the callback may change the list.
        if (const auto message = GetCustomMessage(index)) {
            callback(*message);
            OnMessageEdited.Raise(index);
        }
    }

    void SetHistory(const Messages& messages) override {
        std::vector<std::shared_ptr<MessageType>> typed;
        for (const auto& message : messages) {
            auto cast = std::dynamic_pointer_cast<MessageType>(message);
            if (!cast) {
                return;
            }
            typed.push_back(std::move(cast));
        }
        SetCustomHistory(std::move(typed));
    }

    void SetCustomHistory(std::vector<std::shared_ptr<MessageType>> messages) {
        Clear();
        m_messages.insert(m_messages.end(), std::make_move_iterator(messages.begin()),
                          std::make_move_iterator(messages.end()));
        OnHistoryAdded.Raise();
    }

    void ProcessMessages(const std::function<void(int, IChatMessage&)>& callback) override {
        ProcessCustomMessages([&](int index, MessageType& message) { callback(index, message); });
    }

    void ProcessCustomMessages(const std::function<void(int, MessageType&)>& callback) {
        for (int index = 0; index < Count(); ++index) {
            const auto message = m_messages[index];
            callback(index, *message);
        }
    }

    void Clear() override {
        m_messages.clear();
        OnMessagesCleared.Raise();
    }

private:
    std::vector<std::shared_ptr<MessageType>> m_messages;
};

} // namespace Orvane::Social
