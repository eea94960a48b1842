#pragma once

#include "framework/social/alliances/AllianceData.h"
#include "framework/social/players/SocialPlayer.h"

namespace Orvane::Social {

/// Who sent a message.
class IMessageOrigin {
public:
    virtual ~IMessageOrigin() = default;
    [[nodiscard]] virtual std::string Identifier() const = 0;
    [[nodiscard]] virtual std::string ToString() const { return "[" + Identifier() + "]"; }
};

/// What a message says.
class IMessagePayload {
public:
    virtual ~IMessagePayload() = default;
    [[nodiscard]] virtual std::string Identifier() const = 0;
    [[nodiscard]] virtual Attributes::AttrDic Serialize() const = 0;
    [[nodiscard]] virtual std::string ToString() const { return "[" + Identifier() + "]"; }
};

class IMessageOriginFactory {
public:
    virtual ~IMessageOriginFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<IMessageOrigin> CreateOrigin(const Attributes::AttrDic& data) const = 0;
};

class IMessagePayloadFactory {
public:
    virtual ~IMessagePayloadFactory() = default;
    [[nodiscard]] virtual std::shared_ptr<IMessagePayload> CreatePayload(const Attributes::AttrDic& data) const = 0;
};

struct MessageOriginSystem : IMessageOrigin {
    std::string Identifier() const override { return "system"; }
};

struct MessageOriginUser : IMessageOrigin {
    std::shared_ptr<SocialPlayer> Player;

    std::string Identifier() const override { return "user"; }
    std::string ToString() const override;
};

struct MessageOriginAlliance : IMessageOrigin {
    std::shared_ptr<AllianceBasicData> Alliance;

    std::string Identifier() const override { return "alliance"; }
    std::string ToString() const override;
};

struct MessagePayloadPlainText : IMessagePayload {
    std::string Title, Text;

    std::string Identifier() const override { return "plain_text"; }
    Attributes::AttrDic Serialize() const override { return {{"title", Title}, {"text", Text}}; }
    std::string ToString() const override;
};

struct MessageOriginSystemFactory : IMessageOriginFactory {
    std::shared_ptr<IMessageOrigin> CreateOrigin(const Attributes::AttrDic&) const override {
        return std::make_shared<MessageOriginSystem>();
    }
};

class MessageOriginUserFactory : public IMessageOriginFactory {
public:
    explicit MessageOriginUserFactory(const SocialPlayerFactory& players) : m_players(players) {}
    std::shared_ptr<IMessageOrigin> CreateOrigin(const Attributes::AttrDic& data) const override;

private:
    const SocialPlayerFactory& m_players;
};

class MessageOriginAllianceFactory : public IMessageOriginFactory {
public:
    explicit MessageOriginAllianceFactory(std::shared_ptr<AllianceDataFactory> alliances)
        : m_alliances(std::move(alliances)) {}
    std::shared_ptr<IMessageOrigin> CreateOrigin(const Attributes::AttrDic& data) const override;

private:
    std::shared_ptr<AllianceDataFactory> m_alliances;
};

struct MessagePayloadPlainTextFactory : IMessagePayloadFactory {
    std::shared_ptr<IMessagePayload> CreatePayload(const Attributes::AttrDic& data) const override;
};

/// A message of the mailbox: who sent it, what it says, and the marks that the game has put on it.
class Message {
public:
    Message(std::string id, int timestamp, std::shared_ptr<IMessageOrigin> origin,
            std::shared_ptr<IMessagePayload> payload)
        : m_id(std::move(id)), m_timestamp(timestamp), m_origin(std::move(origin)), m_payload(std::move(payload)) {}

    [[nodiscard]] const std::string& Id() const { return m_id; }
    [[nodiscard]] int Timestamp() const { return m_timestamp; }
    [[nodiscard]] const std::shared_ptr<IMessageOrigin>& GetOrigin() const { return m_origin; }
    [[nodiscard]] const std::shared_ptr<IMessagePayload>& GetPayload() const { return m_payload; }

    /// Null when it is of another kind.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Origin() const {
        return std::dynamic_pointer_cast<T>(m_origin);
    }
    template <class T>
    [[nodiscard]] std::shared_ptr<T> Payload() const {
        return std::dynamic_pointer_cast<T>(m_payload);
    }

    [[nodiscard]] bool HasProperty(const std::string& property) const { return m_properties.Contains(property); }
    [[nodiscard]] const Support::OrderedSet<std::string>& GetProperties() const { return m_properties; }
    void AddProperty(std::string property) { m_properties.Add(std::move(property)); }
    void RemoveProperty(const std::string& property) { m_properties.Remove(property); }

    [[nodiscard]] std::string ToString() const;

private:
    std::string m_id;
    int m_timestamp;
    std::shared_ptr<IMessageOrigin> m_origin;
    std::shared_ptr<IMessagePayload> m_payload;
    Support::OrderedSet<std::string> m_properties;
};

} // namespace Orvane::Social
