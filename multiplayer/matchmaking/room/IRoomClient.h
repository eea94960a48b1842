#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/serialization/Stream.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvane::Network {

/// The regions of the room service, by their codes.
enum class RoomRegion {
    eu = 0,
    us = 1,
    asia = 2,
    jp = 3,
    none = 4,
    au = 5,
    usw = 6,
    sa = 7,
    cae = 8,
    kr = 9,
    in = 10,
    ru = 11,
    rue = 12
};

[[nodiscard]] std::string_view RegionName(RoomRegion region);
/// Without regard to case; nothing for a text that names no region.
[[nodiscard]] std::optional<RoomRegion> ParseRegion(std::string_view name);

/// How the room client reaches the service.
enum class RoomProtocol { Udp = 0, Tcp = 1, WebSocket = 4, WebSocketSecure = 5 };

/// Why the room client lost or never got its connection. The last three are the service client's codes for causes that
/// trying again cannot mend.
enum class DisconnectCause : int {
    None = 0,
    Timeout = 1,
    ConnectionRefused = 2,
    NetworkFailure = 3,
    ClosedByServer = 4,
    ClosedByClient = 5,
    SecurityExceptionOnConnect = 1022,
    InvalidRegion = 32756,
    InvalidAuthentication = 32767,
};

[[nodiscard]] std::string_view DisconnectCauseName(DisconnectCause cause);

/// A room's custom properties: keys to plain values.
using RoomProperties = Support::OrderedMap<std::string, Attributes::Attr>;

/// What a room that the client creates is like.
struct RoomOptions {
    bool IsVisible = true;
    bool IsOpen = true;
    std::uint8_t MaxPlayers = 0;
    int PlayerTtl = 0;
    int EmptyRoomTtl = 0;
    bool CleanupCache = true;
    bool PublishUserId = false;
    RoomProperties CustomProperties;
    std::vector<std::string> LobbyPropertyKeys;
    std::vector<std::string> Plugins;
};

/// A member of the room.
struct RoomPlayer {
    int ActorNumber = 0;
};

/// The content of an event: the bytes of a message, or a text.
using RoomEventContent = std::variant<std::monostate, IO::Bytes, std::string>;

/// Whom an event goes to: the listed actors, or else a group.
struct RoomEventTargets {
    enum class Group { Listed, Others, All };

    Group group = Group::Listed;
    std::vector<int> actors;
};

/// What the room client tells the components that registered with it, during its own dispatch.
class IRoomCallbacks : public virtual Support::Object {
public:
    virtual void OnMasterServerReached() = 0;
    virtual void OnLobbyJoined() = 0;
    virtual void OnAnyRoomJoinFailed(short code, const std::string& message) = 0;
    virtual void OnRoomCreated() = 0;
    virtual void OnRoomCreationFailed(short code, const std::string& message) = 0;
    virtual void OnRoomJoined() = 0;
    virtual void OnRoomJoinFailed(short code, const std::string& message) = 0;
    virtual void OnRoomLeft() = 0;
    /// Also when a connection attempt failed.
    virtual void OnDisconnected(DisconnectCause cause) = 0;
    virtual void OnAuthenticationFailed(const std::string& message) = 0;
    virtual void OnRoomPropertiesChanged(const RoomProperties& changed) = 0;
    virtual void OnMemberJoined(const RoomPlayer& player) = 0;
    virtual void OnMemberLeft(const RoomPlayer& player) = 0;
};

/// The process-wide client of the room service, as the room transport uses it. Its answers come later, through the
/// registered callbacks and `EventReceived`.
class IRoomClient : public virtual Support::Object {
public:
    /// Code, content and the sending actor.
    Support::Event<std::uint8_t, const RoomEventContent&, int> EventReceived;

    virtual void AddCallbackTarget(IRoomCallbacks* target) = 0;
    virtual void RemoveCallbackTarget(IRoomCallbacks* target) = 0;

    /// Neither connected nor on the way.
    [[nodiscard]] virtual bool IsDisconnected() const = 0;
    /// Connected to the service, in a room or not.
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual RoomProtocol Protocol() const = 0;
    virtual void SetProtocol(RoomProtocol protocol) = 0;

    /// The stored settings.
    [[nodiscard]] virtual std::string ServerAddress() const = 0;
    [[nodiscard]] virtual int ServerPort() const = 0;
    [[nodiscard]] virtual std::string AppId() const = 0;
    virtual void SetAppId(std::string appId) = 0;
    [[nodiscard]] virtual bool JoinsLobbyAutomatically() const = 0;

    virtual void ConnectWithStoredSettings(const std::string& gameVersion) = 0;
    virtual void ConnectInRegion(RoomRegion region, const std::string& gameVersion) = 0;
    virtual void ConnectToMasterServer(const std::string& host, int port, const std::string& appId,
                                       const std::string& gameVersion) = 0;
    virtual void Disconnect() = 0;

    virtual void JoinLobby() = 0;
    virtual void JoinAnyRoom() = 0;
    virtual void JoinRoom(const std::string& name) = 0;
    /// A room without a name is named by the service.
    virtual void CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) = 0;
    virtual void JoinOrCreateRoom(const std::string& name, const RoomOptions& options) = 0;

    [[nodiscard]] virtual bool InRoom() const = 0;
    [[nodiscard]] virtual std::string RoomName() const = 0;
    [[nodiscard]] virtual RoomProperties RoomCustomProperties() const = 0;
    virtual void SetRoomCustomProperties(const RoomProperties& properties) = 0;
    /// In the room's order.
    [[nodiscard]] virtual std::vector<RoomPlayer> Players() const = 0;
    /// 0 outside a room.
    [[nodiscard]] virtual int LocalActorNumber() const = 0;

    virtual void SendEvent(std::uint8_t code, const RoomEventContent& content, bool reliable,
                           const RoomEventTargets& targets) = 0;

    /// Milliseconds of the service's clock.
    [[nodiscard]] virtual int ServerTimestamp() const = 0;
    [[nodiscard]] virtual int Ping() const = 0;
    [[nodiscard]] virtual std::string ConnectedRegion() const = 0;
    [[nodiscard]] virtual std::int64_t TotalIncomingBytes() const = 0;
    [[nodiscard]] virtual std::int64_t TotalOutgoingBytes() const = 0;

    /// The client's own sending: intervals in milliseconds, resends of a reliable command before it gives up, resends
    /// at once before backing off, and the largest datagram.
    [[nodiscard]] virtual int SendInterval() const = 0;
    virtual void SetSendInterval(int milliseconds) = 0;
    [[nodiscard]] virtual int SerializationSendInterval() const = 0;
    virtual void SetSerializationSendInterval(int milliseconds) = 0;
    [[nodiscard]] virtual int ResendsBeforeDisconnect() const = 0;
    virtual void SetResendsBeforeDisconnect(int resends) = 0;
    [[nodiscard]] virtual int QuickResends() const = 0;
    virtual void SetQuickResends(int resends) = 0;
    [[nodiscard]] virtual int MaximumTransferUnit() const = 0;
    virtual void SetMaximumTransferUnit(int bytes) = 0;
    /// Sends what is queued now.
    virtual void SendOutgoingCommands() = 0;
};

} // namespace Orvane::Network
