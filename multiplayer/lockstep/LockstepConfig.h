#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/serialization/INetworkShareable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Host {
class Fields;
}

namespace Orvane::Lockstep {

/// The clock of a match, which the turn producer and every client share.
class LockstepConfig : public IO::INetworkShareable {
public:
    static constexpr int DefaultSimulationStepDuration = 10;
    static constexpr int DefaultCommandStepDuration = 100;
    static constexpr int DefaultMaxSkippedEmptyTurns = 0;

    static constexpr std::string_view CommandStepDurationAttrKey = "command_step_duration";
    static constexpr std::string_view SimulationStepDurationAttrKey = "simulation_step_duration";
    static constexpr std::string_view MaxSkippedEmptyTurnsAttrKey = "max_skipped_empty_turns";

    /// Milliseconds of one simulation step.
    int SimulationStepDuration = DefaultSimulationStepDuration;
    /// Milliseconds of one command turn.
    int CommandStepDuration = DefaultCommandStepDuration;
    /// How many empty turns the producer may hold back and announce together. It does not travel: peers that read a
    /// configuration keep their own.
    int MaxSkippedEmptyTurns = DefaultMaxSkippedEmptyTurns;

    /// The turn's duration goes first on the wire.
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    [[nodiscard]] std::string ToString() const;

    void Describe(Host::Fields& fields);
};

/// How many whole durations a time holds. A duration of 0 must not be configured; it fails here as an arithmetic error
/// rather than take the process down.
[[nodiscard]] int WholeDurations(int time, int duration);

/// The seed that every peer of a match must use.
class LockstepGameParams : public IO::INetworkShareable {
public:
    /// Draws a fresh seed.
    LockstepGameParams();
    explicit LockstepGameParams(std::uint32_t seed) : RandomSeed(seed) {}

    std::uint32_t RandomSeed;

    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;
};

/// How one client paces itself.
struct LockstepClientConfig : Support::Object {
    static constexpr int DefaultLocalSimulationDelay = 1000;
    static constexpr int DefaultMaxSimulationStepsPerFrame = 0;
    static constexpr float DefaultSpeedFactor = 1.0f;
    static constexpr int DefaultTurnReceptionDurationAverageSize = 10;
    static constexpr bool DefaultUseRealTime = true;

    /// Without a network, how many milliseconds ahead of the current turn a command of one's own is scheduled.
    int LocalSimulationDelay = DefaultLocalSimulationDelay;
    /// Steps that one update may run before the client counts as recovering; 0 or less is no limit.
    int MaxSimulationStepsPerFrame = DefaultMaxSimulationStepsPerFrame;
    float SpeedFactor = DefaultSpeedFactor;
    int TurnReceptionDurationAverageSize = DefaultTurnReceptionDurationAverageSize;
    /// Registers for real milliseconds rather than unscaled game time.
    bool RealTimeUpdate = DefaultUseRealTime;

    [[nodiscard]] std::string ToString() const;

    void Describe(Host::Fields& fields);
};

/// How the match server runs a match.
struct LockstepServerConfig : Support::Object {
    static constexpr std::uint8_t DefaultMaxPlayers = 2;
    static constexpr int DefaultClientStartDelay = 3000;
    static constexpr int DefaultClientSimulationDelay = 1000;
    static constexpr int DefaultMatchEndedWithoutConfirmationTimeout = 10;
    static constexpr bool DefaultFinishOnClientDisconnection = true;
    static constexpr int DefaultMetricSendInterval = 10000;
    static constexpr bool DefaultAllowMatchStartWithOnePlayerReady = false;
    static constexpr bool DefaultMatchmakingEnabled = true;

    static constexpr std::string_view MaxPlayersAttrKey = "max_players";
    static constexpr std::string_view ClientStartDelayAttrKey = "client_start_delay";
    static constexpr std::string_view ClientSimulationDelayAttrKey = "client_simulation_delay";
    static constexpr std::string_view FinishOnClientDisconnectionAttrKey = "finish_on_client_disconnection";

    std::uint8_t MaxPlayers = DefaultMaxPlayers;
    /// Milliseconds from the start of a match until the clients' clocks reach 0.
    int ClientStartDelay = DefaultClientStartDelay;
    /// Milliseconds by which the clients' clock runs behind the producer's.
    int ClientSimulationDelay = DefaultClientSimulationDelay;
    /// Seconds that the server waits, once a player has reported the end, before it ends the match itself.
    int MatchEndedWithoutConfirmationTimeout = DefaultMatchEndedWithoutConfirmationTimeout;
    bool FinishOnClientDisconnection = DefaultFinishOnClientDisconnection;
    int MetricSendInterval = DefaultMetricSendInterval;
    bool AllowMatchStartWithOnePlayerReady = DefaultAllowMatchStartWithOnePlayerReady;
    /// Loads the players from the matchmaking backend before the start.
    bool MatchmakingEnabled = DefaultMatchmakingEnabled;
    /// Supplied by the host.
    std::function<std::string()> GetBackendUrlCallback;
    std::optional<std::string> MetricEnvironment;

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    [[nodiscard]] std::string ToString() const;

    void Describe(Host::Fields& fields);
};

} // namespace Orvane::Lockstep
