#include "multiplayer/lockstep/LockstepConfig.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/host/HostTest.h"

#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using IO::Bytes;
using IO::WrittenBytes;

class LockstepConfigTest : public ::Testing::HostTest {};

TEST_F(LockstepConfigTest, WritesTheTurnDurationFirstAndKeepsTheReadersBatching) {
    LockstepConfig config;
    config.MaxSkippedEmptyTurns = 3;
    const Bytes bytes = WrittenBytes([&](IO::IWriter& writer) { config.Serialize(writer); });
    EXPECT_EQ(bytes, (Bytes{0x64, 0, 0, 0, 0x0A, 0, 0, 0}));

    IO::SystemBinaryReader reader(bytes);
    const auto read = IO::Read<LockstepConfig>(reader);
    EXPECT_EQ(read.CommandStepDuration, 100);
    EXPECT_EQ(read.SimulationStepDuration, 10);
    EXPECT_EQ(read.MaxSkippedEmptyTurns, 0);
}

TEST_F(LockstepConfigTest, ASeedTravelsWhole) {
    const LockstepGameParams params(0xF00DBEEFu);
    IO::SystemBinaryReader reader(WrittenBytes([&](IO::IWriter& writer) { params.Serialize(writer); }));
    EXPECT_EQ(IO::Read<LockstepGameParams>(reader).RandomSeed, 0xF00DBEEFu);

    // Fresh parameters draw their own seeds; two alike in a row would be a broken generator.
    EXPECT_NE(LockstepGameParams().RandomSeed, LockstepGameParams().RandomSeed);
}

TEST_F(LockstepConfigTest, AttributeAndTextForms) {
    const LockstepServerConfig server;
    const Attributes::AttrDic expected{{"max_players", Attributes::AttrInt(2)},
                                       {"client_start_delay", Attributes::AttrInt(3000)},
                                       {"client_simulation_delay", Attributes::AttrInt(1000)},
                                       {"finish_on_client_disconnection", Attributes::AttrBool(true)}};
    EXPECT_EQ(server.ToAttr(), expected);
    EXPECT_EQ(server.ToAttr().Keys(), expected.Keys());
    EXPECT_EQ(server.ToString(),
              "[LockstepServerConfig\nMaxPlayers:2\nClientStartDelay:3000\nClientSimulationDelay:1000\n]");

    const LockstepConfig config;
    EXPECT_EQ(config.ToAttr().Keys(), (std::vector<std::string>{"command_step_duration", "simulation_step_duration",
                                                                "max_skipped_empty_turns"}));
    EXPECT_EQ(config.ToString(), "[LockstepConfig\nSimulationStepDuration:10\nCommandStepDuration:100]");
}

} // namespace
} // namespace Orvane::Lockstep
