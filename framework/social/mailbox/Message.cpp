#include "framework/social/mailbox/Message.h"

#include "support/Format.h"

namespace Orvane::Social {

std::string MessageOriginUser::ToString() const {
    return Support::Format("[MessageOriginUser: Player={0}]", Player ? Player->ToString() : "");
}

std::string MessageOriginAlliance::ToString() const {
    return Support::Format("[MessageOriginAlliance: Alliance={0}]", Alliance ? Alliance->ToString() : "");
}

std::string MessagePayloadPlainText::ToString() const {
    return Support::Format("[MessagePayloadPlainText: Title={0}, Text={1}]", Title, Text);
}

std::shared_ptr<IMessageOrigin> MessageOriginUserFactory::CreateOrigin(const Attributes::AttrDic& data) const {
    const auto origin = std::make_shared<MessageOriginUser>();
    origin->Player = m_players.CreateSocialPlayer(data);
    return origin;
}

std::shared_ptr<IMessageOrigin> MessageOriginAllianceFactory::CreateOrigin(const Attributes::AttrDic& data) const {
    const auto origin = std::make_shared<MessageOriginAlliance>();
    origin->Alliance = m_alliances->CreateBasicData(data);
    return origin;
}

std::shared_ptr<IMessagePayload> MessagePayloadPlainTextFactory::CreatePayload(const Attributes::AttrDic& data) const {
    const auto payload = std::make_shared<MessagePayloadPlainText>();
    payload->Title = data["title"].ToValue<std::string>();
    payload->Text = data["text"].ToValue<std::string>();
    return payload;
}

std::string Message::ToString() const {
    std::string text =
        Support::Format("Ori: {0} - Payld: {1} - Prop: ", m_origin->Identifier(), m_payload->Identifier());
    for (const std::string& property : m_properties) {
        text += property + ", ";
    }
    return text;
}

} // namespace Orvane::Social
