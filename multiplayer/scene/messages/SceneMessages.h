#pragma once

#include "framework/core/serialization/INetworkShareable.h"
#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"

#include <cstdint>
#include <memory>

namespace Orvane::Multiplayer {

class NetworkScene;

/// The message types that scene replication reserves. Actions travel under the codes the game registers.
namespace SceneMsgType {
inline constexpr std::uint8_t ConnectEvent = 0;
inline constexpr std::uint8_t UpdateSceneEvent = 1;
inline constexpr std::uint8_t UpdateSceneAckEvent = 2;
inline constexpr std::uint8_t Highest = 3;
} // namespace SceneMsgType

/// Sent to every client when one connects, with the server's running time in seconds.
struct ConnectEvent : IO::INetworkShareable {
    float Timestamp = 0;

    void Serialize(IO::IWriter& writer) const override { writer.Write(Timestamp); }
    void Deserialize(IO::IReader& reader) override { Timestamp = reader.ReadSingle(); }
};

/// Follows the scene diff of an update. `Timestamp` is the time the server took since its previous update;
/// `LastAction` the number of the receiver's actions already applied, or -1 when one update goes to all.
struct UpdateSceneEvent : IO::INetworkShareable {
    float Timestamp = 0;
    std::int32_t LastAction = 0;

    void Serialize(IO::IWriter& writer) const override {
        writer.Write(Timestamp);
        writer.Write(LastAction);
    }
    void Deserialize(IO::IReader& reader) override {
        Timestamp = reader.ReadSingle();
        LastAction = reader.ReadInt32();
    }
};

/// A client's acknowledgement of the update it last applied.
struct UpdateSceneAckEvent : IO::INetworkShareable {
    float Timestamp = 0;

    void Serialize(IO::IWriter& writer) const override { writer.Write(Timestamp); }
    void Deserialize(IO::IReader& reader) override { Timestamp = reader.ReadSingle(); }
};

/// What the server keeps of one connected client.
struct ClientData {
    std::int32_t LastReceivedAction = 0;
    float LastAckTimestamp = 0;
    /// The buffered scene of its last acknowledgement.
    std::shared_ptr<NetworkScene> Scene;
};

} // namespace Orvane::Multiplayer
