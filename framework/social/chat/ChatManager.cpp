/*
 * Ties the registered chat rooms to the events of the connection. Rooms have to be registered
 * before the service data arrives, because a topic without a room is skipped and not kept for
 * later. The service data fills in subscriptions, the end of the ban and earlier reports, while
 * notifications go to the room whose type equals their topic, subscribed or not. A closed
 * connection drops subscriptions and reports but keeps the rooms, so the next service data can
 * subscribe them again.
 */
#include "framework/social/chat/ChatManager.h"

#include "framework/core/utils/TimeUtils.h"
#include "framework/social/players/SocialCalls.h"
#include "support/Format.h"

namespace Orvane::Social {

using Attributes::Attr;
using Attributes::AttrDic;

// The message must have its MessageData set: value() throws std::bad_optional_access for one
// without an author.
ChatReport::ChatReport(const IChatMessage& message, AttrDic extraData)
    : ReportedUid(message.MessageData.value().PlayerId), Ts(Utils::TimeUtils::Timestamp()), MessageId(message.Uuid),
      MessageText(message.Text), ExtraData(std::move(extraData)) {}

// Reads the layout that Serialize writes, with the id and text nested under "message", so a
// changed key has to change in both.
ChatReport ChatReport::Parse(const AttrDic& dic) {
    ChatReport report;
    report.ReportedUid = dic["reported_id"].ToValue<std::string>();
    report.Ts = dic["ts"].ToLong();
    report.ExtraData = dic["extra_data"].AsDic();
    report.MessageId = dic["message"]["id"].ToValue<std::string>();
    report.MessageText = dic["message"]["text"].ToValue<std::string>();
    return report;
}

AttrDic ChatReport::Serialize() const {
    return AttrDic{{"reported_id", ReportedUid},
                   {"ts", Attributes::AttrLong(Ts)},
                   {"extra_data", ExtraData},
                   {"message", AttrDic{{"id", MessageId}, {"text", MessageText}}}};
}

std::string ChatReport::ToString() const {
    return Support::Format("[ChatReport: ReportedUid={0}, Ts={1}, MessageId={2}, MessageText={3}, ExtraData={4}]",
                           ReportedUid, Ts, MessageId, MessageText, ExtraData.ToString());
}

ChatManager::ChatManager(std::shared_ptr<Connection::IConnectionManager> connection,
                         std::shared_ptr<ISocialManager> socialManager)
    : m_connection(std::move(connection)), m_socialManager(std::move(socialManager)) {
    m_connection->OnClosed.Add(this, &ChatManager::ClearAllSubscriptions);
    m_connection->OnNotificationReceived.Add(this, &ChatManager::ProcessNotificationMessage);
    m_connection->OnProcessServices.Add(this, &ChatManager::ProcessChatServices);
}

ChatManager::~ChatManager() {
    Dispose();
}

// Also run by the destructor, so it runs a second time after an explicit call. It removes the same
// three handlers that the constructor added, since they are bound to this object.
void ChatManager::Dispose() {
    UnregisterAll();
    if (m_connection) {
        m_connection->OnClosed.Remove(this, &ChatManager::ClearAllSubscriptions);
        m_connection->OnNotificationReceived.Remove(this, &ChatManager::ProcessNotificationMessage);
        m_connection->OnProcessServices.Remove(this, &ChatManager::ProcessChatServices);
    }
}

// A type that is already taken throws and ends the loop; the rooms before it stay registered.
void ChatManager::Register(const std::vector<std::shared_ptr<IChatRoom>>& rooms) {
    for (const auto& room : rooms) {
        Register(room);
    }
}

void ChatManager::Register(std::shared_ptr<IChatRoom> room) {
    if (m_rooms.Contains(room->Type())) {
        throw Support::InvalidOperationException("A Chat Room is already registered for the topic type " +
                                                 room->Type());
    }
    if (room->Type() == AllianceRoomType) {
        m_allianceRoom = room;
    }
    m_rooms.Set(room->Type(), Room{std::move(room), std::nullopt});
}

void ChatManager::Unregister(const std::string& type) {
    if (const Room* room = m_rooms.Find(type)) {
        // Compared before Remove, because the pointer refers to the entry inside the map.
        if (room->room == m_allianceRoom) {
            m_allianceRoom = nullptr;
        }
        m_rooms.Remove(type);
    }
}

void ChatManager::UnregisterAll() {
    ClearAllSubscriptions();
    m_allianceRoom = nullptr;
    m_rooms.Clear();
}

std::vector<std::shared_ptr<IChatRoom>> ChatManager::GetRooms() const {
    std::vector<std::shared_ptr<IChatRoom>> rooms;
    for (const auto& [type, room] : m_rooms) {
        rooms.push_back(room.room);
    }
    return rooms;
}

ChatManager::Room* ChatManager::Find(const IChatRoom& room) {
    Room* entry = m_rooms.Find(room.Type());
    // Matches the object and not just its type, so a different room of the same type can neither
    // see nor delete the registered room's subscription.
    return entry != nullptr && entry->room.get() == &room ? entry : nullptr;
}

bool ChatManager::IsSubscribedToChat(const IChatRoom& room) const {
    const Room* entry = const_cast<ChatManager*>(this)->Find(room);
    return entry != nullptr && entry->subscription.has_value();
}

void ChatManager::DeleteSubscription(const IChatRoom& room) {
    if (Room* entry = Find(room)) {
        entry->subscription.reset();
    }
}

void ChatManager::ClearAllSubscriptions() {
    for (auto& [type, room] : m_rooms) {
        room.subscription.reset();
    }
    // ProcessChatServices appends to this list, so reports kept across a reconnection would appear
    // twice once the server sent them again.
    m_reports.clear();
}

void ChatManager::ProcessChatServices(const AttrDic& services) {
    const AttrDic chat = services["chat"].AsDic();
    for (const Attr& topic : chat["topics"].AsList()) {
        ProcessChatTopic(topic.AsDic());
    }
    // Service data without the key resets an earlier ban to 0.
    ChatBanEndTimestamp = chat.ContainsKey("banEndTimestamp") ? chat["banEndTimestamp"].ToLong() : 0;
    if (chat.ContainsKey("reports")) {
        for (const Attr& report : chat["reports"].AsList()) {
            m_reports.push_back(ChatReport::Parse(report.AsDic()));
        }
    }
}

void ChatManager::ProcessChatTopic(const AttrDic& topic) {
    const std::string type = topic["type"].ToValue<std::string>();
    Room* entry = m_rooms.Find(type);
    if (entry == nullptr) {
        return;
    }
    // A topic announced again, without the connection closing in between, replaces the subscription.
    const WAMP::Subscription subscription{topic["subscription_id"].ToLong(), topic["id"].ToValue<std::string>()};
    entry->subscription = subscription;
    // Holds the room through the calls below, even if one of them leads to its removal from the
    // map; the entry is not used after this.
    const auto room = entry->room;
    m_connection->AutosubscribeToTopic(type, subscription);
    room->ParseInitialInfo(topic);
}

void ChatManager::ProcessNotificationMessage(int type, const std::string& topic, const AttrDic& data) {
    // A ban does not end the method: the same notification still goes to the room of its topic, if
    // there is one.
    if (type == Connection::NotificationType::NotificationUserChatBan) {
        ChatBanEndTimestamp = data["ban_end_time"].ToLong();
        OnChatBanReceived.Raise(ChatBanEndTimestamp);
    }
    if (const Room* entry = m_rooms.Find(topic)) {
        const auto room = entry->room;
        room->AddNotificationMessage(type, data);
    }
}

void ChatManager::ReportChatMessage(const IChatMessage& message, AttrDic extraData) {
    ChatReport report(message, std::move(extraData));
    AttrDic kwargs = report.Serialize();
    kwargs.Set("user_id", m_socialManager->LocalPlayer()->Uid());
    // Stored before the call, which has no callback, so the cooldown starts now whatever the
    // server answers.
    m_reports.push_back(std::move(report));
    m_connection->Call("chat.report.user", Attributes::AttrList{}, kwargs, nullptr);
}

bool ChatManager::CanReportUser(std::string_view userId) const {
    const std::int64_t now = Utils::TimeUtils::Timestamp();
    return std::ranges::none_of(m_reports, [&](const ChatReport& report) {
        // With the default cooldown, a report at 1000 blocks the user up to 87399 and no longer at
        // 87400. The saturated sum keeps a huge cooldown from overflowing into the past.
        return report.ReportedUid == userId && now < AddSaturated(report.Ts, ReportUserCooldown);
    });
}

} // namespace Orvane::Social
