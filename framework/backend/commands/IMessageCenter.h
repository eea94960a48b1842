#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Event.h"

#include <vector>

namespace Orvane::ServerMessaging {

/// Who a message comes from.
struct Origin {
    static constexpr std::string_view TypeKey = "type";
    static constexpr std::string_view IdKey = "id";
    static constexpr std::string_view NameKey = "name";
    static constexpr std::string_view IconKey = "icon";

    std::string type, id, name, icon;

    [[nodiscard]] static Origin FromAttr(const Attributes::Attr& data);
    /// Only the name and the icon: the backend knows who is sending.
    [[nodiscard]] Attributes::AttrDic ToAttr() const { return {{NameKey, name}, {IconKey, icon}}; }
};

/// A letter in the player's mailbox, or one to be sent.
struct Message {
    static constexpr std::string_view MessageIdKey = "id";
    static constexpr std::string_view MessageTypeKey = "type";
    static constexpr std::string_view MessageOriginKey = "origin";
    static constexpr std::string_view MessageParamsKey = "params";
    static constexpr std::string_view MessageDestinationKey = "destination";

    /// One to send, with a new id.
    Message(std::string type, const Attributes::AttrDic& params, ServerMessaging::Origin origin,
            std::string destination);
    /// One that was received.
    explicit Message(const Attributes::Attr& data);

    std::string Id;
    std::string Type;
    ServerMessaging::Origin Origin;
    Attributes::AttrDic Params;
    std::string Destination;

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    [[nodiscard]] std::string ToString() const;
};

/// The player's mailbox at the backend. A callback hears only of a failure, except that of a deletion.
class IMessageCenter : public virtual Support::IDisposable {
public:
    /// The held messages have changed.
    Support::Event<IMessageCenter&> UpdatedEvent;

    [[nodiscard]] virtual std::vector<Message> Messages() const = 0;
    virtual void UpdateMessages(Base::ErrorDelegate failed = {}) = 0;
    virtual void SendMessage(const Message& message, Base::ErrorDelegate failed = {}) = 0;
    virtual void ReadMessages(const std::vector<Message>& messages, Base::ErrorDelegate failed = {}) = 0;
    /// Deletes none unless all are held.
    virtual void DeleteMessages(const std::vector<Message>& messages, Base::ErrorDelegate finished = {}) = 0;

    void ReadMessage(const Message& message, Base::ErrorDelegate failed = {}) {
        ReadMessages({message}, std::move(failed));
    }
    void DeleteMessage(const Message& message, Base::ErrorDelegate finished = {}) {
        DeleteMessages({message}, std::move(finished));
    }
};

} // namespace Orvane::ServerMessaging
