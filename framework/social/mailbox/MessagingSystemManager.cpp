#include "framework/social/mailbox/MessagingSystemManager.h"

#include "framework/social/alliances/AlliancesManager.h"

namespace Orvane::Social {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;

MessagingSystemManager::MessagingSystemManager(std::shared_ptr<Connection::IConnectionManager> connection)
    : m_connection(std::move(connection)) {
    m_connection->OnNotificationReceived.Add(this, &MessagingSystemManager::OnNotificationReceived);
    m_connection->OnProcessServices.Add(this, &MessagingSystemManager::OnProcessServices);
    m_listening = true;
    AddOriginFactory("system", std::make_unique<MessageOriginSystemFactory>());
    AddPayloadFactory("plain_text", std::make_unique<MessagePayloadPlainTextFactory>());
}

MessagingSystemManager::~MessagingSystemManager() {
    Dispose();
}

void MessagingSystemManager::Dispose() {
    m_isReady = false;
    if (std::exchange(m_listening, false)) {
        m_connection->OnNotificationReceived.Remove(this, &MessagingSystemManager::OnNotificationReceived);
        m_connection->OnProcessServices.Remove(this, &MessagingSystemManager::OnProcessServices);
    }
}

void MessagingSystemManager::SetSocialManager(std::shared_ptr<ISocialManager> socialManager) {
    m_socialManager = std::move(socialManager);
    AddOriginFactory("user", std::make_unique<MessageOriginUserFactory>(m_socialManager->PlayerFactory()));
}

void MessagingSystemManager::SetAlliancesManager(std::shared_ptr<AlliancesManager> alliancesManager) {
    m_alliancesManager = std::move(alliancesManager);
    AddOriginFactory("alliance", std::make_unique<MessageOriginAllianceFactory>(m_alliancesManager->Factory()));
}

void MessagingSystemManager::AddOriginFactory(const std::string& identifier,
                                              std::unique_ptr<IMessageOriginFactory> factory) {
    if (!m_origins.TryAdd(identifier, std::move(factory))) {
        throw Support::ArgumentException("An origin factory is already registered for " + identifier);
    }
}

void MessagingSystemManager::AddPayloadFactory(const std::string& identifier,
                                               std::unique_ptr<IMessagePayloadFactory> factory) {
    if (!m_payloads.TryAdd(identifier, std::move(factory))) {
        throw Support::ArgumentException("A payload factory is already registered for " + identifier);
    }
}

std::shared_ptr<Message> MessagingSystemManager::GetMessageFromID(std::string_view id) const {
    const auto message = std::ranges::find(m_messages, id, &Message::Id);
    return message != m_messages.end() ? *message : nullptr;
}

std::shared_ptr<Message> MessagingSystemManager::ParseMessage(const AttrDic& data) const {
    const auto* origin = m_origins.Find(data["origin_type"].ToValue<std::string>());
    const auto* payload = m_payloads.Find(data["payload_type"].ToValue<std::string>());
    if (origin == nullptr || payload == nullptr) {
        return nullptr;
    }
    auto message = std::make_shared<Message>(data["id"].ToValue<std::string>(), data["timestamp"].ToInt(),
                                             (*origin)->CreateOrigin(data["origin_data"].AsDic()),
                                             (*payload)->CreatePayload(data["payload_data"].AsDic()));
    for (const Attr& property : data["properties"].AsList()) {
        message->AddProperty(property.ToValue<std::string>());
    }
    return message;
}

void MessagingSystemManager::OnProcessServices(const AttrDic& services) {
    m_messages.clear();
    for (const Attr& entry : services["message_system"]["msgs"].AsList()) {
        if (auto message = ParseMessage(entry.AsDic())) {
            m_messages.push_back(std::move(message));
        }
    }
    m_isReady = true;
    OnHistoricReceived.Raise();
}

void MessagingSystemManager::OnNotificationReceived(int type, const std::string&, const AttrDic& data) {
    if (type != Connection::NotificationType::MessagingSystemNewMessage) {
        return;
    }
    if (auto message = ParseMessage(data["msg"].AsDic())) {
        m_messages.push_back(message);
        OnNewMessageEvent.Raise(message);
    }
}

MessagingSystemManager::Request MessagingSystemManager::SendMessage(const std::string& destinationType,
                                                                    const AttrDic& destinationData,
                                                                    const IMessagePayload& payload,
                                                                    FinishCallback callback) {
    return Send("messaging_system.send",
                AttrDic{{"destination_type", destinationType},
                        {"destination_data", destinationData},
                        {"payload_type", payload.Identifier()},
                        {"payload_data", payload.Serialize()}},
                nullptr, std::move(callback));
}

MessagingSystemManager::Request MessagingSystemManager::DeleteMessage(std::shared_ptr<Message> msg,
                                                                      FinishCallback callback) {
    return Send(
        "messaging_system.delete", AttrDic{{"msg_id", msg->Id()}}, [this, msg] { std::erase(m_messages, msg); },
        std::move(callback));
}

MessagingSystemManager::Request MessagingSystemManager::AddMessageProperties(const std::vector<std::string>& properties,
                                                                             std::shared_ptr<Message> msg,
                                                                             FinishCallback callback) {
    return Send(
        "messaging_system.add_properties",
        AttrDic{{"msg_id", msg->Id()}, {"properties", AttrList(std::span(properties))}},
        [msg, properties] {
            for (const std::string& property : properties) {
                msg->AddProperty(property);
            }
        },
        std::move(callback));
}

MessagingSystemManager::Request
MessagingSystemManager::RemoveMessageProperties(const std::vector<std::string>& properties,
                                                std::shared_ptr<Message> msg, FinishCallback callback) {
    return Send(
        "messaging_system.remove_properties",
        AttrDic{{"msg_id", msg->Id()}, {"properties", AttrList(std::span(properties))}},
        [msg, properties] {
            for (const std::string& property : properties) {
                msg->RemoveProperty(property);
            }
        },
        std::move(callback));
}

AttrList MessagingSystemManager::SerializeMessageProperties(const Message& message) {
    AttrList properties;
    for (const std::string& property : message.GetProperties()) {
        properties.Add(property);
    }
    return properties;
}

MessagingSystemManager::Request MessagingSystemManager::Send(const std::string& procedure, const AttrDic& kwargs,
                                                             Change change, FinishCallback callback) {
    if (!callback) {
        return m_connection->Call(procedure, AttrList{}, kwargs, nullptr);
    }
    return m_connection->Call(
        procedure, AttrList{}, kwargs,
        Support::Weakly(this, [change = std::move(change), callback = std::move(callback)](
                                  const Base::Error& error, const auto&, const WAMP::OptionalDic& reply) {
            if (!error.HasError() && change) {
                change();
            }
            callback(error, reply.value_or(AttrDic()));
        }));
}

} // namespace Orvane::Social
