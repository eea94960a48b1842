/*
 * Holds the wire format, attribute export, text form and field descriptions of the lockstep
 * settings, together with the division that turns a time into a count of steps. Serialize and
 * Deserialize carry no field names or lengths, so both must keep the same order and widths. The
 * attribute and text forms cover chosen fields and are not read back here.
 */
#include "multiplayer/lockstep/LockstepConfig.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "framework/core/utils/XRandom.h"
#include "host/assets/Fields.h"
#include "support/Exceptions.h"
#include "support/Format.h"

namespace Orvane::Lockstep {

using Attributes::AttrBool;
using Attributes::AttrDic;
using Attributes::AttrInt;

// Only the two durations travel, as 32-bit integers with the command step first.
// MaxSkippedEmptyTurns is not sent, so a receiver keeps its own value.
void LockstepConfig::Serialize(IO::IWriter& writer) const {
    writer.Write(std::int32_t{CommandStepDuration});
    writer.Write(std::int32_t{SimulationStepDuration});
}

void LockstepConfig::Deserialize(IO::IReader& reader) {
    CommandStepDuration = reader.ReadInt32();
    SimulationStepDuration = reader.ReadInt32();
}

AttrDic LockstepConfig::ToAttr() const {
    AttrDic attr;
    attr.Set(CommandStepDurationAttrKey, AttrInt(CommandStepDuration));
    attr.Set(SimulationStepDurationAttrKey, AttrInt(SimulationStepDuration));
    // Exported here although Serialize leaves it out.
    attr.Set(MaxSkippedEmptyTurnsAttrKey, AttrInt(MaxSkippedEmptyTurns));
    return attr;
}

std::string LockstepConfig::ToString() const {
    return Support::Format("[LockstepConfig\nSimulationStepDuration:{0}\nCommandStepDuration:{1}]",
                           SimulationStepDuration, CommandStepDuration);
}

void LockstepConfig::Describe(Host::Fields& fields) {
    fields("simulationStepDuration", SimulationStepDuration);
    fields("commandStepDuration", CommandStepDuration);
    fields("maxSkippedEmptyTurns", MaxSkippedEmptyTurns);
}

// Counts completed durations: 250 at 100 gives 2. The division truncates toward zero, so a
// countdown time of -50 gives 0, not -1. A duration of 0 throws, because an integer division by it
// is undefined.
int WholeDurations(int time, int duration) {
    if (duration == 0) {
        throw Support::DivideByZeroException("A step duration is 0.");
    }
    return time / duration;
}

// Every new object draws its own seed, so peers agree on one only after it has been passed on, as
// Serialize and Deserialize do.
LockstepGameParams::LockstepGameParams() : RandomSeed(Utils::XRandom::GenerateSeed()) {}

void LockstepGameParams::Serialize(IO::IWriter& writer) const {
    writer.Write(RandomSeed);
}

void LockstepGameParams::Deserialize(IO::IReader& reader) {
    // Replaces the seed drawn at construction. Generators already made from the old one are not
    // affected.
    RandomSeed = reader.ReadUInt32();
}

std::string LockstepClientConfig::ToString() const {
    return Support::Format("[LockstepClientConfig\nLocalSimulationDelay:{0}\nMaxSimulationStepsPerFrame:{1}\n"
                           "SpeedFactor:{2}\nTurnReceptionDurationAverageSize:{3}]",
                           LocalSimulationDelay, MaxSimulationStepsPerFrame, SpeedFactor,
                           TurnReceptionDurationAverageSize);
}

void LockstepClientConfig::Describe(Host::Fields& fields) {
    fields("localSimulationDelay", LocalSimulationDelay);
    fields("maxSimulationStepsPerFrame", MaxSimulationStepsPerFrame);
    fields("speedFactor", SpeedFactor);
    fields("turnReceptionDurationAverageSize", TurnReceptionDurationAverageSize);
    fields("realTimeUpdate", RealTimeUpdate);
}

// Exports four of the settings; the timeout, metric and matchmaking fields appear only in
// Describe.
AttrDic LockstepServerConfig::ToAttr() const {
    AttrDic attr;
    attr.Set(MaxPlayersAttrKey, AttrInt(MaxPlayers));
    attr.Set(ClientStartDelayAttrKey, AttrInt(ClientStartDelay));
    attr.Set(ClientSimulationDelayAttrKey, AttrInt(ClientSimulationDelay));
    attr.Set(FinishOnClientDisconnectionAttrKey, AttrBool(FinishOnClientDisconnection));
    return attr;
}

std::string LockstepServerConfig::ToString() const {
    return Support::Format("[LockstepServerConfig\nMaxPlayers:{0}\nClientStartDelay:{1}\nClientSimulationDelay:{2}\n]",
                           MaxPlayers, ClientStartDelay, ClientSimulationDelay);
}

void LockstepServerConfig::Describe(Host::Fields& fields) {
    fields("maxPlayers", MaxPlayers);
    fields("clientStartDelay", ClientStartDelay);
    fields("clientSimulationDelay", ClientSimulationDelay);
    fields("matchEndedWithoutConfirmationTimeout", MatchEndedWithoutConfirmationTimeout);
    fields("finishOnClientDisconnection", FinishOnClientDisconnection);
    fields("metricSendInterval", MetricSendInterval);
    fields("allowMatchStartWithOnePlayerReady", AllowMatchStartWithOnePlayerReady);
    fields("matchmakingEnabled", MatchmakingEnabled);
    fields("metricEnvironment", MetricEnvironment);
}

} // namespace Orvane::Lockstep
