#pragma once

#include "framework/social/connection/IConnectionManager.h"
#include "framework/social/mailbox/Message.h"
#include "framework/social/players/SocialManager.h"

namespace Orvane::Social {

class AlliancesManager;

/// The player's mailbox on the social server: the messages that users, alliances and the system sent to it.
class MessagingSystemManager : public virtual Support::IDisposable {
public:
    /// Gets the error and the reply's keyword arguments.
    using FinishCallback = std::function<void(const Base::Error&, const Attributes::AttrDic&)>;
    using Request = std::shared_ptr<WAMP::CallRequest>;

    using OnNewMessage = Support::Event<const std::shared_ptr<Message>&>;

    Support::Event<> OnHistoricReceived;
    OnNewMessage OnNewMessageEvent;

    explicit MessagingSystemManager(std::shared_ptr<Connection::IConnectionManager> connection);
    ~MessagingSystemManager() override;

    /// Lets the mailbox read messages from users.
    void SetSocialManager(std::shared_ptr<ISocialManager> socialManager);
    /// Lets the mailbox read messages from alliances.
    void SetAlliancesManager(std::shared_ptr<AlliancesManager> alliancesManager);
    /// Throws for an identifier that is registered already.
    void AddOriginFactory(const std::string& identifier, std::unique_ptr<IMessageOriginFactory> factory);
    void AddPayloadFactory(const std::string& identifier, std::unique_ptr<IMessagePayloadFactory> factory);

    [[nodiscard]] bool IsReady() const { return m_isReady; }
    [[nodiscard]] const std::vector<std::shared_ptr<Message>>& GetMessages() const { return m_messages; }
    [[nodiscard]] std::shared_ptr<Message> GetMessageFromID(std::string_view id) const;

    Request SendMessage(const std::string& destinationType, const Attributes::AttrDic& destinationData,
                        const IMessagePayload& payload, FinishCallback callback);
    /// Without a callback, the message stays in the list until the next join.
    Request DeleteMessage(std::shared_ptr<Message> msg, FinishCallback callback);
    /// Without a callback, the message keeps its properties until the next join.
    Request AddMessageProperties(const std::vector<std::string>& properties, std::shared_ptr<Message> msg,
                                 FinishCallback callback);
    Request RemoveMessageProperties(const std::vector<std::string>& properties, std::shared_ptr<Message> msg,
                                    FinishCallback callback);
    Request AddMessageProperty(const std::string& property, std::shared_ptr<Message> msg, FinishCallback callback) {
        return AddMessageProperties({property}, std::move(msg), std::move(callback));
    }
    Request RemoveMessageProperty(const std::string& property, std::shared_ptr<Message> msg, FinishCallback callback) {
        return RemoveMessageProperties({property}, std::move(msg), std::move(callback));
    }
    [[nodiscard]] static Attributes::AttrList SerializeMessageProperties(const Message& message);

    /// Null for an origin or a payload that no factory reads.
    [[nodiscard]] std::shared_ptr<Message> ParseMessage(const Attributes::AttrDic& data) const;

    void Dispose() override;

private:
    using Change = std::function<void()>;

    void OnProcessServices(const Attributes::AttrDic& services);
    void OnNotificationReceived(int type, const std::string& topic, const Attributes::AttrDic& data);
    Request Send(const std::string& procedure, const Attributes::AttrDic& kwargs, Change change,
                 FinishCallback callback);

    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::shared_ptr<ISocialManager> m_socialManager;
    std::shared_ptr<AlliancesManager> m_alliancesManager;
    std::vector<std::shared_ptr<Message>> m_messages;
    Support::OrderedMap<std::string, std::unique_ptr<IMessageOriginFactory>> m_origins;
    Support::OrderedMap<std::string, std::unique_ptr<IMessagePayloadFactory>> m_payloads;
    bool m_isReady = false;
    bool m_listening = false;
};

} // namespace Orvane::Social
