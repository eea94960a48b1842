#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/social/chat/ChatMessages.h"

#include <set>

namespace Orvane::Locale {
class Localization;
}

namespace Orvane::Social {

class ChatManager;

/// One topic of the server's chat, as the chat manager sees it.
class IChatRoom : public virtual Support::Object {
public:
    [[nodiscard]] virtual IMessageList& Messages() = 0;
    /// The notification types that make no message.
    [[nodiscard]] virtual std::set<int>& FilteredMessageTypes() = 0;
    [[nodiscard]] virtual const std::string& Type() const = 0;
    [[nodiscard]] virtual int MemberCount() const = 0;
    /// The ids of the connected members.
    [[nodiscard]] virtual const std::vector<std::string>& Members() const = 0;
    [[nodiscard]] virtual bool Subscribed() const = 0;
    virtual void SetChatManager(ChatManager* chatManager) = 0;
    virtual void SetLocalization(std::shared_ptr<Locale::Localization> localization) = 0;
    /// Reads the topic's id, name, history and members, when the topic is subscribed.
    virtual void ParseInitialInfo(const Attributes::AttrDic& topic) = 0;
    virtual void AddNotificationMessage(int type, const Attributes::AttrDic& data) = 0;
    virtual void SendDebugMessage(const std::string& text) = 0;
};

} // namespace Orvane::Social
