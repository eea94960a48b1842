/*
 * Converts the lockstep messages to and from their wire form. Fields travel without names or tags,
 * so each Serialize and its Deserialize must handle the same fields in the same order and widths.
 * Lengths that come from a peer are compared with what the reader still holds before they are
 * used, and a failed check throws, which leaves the caller to discard the message.
 */
#include "multiplayer/lockstep/LockstepMessages.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "support/Exceptions.h"

namespace Orvane::Lockstep {

namespace {

// Absent data is written as length 0 and nothing more, which ReadAttr turns back into no data.
// Otherwise the length counts bytes of JSON text, not characters.
void WriteAttr(IO::IWriter& writer, const std::optional<Attributes::Attr>& data) {
    if (!data) {
        writer.Write(std::int32_t{0});
        return;
    }
    const std::string text = Attributes::JsonAttrSerializer().SerializeString(*data);
    writer.Write(static_cast<std::int32_t>(text.size()));
    writer.WriteBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::optional<Attributes::Attr> ReadAttr(IO::IReader& reader) {
    const int length = reader.ReadInt32();
    // This has to precede the casts to size_t below, where -1 would become a huge unsigned number.
    if (length < 0) {
        throw Support::ArgumentOutOfRangeException("An attribute message cannot have a negative length.");
    }
    if (length == 0) {
        return std::nullopt;
    }
    // Refuses an overlong length before any bytes are requested: 500 with 20 bytes left throws
    // here. A reader that cannot tell what is left skips this test, and the size check after the
    // read catches a short body instead.
    if (const auto left = reader.Remaining(); left && *left < static_cast<std::size_t>(length)) {
        throw Support::EndOfStreamException("An attribute message is longer than its frame.");
    }
    const IO::Bytes bytes = reader.ReadBytes(length);
    if (bytes.size() != static_cast<std::size_t>(length)) {
        throw Support::EndOfStreamException("An attribute message is longer than its frame.");
    }
    return Attributes::JsonAttrParser().Parse(bytes);
}

} // namespace

// Suits counts as well as byte lengths, provided that each element takes at least one byte: a
// count of 1000 with 12 bytes left throws. If the reader cannot tell what remains, the value is
// returned without that comparison.
int ReadCheckedLength(IO::IReader& reader) {
    const int length = reader.ReadInt32();
    if (length > 0) {
        if (const auto left = reader.Remaining(); left && *left < static_cast<std::size_t>(length)) {
            throw Support::EndOfStreamException("A length is more than the message holds.");
        }
    }
    return length;
}

void EmptyTurnsMessage::Serialize(IO::IWriter& writer) const {
    // The cast keeps only the low 8 bits, so the sender must stay within MaxEmptyTurns: 300 would
    // arrive as 44.
    writer.Write(static_cast<std::uint8_t>(EmptyTurns));
}

void EmptyTurnsMessage::Deserialize(IO::IReader& reader) {
    EmptyTurns = reader.ReadByte();
}

// Neither record is null after construction, and both methods below dereference them unchecked.
// Records passed in are shared, not copied; a default LockstepGameParams draws a seed, which
// Deserialize then overwrites.
ClientSetupMessage::ClientSetupMessage(std::shared_ptr<LockstepConfig> config,
                                       std::shared_ptr<LockstepGameParams> gameParams)
    : Config(config ? std::move(config) : std::make_shared<LockstepConfig>()),
      GameParams(gameParams ? std::move(gameParams) : std::make_shared<LockstepGameParams>()) {}

void ClientSetupMessage::Serialize(IO::IWriter& writer) const {
    Config->Serialize(writer);
    GameParams->Serialize(writer);
}

void ClientSetupMessage::Deserialize(IO::IReader& reader) {
    // Reads into the records already held, so anyone sharing them sees the new values.
    Config->Deserialize(reader);
    GameParams->Deserialize(reader);
}

void PlayerReadyMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(std::string_view(PlayerId));
    writer.Write(std::int32_t{CurrentTurn});
    writer.Write(std::string_view(Version));
}

void PlayerReadyMessage::Deserialize(IO::IReader& reader) {
    PlayerId = reader.ReadString();
    CurrentTurn = reader.ReadInt32();
    Version = reader.ReadString();
}

void ClientStartMessage::Serialize(IO::IWriter& writer) const {
    // The timestamp travels first although StartTime is declared first. Both are 32-bit integers,
    // so a swap on one side would still read without an error.
    writer.Write(std::int32_t{ServerTimestamp});
    writer.Write(std::int32_t{StartTime});
    writer.Write(static_cast<std::int32_t>(PlayerIds.size()));
    for (const std::string& id : PlayerIds) {
        writer.Write(std::string_view(id));
    }
}

void ClientStartMessage::Deserialize(IO::IReader& reader) {
    ServerTimestamp = reader.ReadInt32();
    StartTime = reader.ReadInt32();
    // Each text takes at least its length byte, so a count beyond what is left cannot be honest.
    const int count = ReadCheckedLength(reader);
    // Drops the ids of an earlier read. The order of arrival must be kept, since a client takes
    // its position in this list as its player number.
    PlayerIds.clear();
    for (int i = 0; i < count; ++i) {
        PlayerIds.push_back(reader.ReadString());
    }
}

void AttrMessage::Serialize(IO::IWriter& writer) const {
    WriteAttr(writer, Data);
}

void AttrMessage::Deserialize(IO::IReader& reader) {
    Data = ReadAttr(reader);
}

// Must keep the same form as AttrMessage, because the network client sends its result as an
// AttrMessage under the PlayerFinish type.
void PlayerFinishedMessage::Serialize(IO::IWriter& writer) const {
    WriteAttr(writer, Result);
}

void PlayerFinishedMessage::Deserialize(IO::IReader& reader) {
    Result = ReadAttr(reader);
}

void ClientChangedConnectionStatusMessage::Serialize(IO::IWriter& writer) const {
    writer.Write(CliendId);
    // Both arms are typed as bytes because plain int literals would be a narrowing conversion
    // inside the braces.
    writer.Write(std::uint8_t{Connected ? std::uint8_t{1} : std::uint8_t{0}});
}

void ClientChangedConnectionStatusMessage::Deserialize(IO::IReader& reader) {
    CliendId = reader.ReadByte();
    Connected = reader.ReadBoolean();
}

} // namespace Orvane::Lockstep
