#pragma once

#include "multiplayer/matchmaking/room/IRoomClient.h"

#include <optional>
#include <string>
#include <vector>

namespace Host {
class Fields;
}

namespace Orvane::Network {

[[nodiscard]] inline std::string_view EnumNames(RoomRegion) {
    return "eu us asia jp none au usw sa cae kr in ru rue";
}

[[nodiscard]] inline std::string_view EnumNames(RoomProtocol) {
    return "Udp Tcp WebSocket=4 WebSocketSecure=5";
}

/// The options of a room that this client creates.
struct PhotonNetworkRoomConfig {
    static constexpr std::string_view BackendEnvKey = "be_env";
    static constexpr bool DefaultIsVisible = true;
    static constexpr bool DefaultIsOpen = true;
    static constexpr std::uint8_t DefaultMaxPlayers = 2;
    static constexpr int DefaultPlayerTtl = 0;
    static constexpr int DefaultEmptyRoomTtl = 0;
    static constexpr bool DefaultCleanupCache = true;
    static constexpr bool DefaultPublishUserId = false;

    bool IsVisible = DefaultIsVisible;
    bool IsOpen = DefaultIsOpen;
    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    /// The service's time to live of a player who left, and of an empty room.
    int PlayerTtl = DefaultPlayerTtl;
    int EmptyRoomTtl = DefaultEmptyRoomTtl;
    /// Whether the service forgets the cached events of a player who leaves.
    bool CleanupCache = DefaultCleanupCache;
    bool PublishUserId = DefaultPublishUserId;
    /// Set by code: content does not carry them.
    RoomProperties CustomProperties;
    /// The keys of the custom properties that the lobby shows.
    std::optional<std::vector<std::string>> CustomLobbyProperties;
    /// Server plug-ins that the room asks for; the forced ones win.
    std::optional<std::vector<std::string>> Plugins;
    std::optional<std::vector<std::string>> ForcedPlugins;

    [[nodiscard]] RoomOptions ToPhoton() const;
    /// Nothing when the value is not a text, and an empty text when there is none.
    [[nodiscard]] std::optional<std::string> BackendEnv() const;
    void SetBackendEnv(const std::string& environment);

    void Describe(Host::Fields& fields);
};

/// How to reconnect after a failure.
struct PhotonNetworkTroubleshootingConfig {
    int MaxReconnectAttempts = 6;
    /// Seconds of real time between attempts.
    float ReconnectInterval = 3.0f;
    bool ReconnectMidGameEnabled = true;

    void Describe(Host::Fields& fields);
};

/// Tunings of the room client that apply while the transport is connected, with the client's own values kept aside and
/// written back at every disconnection.
class CustomPhotonConfig {
public:
    static constexpr int DefaultUpdateInterval = 100000;
    static constexpr int DefaultUpdateIntervalOnSerialize = 100000;
    static constexpr int DefaultMaximumTransferUnit = 1500;
    static constexpr int DefaultSentCountAllowance = 10;
    static constexpr int DefaultQuickResendAttempts = 0;

    bool Enabled = false;
    /// Milliseconds between the client's own sends, which the transport replaces with a flush per frame.
    int UpdateInterval = DefaultUpdateInterval;
    int UpdateIntervalOnSerialize = DefaultUpdateIntervalOnSerialize;
    int MaximumTransferUnit = DefaultMaximumTransferUnit;
    int SentCountAllowance = DefaultSentCountAllowance;
    int QuickResendAttempts = DefaultQuickResendAttempts;

    void SaveOriginalPhotonSettings(const IRoomClient& client);
    void SetConfigBeforeConnection(IRoomClient& client);
    void SetConfigOnJoinedRoom(IRoomClient& client);
    void RestorePhotonConfig(IRoomClient& client) const;
    void RegisterOnGoingCommand() { m_pendingOutgoingCommands = true; }
    /// At most once a frame, and only when something was sent since the last.
    void SendOutgoingCommands(IRoomClient& client);

    void Describe(Host::Fields& fields);

private:
    bool m_isSavedOriginalConfig = false;
    int m_originalUpdateInterval = 0;
    int m_originalUpdateIntervalOnSerialize = 0;
    int m_originalMaximumTransferUnit = 0;
    int m_originalSentCountAllowance = 0;
    int m_originalQuickResendAttempts = 0;
    bool m_pendingOutgoingCommands = false;
};

/// How the room transport reaches the service and which room it joins.
struct PhotonNetworkConfig : Support::Object {
    static constexpr bool DefaultCreateRoom = true;
    static constexpr RoomProtocol DefaultProtocol = RoomProtocol::Udp;

    PhotonNetworkConfig() = default;
    /// A copy for another connection: new records and containers with the same contents.
    PhotonNetworkConfig(const PhotonNetworkConfig& other);
    PhotonNetworkConfig& operator=(const PhotonNetworkConfig& other);

    std::string GameVersion;
    /// Empty for any room.
    std::string RoomName;
    bool CreateRoom = false;
    /// Left out, no tunings apply.
    std::shared_ptr<Network::CustomPhotonConfig> CustomPhotonConfig;
    std::shared_ptr<PhotonNetworkRoomConfig> RoomOptions;
    /// `none` keeps the client's stored settings.
    RoomRegion ForceRegion = RoomRegion::eu;
    std::string ForceAppId;
    /// "host:port" of a master server to reach directly.
    std::string ForceServer;
    RoomProtocol Protocol = RoomProtocol::Udp;
    std::shared_ptr<PhotonNetworkTroubleshootingConfig> TroubleshootingConfig =
        std::make_shared<PhotonNetworkTroubleshootingConfig>();

    void Describe(Host::Fields& fields);
};

} // namespace Orvane::Network
