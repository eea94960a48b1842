#pragma once

#include "framework/core/serialization/INetworkShareable.h"
#include "framework/core/serialization/Stream.h"
#include "multiplayer/lockstep/LockstepCommand.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Orvane::Lockstep {

class ServerCommandData;
class ServerTurnData;

/// One command as a client holds it: the live command, and the issuer's own completion, which never travels.
///
/// On the wire: u32 id, u8 player number, i32 length, then the coded command of that length.
class ClientCommandData {
public:
    static constexpr int MaxCommandsPerTurn = 255;

    ClientCommandData() = default;
    /// Draws a random id.
    ClientCommandData(std::shared_ptr<ILockstepCommand> command, std::shared_ptr<ILockstepCommandLogic> finish,
                      std::uint8_t playerNumber);

    [[nodiscard]] std::uint32_t Id() const { return m_id; }
    [[nodiscard]] std::uint8_t PlayerNumber() const { return m_playerNum; }
    [[nodiscard]] const std::shared_ptr<ILockstepCommand>& Command() const { return m_command; }

    void Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const;
    /// The length bounds the command's own reader, so a command that cannot be decoded leaves the stream where the
    /// next record begins; it then throws.
    void Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader);

    /// Applies the command when it is of the kind.
    bool Apply(const CommandKind& kind, ILockstepCommandLogic& logic) const;
    void Finish() const;

    [[nodiscard]] ServerCommandData ToServer(const LockstepCommandFactory& factory) const;

    /// By id alone.
    bool operator==(const ClientCommandData& other) const { return m_id == other.m_id; }
    [[nodiscard]] static bool Compare(const ClientCommandData* a, const ClientCommandData* b);
    [[nodiscard]] int GetHashCode() const { return static_cast<int>(m_id); }
    [[nodiscard]] std::string ToString() const;

private:
    friend class ClientTurnData;
    friend class LockstepClient;

    /// Reads the fields before the command, and the command's bytes.
    IO::Bytes ReadHead(IO::IReader& reader);
    void Decode(const LockstepCommandFactory& factory, IO::Bytes coded);

    std::shared_ptr<ILockstepCommand> m_command;
    std::shared_ptr<ILockstepCommandLogic> m_finish;
    std::uint8_t m_playerNum = 0;
    std::uint32_t m_id = 0;
};

/// One command as the server holds it: the coded command stays bytes.
class ServerCommandData : public IO::INetworkShareable {
public:
    ServerCommandData() = default;
    ServerCommandData(std::uint32_t id, std::uint8_t playerNumber, IO::Bytes command)
        : PlayerNumber(playerNumber), m_command(std::move(command)), m_id(id) {}

    std::uint8_t PlayerNumber = 0;

    [[nodiscard]] std::uint32_t Id() const { return m_id; }
    [[nodiscard]] const IO::Bytes& Command() const { return m_command; }

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

    [[nodiscard]] ClientCommandData ToClient(const LockstepCommandFactory& factory) const;
    [[nodiscard]] std::string ToString() const;

private:
    IO::Bytes m_command;
    std::uint32_t m_id = 0;
};

/// The commands of one turn as a client runs them. On the wire: u8 count, then the command records.
class ClientTurnData {
public:
    explicit ClientTurnData(std::vector<ClientCommandData> commands = {}) : m_commands(std::move(commands)) {}

    /// The one turn in which nobody issued a command.
    [[nodiscard]] static const std::shared_ptr<const ClientTurnData>& Empty();
    [[nodiscard]] static bool IsNullOrEmpty(const ClientTurnData* turn) {
        return turn == nullptr || turn->CommandCount() == 0;
    }

    [[nodiscard]] int CommandCount() const { return static_cast<int>(m_commands.size()); }
    void AddCommand(ClientCommandData command) { m_commands.push_back(std::move(command)); }
    void Clear() { m_commands.clear(); }
    [[nodiscard]] std::span<const ClientCommandData> GetCommandEnumerator() const { return m_commands; }

    /// Throws for more commands than a count byte holds.
    void Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const;
    /// A command that cannot be decoded stays in the turn without its command, so that the turn still counts and the
    /// issuer's completion still runs.
    void Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader);

    [[nodiscard]] std::shared_ptr<ServerTurnData> ToServer(const LockstepCommandFactory& factory) const;
    [[nodiscard]] std::string ToString() const;

private:
    std::vector<ClientCommandData> m_commands;
};

/// The commands of one turn as the server files them.
class ServerTurnData : public IO::INetworkShareable {
public:
    explicit ServerTurnData(std::vector<ServerCommandData> commands = {}) : m_commands(std::move(commands)) {}

    [[nodiscard]] static const std::shared_ptr<const ServerTurnData>& Empty();
    [[nodiscard]] static bool IsNullOrEmpty(const ServerTurnData* turn) {
        return turn == nullptr || turn->CommandCount() == 0;
    }

    [[nodiscard]] int CommandCount() const { return static_cast<int>(m_commands.size()); }
    void AddCommand(ServerCommandData command) { m_commands.push_back(std::move(command)); }
    void Clear() { m_commands.clear(); }
    [[nodiscard]] std::span<const ServerCommandData> GetCommandEnumerator() const { return m_commands; }

    void Serialize(IO::IWriter& writer) const override;
    /// Only clients read turns: this consumes the turn and then throws.
    void Deserialize(IO::IReader& reader) override;

    [[nodiscard]] std::shared_ptr<ClientTurnData> ToClient(const LockstepCommandFactory& factory) const;
    [[nodiscard]] std::string ToString() const;

private:
    std::vector<ServerCommandData> m_commands;
};

} // namespace Orvane::Lockstep
