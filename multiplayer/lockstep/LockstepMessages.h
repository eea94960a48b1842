#pragma once

#include "framework/core/attributes/Attr.h"
#include "multiplayer/lockstep/LockstepConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Lockstep {

/// The message types of the lockstep protocol.
namespace LockstepMsgType {
inline constexpr std::uint8_t Command = 2;
inline constexpr std::uint8_t Turn = 3;
inline constexpr std::uint8_t EmptyTurns = 4;
inline constexpr std::uint8_t ClientSetup = 5;
inline constexpr std::uint8_t PlayerReady = 6;
inline constexpr std::uint8_t ClientStart = 7;
inline constexpr std::uint8_t PlayerFinish = 8;
inline constexpr std::uint8_t ClientEnd = 9;
inline constexpr std::uint8_t ClientConnectionStatus = 10;
} // namespace LockstepMsgType

/// A run of consecutive turns without commands. One byte travels, so a message carries 1 to 255 of them.
class EmptyTurnsMessage : public IO::INetworkShareable {
public:
    static constexpr int MaxEmptyTurns = 255;

    explicit EmptyTurnsMessage(int emptyTurns = 0) : EmptyTurns(emptyTurns) {}

    int EmptyTurns;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// The match's clock and seed, which the server gives every client that connects.
class ClientSetupMessage : public IO::INetworkShareable {
public:
    /// A missing record is replaced by a default one.
    explicit ClientSetupMessage(std::shared_ptr<LockstepConfig> config = nullptr,
                                std::shared_ptr<LockstepGameParams> gameParams = nullptr);

    std::shared_ptr<LockstepConfig> Config;
    std::shared_ptr<LockstepGameParams> GameParams;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// A player's word that it is ready, with the last turn that it has run.
class PlayerReadyMessage : public IO::INetworkShareable {
public:
    PlayerReadyMessage() = default;
    PlayerReadyMessage(std::string playerId, int currentTurn, std::string version = {})
        : PlayerId(std::move(playerId)), CurrentTurn(currentTurn), Version(std::move(version)) {}

    std::string PlayerId;
    int CurrentTurn = 0;
    std::string Version;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// The start of a match: the players in player-number order, and the match time at the server's timestamp.
class ClientStartMessage : public IO::INetworkShareable {
public:
    ClientStartMessage() = default;
    ClientStartMessage(int serverTimestamp, int startTime, std::vector<std::string> playerIds = {})
        : StartTime(startTime), ServerTimestamp(serverTimestamp), PlayerIds(std::move(playerIds)) {}

    int StartTime = 0;
    int ServerTimestamp = 0;
    std::vector<std::string> PlayerIds;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// A tree of data as JSON behind its byte length: a player's result, or the match's.
class AttrMessage : public IO::INetworkShareable {
public:
    explicit AttrMessage(std::optional<Attributes::Attr> data = std::nullopt) : Data(std::move(data)) {}

    std::optional<Attributes::Attr> Data;

    void Serialize(IO::IWriter& writer) const override;
    /// A body of length 0 is no data.
    void Deserialize(IO::IReader& reader) override;
};

/// The same form as `AttrMessage`, under the name of a result.
class PlayerFinishedMessage : public IO::INetworkShareable {
public:
    explicit PlayerFinishedMessage(std::optional<Attributes::Attr> result = std::nullopt) : Result(std::move(result)) {}

    std::optional<Attributes::Attr> Result;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// Tells the others that a player's connection came or went.
class ClientChangedConnectionStatusMessage : public IO::INetworkShareable {
public:
    ClientChangedConnectionStatusMessage() = default;
    ClientChangedConnectionStatusMessage(std::uint8_t clientId, bool connected)
        : CliendId(clientId), Connected(connected) {}

    std::uint8_t CliendId = 0;
    bool Connected = false;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// A length or a count from a peer, refused when it is negative or more than the reader still holds.
[[nodiscard]] int ReadCheckedLength(IO::IReader& reader);

} // namespace Orvane::Lockstep
