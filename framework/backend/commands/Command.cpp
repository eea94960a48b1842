/*
 * Builds the commands that are sent to the server and turns them into attributes and back. The
 * base class holds the id, name, time, flags and optional arguments, and the derived ones just
 * fill in a name and arguments. ToAttr and FromAttr form a round trip, while ToRequestAttr gives a
 * shorter form.
 */
#include "framework/backend/commands/Command.h"

#include "framework/core/attributes/AttrUtils.h"
#include "framework/core/utils/Base64.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"

namespace Orvane::ServerSync {

using Attributes::Attr;
using Attributes::AttrDic;

// Id and timestamp are fixed when the command is made, not when it is sent, so converting it twice
// gives the same ones.
Command::Command(std::string name, std::optional<Attr> arguments, bool unique, bool atomic)
    : m_id(Utils::RandomUtils::GetUuid()), m_name(std::move(name)), m_timestamp(Utils::TimeUtils::Timestamp()),
      m_unique(unique), m_atomic(atomic), m_arguments(std::move(arguments)) {}

AttrDic Command::ToRequestAttr() const {
    // The unique and atomic flags are left out of a request; ToAttr is the form that keeps them.
    return WithPayload({{AttrKeyId, m_id}, {AttrKeyName, m_name}});
}

AttrDic Command::ToAttr() const {
    return WithPayload(
        {{AttrKeyId, m_id}, {AttrKeyName, m_name}, {AttrKeyUnique, m_unique}, {AttrKeyAtomic, m_atomic}});
}

AttrDic Command::WithPayload(AttrDic data) const {
    data.Set(AttrKeyTimestamp, m_timestamp);
    if (m_arguments) {
        data.Set(AttrKeyArguments, *m_arguments);
    }
    return data;
}

// Overwrites the new id and timestamp from the constructor with the stored ones. Data without
// arguments clears those the command had.
void Command::FromAttr(const Attr& data) {
    m_id = data[AttrKeyId].ToValue<std::string>();
    m_name = data[AttrKeyName].ToValue<std::string>();
    m_unique = data[AttrKeyUnique].ToBool();
    m_atomic = data[AttrKeyAtomic].ToBool();
    m_timestamp = data[AttrKeyTimestamp].ToLong();
    m_arguments = data.AsDic().TryGet(AttrKeyArguments);
}

namespace {

constexpr std::string_view kSyncValue = "value";

} // namespace

SyncCommand::SyncCommand(const std::string& key, const Attr& value, Taken taken)
    : Command("sync", AttrDic{{"key", key}, {kSyncValue, value}}, /*unique=*/true, /*atomic=*/true),
      m_taken(std::move(taken)) {}

void SyncCommand::Answered(const Attr& response) const {
    // Hands back the value that was sent, not one from the response, and stays silent on an error.
    // The callback is not part of ToAttr, so it does not survive a round trip.
    if (m_taken && !Attributes::AttrUtils::GetError(response)) {
        m_taken(Arguments().value_or(Attr())[kSyncValue]);
    }
}

// Bytes travel as Base64 text, since the value is an attribute.
SyncCommand::SyncCommand(const std::string& key, std::span<const std::uint8_t> bytes)
    : SyncCommand(key, Attr(Utils::Base64::Encode(bytes))) {}

EventCommand::EventCommand(const std::string& type, const Attr& data)
    : Command("event", AttrDic{{"type", type}, {"data", data}}, /*unique=*/false, /*atomic=*/false) {}

PurchaseCommand::PurchaseCommand(const std::string& receipt, const std::string& gateway)
    : Command("purchase", AttrDic{{"receipt", receipt}, {"gateway", gateway}}, /*unique=*/false, /*atomic=*/false) {}

PushEnabledCommand::PushEnabledCommand(const std::string& token, bool enabled)
    : Command("push_enabled", AttrDic{{"token", token}, {"enabled", enabled}}) {}

} // namespace Orvane::ServerSync
