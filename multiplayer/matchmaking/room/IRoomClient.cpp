/*
 * Translates the room service's regions and disconnect causes to text, and region names back to
 * values. Both region lookups scan one table, so the two directions cannot drift apart. Disconnect
 * causes go one way only, through a switch.
 */
#include "multiplayer/matchmaking/room/IRoomClient.h"

#include "support/Text.h"

#include <array>

namespace Orvane::Network {

namespace {

// The size is written out, so a new region needs a new row and a higher count. A count raised
// without a row would leave an entry with an empty name, which an empty input would then match.
constexpr std::array<std::pair<RoomRegion, std::string_view>, 13> kRegions{{{RoomRegion::eu, "eu"},
                                                                            {RoomRegion::us, "us"},
                                                                            {RoomRegion::asia, "asia"},
                                                                            {RoomRegion::jp, "jp"},
                                                                            {RoomRegion::none, "none"},
                                                                            {RoomRegion::au, "au"},
                                                                            {RoomRegion::usw, "usw"},
                                                                            {RoomRegion::sa, "sa"},
                                                                            {RoomRegion::cae, "cae"},
                                                                            {RoomRegion::kr, "kr"},
                                                                            {RoomRegion::in, "in"},
                                                                            {RoomRegion::ru, "ru"},
                                                                            {RoomRegion::rue, "rue"}}};

} // namespace

std::string_view RegionName(RoomRegion region) {
    for (const auto& [value, name] : kRegions) {
        if (value == region) {
            return name;
        }
    }
    // A value without a row gives an empty view, not an error.
    return {};
}

std::optional<RoomRegion> ParseRegion(std::string_view name) {
    for (const auto& [value, text] : kRegions) {
        // The whole name must match, whatever its case: "USW" gives `usw`, not `us`. The text
        // "none" is a valid name and gives `RoomRegion::none`, while an unknown one gives
        // `nullopt`.
        if (Support::EqualsIgnoreCase(text, name)) {
            return value;
        }
    }
    return std::nullopt;
}

std::string_view DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::Timeout: return "Timeout";
    case DisconnectCause::ConnectionRefused: return "ConnectionRefused";
    case DisconnectCause::NetworkFailure: return "NetworkFailure";
    case DisconnectCause::ClosedByServer: return "ClosedByServer";
    case DisconnectCause::ClosedByClient: return "ClosedByClient";
    case DisconnectCause::SecurityExceptionOnConnect: return "SecurityExceptionOnConnect";
    case DisconnectCause::InvalidRegion: return "InvalidRegion";
    case DisconnectCause::InvalidAuthentication: return "InvalidAuthentication";
    }
    // Reached only by a value that no case names. Without a default label, compilers can warn when
    // a new cause is left out of the switch.
    return "Unknown";
}

} // namespace Orvane::Network
