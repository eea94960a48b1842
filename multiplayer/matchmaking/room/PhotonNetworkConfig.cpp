/*
 * Converts room settings into the room client's own option type, applies and undoes network
 * tunings on that client, and copies whole configurations. The tunings depend on order: the
 * client's current values are saved before the first write, the transfer unit is set before
 * connecting and the other values on joining, and RestorePhotonConfig then puts the saved ones
 * back. Copying a PhotonNetworkConfig builds separate nested records, so the tuning state of one
 * connection does not leak into another.
 */
#include "multiplayer/matchmaking/room/PhotonNetworkConfig.h"

#include "host/assets/Fields.h"

namespace Orvane::Network {

RoomOptions PhotonNetworkRoomConfig::ToPhoton() const {
    RoomOptions options;
    options.IsVisible = IsVisible;
    options.IsOpen = IsOpen;
    options.MaxPlayers = MaxPlayers;
    options.PlayerTtl = PlayerTtl;
    options.EmptyRoomTtl = EmptyRoomTtl;
    options.CleanupCache = CleanupCache;
    options.PublishUserId = PublishUserId;
    for (const auto& [key, value] : CustomProperties) {
        options.CustomProperties.Set(key, value);
    }
    options.LobbyPropertyKeys = CustomLobbyProperties.value_or(std::vector<std::string>{});
    // An engaged ForcedPlugins wins even when its list is empty: with Plugins {"A"} and
    // ForcedPlugins {} the room asks for no plug-ins. Plugins counts when ForcedPlugins is unset.
    options.Plugins = ForcedPlugins ? *ForcedPlugins : Plugins.value_or(std::vector<std::string>{});
    return options;
}

std::optional<std::string> PhotonNetworkRoomConfig::BackendEnv() const {
    const Attributes::Attr* value = CustomProperties.Find(std::string(BackendEnvKey));
    if (value == nullptr) {
        return std::string();
    }
    // The type is checked before ToString, so a value of another type is reported as nullopt
    // rather than turned into a text.
    if (value->GetAttrValueType() != Attributes::AttrValueType::STRING) {
        return std::nullopt;
    }
    return value->ToString();
}

void PhotonNetworkRoomConfig::SetBackendEnv(const std::string& environment) {
    CustomProperties.Set(std::string(BackendEnvKey), Attributes::AttrString(environment));
}

void PhotonNetworkRoomConfig::Describe(Host::Fields& fields) {
    fields("isVisible", IsVisible);
    fields("isOpen", IsOpen);
    fields("maxPlayers", MaxPlayers);
    fields("playerTtl", PlayerTtl);
    fields("emptyRoomTtl", EmptyRoomTtl);
    fields("cleanupCache", CleanupCache);
    fields("publishUserId", PublishUserId);
    fields("customLobbyProperties", CustomLobbyProperties);
    fields("plugins", Plugins);
    fields("forcedPlugins", ForcedPlugins);
}

void PhotonNetworkTroubleshootingConfig::Describe(Host::Fields& fields) {
    fields("maxReconnectAttempts", MaxReconnectAttempts);
    fields("reconnectInterval", ReconnectInterval);
    fields("reconnectMidGameEnabled", ReconnectMidGameEnabled);
}

// Reads the client's live values, so it must run before the setters below; afterwards it would
// record the tunings as the originals. Both callers guard it with m_isSavedOriginalConfig, which
// no method here clears, so the first saved values stay for the life of this object.
void CustomPhotonConfig::SaveOriginalPhotonSettings(const IRoomClient& client) {
    m_originalUpdateInterval = client.SendInterval();
    m_originalUpdateIntervalOnSerialize = client.SerializationSendInterval();
    m_originalSentCountAllowance = client.ResendsBeforeDisconnect();
    m_originalQuickResendAttempts = client.QuickResends();
    m_originalMaximumTransferUnit = client.MaximumTransferUnit();
    m_isSavedOriginalConfig = true;
}

void CustomPhotonConfig::SetConfigBeforeConnection(IRoomClient& client) {
    if (!Enabled) {
        return;
    }
    if (!m_isSavedOriginalConfig) {
        SaveOriginalPhotonSettings(client);
    }
    client.SetMaximumTransferUnit(MaximumTransferUnit);
}

void CustomPhotonConfig::SetConfigOnJoinedRoom(IRoomClient& client) {
    if (!Enabled) {
        return;
    }
    // Covers tunings that were still disabled when SetConfigBeforeConnection ran, in which case
    // nothing has been saved yet.
    if (!m_isSavedOriginalConfig) {
        SaveOriginalPhotonSettings(client);
    }
    if (client.IsConnected()) {
        // With the default of 100000 milliseconds the client's own sends are 100 seconds apart, so
        // prompt traffic depends on SendOutgoingCommands.
        client.SetSendInterval(UpdateInterval);
        client.SetSerializationSendInterval(UpdateIntervalOnSerialize);
        client.SetResendsBeforeDisconnect(SentCountAllowance);
        client.SetQuickResends(QuickResendAttempts);
    }
}

// Does not look at Enabled, so tunings switched off during a connection are still undone. The
// saved flag stays set, and a later connection reuses the same originals.
void CustomPhotonConfig::RestorePhotonConfig(IRoomClient& client) const {
    if (!m_isSavedOriginalConfig) {
        return;
    }
    client.SetSendInterval(m_originalUpdateInterval);
    client.SetSerializationSendInterval(m_originalUpdateIntervalOnSerialize);
    client.SetResendsBeforeDisconnect(m_originalSentCountAllowance);
    client.SetQuickResends(m_originalQuickResendAttempts);
    client.SetMaximumTransferUnit(m_originalMaximumTransferUnit);
}

void CustomPhotonConfig::SendOutgoingCommands(IRoomClient& client) {
    if (m_pendingOutgoingCommands) {
        // Cleared before the flush, so a command registered while the client is sending stays
        // pending for the next call. Three commands registered beforehand cost one flush.
        m_pendingOutgoingCommands = false;
        client.SendOutgoingCommands();
    }
}

void CustomPhotonConfig::Describe(Host::Fields& fields) {
    fields("enabled", Enabled);
    fields("updateInterval", UpdateInterval);
    fields("updateIntervalOnSerialize", UpdateIntervalOnSerialize);
    fields("maximumTransferUnit", MaximumTransferUnit);
    fields("sentCountAllowance", SentCountAllowance);
    fields("quickResendAttempts", QuickResendAttempts);
}

PhotonNetworkConfig::PhotonNetworkConfig(const PhotonNetworkConfig& other) : Support::Object() {
    *this = other;
}

PhotonNetworkConfig& PhotonNetworkConfig::operator=(const PhotonNetworkConfig& other) {
    // Without this check, self-assignment would replace CustomPhotonConfig with a fresh record and
    // then copy that record onto itself, losing the tunings.
    if (this == &other) {
        return *this;
    }
    // The troubleshooting values and the protocol are part of how this connection behaves, so they are copied too.
    TroubleshootingConfig = std::make_shared<PhotonNetworkTroubleshootingConfig>(
        other.TroubleshootingConfig ? *other.TroubleshootingConfig : PhotonNetworkTroubleshootingConfig());
    Protocol = other.Protocol;
    CreateRoom = other.CreateRoom;
    // Copied field by field, because the saved originals and the pending flag belong to the
    // source's connection; the copy starts with nothing saved. A source without a record gives a
    // disabled one, which changes nothing in the client. A new tuning has to be added to this list
    // as well.
    CustomPhotonConfig = std::make_shared<Network::CustomPhotonConfig>();
    if (other.CustomPhotonConfig) {
        CustomPhotonConfig->Enabled = other.CustomPhotonConfig->Enabled;
        CustomPhotonConfig->MaximumTransferUnit = other.CustomPhotonConfig->MaximumTransferUnit;
        CustomPhotonConfig->QuickResendAttempts = other.CustomPhotonConfig->QuickResendAttempts;
        CustomPhotonConfig->SentCountAllowance = other.CustomPhotonConfig->SentCountAllowance;
        CustomPhotonConfig->UpdateInterval = other.CustomPhotonConfig->UpdateInterval;
        CustomPhotonConfig->UpdateIntervalOnSerialize = other.CustomPhotonConfig->UpdateIntervalOnSerialize;
    }
    ForceAppId = other.ForceAppId;
    ForceRegion = other.ForceRegion;
    ForceServer = other.ForceServer;
    GameVersion = other.GameVersion;
    RoomName = other.RoomName;
    // A source without room options yields a record of defaults, so this pointer is set after a
    // copy, although a default-constructed configuration leaves it null.
    RoomOptions = std::make_shared<PhotonNetworkRoomConfig>();
    if (other.RoomOptions) {
        *RoomOptions = *other.RoomOptions;
    }
    return *this;
}

void PhotonNetworkConfig::Describe(Host::Fields& fields) {
    fields("gameVersion", GameVersion);
    fields("roomName", RoomName);
    fields("createRoom", CreateRoom);
    fields("customPhotonConfig", CustomPhotonConfig);
    fields("roomOptions", RoomOptions);
    fields("forceRegion", ForceRegion);
    fields("forceAppId", ForceAppId);
    fields("forceServer", ForceServer);
    fields("protocol", Protocol);
    fields("troubleshootingConfig", TroubleshootingConfig);
}

} // namespace Orvane::Network
