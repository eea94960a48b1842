#pragma once

#include "framework/backend/commands/Command.h"
#include "framework/backend/commands/ICommandQueue.h"

#include <vector>

namespace Orvane::ServerSync {

/// A command in a packet, with those who wait for its answer.
struct PackedCommand {
    std::shared_ptr<ServerSync::Command> Command;
    /// Its own callback, then those of the commands that it has replaced.
    std::vector<CommandFinished> Finished;
};

/// The commands that travel in one request.
class Packet {
public:
    static constexpr int NoId = -1;
    static constexpr std::string_view CommandsKey = "commands";
    static constexpr std::string_view IdKey = "pid";
    static constexpr std::string_view TimestampKey = "ts";

    int Id = NoId;
    /// Those who wait for the whole packet to be answered.
    std::vector<Base::ErrorDelegate> Finished;

    Packet();
    explicit Packet(const Attributes::Attr& data) { FromAttr(data); }

    /// Refuses a unique command, and changes nothing, when the packet has a later one of its name.
    bool Add(std::shared_ptr<Command> command, CommandFinished finished = {});
    /// Asks from the last command to the first, and returns how many it has removed.
    int Remove(const CommandFilter& filter);
    bool Remove(const PackedCommand& entry);
    /// Null when there is none. Valid until the packet changes.
    [[nodiscard]] const PackedCommand* GetCommand(std::string_view id) const;

    [[nodiscard]] auto begin() const { return m_commands.begin(); }
    [[nodiscard]] auto end() const { return m_commands.end(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_commands.size()); }
    [[nodiscard]] bool HasId() const { return Id != NoId; }
    [[nodiscard]] bool Atomic() const;
    [[nodiscard]] std::int64_t Timestamp() const { return m_timestamp; }

    /// What the backend gets.
    [[nodiscard]] Attributes::AttrDic ToRequestAttr() const;
    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    void FromAttr(const Attributes::Attr& data);

private:
    [[nodiscard]] Attributes::AttrDic Write(Attributes::AttrDic (Command::*form)() const) const;

    std::vector<PackedCommand> m_commands;
    std::int64_t m_timestamp = 0;
};

} // namespace Orvane::ServerSync
