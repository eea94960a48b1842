#pragma once

#include "framework/social/chat/IChatRoom.h"
#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/players/SocialManager.h"
#include "support/OrderedMap.h"

namespace Orvane::Social {

/// A chat message that this player reported.
struct ChatReport {
    ChatReport() = default;
    /// Stamped now.
    ChatReport(const IChatMessage& message, Attributes::AttrDic extraData);

    std::string ReportedUid;
    /// Seconds since the epoch.
    std::int64_t Ts = 0;
    std::string MessageId, MessageText;
    Attributes::AttrDic ExtraData;

    [[nodiscard]] static ChatReport Parse(const Attributes::AttrDic& dic);
    [[nodiscard]] Attributes::AttrDic Serialize() const;
    [[nodiscard]] std::string ToString() const;
};

/// Connects the chat rooms, one per topic type, to the real-time connection: subscribes the topics that the server
/// announces, routes their notifications, and keeps the player's chat ban and reports.
class ChatManager : public virtual Support::IDisposable {
public:
    static constexpr std::string_view AllianceRoomType = "alliance";

    /// Seconds before a user may be reported again.
    std::int64_t ReportUserCooldown = 86400;
    /// Seconds since the epoch; 0 when no ban runs.
    std::int64_t ChatBanEndTimestamp = 0;
    Support::Event<std::int64_t> OnChatBanReceived;

    ChatManager(std::shared_ptr<Connection::IConnectionManager> connection,
                std::shared_ptr<ISocialManager> socialManager);
    ~ChatManager() override;

    [[nodiscard]] Connection::IConnectionManager& Connection() const { return *m_connection; }
    [[nodiscard]] ISocialManager& SocialManager() const { return *m_socialManager; }
    [[nodiscard]] const std::shared_ptr<IChatRoom>& AllianceRoom() const { return m_allianceRoom; }
    [[nodiscard]] const std::vector<ChatReport>& Reports() const { return m_reports; }

    void Register(const std::vector<std::shared_ptr<IChatRoom>>& rooms);
    /// Throws when a room is registered for its type already.
    void Register(std::shared_ptr<IChatRoom> room);
    void Unregister(const std::string& type);
    void UnregisterAll();
    [[nodiscard]] std::vector<std::shared_ptr<IChatRoom>> GetRooms() const;
    [[nodiscard]] bool IsSubscribedToChat(const IChatRoom& room) const;
    [[nodiscard]] bool IsAllianceChat(const IChatRoom& room) const { return m_allianceRoom.get() == &room; }
    /// Tells the server nothing: events that still arrive on the topic reach the room.
    void DeleteSubscription(const IChatRoom& room);
    /// Forgets the reports too.
    void ClearAllSubscriptions();

    void ProcessChatServices(const Attributes::AttrDic& services);
    void ProcessNotificationMessage(int type, const std::string& topic, const Attributes::AttrDic& data);
    /// Callers ask `CanReportUser` first.
    void ReportChatMessage(const IChatMessage& message, Attributes::AttrDic extraData);
    [[nodiscard]] bool CanReportUser(std::string_view userId) const;

    void Dispose() override;

private:
    struct Room {
        std::shared_ptr<IChatRoom> room;
        std::optional<WAMP::Subscription> subscription;
    };

    void ProcessChatTopic(const Attributes::AttrDic& topic);
    [[nodiscard]] Room* Find(const IChatRoom& room);

    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::shared_ptr<ISocialManager> m_socialManager;
    Support::OrderedMap<std::string, Room> m_rooms;
    std::shared_ptr<IChatRoom> m_allianceRoom;
    std::vector<ChatReport> m_reports;
};

} // namespace Orvane::Social
