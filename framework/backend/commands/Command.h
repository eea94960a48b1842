#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace Orvane::ServerSync {

/// A change that the game reports to the backend.
class Command {
public:
    static constexpr std::string_view AttrKeyName = "cmd";
    static constexpr std::string_view AttrKeyId = "cid";
    static constexpr std::string_view AttrKeyTimestamp = "ts";
    static constexpr std::string_view AttrKeyArguments = "args";
    static constexpr std::string_view AttrKeyUnique = "unique";
    static constexpr std::string_view AttrKeyAtomic = "atomic";

    explicit Command(std::string name, std::optional<Attributes::Attr> arguments = {}, bool unique = false,
                     bool atomic = true);
    /// Reads what `ToAttr` wrote.
    explicit Command(const Attributes::AttrDic& data) { FromAttr(data); }
    virtual ~Command() = default;

    [[nodiscard]] const std::string& Id() const { return m_id; }
    [[nodiscard]] const std::string& Name() const { return m_name; }
    [[nodiscard]] std::int64_t Timestamp() const { return m_timestamp; }
    /// It replaces the older commands of its name in its packet.
    [[nodiscard]] bool Unique() const { return m_unique; }
    /// It need not wait for a flush.
    [[nodiscard]] bool Atomic() const { return m_atomic; }
    [[nodiscard]] const std::optional<Attributes::Attr>& Arguments() const { return m_arguments; }

    /// For a caller that wants a response checked. The queue does not ask.
    [[nodiscard]] virtual Base::Error Validate(const Attributes::Attr& /*response*/) const { return {}; }
    /// Hears the backend's answer to it, a refusal included.
    virtual void Answered(const Attributes::Attr& /*response*/) const {}

    /// What the backend gets.
    [[nodiscard]] Attributes::AttrDic ToRequestAttr() const;
    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    void FromAttr(const Attributes::Attr& data);
    [[nodiscard]] std::string ToString() const { return ToAttr().ToString(); }

private:
    [[nodiscard]] Attributes::AttrDic WithPayload(Attributes::AttrDic data) const;

    std::string m_id;
    std::string m_name;
    std::int64_t m_timestamp = 0;
    bool m_unique = false;
    bool m_atomic = true;
    std::optional<Attributes::Attr> m_arguments;
};

/// Stores a document, a text or bytes at the backend.
class SyncCommand : public Command {
public:
    static constexpr const char* DefaultKey = "data";
    /// Hears the value once the backend has answered that it took it.
    using Taken = std::function<void(const Attributes::Attr& value)>;

    explicit SyncCommand(const Attributes::Attr& value, Taken taken = {})
        : SyncCommand(DefaultKey, value, std::move(taken)) {}
    explicit SyncCommand(std::span<const std::uint8_t> bytes) : SyncCommand(DefaultKey, bytes) {}
    SyncCommand(const std::string& key, const Attributes::Attr& value, Taken taken = {});
    SyncCommand(const std::string& key, std::span<const std::uint8_t> bytes);

    /// An answer without an error is the backend's word that it has the value.
    void Answered(const Attributes::Attr& response) const override;

private:
    Taken m_taken;
};

/// An analytics event.
class EventCommand : public Command {
public:
    EventCommand(const std::string& type, const Attributes::Attr& data);
};

/// A store's receipt, to be validated.
class PurchaseCommand : public Command {
public:
    PurchaseCommand(const std::string& receipt, const std::string& gateway);
};

/// Where, and whether, the player takes push notifications.
class PushEnabledCommand : public Command {
public:
    PushEnabledCommand(const std::string& token, bool enabled);
};

} // namespace Orvane::ServerSync
