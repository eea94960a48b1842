/*
 * Turns the notifications of one chat topic into typed messages and publishes what the player
 * writes. Incoming data goes from ParseInitialInfo or AddNotificationMessage to the factory's
 * ParseMessage, which picks a parser by type and gives a list that may be empty; the room then
 * stores the results in its message list. Outgoing messages are stamped with the sender,
 * serialized, listed and published, in that order. The factory reads its filter, localization and
 * rank rules while it makes a message, so setting them later does not change messages already
 * made.
 */
#pragma once

#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/device/locale/Localization.h"
#include "framework/social/alliances/AllianceData.h"
#include "framework/social/chat/ChatManager.h"

#include <span>

namespace Orvane::Social {

/// Makes the messages of a room from its notifications, and writes the player's own.
template <class MessageType>
class FactoryChatMessages {
public:
    using Message = std::shared_ptr<MessageType>;
    using Messages = std::vector<Message>;

    /// Reads the notifications that the room does not know, when set.
    std::function<Messages(const Attributes::AttrDic&)> ParseUnknownNotifications;
    // Runs on a player's message with its message_info, and on a join request with the whole
    // notification. A hook that serves both must look at the message's Type to tell the two shapes
    // apart.
    std::function<void(MessageType&, const Attributes::AttrDic&)> ParseExtraInfo;
    // Counterpart of ParseExtraInfo for the messages this player sends.
    std::function<void(const MessageType&, Attributes::AttrDic&)> SerializeExtraInfo;
    /// Without one, rank changes make no notice.
    std::shared_ptr<IRankManager> RankManager;
    // When null, texts fall back to their bare keys.
    std::shared_ptr<Locale::Localization> Localization;
    // Tested in Create, so a type added here stops new messages and leaves those already listed
    // alone.
    std::set<int> FilteredMessageTypes;

    /// Null for a filtered type.
    [[nodiscard]] Message Create(int type, std::string text) const {
        if (FilteredMessageTypes.contains(type)) {
            return nullptr;
        }
        auto message = std::make_shared<MessageType>();
        message->Type = type;
        message->Text = std::move(text);
        return message;
    }

    [[nodiscard]] Message CreateLocalized(int type, const std::string& tid) const {
        return Create(type, Translate(tid));
    }

    // Passes on the null of a filtered type, so callers must test the result as they do with
    // Create.
    [[nodiscard]] Message CreateWarning(int type, std::string text) const {
        auto message = Create(type, std::move(text));
        if (message) {
            message->IsWarning = true;
        }
        return message;
    }

    [[nodiscard]] Message CreateLocalizedWarning(int type, const std::string& tid) const {
        return CreateWarning(type, Translate(tid));
    }

    // Writes the message_info that ParsePlayerMessage reads back. The nine keys required there are
    // all set here, so a key renamed on one side alone makes the parser drop the message.
    [[nodiscard]] Attributes::AttrDic SerializeMessage(const MessageType& message) const {
        Attributes::AttrDic dic;
        // The hook fills the dictionary before the standard fields are set, so it must not count
        // on finding them there.
        if (SerializeExtraInfo) {
            SerializeExtraInfo(message, dic);
        }
        // A message without sender data is written with default values, which keeps the sender
        // keys present for the parser's check.
        const Social::MessageData sender = message.MessageData.value_or(Social::MessageData());
        dic.Set("id", message.Uuid);
        dic.Set("uid", sender.PlayerId);
        dic.Set("uname", sender.PlayerName);
        dic.Set("ts", Attributes::AttrLong(message.Timestamp));
        dic.Set("msg", message.Text);
        dic.Set("lvl", sender.PlayerLevel);
        dic.Set("ally_name", sender.AllianceName);
        dic.Set("ally_id", sender.AllianceId);
        dic.Set("ally_avatar", sender.AllianceAvatarId);
        dic.Set("ally_role", sender.RankInAlliance);
        return dic;
    }

    // Gives an empty list when there is nothing to show: a filtered type, a missing required key,
    // or one of the silent types below. The hook for unknown types may give several messages,
    // hence a list.
    [[nodiscard]] Messages ParseMessage(int type, const Attributes::AttrDic& data) const {
        namespace Types = Connection::NotificationType;
        switch (type) {
        case Types::TextMessage: return Some(ParsePlayerMessage(data));
        case Types::BroadcastAllianceJoin:
            return Some(Notice(type, data, {"user_name"}, SocialFrameworkStrings::ChatPlayerJoinedKey,
                               {data["user_name"].ToValue<std::string>()}));
        case Types::BroadcastAllianceMemberAccept: return Some(ParseAcceptance(data));
        case Types::BroadcastAllianceMemberLeave:
            return Some(Notice(type, data, {"user_name"}, SocialFrameworkStrings::ChatPlayerLeftKey,
                               {data["user_name"].ToValue<std::string>()}));
        case Types::BroadcastAllianceMemberKickoff:
            // Only the kicked player's name is required; a notification without admin_user_name
            // still passes the check.
            return Some(Notice(
                type, data, {"kicked_user_name"}, SocialFrameworkStrings::ChatPlayerKickedKey,
                {data["kicked_user_name"].ToValue<std::string>(), data["admin_user_name"].ToValue<std::string>()}));
        case Types::BroadcastAllianceMemberPromote: return Some(ParseRankChange(data));
        case Types::NotificationAllianceJoinRequest: return Some(ParseJoinRequest(data));
        // Known types that show no message. They are listed so that they do not fall through to
        // ParseUnknownNotifications in the default case.
        case Types::NotificationAllianceMemberAccept:
        case Types::NotificationAllianceMemberKickoff:
        case Types::NotificationAllianceMemberPromote:
        case Types::BroadcastAllianceEdit:
        case Types::NotificationAlliancePlayerAutoPromote:
        case Types::NotificationAlliancePlayerAutoDemote:
        case Types::NotificationUserChatBan:
        case Types::BroadcastAllianceOnlineMember: return {};
        default: return ParseUnknownNotifications ? ParseUnknownNotifications(data) : Messages();
        }
    }

    /// Every key is there, and not null; an empty text counts.
    [[nodiscard]] static bool Validate(const Attributes::AttrDic& dic, std::initializer_list<std::string_view> keys) {
        return std::ranges::all_of(keys, [&](std::string_view key) {
            const auto value = dic.TryGet(key);
            return value && !value->IsEmptyValue();
        });
    }

private:
    // Null means "no message" in the parsers and becomes an empty list here, so the callers of
    // ParseMessage get no null from them.
    [[nodiscard]] static Messages Some(Message message) { return message ? Messages{std::move(message)} : Messages(); }

    [[nodiscard]] std::string Translate(const std::string& tid) const {
        return Localization ? Localization->Get(tid) : tid;
    }

    // Reads the nested message_info, not the top level of the notification. "id" is not among the
    // required keys, so a message that lacks it is still accepted.
    [[nodiscard]] Message ParsePlayerMessage(const Attributes::AttrDic& data) const {
        const Attributes::AttrDic info = data["message_info"].AsDic();
        if (!data["message_info"].IsDic() ||
            !Validate(info, {"uid", "uname", "ts", "msg", "lvl", "ally_name", "ally_id", "ally_avatar", "ally_role"})) {
            return nullptr;
        }
        auto message = Create(Connection::NotificationType::TextMessage, info["msg"].ToValue<std::string>());
        if (!message) {
            return nullptr;
        }
        message->Uuid = info["id"].ToValue<std::string>();
        message->MessageData = Social::MessageData{.PlayerId = info["uid"].ToValue<std::string>(),
                                                   .PlayerName = info["uname"].ToValue<std::string>(),
                                                   .AllianceName = info["ally_name"].ToValue<std::string>(),
                                                   .AllianceId = info["ally_id"].ToValue<std::string>(),
                                                   .RankInAlliance = info["ally_role"].ToInt(),
                                                   .PlayerLevel = info["lvl"].ToInt(),
                                                   .AllianceAvatarId = info["ally_avatar"].ToInt()};
        message->Timestamp = info["ts"].ToLong();
        // The standard fields are filled by now, so the hook may read or replace them.
        if (ParseExtraInfo) {
            ParseExtraInfo(*message, info);
        }
        return message;
    }

    // Common path of the alliance notices: check the keys, word the text, make a warning and stamp
    // it with the notification's ts. Null comes back for a missing key or a filtered type. No
    // caller lists ts among its required keys, so its absence does not stop a notice.
    [[nodiscard]] Message Notice(int type, const Attributes::AttrDic& data,
                                 std::initializer_list<std::string_view> required, const std::string& tid,
                                 std::vector<std::string> arguments) const {
        if (!Validate(data, required)) {
            return nullptr;
        }
        std::vector<Support::FormatArgument> parameters(arguments.begin(), arguments.end());
        auto message = CreateWarning(type, Format(tid, parameters));
        if (message) {
            message->Timestamp = data["ts"].ToLong();
        }
        return message;
    }

    // Without a localization the parameters are dropped: a join notice then reads as its key
    // alone, without the player's name.
    [[nodiscard]] std::string Format(const std::string& tid,
                                     std::span<const Support::FormatArgument> parameters) const {
        if (Localization) {
            return Localization->GetWithParams(tid, parameters);
        }
        return tid;
    }

    [[nodiscard]] Message ParseAcceptance(const Attributes::AttrDic& data) const {
        auto message =
            Notice(Connection::NotificationType::BroadcastAllianceMemberAccept, data,
                   {"user_name", "accepted_user_name", "user_id"}, SocialFrameworkStrings::ChatPlayerAcceptedKey,
                   {data["user_name"].ToValue<std::string>(), data["accepted_user_name"].ToValue<std::string>()});
        if (message) {
            // Keeps the user_id beside the text; it was among the required keys, so it is present
            // here.
            message->RequestJoinData = Social::RequestJoinData{data["user_id"].ToValue<std::string>()};
        }
        return message;
    }

    // The key of the text depends on both ranks, and the two rank names are translated on their
    // own before they go into it. An empty key from the rank rules means that this change gets no
    // notice.
    [[nodiscard]] Message ParseRankChange(const Attributes::AttrDic& data) const {
        if (!RankManager || !Validate(data, {"user_name", "old_role", "new_role"})) {
            return nullptr;
        }
        const int oldRank = data["old_role"].ToInt();
        const int newRank = data["new_role"].ToInt();
        // A rank that the rules do not know names nothing: the notice is dropped rather than failing the whole
        // history or notification it came with.
        if (!RankManager->Exists(oldRank) || !RankManager->Exists(newRank)) {
            return nullptr;
        }
        const std::string tid = RankManager->GetRankChangeMessageTid(oldRank, newRank);
        if (tid.empty()) {
            return nullptr;
        }
        const std::string name = data["user_name"].ToValue<std::string>();
        // The required list is empty because the keys were checked above, before the ranks were
        // looked up.
        auto message = Notice(
            Connection::NotificationType::BroadcastAllianceMemberPromote, data, {}, tid,
            {name, Translate(RankManager->GetRankNameTid(oldRank)), Translate(RankManager->GetRankNameTid(newRank))});
        if (message) {
            message->MemberPromotionData = Social::MemberPromotionData{name, oldRank, newRank};
        }
        return message;
    }

    // Checks no key at all, so a request without a user_id is not dropped. The text takes no
    // parameters.
    [[nodiscard]] Message ParseJoinRequest(const Attributes::AttrDic& data) const {
        auto message = Notice(Connection::NotificationType::NotificationAllianceJoinRequest, data, {},
                              SocialFrameworkStrings::ChatJoinRequestKey, {});
        if (message) {
            message->RequestJoinData = Social::RequestJoinData{data["user_id"].ToValue<std::string>()};
            if (ParseExtraInfo) {
                ParseExtraInfo(*message, data);
            }
        }
        return message;
    }
};

/// One topic of the chat: its history and connected members, the notices about the alliance worded in the player's
/// language, and the player's own messages, which it publishes.
template <class MessageType>
class ChatRoom : public IChatRoom {
public:
    Support::Event<int> OnMembersCountChanged;
    Support::Event<const std::string&> OnMemberConnected;
    Support::Event<const std::string&> OnMemberDisconnected;

    /// The topic on which messages are published, and its display name.
    std::string Id, Name;

    explicit ChatRoom(std::string type) : m_type(std::move(type)) {}

    IMessageList& Messages() override { return m_messages; }
    [[nodiscard]] ChatMessageList<MessageType>& CustomMessages() { return m_messages; }
    [[nodiscard]] FactoryChatMessages<MessageType>& Factory() { return m_factory; }
    std::set<int>& FilteredMessageTypes() override { return m_factory.FilteredMessageTypes; }
    const std::string& Type() const override { return m_type; }
    // Follows SetMemberCount, which may be called from outside with a number of its own, so it can
    // differ from the size of Members() until CheckMembers next runs.
    int MemberCount() const override { return m_memberCount; }
    /// Tells the listeners even when it does not change.
    void SetMemberCount(int count) {
        m_memberCount = count;
        OnMembersCountChanged.Raise(count);
    }
    const std::vector<std::string>& Members() const override { return m_members; }
    // False as long as no chat manager is set.
    bool Subscribed() const override { return m_chatManager && m_chatManager->IsSubscribedToChat(*this); }
    void SetChatManager(ChatManager* chatManager) override { m_chatManager = chatManager; }
    void SetLocalization(std::shared_ptr<Locale::Localization> localization) override {
        m_factory.Localization = std::move(localization);
    }
    void SetRankManager(std::shared_ptr<IRankManager> ranks) { m_factory.RankManager = std::move(ranks); }

    // Without a "history" key the messages stay as they are, while an empty history replaces them
    // with the closing warning alone. The members come last, so listeners told of them already see
    // the new Id and Name.
    void ParseInitialInfo(const Attributes::AttrDic& topic) override {
        if (topic.ContainsKey("history")) {
            SetHistory(topic["history"].AsList());
        }
        Id = topic["id"].ToValue<std::string>();
        Name = topic["name"].ToValue<std::string>();
        CheckMembers(topic["topic_members"].AsList());
    }

    void AddNotificationMessage(int type, const Attributes::AttrDic& data) override {
        // This type only updates the members: ParseMessage gives no message for it, so the loop
        // below has nothing to add.
        if (type == Connection::NotificationType::BroadcastAllianceOnlineMember) {
            CheckMembers(data["topic_members"].AsList());
        }
        for (auto& message : m_factory.ParseMessage(type, data)) {
            m_messages.AddCustom(std::move(message));
        }
    }

    // The message must not be null, and the chat manager must be set before the first call.
    void SendMessage(std::shared_ptr<MessageType> message) {
        // Must come before the serialization, which reads the Uuid, sender and time filled in
        // here.
        PrepareToSend(*message);
        Attributes::AttrDic kwargs{{"type", Connection::NotificationType::TextMessage},
                                   {"message_info", m_factory.SerializeMessage(*message)}};
        // The message is listed before the server answers, with IsSending still set. The pointer
        // is copied rather than moved because the Uuid is read from it below.
        const int index = m_messages.AddCustom(message);
        // Passing a callback is what makes this an acknowledged publish. The request is only
        // queued here and goes out once the connection has joined.
        m_chatManager->Connection().Publish(
            Id, std::nullopt, kwargs,
            Support::Weakly(this, [this, index, uuid = message->Uuid](const Base::Error&, const auto&) {
                // By now the index may belong to another message, for instance after SetHistory
                // has replaced the list. The Uuid check then leaves that message's flag alone.
                m_messages.EditCustom(index, [&](MessageType& sent) {
                    if (sent.Uuid == uuid) {
                        sent.IsSending = false;
                    }
                });
            }));
    }

    // Sends nothing while TextMessage is filtered, since Create then gives null.
    void SendDebugMessage(const std::string& text) override {
        if (auto message = m_factory.Create(Connection::NotificationType::TextMessage, text)) {
            SendMessage(std::move(message));
        }
    }

private:
    // Replaces the list in one step and keeps the order of the entries. Each entry carries its
    // type inside itself and is parsed just as a live notification is; one that gives no message
    // is skipped.
    void SetHistory(const Attributes::AttrList& history) {
        std::vector<std::shared_ptr<MessageType>> messages;
        for (const Attributes::Attr& entry : history) {
            for (auto& message : m_factory.ParseMessage(entry["type"].ToInt(), entry.AsDic())) {
                messages.push_back(std::move(message));
            }
        }
        // The warning follows the history, so it stands last in the list; with ChatWarning
        // filtered there is none.
        if (auto warning = m_factory.CreateLocalizedWarning(Connection::NotificationType::ChatWarning,
                                                            SocialFrameworkStrings::ChatWarningKey)) {
            messages.push_back(std::move(warning));
        }
        m_messages.SetCustomHistory(std::move(messages));
    }

    // Compares the new ids with the old and tells the listeners the difference. With m_members {a,
    // b} and ids {b, c}, c is reported as connected, then a as disconnected, and the count becomes
    // 2. A new id that occurs twice is reported twice and counted twice.
    void CheckMembers(const Attributes::AttrList& ids) {
        std::vector<std::string> members;
        for (const Attributes::Attr& id : ids) {
            members.push_back(id.ToValue<std::string>());
        }
        // Both loops run before m_members is replaced, so a listener that calls Members() still
        // gets the old list.
        for (const std::string& id : members) {
            if (std::ranges::find(m_members, id) == m_members.end()) {
                OnMemberConnected.Raise(id);
            }
        }
        // Walks a copy, so a listener that causes m_members to change does not invalidate this
        // loop.
        for (const std::string& id : std::vector(m_members)) {
            if (std::ranges::find(members, id) == members.end()) {
                OnMemberDisconnected.Raise(id);
            }
        }
        m_members = std::move(members);
        // Raised last, and even when nobody came or went; Members() already gives the new list to
        // these listeners.
        SetMemberCount(static_cast<int>(m_members.size()));
    }

    // Overwrites any Uuid, sender and time the message had. What cannot be found keeps its
    // default, so a player without an alliance still sends the alliance fields, with default
    // values.
    void PrepareToSend(MessageType& message) const {
        message.Uuid = Utils::RandomUtils::GetUuid();
        Social::MessageData sender;
        if (const auto player = m_chatManager->Connection().PlayerData()) {
            sender.PlayerId = player->Id();
            sender.PlayerName = player->Name();
            sender.PlayerLevel = player->Level();
        }
        const auto local = m_chatManager->SocialManager().LocalPlayer();
        // No local player is treated like a player without an alliance.
        if (const auto alliance = local ? local->GetComponent<AlliancePlayerBasic>() : nullptr) {
            sender.AllianceName = alliance->Name;
            sender.AllianceId = alliance->Id;
            sender.AllianceAvatarId = alliance->Avatar;
            sender.RankInAlliance = alliance->Rank;
        }
        message.MessageData = sender;
        message.Timestamp = Utils::TimeUtils::Timestamp();
        message.IsSending = true;
    }

    std::string m_type;
    FactoryChatMessages<MessageType> m_factory;
    ChatMessageList<MessageType> m_messages;
    // SendMessage and PrepareToSend need it set; Subscribed copes without it.
    Support::Ref<ChatManager> m_chatManager;
    int m_memberCount = 0;
    std::vector<std::string> m_members;
};

} // namespace Orvane::Social
