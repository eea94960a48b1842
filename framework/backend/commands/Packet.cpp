/*
 * Collects the commands of one request and converts them to and from attribute data. Adding a
 * unique command replaces those of its name and takes over their callbacks. The two written forms
 * share Write, and differ in the method called on each command and in how an empty packet looks.
 */
#include "framework/backend/commands/Packet.h"

#include "framework/core/utils/TimeUtils.h"

#include <algorithm>
#include <ranges>

namespace Orvane::ServerSync {

using Attributes::Attr;
using Attributes::AttrDic;

Packet::Packet() : m_timestamp(Utils::TimeUtils::Timestamp()) {}

bool Packet::Add(std::shared_ptr<Command> command, CommandFinished finished) {
    PackedCommand added{command, {}};
    if (finished) {
        added.Finished.push_back(std::move(finished));
    }
    if (command->Unique()) {
        const auto isNamesake = [&](const PackedCommand& entry) { return entry.Command->Name() == command->Name(); };
        for (const PackedCommand& entry : m_commands | std::views::reverse | std::views::filter(isNamesake)) {
            // Only a strictly later command refuses the new one: against a new timestamp of 10, a
            // held 11 refuses, while a held 10 is replaced.
            if (entry.Command->Timestamp() > command->Timestamp()) {
                return false;
            }
            // Copied, not moved, since an entry still to be visited may refuse the command, and
            // the packet must then be unchanged.
            added.Finished.insert(added.Finished.end(), entry.Finished.begin(), entry.Finished.end());
        }
        std::erase_if(m_commands, isNamesake);
    }
    m_commands.push_back(std::move(added));
    return true;
}

int Packet::Remove(const CommandFilter& filter) {
    if (!filter) {
        return 0;
    }
    const int before = Count();
    // Runs backwards so that an erasure does not shift the entries still to be asked.
    for (int i = before - 1; i >= 0; --i) {
        if (filter(m_commands[i])) {
            m_commands.erase(m_commands.begin() + i);
        }
    }
    return before - Count();
}

bool Packet::Remove(const PackedCommand& entry) {
    // Matches the command object itself, not its id.
    const auto found = std::ranges::find(m_commands, entry.Command, &PackedCommand::Command);
    if (found == m_commands.end()) {
        return false;
    }
    m_commands.erase(found);
    return true;
}

const PackedCommand* Packet::GetCommand(std::string_view id) const {
    const auto found = std::ranges::find_if(m_commands, [&](const auto& entry) { return entry.Command->Id() == id; });
    return found != m_commands.end() ? &*found : nullptr;
}

bool Packet::Atomic() const {
    // True for an empty packet as well.
    return std::ranges::all_of(m_commands, [](const PackedCommand& entry) { return entry.Command->Atomic(); });
}

AttrDic Packet::ToRequestAttr() const {
    AttrDic data = Write(&Command::ToRequestAttr);
    // An empty packet is sent as its id and timestamp alone.
    if (m_commands.empty()) {
        data.Remove(CommandsKey);
    }
    return data;
}

AttrDic Packet::ToAttr() const {
    return Write(&Command::ToAttr);
}

AttrDic Packet::Write(AttrDic (Command::*form)() const) const {
    Attributes::AttrList commands;
    for (const PackedCommand& entry : m_commands) {
        // std::invoke dereferences the shared pointer before it calls the member function.
        commands.Add(std::invoke(form, entry.Command));
    }
    return {{CommandsKey, commands}, {IdKey, Id}, {TimestampKey, m_timestamp}};
}

// Callbacks are not part of the data, so restored commands have none. Commands already in the
// packet are not cleared.
void Packet::FromAttr(const Attr& data) {
    Id = data[IdKey].ToInt();
    m_timestamp = data[TimestampKey].ToLong();
    for (const Attr& command : data[CommandsKey].AsList()) {
        Add(std::make_shared<Command>(command.AsDic()));
    }
}

} // namespace Orvane::ServerSync
