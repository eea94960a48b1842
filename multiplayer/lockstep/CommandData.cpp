/*
 * Turns lockstep commands and turns into bytes and back, and converts between the client form,
 * which holds live command objects, and the server form, which keeps them encoded. Both forms
 * share one record layout, and the conversions depend on it: they write one form into memory and
 * read it back as the other. Any change to the fields or their order must therefore be made in the
 * client and server methods together. Only the client side needs the factory to encode or decode.
 */
#include "multiplayer/lockstep/CommandData.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/serialization/SystemBinaryWriter.h"
#include "framework/core/utils/RandomUtils.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "support/Exceptions.h"
#include "support/Format.h"

namespace Orvane::Lockstep {

namespace {

// Turns a short read into an exception, so that a truncated command never reaches the decoder.
IO::Bytes ReadExactly(IO::IReader& reader, int count) {
    IO::Bytes bytes = reader.ReadBytes(count);
    if (bytes.size() != static_cast<std::size_t>(count)) {
        throw Support::EndOfStreamException("A command is longer than its message.");
    }
    return bytes;
}

// Runs the callback against a writer in memory and returns the bytes. This gives the length of a
// command before it is written, and the wire form for conversions.
IO::Bytes Written(auto write) {
    IO::MemoryStream stream;
    IO::SystemBinaryWriter writer(stream);
    write(writer);
    return stream.Data();
}

// The count travels as one byte. Without this check 256 commands would be written as a count of 0,
// and a reader would take their records for whatever follows the turn.
void RequireCountFits(std::size_t count) {
    if (count > static_cast<std::size_t>(ClientCommandData::MaxCommandsPerTurn)) {
        throw Support::InvalidOperationException("A turn holds at most 255 commands.");
    }
}

} // namespace

ClientCommandData::ClientCommandData(std::shared_ptr<ILockstepCommand> command,
                                     std::shared_ptr<ILockstepCommandLogic> finish, std::uint8_t playerNumber)
    : m_command(std::move(command)), m_finish(std::move(finish)), m_playerNum(playerNumber),
      m_id(Utils::RandomUtils::GenerateUint()) {}

void ClientCommandData::Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const {
    writer.Write(m_id);
    writer.Write(m_playerNum);
    // A length of 0 stands for no command, so such a record takes 4 + 1 + 4 = 9 bytes.
    if (m_command == nullptr) {
        writer.Write(std::int32_t{0});
        return;
    }
    // Encoded into memory first, because the length goes ahead of the bytes.
    const IO::Bytes coded = Written([&](IO::IWriter& inner) { factory.Write(inner, *m_command); });
    writer.Write(static_cast<std::int32_t>(coded.size()));
    writer.WriteBytes(coded);
}

IO::Bytes ClientCommandData::ReadHead(IO::IReader& reader) {
    m_id = reader.ReadUInt32();
    m_playerNum = reader.ReadByte();
    // Drops the command of an earlier use, since Decode leaves the field alone when there are no
    // bytes.
    m_command = nullptr;
    const int length = ReadCheckedLength(reader);
    return length > 0 ? ReadExactly(reader, length) : IO::Bytes();
}

void ClientCommandData::Decode(const LockstepCommandFactory& factory, IO::Bytes coded) {
    if (coded.empty()) {
        return;
    }
    // The reader sees only this command's bytes, so a faulty decoder cannot run into the next
    // record.
    IO::SystemBinaryReader reader(std::move(coded));
    m_command = factory.Read(reader);
}

void ClientCommandData::Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader) {
    Decode(factory, ReadHead(reader));
}

bool ClientCommandData::Apply(const CommandKind& kind, ILockstepCommandLogic& logic) const {
    // The command may be null here. Matches has to answer false for that, as a match is
    // dereferenced below.
    if (!kind.Matches(m_command.get())) {
        return false;
    }
    logic.Apply(*m_command, m_playerNum);
    return true;
}

// Does nothing without both a completion and a command. Reading never sets the completion, so a
// record read into a new object has none to run.
void ClientCommandData::Finish() const {
    if (m_finish != nullptr && m_command != nullptr) {
        m_finish->Apply(*m_command, m_playerNum);
    }
}

ServerCommandData ClientCommandData::ToServer(const LockstepCommandFactory& factory) const {
    IO::SystemBinaryReader reader(Written([&](IO::IWriter& writer) { Serialize(factory, writer); }));
    return IO::Read<ServerCommandData>(reader);
}

// Two null pointers are equal, and a null pointer differs from any command.
bool ClientCommandData::Compare(const ClientCommandData* a, const ClientCommandData* b) {
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return *a == *b;
}

std::string ClientCommandData::ToString() const {
    return Support::Format("[ClientCommandData:{0} {1} {2}]", m_id, m_playerNum,
                           m_command ? CommandKind::Exactly(*m_command).Name() : std::string());
}

// Has to match ClientCommandData::Serialize field by field. The command's bytes are passed on as
// they are.
void ServerCommandData::Serialize(IO::IWriter& writer) const {
    writer.Write(m_id);
    writer.Write(PlayerNumber);
    writer.Write(static_cast<std::int32_t>(m_command.size()));
    writer.WriteBytes(m_command);
}

void ServerCommandData::Deserialize(IO::IReader& reader) {
    m_id = reader.ReadUInt32();
    PlayerNumber = reader.ReadByte();
    const int length = ReadCheckedLength(reader);
    m_command = length > 0 ? ReadExactly(reader, length) : IO::Bytes();
}

// Throws when the command cannot be decoded, whereas ServerTurnData::ToClient keeps the record
// without its command.
ClientCommandData ServerCommandData::ToClient(const LockstepCommandFactory& factory) const {
    IO::SystemBinaryReader reader(Written([&](IO::IWriter& writer) { Serialize(writer); }));
    ClientCommandData command;
    command.Deserialize(factory, reader);
    return command;
}

std::string ServerCommandData::ToString() const {
    return Support::Format("[ServerCommandData:{0} {1}]", m_id, PlayerNumber);
}

const std::shared_ptr<const ClientTurnData>& ClientTurnData::Empty() {
    static const std::shared_ptr<const ClientTurnData> empty = std::make_shared<const ClientTurnData>();
    return empty;
}

void ClientTurnData::Serialize(const LockstepCommandFactory& factory, IO::IWriter& writer) const {
    RequireCountFits(m_commands.size());
    writer.Write(static_cast<std::uint8_t>(m_commands.size()));
    for (const ClientCommandData& command : m_commands) {
        command.Serialize(factory, writer);
    }
}

void ClientTurnData::Deserialize(const LockstepCommandFactory& factory, IO::IReader& reader) {
    const int count = reader.ReadByte();
    std::vector<ClientCommandData> commands;
    commands.reserve(count);
    for (int i = 0; i < count; ++i) {
        ClientCommandData& command = commands.emplace_back();
        // Stays outside the try block: after a truncated record there is no known start for the
        // next one, so the whole turn fails.
        IO::Bytes coded = command.ReadHead(reader);
        try {
            command.Decode(factory, std::move(coded));
        } catch (const std::exception&) {
            // The record's bytes are already consumed, so the loop can go on. The id and player
            // number stay.
            command.m_command = nullptr;
        }
    }
    // Assigned only after every record is read, so an exception leaves the earlier commands in
    // place.
    m_commands = std::move(commands);
}

std::shared_ptr<ServerTurnData> ClientTurnData::ToServer(const LockstepCommandFactory& factory) const {
    auto turn = std::make_shared<ServerTurnData>();
    for (const ClientCommandData& command : m_commands) {
        // Each command is encoded on its own. The limit of 255 is not checked until the turn is
        // serialized.
        turn->AddCommand(command.ToServer(factory));
    }
    return turn;
}

std::string ClientTurnData::ToString() const {
    return Support::Format("[ClientTurnData:{0}]", CommandCount());
}

const std::shared_ptr<const ServerTurnData>& ServerTurnData::Empty() {
    static const std::shared_ptr<const ServerTurnData> empty = std::make_shared<const ServerTurnData>();
    return empty;
}

void ServerTurnData::Serialize(IO::IWriter& writer) const {
    RequireCountFits(m_commands.size());
    writer.Write(static_cast<std::uint8_t>(m_commands.size()));
    for (const ServerCommandData& command : m_commands) {
        command.Serialize(writer);
    }
}

void ServerTurnData::Deserialize(IO::IReader& reader) {
    const int count = reader.ReadByte();
    for (int i = 0; i < count; ++i) {
        // Reads past each record, so that the stream stands behind the turn when the exception
        // below is thrown. A truncated command throws EndOfStreamException first.
        static_cast<void>(IO::Read<ServerCommandData>(reader));
    }
    throw Support::NotSupportedException("A server does not read turns.");
}

// Throws for more than 255 commands, because Serialize checks the count.
std::shared_ptr<ClientTurnData> ServerTurnData::ToClient(const LockstepCommandFactory& factory) const {
    // Through the byte form, so that a command that cannot be decoded is kept as a client keeps it.
    IO::SystemBinaryReader reader(Written([&](IO::IWriter& writer) { Serialize(writer); }));
    auto turn = std::make_shared<ClientTurnData>();
    turn->Deserialize(factory, reader);
    return turn;
}

std::string ServerTurnData::ToString() const {
    return Support::Format("[ServerTurnData:{0}]", CommandCount());
}

} // namespace Orvane::Lockstep
